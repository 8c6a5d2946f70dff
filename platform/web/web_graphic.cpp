#include "web_graphic.h"

#include <algorithm>
#include <cmath>

#include "dom.h"
#include "graphic_geometry.h"
#include "web_platform.h"

namespace orvane::platform::web {

WebGraphic::WebGraphic(WebPlatform& platform, std::string kind, int dom, Role role)
    : GraphicNode(std::move(kind)), platform_(platform), dom_(dom), role_(role) {}

WebGraphic::~WebGraphic() {
    // Owners elsewhere may still hold a child or a part, so the back pointers are cleared before
    // this graphic is gone; localToGlobal and detach follow parent_ without any other check.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        if (c->dom_ >= 0) dom::detach(c->dom_);  // added children live on with their owners
    }
    for (auto& p : parts_) p->parent_ = nullptr;
    if (dom_ > 0) dom::drop(dom_);
}

// Geometry -------------------------------------------------------------------------------------

Point WebGraphic::origin() const {
    return geometry::origin(x_, y_, isPart_ && parent_, parent_ ? parent_->pivotOffset() : Point{});
}

// The stage is the root of all coordinates, so it passes points through unchanged whatever its own
// position or scale.
Point WebGraphic::toParent(Point local) const {
    if (role_ == Role::Stage) return local;
    return geometry::toParent(origin(), scale_, local);
}

Point WebGraphic::fromParent(Point p) const {
    if (role_ == Role::Stage) return p;
    return geometry::fromParent(origin(), scale_, p, {0, 0});
}

Point WebGraphic::localToGlobal(Point local) const {
    Point p = local;
    for (const WebGraphic* g = this; g; g = g->parent_) p = g->toParent(p);
    return p;
}

// Undoes localToGlobal. The steps must be undone from the outermost graphic inwards, but links
// only lead outwards, so the chain is collected first and then walked backwards.
Point WebGraphic::globalToLocal(Point global) const {
    std::vector<const WebGraphic*> chain;
    for (const WebGraphic* g = this; g; g = g->parent_) chain.push_back(g);
    Point p = global;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromParent(p);
    return p;
}

void WebGraphic::place() {
    if (dom_ <= 0 || role_ == Role::Stage) return;
    // A part's x and y count from the holder's top-left corner, an added child's from the parent's
    // origin, so only the child needs the parent's pivot offset added.
    const Point base = parent_ && !isPart_ ? parent_->pivotOffset() : Point{};
    const Point corner = geometry::boxCornerInParent(x_, y_, scale_, pivotOffset(), base);
    dom::place(dom_, corner.x, corner.y, scale_);
}

void WebGraphic::setWidth(double w) {
    if (role_ == Role::Stage) return;
    width_ = std::max(0.0, w);
    if (dom_ > 0) dom::size(dom_, width_, height_);
    place();
    placeChildren();
}
void WebGraphic::setHeight(double h) {
    if (role_ == Role::Stage) return;
    height_ = std::max(0.0, h);
    if (dom_ > 0) dom::size(dom_, width_, height_);
    place();
    placeChildren();
}
void WebGraphic::setScale(double s) {
    scale_ = s;
    place();
}
void WebGraphic::setAlpha(double a) {
    alpha_ = a;
    if (dom_ > 0) dom::alpha(dom_, std::clamp(a, 0.0, 1.0));
}
void WebGraphic::setVisible(bool v) {
    visible_ = v;
    if (dom_ > 0) dom::show(dom_, v);
}
void WebGraphic::setEnabled(bool e) { enabled_ = e; }

// States and text ------------------------------------------------------------------------------

void WebGraphic::setState(int n) {
    takeState(n);
    if (dom_ > 0) dom::state(dom_, state_, stateLabel_);
}

void WebGraphic::setStateLabel(const std::string& label) {
    // stateOf answers 0 for a label the kind does not have. Such a label is still stored and sent
    // to the page, while the state number stays as it was; an empty label does so without a log
    // line.
    if (const int n = stateOf(label)) {
        setState(n);
        return;
    }
    if (!label.empty()) platform_.log("setStateLabel: kind '" + kind_ + "' has no state '" + label + "'");
    stateLabel_ = label;
    if (dom_ > 0) dom::state(dom_, state_, stateLabel_);
}

std::string WebGraphic::text() const { return kind_ == "field" && dom_ > 0 ? dom::fieldText(dom_) : text_; }

void WebGraphic::setText(const std::string& text) {
    text_ = text;
    if (dom_ > 0) dom::text(dom_, text);
}

GraphicPtr WebGraphic::part(const std::string& name) {
    for (const auto& p : parts_)
        if (p->name_ == name) return p;
    if (const auto it = placeholders_.find(name); it != placeholders_.end()) return it->second;
    platform_.log("part: kind '" + kind_ + "' has no part '" + name + "'");
    auto placeholder = std::make_shared<WebGraphic>(platform_, "", -1, Role::Placeholder);
    placeholder->name_ = name;
    placeholders_[name] = placeholder;
    return placeholder;
}

// Display tree ---------------------------------------------------------------------------------

void WebGraphic::detach() {
    WebGraphic* p = parent_;
    if (!p) return;
    parent_ = nullptr;
    const bool wasPart = isPart_;
    isPart_ = false;
    if (dom_ > 0) dom::detach(dom_);
    if (wasPart) return;                  // the holder keeps the wrapper, so part(name) still finds it
    geometry::erase(p->children_, this);  // may release the last owner: touch nothing after
}

