// The platform services the app shell stands on: a display tree of graphics created by kind,
// a periodic timer, delayed calls, tweens, a press-and-drag, a list control, sound, links,
// device facts and orientation, keep-awake, the advertising SDK, stored values, the clipboard
// and the diagnostic log.
//
// Three implementations: platform/headless (virtual clock, for tests), platform/qt (Qt 6 Quick)
// and platform/web (the browser, built to WebAssembly). What they share sits beside this file:
// the graphic's common state (graphic_node.h), presses and drags (press_tracker.h), the turn
// that follows the stage's size (stage_turn.h), geometry and tween values.
// Everything runs on one thread; every callback runs to completion before the next one starts.
//
// Units
//  - Positions and sizes are in the coordinates of the graphic's parent ("layer units"). The
//    stage is in screen units (device-independent pixels), origin top-left, y downwards, with
//    no automatic scaling.
//  - Tween durations and delayed calls are in seconds; timer periods and the clock are in ms.
//  - Opacity (alpha) runs from 0 to 1; scale is uniform, 1 = natural size.
//
// Graphics
//  - A graphic has an origin at (x, y) in its parent. Its box (the area that draws and takes
//    touches) is width × height, placed so that its pivot sits on the origin. The pivot is a
//    property of the kind, as fractions of the size: (0, 0) top-left, the default, or (0.5, 0.5)
//    centre. Scale applies about the origin. width() and height() are the unscaled size.
//  - Named parts are the kind's own children (buttons, texts). Their x and y are relative to the
//    top-left corner of the box that holds them. Children added with addChild use the
//    graphic's own coordinates (origin at the pivot) and stack above its parts.
//  - States are numbered from 1; a kind may label its states ("3D", "Flat"). Setting a label
//    that the kind knows also sets the number, and the other way round. A label the kind does
//    not know is kept as the label (the number stays); numbers below 1 count as 1.
//  - Missing things degrade quietly: an unknown kind gives an empty graphic, an unknown part
//    gives an empty placeholder (never null), and the diagnostic log says so.
//  - The platform owns the stage; graphics are shared (GraphicPtr). A parent keeps its added
//    children alive; a running tween keeps its graphic alive until it ends or is killed.
//    Handlers must not capture a GraphicPtr of their own graphic (that would be a cycle).
//  - The platform outlives every object it creates.
//  - A handler may remove or replace itself (or any other handler) while it runs.
//
// Touch
//  - A press goes to the topmost visible, enabled graphic whose box holds the point. Invisible
//    or disabled graphics (and everything inside them) let presses through; opacity 0 does not.
//    A box holds the points on its left and top edges, not those on its right and bottom
//    edges; an empty box (zero width or height) holds none. The stage's box is the stage.
//    Within a graphic, its added children are above its parts and its parts above its box.
//  - Touch-down handlers run on the hit graphic, then on each ancestor (bubbling), each with
//    the point in its own coordinates. A tap fires when press and release land in the same
//    graphic: tap handlers of every graphic holding both run, innermost first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review.h"
#include "think.h"

