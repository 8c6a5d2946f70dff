#include "web_platform.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "access_focus.h"
#include "dom.h"
#include "large_blocks.h"
#include "web_graphic.h"

namespace orvane::platform::web {

namespace {

// The page calls in through plain C functions; they reach the platform the page runs.
WebPlatform* current = nullptr;

// Makes NaN, infinity and negative times 0, meaning as soon as possible.
double safeSeconds(double s) { return std::isfinite(s) && s > 0 ? s : 0; }

}  // namespace

class WebSound final : public Sound {
public:
    WebSound(std::string path, int id) : path_(std::move(path)), id_(id) {}
    std::string path() const override { return path_; }
    void play() override { dom::playSound(id_); }

private:
    std::string path_;
    int id_;
};

// The advertising network has no SDK in the browser: the calls are only logged.
class WebAds final : public AdvertisingSdk {
public:
    explicit WebAds(WebPlatform& platform) : platform_(platform) { platform_.log("ads: create (stand-in)"); }
    void disableLocationPermissionCheck() override { platform_.log("ads: disableLocationPermissionCheck"); }
    void init(const std::string& appKey, AdType) override {
        platform_.log("ads: init " + appKey + " interstitial");
    }
    void showInterstitial() override { platform_.log("ads: showInterstitial (nothing shown)"); }

private:
    WebPlatform& platform_;
};

WebPlatform::WebPlatform() : rng_(std::random_device{}()) {
    current = this;
    stage_ = std::make_shared<WebGraphic>(*this, "stage", 0, WebGraphic::Role::Stage);
    turn_.start(stageSize());
}

WebPlatform::~WebPlatform() {
    press_.stopDrag();
    tweens_.clear();
    for (auto& [id, c] : calls_) emscripten_clear_timeout(c.handle);
    calls_.clear();
    for (auto& [id, t] : timers_) emscripten_clear_interval(t.handle);
    timers_.clear();
    if (current == this) current = nullptr;
}

// Registering a name again replaces the shape for graphics created from then on; existing ones
// keep what they copied.
void WebPlatform::registerKind(const std::string& name, KindShape shape) { kinds_[name] = std::move(shape); }

// Display tree -------------------------------------------------------------------------------

Graphic& WebPlatform::stage() { return *stage_; }

// Builds only the C++ side and takes the next element number. The caller must create the element
// under that number before anything is mirrored to it. The role comes as an int because the header
// only declares WebGraphic forward and cannot name its nested enum.
std::shared_ptr<WebGraphic> WebPlatform::make(const std::string& kind, const KindShape* shape, int role) {
    const int id = nextDom_++;
    auto g = std::make_shared<WebGraphic>(*this, kind, id, static_cast<WebGraphic::Role>(role));
    if (shape) {
        g->width_ = shape->size.width;
        g->height_ = shape->size.height;
        g->pivot_ = shape->pivot;
        g->stateLabels_ = shape->stateLabels;
        g->text_ = shape->text;
    }
    return g;
}

// Builds the parts depth first, each holder's element existing before those of its parts. A kind
// must not contain itself, directly or through its parts, since the recursion ends only at a kind
// without parts.
void WebPlatform::addParts(WebGraphic& holder, const KindShape& shape) {
    for (const PartShape& p : shape.parts) {
        const auto it = kinds_.find(p.kind);
        const KindShape* partShape = it == kinds_.end() ? nullptr : &it->second;
        auto part = make(p.kind, partShape, static_cast<int>(WebGraphic::Role::Part));
        part->name_ = p.name;
        // One positive side is enough to replace both: a size of 50 by 0 gives the part height 0
        // even if its kind has a height.
        if (p.size.width > 0 || p.size.height > 0) {
            part->width_ = p.size.width;
            part->height_ = p.size.height;
        }
        if (!p.text.empty()) part->text_ = p.text;
        part->parent_ = &holder;
        part->isPart_ = true;
        // A part's origin is where its pivot lies.
        part->x_ = p.position.x + part->pivot_.x * part->width_;
        // This has to follow the size override above, as it uses the final size: position 30,
        // height 80 and pivot 0.5 put the origin at 70.
        part->y_ = p.position.y + part->pivot_.y * part->height_;
        dom::makePart(holder.dom_, part->dom_, p.name, p.kind, part->width_, part->height_);
        if (partShape) addParts(*part, *partShape);
        part->place();
        part->stateLabel_ = part->stateLabels_.empty() ? "" : part->stateLabels_.front();
        dom::state(part->dom_, 1, part->stateLabel_);
        dom::finish(part->dom_);
        if (!part->text_.empty()) dom::text(part->dom_, part->text_);
        holder.parts_.push_back(std::move(part));
    }
}

// Does not return null for an unknown kind: it logs the name and returns an empty graphic of size
// 0, which can still be placed and take children.
GraphicPtr WebPlatform::createGraphic(const std::string& kind) {
    const auto it = kinds_.find(kind);
    if (it == kinds_.end()) log("createGraphic: unknown kind '" + kind + "'");
    const KindShape* shape = it == kinds_.end() ? nullptr : &it->second;
    auto g = make(kind, shape, static_cast<int>(WebGraphic::Role::Owned));
    dom::make(g->dom_, kind, g->width_, g->height_);
    if (shape) addParts(*g, *shape);
    // The element must exist by now, since setState, the text and place() all write to it.
    g->setState(1);
    dom::finish(g->dom_);
    if (!g->text_.empty()) dom::text(g->dom_, g->text_);
    g->place();
    return g;
}

GraphicPtr WebPlatform::createContainer() {
    auto g = make("", nullptr, static_cast<int>(WebGraphic::Role::Owned));
    dom::make(g->dom_, "", 0, 0);
    g->place();
    return g;
}

GraphicPtr WebPlatform::createRect(double w, double h, std::uint32_t rgb) {
    auto g = make("rect", nullptr, static_cast<int>(WebGraphic::Role::Owned));
    g->width_ = std::max(0.0, w);
    g->height_ = std::max(0.0, h);
    dom::make(g->dom_, "rect", g->width_, g->height_);
    dom::color(g->dom_, rgb & 0xffffff);
    g->place();
    return g;
}

// Starts at 200 by 100 until the caller sets a size. listStyle() sends the default row height and
// text size, which the page would otherwise not hear of before the first setter call.
std::shared_ptr<ListControl> WebPlatform::createList() {
    auto g = make("list", nullptr, static_cast<int>(WebGraphic::Role::Owned));
    g->width_ = 200;
    g->height_ = 100;
    dom::make(g->dom_, "list", g->width_, g->height_);
    dom::list(g->dom_);
    g->listStyle();
    g->place();
    return g;
}

GraphicPtr WebPlatform::createField(const std::string& label,
                                    std::function<void(const std::string&)> onEnter) {
    auto g = make("field", nullptr, static_cast<int>(WebGraphic::Role::Owned));
    g->width_ = 200;
    g->height_ = 32;
    dom::make(g->dom_, "field", g->width_, g->height_);
    dom::field(g->dom_, label);
    g->setAccess({.name = label});
    g->place();
    accessDoms_[g->dom_] = g;
    fieldEnters_[g->dom_] = std::move(onEnter);
    return g;
}

// Keyboard and screen reader -------------------------------------------------------------------

void WebPlatform::accessShown(WebGraphic& g) {
    if (takesFocus(g.access().role)) {
        accessDoms_[g.dom()] = std::static_pointer_cast<WebGraphic>(g.shared_from_this());
    } else if (g.kind() != "field") {
        accessDoms_.erase(g.dom());
    }
}

void WebPlatform::focus(Graphic& g) {
    if (auto* w = dynamic_cast<WebGraphic*>(&g); w && w->dom() > 0) dom::focus(w->dom());
}

Graphic* WebPlatform::focused() const {
    const auto it = accessDoms_.find(dom::focused());
    if (it == accessDoms_.end()) return nullptr;
    return it->second.lock().get();
}

void WebPlatform::announce(const std::string& text) { dom::announce(text); }

bool WebPlatform::key(int code, int domId) {
    if (code < 0 || code > static_cast<int>(Key::Escape)) return false;
    const auto k = static_cast<Key>(code);
    const auto it = accessDoms_.find(domId);
    const std::shared_ptr<WebGraphic> now = it == accessDoms_.end() ? nullptr : it->second.lock();
    if (const auto handler = keyHandler_; handler && handler(k, now.get())) return true;
    if (now && (k == Key::Enter || k == Key::Space) && actsOnEnter(now->access().role)) {
        const Point at = middleOnStage(*now, now->pivot_);
        pointer(0, at);
        pointer(2, at);
        return true;
    }
    return false;
}

void WebPlatform::fieldEntered(int domId) {
    const auto it = accessDoms_.find(domId);
    const std::shared_ptr<WebGraphic> g = it == accessDoms_.end() ? nullptr : it->second.lock();
    const auto enter = fieldEnters_.find(domId);
    if (!g || enter == fieldEnters_.end() || !enter->second) return;
    g->text_ = dom::fieldText(domId);
    const auto fn = enter->second;
    fn(g->text_);
}

// Time and chance ----------------------------------------------------------------------------

double WebPlatform::nowMs() const { return emscripten_get_now(); }

double WebPlatform::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

// The browser keeps a bare pointer to the Due, so the timer's entry owns it on the heap, at an
// address that stays the same until stopTimer. A period of 0 or less becomes 1 ms.
TimerId WebPlatform::startTimer(int periodMs, std::function<void()> tick) {
    const TimerId id = nextId_++;
    TimerEntry& t = timers_[id];
    t.tick = std::move(tick);
    t.due = std::make_unique<Due>(Due{this, id});
    t.handle = emscripten_set_interval(
        [](void* user) {
            const auto* d = static_cast<Due*>(user);
            d->platform->runTimer(d->id);
        },
        std::max(1, periodMs), t.due.get());
    return id;
}

void WebPlatform::runTimer(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    const auto tick = it->second.tick;  // the tick may stop its own timer
    if (tick) tick();
}

void WebPlatform::stopTimer(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The interval is cleared before the entry goes, because erasing frees the Due its callback
    // reads.
    emscripten_clear_interval(it->second.handle);
    timers_.erase(it);
}

// The function never runs inside this call, even for 0 seconds: it waits for a browser timeout.
// 0.25 seconds becomes 250 ms. The Due belongs to the timeout callback, which copies and frees it
// before running the call.
void WebPlatform::delayedCall(double seconds, const std::string& target, std::function<void()> fn) {
    const std::uint64_t id = nextId_++;
    CallEntry& c = calls_[id];
    c.target = target;
    c.fn = std::move(fn);
    c.handle = emscripten_set_timeout(
        [](void* user) {
            const Due d = *static_cast<Due*>(user);
            delete static_cast<Due*>(user);
            d.platform->runCall(d.id);
        },
        safeSeconds(seconds) * 1000, new Due{this, id});
}

void WebPlatform::runCall(std::uint64_t id) {
    const auto it = calls_.find(id);
    if (it == calls_.end()) return;
    // The function is taken out and its entry erased before it runs, so it may schedule new calls
    // or cancel those to its own target without destroying itself midway.
    const auto fn = std::move(it->second.fn);
    calls_.erase(it);
    if (fn) fn();
}

// A cancelled call's timeout still fires; it finds nothing and only frees its note.
void WebPlatform::killDelayedCallsTo(const std::string& target) {
    std::erase_if(calls_, [&](const auto& entry) { return entry.second.target == target; });
}

// Tweens ---------------------------------------------------------------------------------------

void WebPlatform::tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
                        std::function<void()> onComplete, bool yoyoOnce) {
    const auto g = std::dynamic_pointer_cast<WebGraphic>(graphic.shared_from_this());
    if (!g) return;
    seconds = safeSeconds(seconds);
    // Older tweens are dealt with before the new one enters the map, so it cannot be mistaken for
    // one of them.
    takeOverTweensOf(tweens_, *g, to);
    const std::uint64_t id = nextId_++;
    tweens_.emplace(id,
                    TweenEntry{g, ease, yoyoOnce, tweenPropsOf(*g, to), std::move(onComplete), -1, seconds});
    // A tween without length is skipped by frame() and ends in a timeout of its own, so onComplete
    // does not run before tween() has returned.
    if (seconds <= 0) {
        emscripten_set_timeout(
            [](void* user) {
                const Due d = *static_cast<Due*>(user);
                delete static_cast<Due*>(user);
                d.platform->finishTween(d.id);
            },
            0, new Due{this, id});
        return;
    }
    wantFrames();
}

