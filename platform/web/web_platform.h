// The platform in a web browser, built to WebAssembly with emscripten. Graphics are DOM
// elements under the page's stage element, drawn by the kinds' looks in site/looks.js; the
// tree, its geometry and the hit tests live here, so that touches follow the same rules as on
// every other platform. Timers and delayed calls run on the browser's clock, tweens and drags
// on animation frames, sound through audio elements once the first touch has allowed it.
//
// site/dom.js is the JavaScript side: it makes and places the elements, turns pointer events
// into calls of orvane_web_pointer and tells about size changes through orvane_web_resized.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "press_tracker.h"
#include "stage_turn.h"
#include "tween_props.h"
#include "web_clipboard.h"
#include "web_store.h"
#include "web_thinking.h"

namespace orvane::platform::web {

class WebGraphic;

using platform::KindShape;
using platform::PartShape;

class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The kinds' shapes; their looks come from the page.
    void registerKind(const std::string& name, KindShape shape);

    // From the page: a pointer event at a stage point (0 down, 1 move, 2 up, 3 cancel) and a
    // settled change of the stage's size.
    void pointer(int type, Point stagePoint);
    void resized();
    // One animation frame: tweens and the drag step.
    bool frame(double nowMs);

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
    Graphic* focused() const override;
    void announce(const std::string& text) override;
    // From the page: a key (a Key as a number) pressed while the element dom had the focus
    // (-1: none of the app's); true when it was used. Enter pressed in a field.
    bool key(int code, int dom);
    void fieldEntered(int dom);
    void accessShown(WebGraphic& g);

    double nowMs() const override;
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

    std::string osText() const override;
    std::string manufacturer() const override;
    Size fullScreenSize() const override;
    Size stageSize() const override;
    Orientation orientation() const override { return turn_.orientation(); }
    void onResize(std::function<void()> handler) override { turn_.onResize(std::move(handler)); }
    void onOrientationChange(std::function<void(Orientation)> handler) override {
        turn_.onOrientationChange(std::move(handler));
    }
    void requestOrientation(Orientation o) override;
    void keepAwake(bool on) override;

    std::unique_ptr<AdvertisingSdk> createAdvertisingSdk() override;

    StoredValues& storedValues() override { return store_; }
    Clipboard& clipboard() override { return clipboard_; }
    ComputerThinking& computerThinking() override { return thinking_; }
    ReviewWork& reviewWork() override { return review_; }
    MemoryBlocks memoryBlocks() const override;

private:
    friend class WebGraphic;

    struct TweenEntry {
        std::shared_ptr<WebGraphic> graphic;
        Ease ease;
        bool yoyo;
        std::vector<TweenProp> props;
        std::function<void()> onComplete;
        double startMs = -1;  // set by the first frame
        double seconds = 0;
    };
    struct CallEntry {
        std::string target;
        std::function<void()> fn;
        long handle = 0;
    };
    // What a callback of the browser's event loop carries: the platform and the number of
    // what is due.
    struct Due {
        WebPlatform* platform;
        std::uint64_t id;
    };
    struct TimerEntry {
        std::function<void()> tick;
        long handle = 0;
        std::unique_ptr<Due> due;
    };

    std::shared_ptr<WebGraphic> make(const std::string& kind, const KindShape* shape, int role);
    void addParts(WebGraphic& holder, const KindShape& shape);
    void runCall(std::uint64_t id);
    void runTimer(TimerId id);
    void finishTween(std::uint64_t id);
    void wantFrames();

    std::function<bool(Key, Graphic*)> keyHandler_;
    std::map<int, std::weak_ptr<WebGraphic>> accessDoms_;  // focusable elements and fields
    std::map<int, std::function<void(const std::string&)>> fieldEnters_;
    std::map<std::string, KindShape> kinds_;
    std::shared_ptr<WebGraphic> stage_;
    int nextDom_ = 1;
    std::uint64_t nextId_ = 1;
    std::map<TimerId, TimerEntry> timers_;
    std::map<std::uint64_t, CallEntry> calls_;
    std::map<std::uint64_t, TweenEntry> tweens_;
    bool framesRunning_ = false;
    std::mt19937_64 rng_;

    PressTracker<WebGraphic> press_;

    StageTurn turn_;
    bool wakeAsked_ = false;
    WebStoredValues store_{*this};
    WebClipboard clipboard_;
    WebThinking thinking_{*this};
    WebReviewWork review_{*this};
};

}  // namespace orvane::platform::web
