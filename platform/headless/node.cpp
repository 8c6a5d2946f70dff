#include "node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "headless_platform.h"

namespace orvane::platform::headless {

namespace {

std::shared_ptr<Node> asNode(const GraphicPtr& g) { return std::dynamic_pointer_cast<Node>(g); }

Rect unite(const Rect& a, const Rect& b) {
    const double left = std::min(a.x, b.x);
    const double top = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

bool isEmpty(const Rect& r) { return r.width <= 0 && r.height <= 0; }

}  // namespace

Node::Node(HeadlessPlatform& platform, std::string kind) : platform_(platform), kind_(std::move(kind)) {}

Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
    for (auto& p : parts_) p->parent_ = nullptr;
}

void Node::setX(double x) {
    if (!isStage_) x_ = x;
}
void Node::setY(double y) {
    if (!isStage_) y_ = y;
}
void Node::setWidth(double w) {
    if (!isStage_) width_ = std::max(0.0, w);
}
void Node::setHeight(double h) {
    if (!isStage_) height_ = std::max(0.0, h);
}

void Node::setState(int n) {
    state_ = std::max(1, n);
    const auto index = static_cast<std::size_t>(state_ - 1);
    stateLabel_ = index < stateLabels_.size() ? stateLabels_[index] : std::string();
}

void Node::setStateLabel(const std::string& label) {
    const auto it = std::find(stateLabels_.begin(), stateLabels_.end(), label);
    if (it != stateLabels_.end() && !label.empty()) {
        state_ = static_cast<int>(it - stateLabels_.begin()) + 1;
    } else if (!label.empty()) {
        platform_.log("setStateLabel: kind '" + kind_ + "' has no state '" + label + "'");
    }
    stateLabel_ = label;
}

GraphicPtr Node::part(const std::string& name) {
    // Nearest first: the kind's own parts, then the parts of those parts, level by level.
    std::deque<Node*> queue{this};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        for (auto& p : n->parts_) {
            if (p->name_ == name) return p;
        }
        for (auto& p : n->parts_) queue.push_back(p.get());
    }
    auto& placeholder = placeholders_[name];
    if (!placeholder) {
        platform_.log("part: kind '" + kind_ + "' has no part '" + name + "'");
        placeholder = std::make_shared<Node>(platform_, "");
        placeholder->name_ = name;
    }
    return placeholder;
}

GraphicPtr Node::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Node::childIndex(const Graphic& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return static_cast<int>(i);
    }
    return -1;
}

bool Node::isAncestorOf(const Node& n) const {
    for (const Node* p = &n; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

void Node::detach() {
    if (!parent_) return;
    auto& list = isPart_ ? parent_->parts_ : parent_->children_;
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    parent_ = nullptr;
    isPart_ = false;
    if (it != list.end()) list.erase(it);  // may release the last owner: touch nothing after
}

void Node::addChild(const GraphicPtr& child) { addChildAt(child, numChildren()); }

void Node::addChildAt(const GraphicPtr& child, int index) {
    const auto node = asNode(child);
    if (!node) return;
    if (node->isStage_ || node->isAncestorOf(*this)) {
        platform_.log("addChild: a graphic cannot go inside itself or be added to another");
        return;
    }
    node->detach();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, node);
    node->parent_ = this;
    node->isPart_ = false;
}

void Node::removeChild(Graphic& child) {
    if (child.parent() != this) return;
    const auto keep = asNode(child.shared_from_this());
    if (keep) keep->detach();
}

void Node::setChildIndex(Graphic& child, int index) {
    const int from = childIndex(child);
    if (from < 0) return;
    const auto node = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, node);
}

Point Node::origin() const {
    if (isPart_ && parent_) {
        return {x_ - parent_->pivot_.x * parent_->width_, y_ - parent_->pivot_.y * parent_->height_};
    }
    return {x_, y_};
}

Point Node::toParent(Point local) const {
    const Point o = origin();
    return {o.x + scale_ * local.x, o.y + scale_ * local.y};
}

Point Node::fromParent(Point p) const {
    const Point o = origin();
    if (scale_ == 0) return {NAN, NAN};
    return {(p.x - o.x) / scale_, (p.y - o.y) / scale_};
}

bool Node::boxHolds(Point local) const {
    if (width_ <= 0 || height_ <= 0) return false;
    const double left = -pivot_.x * width_;
    const double top = -pivot_.y * height_;
    return local.x >= left && local.x < left + width_ && local.y >= top && local.y < top + height_;
}

Rect Node::bounds() const {
    Rect r{-pivot_.x * width_, -pivot_.y * height_, width_, height_};
    bool haveArea = !isEmpty(r);
    const auto add = [&](const std::vector<std::shared_ptr<Node>>& list) {
        for (const auto& c : list) {
            if (!c->visible_) continue;
            const Rect b = c->bounds();
            if (isEmpty(b)) continue;
            r = haveArea ? unite(r, b) : b;
            haveArea = true;
        }
    };
    add(parts_);
    add(children_);
    const Point a = toParent({r.x, r.y});
    const Point b = toParent({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Point Node::localToGlobal(Point local) const {
    Point p = local;
    for (const Node* n = this; n; n = n->parent_) p = n->toParent(p);
    return p;
}

Point Node::globalToLocal(Point global) const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    Point p = global;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromParent(p);
    return p;
}

Node* Node::topmostAt(Point p, bool needEnabled, const std::string* kind) {
    if (!visible_ || (needEnabled && !enabled_) || scale_ == 0) return nullptr;
    const Point local = fromParent(p);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Node* hit = (*it)->topmostAt(local, needEnabled, kind)) return hit;
    }
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        if (Node* hit = (*it)->topmostAt(local, needEnabled, kind)) return hit;
    }
    if ((!kind || kind_ == *kind) && boxHolds(local)) return this;
    return nullptr;
}

void Node::collect(const std::string* kind, const std::string* name, std::vector<GraphicPtr>& out) {
    if (!visible_) return;
    if (!isStage_ && (!kind || kind->empty() || kind_ == *kind) && (!name || name_ == *name)) {
        out.push_back(shared_from_this());
    }
    for (auto& p : parts_) p->collect(kind, name, out);
    for (auto& c : children_) c->collect(kind, name, out);
}

void Node::setRowHeight(double h) {
    if (h > 0) rowHeight_ = h;
}

void Node::removeAll() {
    rows_.clear();
    topRow_ = 0;
}

std::string Node::row(int index) const {
    if (index < 0 || index >= rowCount()) return "";
    return rows_[static_cast<std::size_t>(index)];
}

int Node::visibleRows() const { return std::max(1, static_cast<int>(std::floor(height_ / rowHeight_))); }

void Node::scrollToRow(int index) {
    if (rows_.empty()) {
        topRow_ = 0;
        return;
    }
    index = std::clamp(index, 0, rowCount() - 1);
    const int inView = visibleRows();
    if (index < topRow_) topRow_ = index;
    if (index >= topRow_ + inView) topRow_ = index - inView + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, rowCount() - inView));
}

}  // namespace orvane::platform::headless