namespace orvane::platform {

struct Point {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// What a graphic kind is made of, the same for every platform: its size, pivot, named parts
// and state labels. Only its look is the platform's own.
struct PartShape {
    std::string name = {};
    std::string kind = {};  // "" for a plain part; a registered kind gives its parts and states
    Point position = {};    // relative to the top-left corner of the holder's box
    Size size = {};         // zero: the part kind's default size
    std::string text = {};
};

// A kind's part of this name places the added children: the parts before it lie below them, the
// parts after it above them and after them in the tab order. Without it, every part comes first.
inline constexpr const char* kAddedChildren = "addedChildren";

struct KindShape {
    Size size = {};
    Point pivot = {};  // fractions of the size: (0, 0) top-left, (0.5, 0.5) centre
    std::vector<PartShape> parts = {};
    std::vector<std::string> stateLabels = {};  // label of state 1, 2, ... ("" for an unlabelled one)
    std::string text = {};
};

// What a graphic is to a screen reader and to the keyboard. Buttons, toggles, cells, sliders
// and fields take the keyboard focus (a cell only while it is its grid's tab stop); Tab and
// Shift+Tab move it in display-tree order. Enter or Space on a focused button, toggle or cell
// acts like a tap at the middle of its box. Hidden graphics are left out for a screen reader
// (a piece drawn over a square, whose name says the piece); the others keep what their look
// shows.
enum class AccessRole { None, Hidden, Button, Toggle, Grid, Row, Cell, List, Status, Slider };

struct AccessInfo {
    AccessRole role = AccessRole::None;
    std::string name = {};
    bool tabStop = true;  // false: focusable by the app only (the grid's other cells)
    bool on = false;      // a toggle's state
    double value = 0;     // a slider's value within [minValue, maxValue]
    double minValue = 0;
    double maxValue = 0;
    bool operator==(const AccessInfo&) const = default;
};

// The keys the shell hears; Tab is the platform's own.
enum class Key { Left, Right, Up, Down, Home, End, Enter, Space, Escape };

class Graphic;
using GraphicPtr = std::shared_ptr<Graphic>;
using TapHandler = std::function<void(Graphic& self)>;
using TouchHandler = std::function<void(Graphic& self, Point local)>;

class Graphic : public std::enable_shared_from_this<Graphic> {
public:
    virtual ~Graphic() = default;

    // Kind the graphic was made from: "" for a container, "list" and "rect" for the built-ins.
    virtual std::string kind() const = 0;
    // Part name, or a name the shell gives (tap handlers shared by several buttons use it).
    virtual std::string name() const = 0;
    virtual void setName(const std::string& name) = 0;

    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    void setPosition(double px, double py) {
        setX(px);
        setY(py);
    }
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void setWidth(double w) = 0;
    virtual void setHeight(double h) = 0;
    void setSize(double w, double h) {
        setWidth(w);
        setHeight(h);
    }
    virtual double scale() const = 0;
    virtual void setScale(double s) = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double a) = 0;
    // Own flags; a graphic is shown only when it and all its ancestors are visible.
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool e) = 0;

    // Numbered state, from 1 (the first state, where every graphic starts).
    virtual int state() const = 0;
    virtual void setState(int n) = 0;
    // Labelled state: "" until a label is set or the current number has one.
    virtual std::string stateLabel() const = 0;
    virtual void setStateLabel(const std::string& label) = 0;

    // Text of a text part (or of a kind that shows a text).
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;

    // The named part; never null (an empty placeholder when the kind has no such part).
    virtual GraphicPtr part(const std::string& name) = 0;

    // Display tree. Index 0 is the bottom of the added children; the last is on top.
    virtual Graphic* parent() const = 0;
    virtual int numChildren() const = 0;
    virtual GraphicPtr childAt(int index) const = 0;         // null when out of range
    virtual int childIndex(const Graphic& child) const = 0;  // -1 when not a child
    // Adds on top; a child that has a parent (this one included) is moved.
    virtual void addChild(const GraphicPtr& child) = 0;
    virtual void addChildAt(const GraphicPtr& child, int index) = 0;  // index clamped
    virtual void removeChild(Graphic& child) = 0;                     // no-op when not a child
    virtual void setChildIndex(Graphic& child, int index) = 0;        // index clamped
    void removeFromParent() {
        if (Graphic* p = parent()) p->removeChild(*this);
    }

    // One handler of each kind per graphic; an empty function removes it.
    virtual void onTap(TapHandler handler) = 0;
    virtual void onTouchDown(TouchHandler handler) = 0;

    // Role and name for a screen reader and the keyboard (see AccessInfo).
    virtual void setAccess(const AccessInfo& info) = 0;
    virtual const AccessInfo& access() const = 0;

    // The area the graphic covers with everything it holds (its box, its parts and children,
    // leaving out hidden ones with all they hold), in its parent's coordinates, scale applied.
    // A container with nothing in it covers its own box (0 x 0 at its origin by default).
    virtual Rect bounds() const = 0;

    // Between this graphic's coordinates and the stage's.
    virtual Point localToGlobal(Point local) const = 0;
    virtual Point globalToLocal(Point global) const = 0;
};

