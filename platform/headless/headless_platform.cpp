#include "headless_platform.h"

#include <algorithm>
#include <cmath>

#include "access_focus.h"
#include "large_blocks.h"
#include "node.h"

namespace orvane::platform::headless {

namespace {

// Internal target of the device's answer to an orientation request.
const std::string kTurnTarget = "@requestOrientation";
// Ends the recursion between makeNode and addParts when a kind contains itself, directly or
// through its parts. A node at depth 16 is still made but gets no parts.
constexpr int kMaxPartDepth = 16;

// Null for a graphic of another class. The graphic must already be owned by a shared_ptr, or
// shared_from_this throws.
std::shared_ptr<Node> nodeOf(Graphic& g) { return std::dynamic_pointer_cast<Node>(g.shared_from_this()); }

// Turns NaN, infinite and negative durations into 0. A NaN time in the event heap would break its
// ordering.
double safeSeconds(double s) { return std::isfinite(s) && s > 0 ? s : 0; }

}  // namespace

// Playing appends the path and the virtual time to soundPlays_. It refers to the platform, so it
// must not be used after the platform is gone.
class HeadlessSound final : public Sound {
public:
    HeadlessSound(HeadlessPlatform& platform, std::string path)
        : platform_(platform), path_(std::move(path)) {}
    std::string path() const override { return path_; }
    void play() override { platform_.soundPlays_.push_back({path_, platform_.now_}); }

private:
    HeadlessPlatform& platform_;
    std::string path_;
};

// Records each call with its key and the virtual time, starting with "create" on construction; the
// advert type is not kept.
class HeadlessAds final : public AdvertisingSdk {
public:
    explicit HeadlessAds(HeadlessPlatform& platform) : platform_(platform) { record("create", ""); }
    void disableLocationPermissionCheck() override { record("disableLocationPermissionCheck", ""); }
    void init(const std::string& appKey, AdType) override { record("init", appKey); }
    void showInterstitial() override { record("showInterstitial", ""); }

private:
    void record(const std::string& call, const std::string& key) {
        platform_.adCalls_.push_back({call, key, platform_.now_});
    }
    HeadlessPlatform& platform_;
};

// Only a stage taller than it is wide starts upright; a square one counts as rotated.
HeadlessPlatform::HeadlessPlatform(Size stageSize, std::uint64_t seed)
    : fullScreen_(stageSize),
      stageSize_(stageSize),
      orientation_(stageSize.height > stageSize.width ? Orientation::Upright : Orientation::RotatedRight) {
    stage_ = std::make_shared<Node>(*this, "stage");
    stage_->isStage_ = true;
    stage_->width_ = stageSize.width;
    stage_->height_ = stageSize.height;
    std::uint64_t state = seed;
    // The state lives inside the lambda, so one seed gives the same sequence on every run. The
    // shift by 11 leaves 53 bits, as many as a double holds exactly, and the scaling by 2^-53 puts
    // the result in 0 to just below 1.
    random_ = [state]() mutable {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    };
}

HeadlessPlatform::~HeadlessPlatform() {
    // Tweens and the drag hold graphics whose handlers may refer to the platform.
    tweens_.clear();
    press_.stopDrag();
}

// A second registration under the same name replaces the shape for graphics made from then on.
void HeadlessPlatform::registerKind(const std::string& name, KindShape shape) {
    kinds_[name] = std::move(shape);
}

// Display tree ------------------------------------------------------------------------------

Graphic& HeadlessPlatform::stage() { return *stage_; }

// Builds a node and, through addParts, its whole tree of parts. An unregistered kind gives a bare
// node rather than null.
std::shared_ptr<Node> HeadlessPlatform::makeNode(const std::string& kind, int depth) {
    auto node = std::make_shared<Node>(*this, kind);
    const auto it = kinds_.find(kind);
    if (it == kinds_.end()) return node;
    const KindShape& shape = it->second;
    node->width_ = std::max(0.0, shape.size.width);
    node->height_ = std::max(0.0, shape.size.height);
    node->pivot_ = shape.pivot;
    node->stateLabels_ = shape.stateLabels;
    node->text_ = shape.text;
    // The labels are set before this, because the label of a state is looked up in stateLabels_.
    node->setState(1);
    addParts(*node, shape, depth);
    return node;
}

void HeadlessPlatform::addParts(Node& holder, const KindShape& shape, int depth) {
    if (depth >= kMaxPartDepth) {
        log("createGraphic: parts of kind '" + holder.kind_ + "' nest too deep");
        return;
    }
    for (const PartShape& p : shape.parts) {
        auto part = makeNode(p.kind, depth + 1);
        part->name_ = p.name;
        part->x_ = p.position.x;
        part->y_ = p.position.y;
        // Either side being positive replaces both: a part size of 50 x 0 makes the part 50 x 0
        // and does not keep the kind's height. With neither positive the kind's own size stays.
        if (p.size.width > 0 || p.size.height > 0) {
            part->width_ = std::max(0.0, p.size.width);
            part->height_ = std::max(0.0, p.size.height);
        }
        if (!p.text.empty()) part->text_ = p.text;
        // The link up is a plain pointer and the holder's parts_ owns the part, so there is no
        // ownership cycle.
        part->parent_ = &holder;
        part->isPart_ = true;
        holder.parts_.push_back(std::move(part));
    }
}

// An unknown kind is logged but still yields a node, so the caller never gets null here.
GraphicPtr HeadlessPlatform::createGraphic(const std::string& kind) {
    if (!hasKind(kind)) log("createGraphic: unknown kind '" + kind + "'");
    return makeNode(kind, 0);
}

GraphicPtr HeadlessPlatform::createContainer() { return std::make_shared<Node>(*this, ""); }

GraphicPtr HeadlessPlatform::createRect(double w, double h, std::uint32_t rgb) {
    auto node = std::make_shared<Node>(*this, "rect");
    node->setSize(w, h);
    // Keeps the low 24 bits: 0xFF112233 becomes 0x112233.
    node->color_ = rgb & 0xFFFFFF;
    return node;
}

std::shared_ptr<ListControl> HeadlessPlatform::createList() {
    auto node = std::make_shared<Node>(*this, "list");
    node->setSize(200, 100);
    return node;
}

GraphicPtr HeadlessPlatform::createField(const std::string& label,
                                         std::function<void(const std::string&)> onEnter) {
    auto node = std::make_shared<Node>(*this, "field");
    node->setSize(200, 32);
    node->setAccess({.name = label});
    node->fieldEnter_ = std::move(onEnter);
    return node;
}

std::vector<GraphicPtr> HeadlessPlatform::focusChain(bool tabStopsOnly) const {
    std::vector<GraphicPtr> out;
    // Parts come before added children, as they do in every platform's tree.
    const std::function<void(const std::shared_ptr<Node>&)> walk = [&](const std::shared_ptr<Node>& node) {
        if (!node->visible_ || !node->enabled_) return;
        const AccessInfo& a = node->access_;
        const bool field = node->kind_ == "field";
        if (field || (takesFocus(a.role) && (a.tabStop || !tabStopsOnly))) out.push_back(node);
        for (const auto& p : node->parts_)
            if (p->parent_ == node.get() && p->isPart_) walk(p);
        for (const auto& c : node->children_) walk(c);
    };
    walk(stage_);
    return out;
}

void HeadlessPlatform::focus(Graphic& g) { focused_ = g.shared_from_this(); }

// From the focus (a tab stop or not) to the next tab stop in the tree order of every graphic
// that takes the focus, round the end.
void HeadlessPlatform::pressTab(bool backwards) {
    const std::vector<GraphicPtr> all = focusChain(false);
    const int n = static_cast<int>(all.size());
    if (n == 0) return;
    const GraphicPtr now = focused_.lock();
    const auto at = std::find(all.begin(), all.end(), now);
    int i = at == all.end() ? (backwards ? 0 : n - 1) : static_cast<int>(at - all.begin());
    for (int step = 0; step < n; step++) {
        i = (i + (backwards ? n - 1 : 1)) % n;
        const GraphicPtr& g = all[static_cast<std::size_t>(i)];
        if (g->kind() == "field" || g->access().tabStop) {
            focused_ = g;
            return;
        }
    }
}

void HeadlessPlatform::pressKey(Key key) {
    const GraphicPtr now = focused_.lock();
    if (now && key == Key::Enter && now->kind() == "field") {
        const auto* n = dynamic_cast<const Node*>(now.get());
        if (n && n->fieldEnter_) {
            const auto enter = n->fieldEnter_;
            enter(now->text());
        }
        return;
    }
    if (const auto handler = keyHandler_; handler && handler(key, now.get())) return;
    if (now && (key == Key::Enter || key == Key::Space) && actsOnEnter(now->access().role) && isShown(*now))
        tapOn(*now);
}

// True only when the graphic and all its ancestors are visible and the topmost of them is the
// stage; a detached tree is not shown. Alpha plays no part.
bool HeadlessPlatform::isShown(const Graphic& g) const {
    const Graphic* top = &g;
    for (const Graphic* n = &g; n; n = n->parent()) {
        if (!n->visible()) return false;
        top = n;
    }
    return top == stage_.get();
}

GraphicPtr HeadlessPlatform::graphicAt(Point stagePoint, const std::string& kind) const {
    Node* hit = stage_->topmostAt(stagePoint, false, &kind);
    return hit ? hit->shared_from_this() : nullptr;
}

std::vector<GraphicPtr> HeadlessPlatform::graphicsOfKind(const std::string& kind) const {
    std::vector<GraphicPtr> out;
    stage_->collect(&kind, nullptr, out);
    return out;
}

// When several graphics share the name, the first that collect() lists is returned.
GraphicPtr HeadlessPlatform::findByName(const std::string& name) const {
    std::vector<GraphicPtr> out;
    stage_->collect(nullptr, &name, out);
    return out.empty() ? nullptr : out.front();
}

GraphicPtr HeadlessPlatform::hitTest(Point stagePoint) const {
    Node* hit = stage_->topmostAt(stagePoint, true, nullptr);
    return hit ? hit->shared_from_this() : nullptr;
}

// Local coordinates start at the pivot, so the centre depends on it: for a width of 100, a pivot
// of 0 gives x = 50 and a pivot of 0.5 gives x = 0. A graphic that is not a Node is taken to have
// its pivot at the top-left corner.
Point HeadlessPlatform::centreOf(const Graphic& g) const {
    const auto* n = dynamic_cast<const Node*>(&g);
    const Point pivot = n ? n->pivot_ : Point{};
    return g.localToGlobal({(0.5 - pivot.x) * g.width(), (0.5 - pivot.y) * g.height()});
}

std::uint32_t HeadlessPlatform::colorOf(const Graphic& rect) const {
    const auto* n = dynamic_cast<const Node*>(&rect);
    return n ? n->color_ : 0;
}

int HeadlessPlatform::topRowOf(const ListControl& list) const {
    const auto* n = dynamic_cast<const Node*>(&list);
    return n ? n->topRow_ : 0;
}

std::string HeadlessPlatform::fontOf(const ListControl& list) const {
    const auto* n = dynamic_cast<const Node*>(&list);
    return n ? n->font_ : "";
}

// Virtual clock -------------------------------------------------------------------------------

void HeadlessPlatform::schedule(double at, EventType type, std::uint64_t id, std::uint64_t generation) {
    // The push here and the pop in advance() must use the same comparison, or the front stops
    // being the next event.
    queue_.push_back({at, seq_++, type, id, generation});
    std::push_heap(queue_.begin(), queue_.end(), EventLater{});
}

// Runs everything due up to and including the end time, also events that callbacks add on the way.
// From 0, advance(100) with a 40 ms timer ticks at 40 and 80, then leaves the clock at 100.
void HeadlessPlatform::advance(double ms) {
    const double until = now_ + (std::isfinite(ms) && ms > 0 ? ms : 0);
    while (!queue_.empty() && queue_.front().at <= until) {
        std::pop_heap(queue_.begin(), queue_.end(), EventLater{});
        // The event is copied and popped before it runs, since its callback may push into queue_.
        const Event e = queue_.back();
        queue_.pop_back();
        // The clock stands at the event's own time while it runs, but never goes back: an earlier
        // callback may have called spend() and passed that time.
        now_ = std::max(now_, e.at);
        dispatch(e);
    }
    now_ = std::max(now_, until);
}

// Moves the clock without running events, as work inside a callback would. Events that became due
// meanwhile run late, in the advance() under way or the next one.
void HeadlessPlatform::spend(double ms) {
    if (std::isfinite(ms) && ms > 0) now_ += ms;
}

void HeadlessPlatform::dispatch(const Event& e) {
    switch (e.type) {
        case EventType::Timer: {
            const auto it = timers_.find(e.id);
            // A stopped timer leaves its event in the queue; here it finds no entry and is not
            // scheduled again.
            if (it == timers_.end() || it->second.generation != e.generation) return;
            // The next tick is one period after this one runs, however late it is.
            schedule(now_ + it->second.period, EventType::Timer, e.id, e.generation);
            // Copied because the tick may stop its own timer, which destroys the stored function.
            const auto tick = it->second.tick;
            if (tick) tick();
            return;
        }
        case EventType::Call: {
            const auto it = calls_.find(e.id);
            if (it == calls_.end()) return;
            // Moved out and erased before it runs, so the callback may add or kill calls and is no
            // longer counted as pending.
            const auto fn = std::move(it->second.fn);
            calls_.erase(it);
            if (fn) fn();
            return;
        }
        case EventType::TweenEnd:
            finishTween(e.id);
            return;
        case EventType::Frame:
            runFrame();
            return;
    }
}

int HeadlessPlatform::pendingDelayedCalls(const std::string& target) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const auto& c) {
        // An empty target counts calls to all targets except the device's own orientation answer.
        return target.empty() ? c.second.target != kTurnTarget : c.second.target == target;
    }));
}