void WebGraphic::addChildAt(const GraphicPtr& child, int index) {
    const auto g = std::dynamic_pointer_cast<WebGraphic>(child);
    if (!g || role_ == Role::Placeholder) return;
    // Putting a graphic inside itself or its own descendant would close the parent chain into a
    // loop, and the walks along parent_ would never end.
    if (g->role_ == Role::Stage || geometry::isWithin(*this, *g)) {
        platform_.log("addChild: a graphic cannot go inside itself or be added to another");
        return;
    }
    // Detaching first means the index counts the list without the child: with A, B, C, adding A
    // again at 2 gives B, C, A. The local pointer g keeps the child alive meanwhile.
    g->detach();
    geometry::insertAt(children_, g, index);
    g->parent_ = this;
    g->place();
    restack();
}

void WebGraphic::setChildIndex(Graphic& child, int index) {
    const int from = childIndex(child);
    if (from < 0) return;
    geometry::moveTo(children_, from, index);
    restack();
}

// The added children follow the kind's parts in the element, in list order: all of them, or
// those before a part named addedChildren, whose followers come after the children (in the tab
// order and on top). Each one is put before the element of its successor, walking from the top,
// so that a child already in its place costs one look-up.
void WebGraphic::restack() {
    if (dom_ < 0) return;
    int before = -1;
    for (const auto& p : parts_) {
        if (p->name_ == kAddedChildren && p->isPart_ && p->dom_ > 0) before = p->dom_;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->dom_ <= 0) continue;
        dom::insert(dom_, (*it)->dom_, before);
        before = (*it)->dom_;
    }
}

// The result is in the parent's coordinates, so a child's bounds can be added here as they are.
// This graphic's own box always counts; hidden parts and children do not.
Rect WebGraphic::bounds() const {
    geometry::LocalBounds r(pivotOffset(), width_, height_);
    for (const auto& p : parts_) {
        // A detached part stays in parts_, and may have come back to this holder as an added
        // child. Then parent_ matches but isPart_ is false, and without both tests it would be
        // counted twice.
        if (p->parent_ == this && p->isPart_ && p->visible_) r.add(p->bounds());
    }
    for (const auto& c : children_) {
        if (c->visible_) r.add(c->bounds());
    }
    if (role_ == Role::Stage) return r.inParent({0, 0}, 1);
    return r.inParent(origin(), scale_);
}

// Searches from the top down: added children lie above the parts, and the last in each list is on
// top. A hidden or disabled graphic takes its whole subtree out of the search. Alpha plays no
// role, so a fully transparent graphic can still be hit.
WebGraphic* WebGraphic::topmostAt(Point stagePoint) {
    if (!visible_ || !enabled_ || (role_ != Role::Stage && scale_ == 0)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (WebGraphic* hit = (*it)->topmostAt(stagePoint)) return hit;
    }
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        if ((*it)->parent_ != this || !(*it)->isPart_) continue;
        if (WebGraphic* hit = (*it)->topmostAt(stagePoint)) return hit;
    }
    // The stage's box is the current window size, not width_ and height_. The far edges are
    // outside: at width 320, x 319.5 hits and 320 does not.
    if (role_ == Role::Stage) {
        const Size s = platform_.stageSize();
        const bool in =
            stagePoint.x >= 0 && stagePoint.x < s.width && stagePoint.y >= 0 && stagePoint.y < s.height;
        return in ? this : nullptr;
    }
    const bool in = geometry::boxHolds(globalToLocal(stagePoint), pivotOffset(), width_, height_);
    return in ? this : nullptr;
}

void WebGraphic::showAccess() {
    if (dom_ <= 0) return;
    platform_.accessShown(*this);
    dom::access(dom_, static_cast<int>(access_.role), access_.name, access_.tabStop, access_.on,
                access_.value, access_.minValue, access_.maxValue);
}

// The list control -----------------------------------------------------------------------------

void WebGraphic::listStyle() {
    if (dom_ > 0) dom::listStyle(dom_, rowHeight_, textSize_, font_, textColor_);
}

void WebGraphic::setRowHeight(double h) {
    // Zero and negative heights are ignored and the last good one stays.
    if (h <= 0) return;
    rowHeight_ = h;
    listStyle();
}

void WebGraphic::setTextSize(double size) {
    if (size <= 0) return;
    textSize_ = size;
    listStyle();
}

// A font file of the app's own is the site's font face (the page declares it); any other
// text is taken as a family name.
void WebGraphic::setFont(const std::string& family) {
    const bool file = family.size() > 4 && (family.ends_with(".ttf") || family.ends_with(".otf") ||
                                            family.ends_with(".woff2") || family.ends_with(".woff"));
    font_ = file ? std::string("OrvaneFont") : family;
    listStyle();
}

void WebGraphic::setTextColor(std::uint32_t rgb) {
    // Keeps the low 24 bits, so 0xff102030 is stored as 0x102030.
    textColor_ = rgb & 0xffffff;
    listStyle();
}

void WebGraphic::removeAll() {
    rows_.clear();
    if (dom_ > 0) dom::listClear(dom_);
}

void WebGraphic::addRow(const std::string& text) {
    rows_.push_back(text);
    if (dom_ > 0) dom::listAdd(dom_, text);
}

std::string WebGraphic::row(int index) const {
    if (index < 0 || index >= rowCount()) return "";
    return rows_[static_cast<std::size_t>(index)];
}

void WebGraphic::scrollToRow(int index) {
    // The empty list has to leave here: std::clamp needs its upper limit, rowCount() - 1, not to
    // be below 0.
    if (rows_.empty() || dom_ <= 0) return;
    dom::listScroll(dom_, std::clamp(index, 0, rowCount() - 1));
}

}  // namespace orvane::platform::web
