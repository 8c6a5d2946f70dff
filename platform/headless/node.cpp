/*
 * Builds and queries a tree of scaled boxes in which each node shares ownership of its parts and
 * children, while these point back with a plain pointer. Points change coordinates one parent at a
 * time: localToGlobal climbs to the root, globalToLocal and topmostAt come down from it. Parts lie
 * below children and each list runs bottom to top, so hit tests search in reverse. Rows and scroll
 * position of lists live in the same nodes.
 */
#include "node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "graphic_geometry.h"
#include "headless_platform.h"

namespace orvane::platform::headless {

namespace {

std::shared_ptr<Node> asNode(const GraphicPtr& g) { return std::dynamic_pointer_cast<Node>(g); }

}  // namespace

Node::Node(HeadlessPlatform& platform, std::string kind)
    : GraphicNode(std::move(kind)), platform_(platform) {}

Node::~Node() {
    // Parts and children may outlive this node through shared pointers held elsewhere, so their
    // plain parent pointers must not be left dangling.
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

void Node::setState(int n) { takeState(n); }

void Node::setStateLabel(const std::string& label) {
    // A result of 0 means an unknown label: state_ stays as it was, yet the label is still stored
    // below.
    if (const int n = stateOf(label)) {
        state_ = n;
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
    // The placeholder is kept by name, so repeated calls return the same object and log once. It
    // is in neither parts_ nor children_, so hit tests and collect never reach it.
    auto& placeholder = placeholders_[name];
    if (!placeholder) {
        platform_.log("part: kind '" + kind_ + "' has no part '" + name + "'");
        placeholder = std::make_shared<Node>(platform_, "");
        placeholder->name_ = name;
    }
    return placeholder;
}

void Node::detach() {
    if (!parent_) return;
    // Chosen before parent_ and isPart_ are cleared, since both are needed to find the list.
    auto& list = isPart_ ? parent_->parts_ : parent_->children_;
    parent_ = nullptr;
    isPart_ = false;
    geometry::erase(list, this);  // may release the last owner: touch nothing after
}

void Node::addChildAt(const GraphicPtr& child, int index) {
    const auto node = asNode(child);
    if (!node) return;
    if (node->isStage_ || geometry::isWithin(*this, *node)) {
        platform_.log("addChild: a graphic cannot go inside itself or be added to another");
        return;
    }
    // The local shared pointer keeps the graphic alive while its old parent lets go. If that
    // parent is this node, index applies to the list already shortened.
    node->detach();
    geometry::insertAt(children_, node, index);
    node->parent_ = this;
    node->isPart_ = false;
}

void Node::setChildIndex(Graphic& child, int index) {
    const int from = childIndex(child);
    if (from < 0) return;
    geometry::moveTo(children_, from, index);
}

Point Node::pivotOffset() const { return geometry::pivotOffset(pivot_, width_, height_); }

Point Node::origin() const {
    return geometry::origin(x_, y_, isPart_ && parent_, parent_ ? parent_->pivotOffset() : Point{});
}

Point Node::toParent(Point local) const { return geometry::toParent(origin(), scale_, local); }

Point Node::fromParent(Point p) const { return geometry::fromParent(origin(), scale_, p, {NAN, NAN}); }

Rect Node::bounds() const {
    geometry::LocalBounds r(pivotOffset(), width_, height_);
    for (const auto* list : {&parts_, &children_}) {
        for (const auto& c : *list) {
            if (c->visible_) r.add(c->bounds());
        }
    }
    return r.inParent(origin(), scale_);
}

Point Node::localToGlobal(Point local) const {
    Point p = local;
    for (const Node* n = this; n; n = n->parent_) p = n->toParent(p);
    return p;
}

Point Node::globalToLocal(Point global) const {
    // Each fromParent needs a point in its parent's coordinates, so the chain is gathered upwards
    // and applied from the root down.
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    Point p = global;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromParent(p);
    return p;
}

Node* Node::topmostAt(Point p, bool needEnabled, const std::string* kind) {
    // A scale of 0 cannot be inverted, so that subtree is skipped before the point is converted.
    if (!visible_ || (needEnabled && !enabled_) || scale_ == 0) return nullptr;
    const Point local = fromParent(p);
    // Descendants are asked before this node's own box is tested, so one that sticks out of the
    // box can still be hit.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Node* hit = (*it)->topmostAt(local, needEnabled, kind)) return hit;
    }
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        if (Node* hit = (*it)->topmostAt(local, needEnabled, kind)) return hit;
    }
    if ((!kind || kind_ == *kind) && geometry::boxHolds(local, pivotOffset(), width_, height_)) return this;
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
    // visibleRows divides by this height, so it must stay above zero.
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
    // With 10 rows, 4 in view and topRow_ 0, index 6 gives 6 - 4 + 1 = 3, showing rows 3 to 6.
    // setHeight leaves topRow_ alone, so the last clamp pulls it back if the view has grown.
    const int inView = visibleRows();
    if (index < topRow_) topRow_ = index;
    if (index >= topRow_ + inView) topRow_ = index - inView + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, rowCount() - inView));
}

}  // namespace orvane::platform::headless
