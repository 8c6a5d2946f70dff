// The pointer rules every platform shares: presses, releases and the press-and-drag.
// At a press, touch-down handlers run on the graphic hit and then on each of its ancestors. At
// the release, a running drag ends first (a last move, then its frame and release handlers),
// and a tap fires on every graphic of the press's chain that also holds the release point,
// innermost first. Handlers may change the tree: each walk uses the chain found when it began,
// and a graphic removed meanwhile is skipped. Self is the platform's graphic class.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform.h"

namespace orvane::platform {

template <class Self>
class PressTracker {
public:
    // The finger went down at a stage point on `hit` (null: on nothing).
    void press(Graphic* hit, Point stagePoint) {
        pointer_ = stagePoint;
        pressed_ = true;
        chain_.clear();
        for (Graphic* g = hit; g; g = g->parent()) chain_.push_back(g->shared_from_this());
        const auto chain = chain_;
        for (const auto& weak : chain) {
            if (const auto g = std::dynamic_pointer_cast<Self>(weak.lock())) g->fireTouchDown(stagePoint);
        }
    }

    // The finger moved: a running drag follows it.
    void move(Point stagePoint) {
        pointer_ = stagePoint;
        moveDrag();
    }

    // The finger came up at a stage point over `hit`; a null `hit` (a press the system took
    // over) taps nothing. Nothing is tapped without a press before.
    void release(const Graphic* hit, Point stagePoint) {
        pointer_ = stagePoint;
        if (drag_.active) {
            moveDrag();
            const Drag ended = std::move(drag_);
            drag_ = {};
            if (ended.onFrame) ended.onFrame();
            if (ended.onRelease) ended.onRelease();
        }
        if (!pressed_) return;
        pressed_ = false;
        const auto chain = std::move(chain_);
        chain_.clear();
        std::vector<const Graphic*> releaseChain;
        for (const Graphic* g = hit; g; g = g->parent()) releaseChain.push_back(g);
        for (const auto& weak : chain) {
            const auto g = std::dynamic_pointer_cast<Self>(weak.lock());
            if (g && std::find(releaseChain.begin(), releaseChain.end(), g.get()) != releaseChain.end())
                g->fireTap();
        }
    }

    // Drags `graphic` along x within [minX, maxX] (either order), keeping the offset between it
    // and the finger where it is now. False for a graphic of another platform.
    bool startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                   std::function<void()> onRelease) {
        const auto g = std::dynamic_pointer_cast<Self>(graphic.shared_from_this());
        if (!g) return false;
        if (minX > maxX) std::swap(minX, maxX);
        const Graphic* parent = g->parent();
        const double fingerX = parent ? parent->globalToLocal(pointer_).x : pointer_.x;
        drag_ = {true, g, minX, maxX, g->x() - fingerX, std::move(onFrame), std::move(onRelease)};
        return true;
    }

    // Ends the drag without its handlers (also what a platform going away does).
    void stopDrag() { drag_ = {}; }
    bool dragging() const { return drag_.active; }

    // One display frame while dragging: the drag's frame handler.
    void frame() {
        if (!drag_.active) return;
        const auto onFrame = drag_.onFrame;
        if (onFrame) onFrame();
    }

    // The last point the pointer was pressed, moved or released at, in stage coordinates.
    Point pointer() const { return pointer_; }

private:
    struct Drag {
        bool active = false;
        std::weak_ptr<Self> graphic;
        double minX = 0;
        double maxX = 0;
        double offset = 0;
        std::function<void()> onFrame;
        std::function<void()> onRelease;
    };

    void moveDrag() {
        if (!drag_.active) return;
        const auto g = drag_.graphic.lock();
        if (!g) return;
        const Graphic* parent = g->parent();
        const double fingerX = parent ? parent->globalToLocal(pointer_).x : pointer_.x;
        g->setX(std::clamp(fingerX + drag_.offset, drag_.minX, drag_.maxX));
    }

    Point pointer_;
    bool pressed_ = false;
    std::vector<std::weak_ptr<Graphic>> chain_;
    Drag drag_;
};

}  // namespace orvane::platform