void WebPlatform::finishTween(std::uint64_t id) { finishTweenIn(tweens_, id); }

void WebPlatform::killTweensOf(Graphic& graphic) { killTweensIn(tweens_, graphic); }

void WebPlatform::wantFrames() {
    // One loop serves all tweens and the drag; a second one would step them twice per frame.
    if (framesRunning_) return;
    framesRunning_ = true;
    emscripten_request_animation_frame_loop(
        [](double now, void* user) -> EM_BOOL { return static_cast<WebPlatform*>(user)->frame(now); }, this);
}

// Tweens started during this frame (by an end call) take their first step at the next one.
bool WebPlatform::frame(double nowMs) {
    std::vector<std::uint64_t> ended;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, t] : tweens_)
        if (t.seconds > 0) ids.push_back(id);
    for (const std::uint64_t id : ids) {
        const auto it = tweens_.find(id);
        if (it == tweens_.end()) continue;
        TweenEntry& t = it->second;
        if (t.startMs < 0) t.startMs = nowMs;
        const double total = t.seconds * 1000 * (t.yoyo ? 2 : 1);
        const double elapsed = nowMs - t.startMs;
        if (elapsed >= total) {
            ended.push_back(id);
            continue;
        }
        double phase = elapsed / (t.seconds * 1000);
        if (t.yoyo && phase > 1) phase = 2 - phase;
        applyTweenProps(*t.graphic, t.props, easeValue(t.ease, std::clamp(phase, 0.0, 1.0)));
    }
    for (const std::uint64_t id : ended) finishTween(id);
    press_.frame();
    const bool more = press_.dragging() || std::any_of(tweens_.begin(), tweens_.end(),
                                                       [](const auto& e) { return e.second.seconds > 0; });
    framesRunning_ = more;
    return more ? EM_TRUE : EM_FALSE;
}