int HeadlessPlatform::runningTweens() const { return static_cast<int>(tweens_.size()); }

int HeadlessPlatform::runningTweensOf(const Graphic& g) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](const auto& t) { return t.second.graphic.get() == &g; }));
}

double HeadlessPlatform::random() { return random_(); }

TimerId HeadlessPlatform::startTimer(int periodMs, std::function<void()> tick) {
    const TimerId id = nextId_++;
    // At least 1 ms: with a period of 0 each tick would be due again at the same instant and
    // advance() would never finish.
    const double period = std::max(1, periodMs);
    timers_[id] = {period, std::move(tick), 0};
    schedule(now_ + period, EventType::Timer, id, 0);
    return id;
}

void HeadlessPlatform::stopTimer(TimerId id) { timers_.erase(id); }

void HeadlessPlatform::delayedCall(double seconds, const std::string& target, std::function<void()> fn) {
    const std::uint64_t id = nextId_++;
    calls_[id] = {target, std::move(fn)};
    // A delay of 0 is due at once but still waits in the queue, so fn never runs inside this call.
    schedule(now_ + safeSeconds(seconds) * 1000, EventType::Call, id);
}

// The queued events stay behind and do nothing when they come up, as their ids are gone from
// calls_.
void HeadlessPlatform::killDelayedCallsTo(const std::string& target) {
    std::erase_if(calls_, [&](const auto& c) { return c.second.target == target; });
}