// A scrolling list of text rows, itself a graphic (position and size as for any graphic).
class ListControl : public Graphic {
public:
    virtual double rowHeight() const = 0;
    virtual void setRowHeight(double h) = 0;
    virtual double textSize() const = 0;  // pixel size of the row text
    virtual void setTextSize(double size) = 0;
    // A font family, or the path of a font file to load.
    virtual void setFont(const std::string& family) = 0;
    virtual void setTextColor(std::uint32_t rgb) = 0;
    virtual void removeAll() = 0;
    virtual void addRow(const std::string& text) = 0;
    virtual int rowCount() const = 0;
    virtual std::string row(int index) const = 0;  // "" when out of range
    // Brings the row into view; an index past either end means that end.
    virtual void scrollToRow(int index) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual std::string path() const = 0;
    // From the start; calls may overlap. Silent where no audio output exists.
    virtual void play() = 0;
};

enum class AdType { Interstitial };

// The advertising network's SDK, reduced to the calls the shell makes. Failures stay inside.
class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;
    virtual void disableLocationPermissionCheck() = 0;
    virtual void init(const std::string& appKey, AdType type) = 0;
    virtual void showInterstitial() = 0;
};

enum class Orientation { Upright, UpsideDown, RotatedLeft, RotatedRight };

constexpr bool isLandscape(Orientation o) {
    return o == Orientation::RotatedLeft || o == Orientation::RotatedRight;
}
constexpr std::string_view orientationName(Orientation o) {
    switch (o) {
        case Orientation::Upright:
            return "upright";
        case Orientation::UpsideDown:
            return "upsideDown";
        case Orientation::RotatedLeft:
            return "rotatedLeft";
        case Orientation::RotatedRight:
            return "rotatedRight";
    }
    return "";
}

enum class Ease { Linear, Out, InOut };

// The curves both implementations use (cubic): ease(0) = 0, ease(1) = 1.
// Out: 1 - (1 - t)^3.  InOut: 4t^3 below t = 0.5, then 1 - (2 - 2t)^3 / 2.
constexpr double easeValue(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Out: {
            const double u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOut: {
            if (t < 0.5) return 4 * t * t * t;
            const double u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
    }
    return t;
}

// What a tween animates; unset fields stay as they are.
struct TweenTo {
    std::optional<double> x = {};
    std::optional<double> y = {};
    std::optional<double> scale = {};
    std::optional<double> alpha = {};
};

// "mailto:" link with subject and body as query parameters, percent-encoded (UTF-8; every byte
// but A-Z a-z 0-9 - . _ ~ is encoded, a space as %20).
inline std::string percentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The address is kept as given (it holds '@'); only the parameters are encoded.
inline std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body) {
    return "mailto:" + to + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

// A few named text values kept from one run of the app to the next (the unfinished game, the
// settings). A name is 1 to maxStoredNameLength characters of A-Z a-z 0-9 '_' '-' (names may
// become file names, so nothing else is taken); a value is text of at most maxStoredValueSize
// bytes. A write stores the whole value or nothing: when it fails, or the app is killed during
// it, the value stored before stays. What is read back is outside input to the caller, which
// checks it before use.
class StoredValues {
public:
    static constexpr std::size_t maxStoredNameLength = 64;
    static constexpr std::size_t maxStoredValueSize = 1 << 20;

    static constexpr bool validName(std::string_view name) {
        if (name.empty() || name.size() > maxStoredNameLength) return false;
        for (const char c : name) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-';
            if (!ok) return false;
        }
        return true;
    }

    virtual ~StoredValues() = default;
    // The value stored under the name; none when there is none, the name is not valid or the
    // value cannot be read.
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // True when the value is stored; false (the old value kept) for a name that is not valid, a
    // value that is too large, or a store that cannot write.
    virtual bool set(const std::string& name, const std::string& value) = 0;
    // True when nothing is stored under the name afterwards (also when nothing was).
    virtual bool remove(const std::string& name) = 0;
};

// The system clipboard's text. Both calls answer through their callback exactly once, and
// always later, at a turn of the main loop (never during the call): a browser answers only once
// the page may use the clipboard, and the user or the browser may refuse. The caller must not
// block on the answer and must drop one that comes when it no longer applies. What is read is
// outside input to the caller, which checks it before use.
struct ClipboardText {
    std::optional<std::string> text = {};  // none when the clipboard holds no text (or it is not read)
    bool refused = false;                  // the clipboard could not be read (not allowed)
    bool tooLong = false;                  // it holds more than Clipboard::maxTextSize bytes, not read
};

