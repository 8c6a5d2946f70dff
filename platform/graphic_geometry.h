// The geometry every platform's display tree shares, over plain values: a graphic's origin is
// its (x, y) in the parent's coordinates (for a part, measured from the holder's top-left
// corner), it scales about that origin, and its box lies around the origin as its pivot says.
// Also the child-list bookkeeping the platforms' graphics share. Each platform keeps its own
// nodes and mirrors the results onto whatever draws them.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform.h"

namespace orvane::platform::geometry {

// From the top-left corner of a w x h box to its pivot, unscaled.
inline Point pivotOffset(Point pivot, double w, double h) { return {pivot.x * w, pivot.y * h}; }

// A graphic's origin in its parent's coordinates. A part's (x, y) is measured from its
// holder's top-left corner, an added child's from the parent's origin.
inline Point origin(double x, double y, bool isPart, Point holderPivotOffset) {
    if (isPart) return {x - holderPivotOffset.x, y - holderPivotOffset.y};
    return {x, y};
}

// Where the top-left corner of a graphic's box goes in its parent's box coordinates, for a
// renderer whose items scale about their top-left corner and sit in their parent's box. An
// added child's (x, y) is measured from the parent's origin, so base is the parent's pivot
// offset; a part's base is nothing.
inline Point boxCornerInParent(double x, double y, double scale, Point pivotOffset, Point base) {
    return {base.x + x - scale * pivotOffset.x, base.y + y - scale * pivotOffset.y};
}

inline Point toParent(Point origin, double scale, Point local) {
    return {origin.x + scale * local.x, origin.y + scale * local.y};
}

// The inverse of toParent; a graphic scaled to nothing maps every point to flat.
inline Point fromParent(Point origin, double scale, Point p, Point flat) {
    if (scale == 0) return flat;
    return {(p.x - origin.x) / scale, (p.y - origin.y) / scale};
}

// Whether a point in the graphic's coordinates lies in its box: the top and left edges count,
// the bottom and right ones do not, and a box without area holds nothing.
inline bool boxHolds(Point local, Point pivotOffset, double w, double h) {
    if (w <= 0 || h <= 0) return false;
    const double lx = local.x + pivotOffset.x;
    const double ly = local.y + pivotOffset.y;
    return lx >= 0 && lx < w && ly >= 0 && ly < h;
}

inline bool isEmpty(const Rect& r) { return r.width <= 0 && r.height <= 0; }

// The bounds of a graphic in its own coordinates: its box united with the bounds of what it
// holds. Empty rectangles (no width and no height) add nothing.
class LocalBounds {
public:
    LocalBounds(Point pivotOffset, double w, double h) {
        if (w > 0 || h > 0) {
            left_ = -pivotOffset.x, top_ = -pivotOffset.y;
            right_ = left_ + w, bottom_ = top_ + h;
            any_ = true;
        }
    }

    void add(const Rect& r) {
        if (isEmpty(r)) return;
        if (!any_) {
            left_ = r.x, top_ = r.y, right_ = r.x + r.width, bottom_ = r.y + r.height;
            any_ = true;
            return;
        }
        left_ = std::min(left_, r.x), top_ = std::min(top_, r.y);
        right_ = std::max(right_, r.x + r.width), bottom_ = std::max(bottom_, r.y + r.height);
    }

    // The rectangle in the parent's coordinates, given the graphic's origin and scale there.
    Rect inParent(Point origin, double scale) const {
        const Point a = toParent(origin, scale, {left_, top_});
        const Point b = toParent(origin, scale, {right_, bottom_});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

private:
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool any_ = false;
};

// Whether g is ancestor itself or lies anywhere under it.
inline bool isWithin(const Graphic& g, const Graphic& ancestor) {
    for (const Graphic* p = &g; p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Child lists: shared owners in stacking order, the last on top.
template <class T>
GraphicPtr childAt(const std::vector<std::shared_ptr<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

template <class T>
int indexOf(const std::vector<std::shared_ptr<T>>& list, const Graphic& child) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &child) return static_cast<int>(i);
    }
    return -1;
}

// Puts child at index, clamped to the list.
template <class T>
void insertAt(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> child, int index) {
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(child));
}

// Moves the child at from to index, clamped to the list without it.
template <class T>
void moveTo(std::vector<std::shared_ptr<T>>& list, int from, int index) {
    auto child = list[static_cast<std::size_t>(from)];
    list.erase(list.begin() + from);
    insertAt(list, std::move(child), index);
}

// Takes child out of the list. This may release its last owner.
template <class T>
void erase(std::vector<std::shared_ptr<T>>& list, const T* child) {
    const auto it =
        std::find_if(list.begin(), list.end(), [child](const auto& c) { return c.get() == child; });
    if (it != list.end()) list.erase(it);
}

}  // namespace orvane::platform::geometry