// Press-and-drag and touches -------------------------------------------------------------------

void WebPlatform::startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                            std::function<void()> onRelease) {
    if (press_.startDrag(graphic, minX, maxX, std::move(onFrame), std::move(onRelease))) wantFrames();
}

void WebPlatform::stopDrag() { press_.stopDrag(); }

// type 0: down, 1: move, 2: up, anything else: a press the browser took over (say, to scroll
// the list), which taps nothing.
void WebPlatform::pointer(int type, Point stagePoint) {
    if (type == 0) {
        press_.press(stage_->topmostAt(stagePoint), stagePoint);
    } else if (type == 1) {
        press_.move(stagePoint);
    } else {
        press_.release(type == 2 ? stage_->topmostAt(stagePoint) : nullptr, stagePoint);
    }
}

// Sound and links ------------------------------------------------------------------------------

std::shared_ptr<Sound> WebPlatform::loadSound(const std::string& path) {
    return std::make_shared<WebSound>(path, dom::loadSound(path));
}

void WebPlatform::openUrl(const std::string& url) {
    log("openUrl " + url);
    dom::openUrl(url);
}

void WebPlatform::openMail(const std::string& to, const std::string& subject, const std::string& body) {
    openUrl(mailtoUrl(to, subject, body));
}

// Device -----------------------------------------------------------------------------------------