// Tweens and frames ---------------------------------------------------------------------------

void HeadlessPlatform::applyTween(TweenEntry& t, double atMs) {
    // A tween without duration counts as complete, which also avoids dividing by zero.
    double phase = t.seconds > 0 ? (atMs - t.start) / (t.seconds * 1000) : 1;
    // The way back of a yoyo runs from phase 1 to 2 and is folded: 1250 ms into a 1 s tween the
    // phase is 1.25 and becomes 0.75, and at 2 it is back at 0.
    if (t.yoyo && phase > 1) phase = 2 - phase;
    applyTweenProps(*t.graphic, t.props, easeValue(t.ease, std::clamp(phase, 0.0, 1.0)));
}

void HeadlessPlatform::tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
                             std::function<void()> onComplete, bool yoyoOnce) {
    const auto node = nodeOf(graphic);
    // For a graphic that is not a Node nothing starts, and onComplete is not called.
    if (!node) return;
    seconds = safeSeconds(seconds);
    TweenEntry t{node, now_, seconds, ease, yoyoOnce, tweenPropsOf(*node, to), std::move(onComplete)};
    // The new tween takes its properties over from the older tweens of the graphic.
    takeOverTweensOf(tweens_, *node, to);
    const std::uint64_t id = nextId_++;
    // Added only after the takeover above, so the new tween cannot lose its own properties to it.
    tweens_.emplace(id, std::move(t));
    // A yoyo needs twice the time: 0.5 s there and back ends after 1000 ms.
    schedule(now_ + seconds * 1000 * (yoyoOnce ? 2 : 1), EventType::TweenEnd, id);
    ensureFrames();
}

