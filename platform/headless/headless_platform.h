// An in-memory platform for tests: a virtual clock, a recorded display tree, simulated touches,
// settable device facts, recorded sounds, links and advertising calls, stored values and a
// clipboard in memory.
//
// Time stands still until the test calls advance(ms), which runs every timer tick, delayed call,
// tween end and display frame (60 per second, at multiples of frameMs) that falls due, in time
// order; at equal times in the order they were scheduled. A callback that pretends to be busy
// calls spend(ms): the clock moves on and whatever falls due meanwhile runs late, after it.
//
// Graphic kinds come from a registry filled by whoever creates the platform: a kind has a
// default size, a pivot, named parts (each possibly of a registered kind itself, which gives it
// that kind's parts and states) and state labels.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless_clipboard.h"
#include "headless_store.h"
#include "headless_thinking.h"
#include "platform.h"
#include "press_tracker.h"
#include "tween_props.h"

namespace orvane::platform::headless {

using platform::KindShape;
using platform::PartShape;

struct AdCall {
    std::string call;  // "create", "disableLocationPermissionCheck", "init", "showInterstitial"
    std::string appKey;
    double atMs = 0;
};

struct SoundPlay {
    std::string path;
    double atMs = 0;
};

class Node;

class HeadlessPlatform : public Platform {
public:
    static constexpr double frameMs = 1000.0 / 60.0;

    explicit HeadlessPlatform(Size stageSize = {1280, 720}, std::uint64_t seed = 1);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Kinds ------------------------------------------------------------------------------
    void registerKind(const std::string& name, KindShape shape);
    bool hasKind(const std::string& name) const { return kinds_.count(name) != 0; }

    // Virtual clock ----------------------------------------------------------------------
    void advance(double ms);
    void runPending() { advance(0); }  // what is due now, zero-delay calls included
    void spend(double ms);             // the running callback is busy for ms
    int pendingDelayedCalls(const std::string& target = "") const;  // "" = all targets
    int runningTweens() const;
    int runningTweensOf(const Graphic& g) const;
    bool timerRunning(TimerId id) const { return timers_.count(id) != 0; }
    void setRandom(std::function<double()> source) { random_ = std::move(source); }

    // Display tree queries (stage coordinates; only graphics shown on the stage count) ---
    bool isShown(const Graphic& g) const;
    // The topmost shown graphic of the kind whose box holds the point, enabled or not.
    GraphicPtr graphicAt(Point stagePoint, const std::string& kind) const;
    // Shown graphics of the kind (or of every kind for ""), bottom to top.
    std::vector<GraphicPtr> graphicsOfKind(const std::string& kind) const;
    GraphicPtr findByName(const std::string& name) const;  // first shown one, bottom to top
    // What a press at the point would hit (null when nothing would, the stage included).
    GraphicPtr hitTest(Point stagePoint) const;
    std::uint32_t colorOf(const Graphic& rect) const;
    int topRowOf(const ListControl& list) const;  // first row in view
    std::string fontOf(const ListControl& list) const;

    // Touch: press, move and release at stage points ------------------------------------
    void touchDown(Point stagePoint);
    void touchMove(Point stagePoint);
    void touchUp(Point stagePoint);
    void tap(Point stagePoint) {
        touchDown(stagePoint);
        touchUp(stagePoint);
    }
    // The centre of the graphic's box on the stage, and a tap there (whatever lies on top).
    Point centreOf(const Graphic& g) const;
    void tapOn(const Graphic& g) { tap(centreOf(g)); }
    bool dragging() const { return press_.dragging(); }

    // Keyboard and screen reader ------------------------------------------------------------
    // Tab (Shift+Tab with backwards): the focus to the next (previous) shown, enabled graphic
    // that takes the focus and is a tab stop, in display-tree order, round the end.
    void pressTab(bool backwards = false);
    // A key to the focused graphic: Enter in a field enters its text; otherwise the key
    // handler, and an unused Enter or Space acts as a tap on a focused button, toggle or cell.
    void pressKey(Key key);
    // Types into a field, as the user would (the text replaces what it held).
    void typeInto(Graphic& field, const std::string& text) { field.setText(text); }
    // Every graphic that takes the focus and is shown, in tab order (tab stops or not).
    std::vector<GraphicPtr> focusChain(bool tabStopsOnly) const;
    const std::vector<std::string>& announcements() const { return announcements_; }

    // Device ------------------------------------------------------------------------------
    void setOsText(std::string text) { osText_ = std::move(text); }
    void setManufacturer(std::string text) { manufacturer_ = std::move(text); }
    void setFullScreenSize(Size size) { fullScreen_ = size; }
    // Sets the stage size and runs the resize handler.
    void setStageSize(Size size);
    // Turns the device: between portrait and landscape the stage and full-screen sizes swap;
    // then the resize handler (when the size changed) and the orientation handler run.
    void setOrientation(Orientation o);
    // With follow on (the default), a request turns the device at the next turn of the loop.
    void setFollowOrientationRequests(bool follow) { followRequests_ = follow; }
    const std::vector<Orientation>& orientationRequests() const { return orientationRequests_; }
    bool keptAwake() const { return keepAwake_; }