class Clipboard {
public:
    static constexpr std::size_t maxTextSize = 1 << 20;

    virtual ~Clipboard() = default;
    // Puts the text on the clipboard; done(true) once it is there, done(false) when refused.
    virtual void setText(const std::string& text, std::function<void(bool done)> done) = 0;
    // The clipboard's text.
    virtual void requestText(std::function<void(ClipboardText)> done) = 0;
};

// The computer player's thinking, away from the main loop: the book, the search and the claim
// run elsewhere (a thread of their own, a web worker), so the screen stays live meanwhile. One
// request at a time. The answer comes through done at a later turn of the main loop, never
// during the call; a request that is stopped (by stopThinking or by the next request) never
// answers, so an answer that comes always belongs to the last request made.
class ComputerThinking {
public:
    using Done = std::function<void(const ThinkAnswer&)>;

    virtual ~ComputerThinking() = default;
    virtual void think(ThinkRequest request, Done done) = 0;
    // Stops the request under way at once and drops its answer; nothing of it is left running.
    virtual void stopThinking() = 0;
    // A request has been made and has not answered or been stopped.
    virtual bool thinking() const = 0;
};

// The game review's searches, away from the main loop as the computer's thinking is: one
// position of a game a request. The answer comes through done at a later turn of the main loop,
// never during the call; a request that is stopped (by stopJudging or by the next request)
// never answers.
class ReviewWork {
public:
    using Done = std::function<void(const ReviewAnswer&)>;

    virtual ~ReviewWork() = default;
    virtual void judge(ReviewRequest request, Done done) = 0;
    // Stops the request under way at once and drops its answer.
    virtual void stopJudging() = 0;
    // A request has been made and has not answered or been stopped.
    virtual bool judging() const = 0;
};

// Where the engine's big caches get their memory: zero-filled blocks, given back with the size
// they were asked with. Plain functions, so that the engine can hold them without the platform.
struct MemoryBlocks {
    void* (*reserve)(std::size_t bytes) = [](std::size_t bytes) { return std::calloc(bytes, 1); };
    void (*release)(void* block, std::size_t bytes) = [](void* block, std::size_t) { std::free(block); };
};

using TimerId = std::uint64_t;
using LogSink = std::function<void(std::string_view line)>;

class Platform {
public:
    virtual ~Platform() = default;

    // Display tree -------------------------------------------------------------------------
    virtual Graphic& stage() = 0;
    virtual GraphicPtr createGraphic(const std::string& kind) = 0;
    virtual GraphicPtr createContainer() = 0;
    // A filled rectangle, w × h, of colour 0xRRGGBB (kind "rect").
    virtual GraphicPtr createRect(double w, double h, std::uint32_t rgb) = 0;
    virtual std::shared_ptr<ListControl> createList() = 0;  // kind "list"

    // A line field for typed text (kind "field"), labelled for a screen reader; onEnter gets
    // its text when the user presses Enter in it. Its text() is what it holds.
    virtual GraphicPtr createField(const std::string& label,
                                   std::function<void(const std::string&)> onEnter) = 0;

    // Keyboard and screen reader ------------------------------------------------------------
    // Keys pressed while a graphic of the app has the focus (focused, null for none) or none
    // has; the handler returns true when it used the key. An unused Enter or Space on a
    // focused button, toggle or cell acts as a tap on it. One handler; empty removes it.
    virtual void onKey(std::function<bool(Key key, Graphic* focused)> handler) = 0;
    // Moves the keyboard focus to the graphic (which should be focusable and shown).
    virtual void focus(Graphic& g) = 0;
    virtual Graphic* focused() const = 0;
    // Said politely by a screen reader, after what it is saying.
    virtual void announce(const std::string& text) = 0;

    // Time and chance ----------------------------------------------------------------------
    virtual double nowMs() const = 0;  // monotonic milliseconds
    virtual double random() = 0;       // uniform in [0, 1)