std::string WebPlatform::osText() const { return dom::userAgent(); }

std::string WebPlatform::manufacturer() const {
    const std::string ua = dom::userAgent();
    // Goes by the user agent text alone; a browser that names none of these devices is reported as
    // a plain web browser.
    if (ua.find("Android") != std::string::npos) return "Android (browser)";
    if (ua.find("iPhone") != std::string::npos || ua.find("iPad") != std::string::npos)
        return "Apple (browser)";
    return "Web browser";
}

// The browser's window is the app's whole screen.
Size WebPlatform::fullScreenSize() const { return stageSize(); }

Size WebPlatform::stageSize() const { return {dom::stageWidth(), dom::stageHeight()}; }

void WebPlatform::resized() { turn_.settled(stageSize()); }

// Between portrait and landscape the page asks the screen to turn; where it cannot, the stage
// is turned on the screen instead. Either way the change arrives through resized().
void WebPlatform::requestOrientation(Orientation o) {
    log("requestOrientation " + std::string(orientationName(o)));
    switch (turn_.request(o)) {
        case StageTurn::Request::Resize:
            dom::requestTurn(isLandscape(o));
            break;
        case StageTurn::Request::Later:
            delayedCall(0, "@orientation", [this, o] { turn_.flip(o); });
            break;
        case StageTurn::Request::None:
            break;
    }
}

void WebPlatform::keepAwake(bool on) { dom::keepAwake(on); }

std::unique_ptr<AdvertisingSdk> WebPlatform::createAdvertisingSdk() {
    return std::make_unique<WebAds>(*this);
}

MemoryBlocks WebPlatform::memoryBlocks() const { return {reserveLargeBlock, releaseLargeBlock}; }

}  // namespace orvane::platform::web

extern "C" {

// extern "C" gives the page a plain name to call, and EMSCRIPTEN_KEEPALIVE stops the linker from
// dropping a function that no C++ code uses. Without a platform the event is ignored.
EMSCRIPTEN_KEEPALIVE void orvane_web_pointer(int type, double x, double y) {
    if (orvane::platform::web::current) orvane::platform::web::current->pointer(type, {x, y});
}

EMSCRIPTEN_KEEPALIVE int orvane_web_key(int code, int dom) {
    return orvane::platform::web::current && orvane::platform::web::current->key(code, dom) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void orvane_web_field(int dom) {
    if (orvane::platform::web::current) orvane::platform::web::current->fieldEntered(dom);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_resized() {
    if (orvane::platform::web::current) orvane::platform::web::current->resized();
}
}