    // Records ------------------------------------------------------------------------------
    const std::vector<SoundPlay>& soundPlays() const { return soundPlays_; }
    const std::vector<std::string>& loadedSounds() const { return loadedSounds_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<AdCall>& adCalls() const { return adCalls_; }
    const std::vector<std::string>& logLines() const { return logLines_; }

    // Platform -----------------------------------------------------------------------------
    Graphic& stage() override;
    GraphicPtr createGraphic(const std::string& kind) override;
    GraphicPtr createContainer() override;
    GraphicPtr createRect(double w, double h, std::uint32_t rgb) override;
    std::shared_ptr<ListControl> createList() override;
    GraphicPtr createField(const std::string& label,
                           std::function<void(const std::string&)> onEnter) override;

    void onKey(std::function<bool(Key, Graphic*)> handler) override { keyHandler_ = std::move(handler); }
    void focus(Graphic& g) override;
    Graphic* focused() const override { return focused_.lock().get(); }
    void announce(const std::string& text) override { announcements_.push_back(text); }

    double nowMs() const override { return now_; }
    double random() override;

    TimerId startTimer(int periodMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;
    void delayedCall(double seconds, const std::string& target, std::function<void()> fn) override;
    void killDelayedCallsTo(const std::string& target) override;

    void tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
               std::function<void()> onComplete = {}, bool yoyoOnce = false) override;
    void killTweensOf(Graphic& graphic) override;

    void startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                   std::function<void()> onRelease) override;
    void stopDrag() override;

    std::shared_ptr<Sound> loadSound(const std::string& path) override;
    void openUrl(const std::string& url) override;
    void openMail(const std::string& to, const std::string& subject, const std::string& body) override;

    std::string osText() const override { return osText_; }
    std::string manufacturer() const override { return manufacturer_; }
    Size fullScreenSize() const override { return fullScreen_; }
    Size stageSize() const override { return stageSize_; }
    Orientation orientation() const override { return orientation_; }
    void onResize(std::function<void()> handler) override { resizeHandler_ = std::move(handler); }
    void onOrientationChange(std::function<void(Orientation)> handler) override {
        orientationHandler_ = std::move(handler);
    }
    void requestOrientation(Orientation o) override;
    void keepAwake(bool on) override { keepAwake_ = on; }

    std::unique_ptr<AdvertisingSdk> createAdvertisingSdk() override;
    // Large-page blocks (platform/memory).
    MemoryBlocks memoryBlocks() const override;

    StoredValues& storedValues() override { return store_; }
    HeadlessStoredValues& store() { return store_; }

    Clipboard& clipboard() override { return clipboard_; }
    HeadlessClipboard& memoryClipboard() { return clipboard_; }

    ComputerThinking& computerThinking() override { return thinking_; }
    HeadlessThinking& virtualThinking() { return thinking_; }
    ReviewWork& reviewWork() override { return review_; }
    HeadlessReviewWork& virtualReview() { return review_; }

    void log(std::string_view line) override;

private:
    friend class Node;
    friend class HeadlessSound;
    friend class HeadlessAds;

    enum class EventType { Timer, Call, TweenEnd, Frame };
    struct Event {
        double at;
        std::uint64_t seq;
        EventType type;
        std::uint64_t id;
        std::uint64_t generation;
    };
    struct EventLater {
        bool operator()(const Event& a, const Event& b) const {
            return a.at != b.at ? a.at > b.at : a.seq > b.seq;
        }
    };
    struct TimerEntry {
        double period;
        std::function<void()> tick;
        std::uint64_t generation;
    };
    struct CallEntry {
        std::string target;
        std::function<void()> fn;
    };
    struct TweenEntry {
        std::shared_ptr<Node> graphic;
        double start;
        double seconds;
        Ease ease;
        bool yoyo;
        std::vector<TweenProp> props;
        std::function<void()> onComplete;
    };

    void schedule(double at, EventType type, std::uint64_t id, std::uint64_t generation = 0);
    void dispatch(const Event& e);
    void ensureFrames();
    void runFrame();
    void finishTween(std::uint64_t id);
    static void applyTween(TweenEntry& t, double atMs);
    std::shared_ptr<Node> makeNode(const std::string& kind, int depth);
    void addParts(Node& holder, const KindShape& shape, int depth);
    void fireResize();
    void fireOrientation();

    std::map<std::string, KindShape> kinds_;
    std::shared_ptr<Node> stage_;

    double now_ = 0;
    std::uint64_t seq_ = 0;
    std::uint64_t nextId_ = 1;
    bool frameScheduled_ = false;
    std::vector<Event> queue_;  // a heap ordered by EventLater
    std::map<TimerId, TimerEntry> timers_;
    std::map<std::uint64_t, CallEntry> calls_;
    std::map<std::uint64_t, TweenEntry> tweens_;
    std::function<double()> random_;

    PressTracker<Node> press_;

    std::string osText_ = "Headless";
    std::string manufacturer_ = "Headless";
    Size fullScreen_;
    Size stageSize_;
    Orientation orientation_;
    bool followRequests_ = true;
    bool keepAwake_ = false;
    std::function<void()> resizeHandler_;
    std::function<void(Orientation)> orientationHandler_;
    std::vector<Orientation> orientationRequests_;

    std::vector<SoundPlay> soundPlays_;
    std::vector<std::string> loadedSounds_;
    std::vector<std::string> openedUrls_;
    std::vector<AdCall> adCalls_;
    std::vector<std::string> logLines_;
    std::function<bool(Key, Graphic*)> keyHandler_;
    std::weak_ptr<Graphic> focused_;
    std::vector<std::string> announcements_;
    HeadlessStoredValues store_;
    HeadlessClipboard clipboard_{*this};
    HeadlessThinking thinking_{*this};
    HeadlessReviewWork review_{*this};
};

}  // namespace orvane::platform::headless