void HeadlessPlatform::finishTween(std::uint64_t id) { finishTweenIn(tweens_, id); }

void HeadlessPlatform::killTweensOf(Graphic& graphic) { killTweensIn(tweens_, graphic); }

void HeadlessPlatform::ensureFrames() {
    if (frameScheduled_ || (tweens_.empty() && !press_.dragging())) return;
    // Frame n is at n * 1000 / 60 ms, computed so that whole multiples of 50 ms come out exact.
    const auto frameAt = [](std::uint64_t n) { return static_cast<double>(n) * 1000.0 / 60.0; };
    auto n = static_cast<std::uint64_t>(std::floor(now_ / frameMs));
    while (frameAt(n) <= now_) ++n;
    schedule(frameAt(n), EventType::Frame, 0);
    frameScheduled_ = true;
}

void HeadlessPlatform::runFrame() {
    frameScheduled_ = false;
    for (auto& [id, t] : tweens_) applyTween(t, now_);
    press_.frame();
    ensureFrames();
}

// Press-and-drag and touches -----------------------------------------------------------------

void HeadlessPlatform::startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                                 std::function<void()> onRelease) {
    if (press_.startDrag(graphic, minX, maxX, std::move(onFrame), std::move(onRelease))) ensureFrames();
}

void HeadlessPlatform::stopDrag() { press_.stopDrag(); }