    // Repeating timer: first tick one period after the start. A tick that is late (the thread
    // was busy) runs once, and the rhythm resumes from then. Stopping a stopped timer is fine.
    // Periods below 1 ms count as 1 ms. Ids are never reused.
    virtual TimerId startTimer(int periodMs, std::function<void()> tick) = 0;
    virtual void stopTimer(TimerId id) = 0;

    // Calls fn after the delay (seconds; 0 or less = at the next turn of the loop, never at once).
    // Calls due at the same moment run in the order they were made. `target` names the
    // operation called, so that killDelayedCallsTo(target) cancels every pending call to it.
    virtual void delayedCall(double seconds, const std::string& target, std::function<void()> fn) = 0;
    virtual void killDelayedCallsTo(const std::string& target) = 0;

    // Tweens -------------------------------------------------------------------------------
    // Animates the given properties from their present values to `to` over `seconds`, with
    // the curve. With yoyoOnce the tween then plays backwards over as long again (ending on the
    // start values). It ends exactly on its final values, then calls onComplete. A new tween
    // of a property takes that property over from older tweens of the same graphic; an older
    // tween left with nothing to animate is dropped without its end call. A tween of 0 s (or
    // less) jumps to its final values at the next turn of the loop, never at once.
    virtual void tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
                       std::function<void()> onComplete = {}, bool yoyoOnce = false) = 0;
    // Stops every tween of the graphic where it is; no end calls.
    virtual void killTweensOf(Graphic& graphic) = 0;

    // Press-and-drag ----------------------------------------------------------------------
    // Drags the graphic with the pointer, horizontally only, its x kept within [minX, maxX]
    // in its parent's coordinates; it keeps its offset to the finger. onFrame runs on every
    // display frame during the drag and once more at the release, after the final move.
    // Releasing anywhere ends the drag and calls onRelease. Usually started from a
    // touch-down handler. One drag at a time: a new one replaces the old (without onRelease).
    virtual void startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                           std::function<void()> onRelease) = 0;
    virtual void stopDrag() = 0;  // ends the drag without onRelease

    // Sound and links ---------------------------------------------------------------------
    // A relative path is taken from the app's own files.
    virtual std::shared_ptr<Sound> loadSound(const std::string& path) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void openMail(const std::string& to, const std::string& subject, const std::string& body) = 0;

    // Device -----------------------------------------------------------------------------
    virtual std::string osText() const = 0;        // e.g. contains "iPad" on an iPad
    virtual std::string manufacturer() const = 0;  // contains "Android" on Android devices
    virtual Size fullScreenSize() const = 0;
    virtual Size stageSize() const = 0;
    virtual Orientation orientation() const = 0;
    // One handler each; an empty function removes it. Resize runs before orientation change.
    virtual void onResize(std::function<void()> handler) = 0;
    virtual void onOrientationChange(std::function<void(Orientation)> handler) = 0;
    // Asks the device to turn; the change arrives later through the handlers.
    virtual void requestOrientation(Orientation o) = 0;
    virtual void keepAwake(bool on) = 0;

    // Adverts: creating the SDK object is the first of its calls.
    virtual std::unique_ptr<AdvertisingSdk> createAdvertisingSdk() = 0;

    // Stored values: kept across runs; the same store for the platform's whole life.
    virtual StoredValues& storedValues() = 0;

    // The system clipboard (text only); the same one for the platform's whole life.
    virtual Clipboard& clipboard() = 0;

    // The computer player's thinking; the same one for the platform's whole life.
    virtual ComputerThinking& computerThinking() = 0;
    // The game review's searches; the same one for the platform's whole life.
    virtual ReviewWork& reviewWork() = 0;

    // Memory for the engine's caches; ordinary heap blocks unless a platform has better ones.
    virtual MemoryBlocks memoryBlocks() const { return {}; }

    // Diagnostic log: lines for developers; off unless a sink is set.
    void setLogSink(LogSink sink) { logSink_ = std::move(sink); }
    virtual void log(std::string_view line) {
        if (logSink_) logSink_(line);
    }

private:
    LogSink logSink_;
};

}  // namespace orvane::platform