void HeadlessPlatform::touchDown(Point stagePoint) { press_.press(hitTest(stagePoint).get(), stagePoint); }

void HeadlessPlatform::touchMove(Point stagePoint) { press_.move(stagePoint); }

void HeadlessPlatform::touchUp(Point stagePoint) { press_.release(hitTest(stagePoint).get(), stagePoint); }

// Sound, links, adverts, log ------------------------------------------------------------------

std::shared_ptr<Sound> HeadlessPlatform::loadSound(const std::string& path) {
    loadedSounds_.push_back(path);
    return std::make_shared<HeadlessSound>(*this, path);
}

void HeadlessPlatform::openUrl(const std::string& url) { openedUrls_.push_back(url); }

void HeadlessPlatform::openMail(const std::string& to, const std::string& subject, const std::string& body) {
    // Mail goes into the same list as opened links, as a mailto URL.
    openedUrls_.push_back(mailtoUrl(to, subject, body));
}

std::unique_ptr<AdvertisingSdk> HeadlessPlatform::createAdvertisingSdk() {
    return std::make_unique<HeadlessAds>(*this);
}

void HeadlessPlatform::log(std::string_view line) {
    logLines_.emplace_back(line);
    Platform::log(line);
}

// Device ---------------------------------------------------------------------------------------

void HeadlessPlatform::fireResize() {
    // Copied so that the handler may replace itself while it runs.
    const auto handler = resizeHandler_;
    if (handler) handler();
}

void HeadlessPlatform::fireOrientation() {
    const auto handler = orientationHandler_;
    if (handler) handler(orientation_);
}

void HeadlessPlatform::setStageSize(Size size) {
    stageSize_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    stage_->width_ = stageSize_.width;
    stage_->height_ = stageSize_.height;
    // Fires even when the size has not changed.
    fireResize();
}

void HeadlessPlatform::setOrientation(Orientation o) {
    if (o == orientation_) return;
    // Only a change between portrait and landscape swaps the sides, so 320 x 480 becomes 480 x
    // 320. A turn from one landscape orientation to the other keeps the size and fires no resize.
    const bool turned = isLandscape(o) != isLandscape(orientation_);
    orientation_ = o;
    if (turned) {
        // orientation_ and the full-screen size are updated before setStageSize() fires the resize
        // handler, so it sees the new values. The orientation handler follows last.
        std::swap(fullScreen_.width, fullScreen_.height);
        setStageSize({stageSize_.height, stageSize_.width});
    }
    fireOrientation();
}

void HeadlessPlatform::requestOrientation(Orientation o) {
    // The request is recorded whether or not the device follows it. When it does, the turn comes
    // as a delayed call, so handlers do not run inside the request.
    orientationRequests_.push_back(o);
    if (followRequests_) delayedCall(0, kTurnTarget, [this, o] { setOrientation(o); });
}

MemoryBlocks HeadlessPlatform::memoryBlocks() const { return {reserveLargeBlock, releaseLargeBlock}; }

}  // namespace orvane::platform::headless
