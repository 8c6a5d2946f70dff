// The press-and-release rules both platforms share. At a press, touch-down handlers run on
// the graphic hit and then on each of its ancestors. At the release, a tap fires on every
// graphic of the press's chain that also holds the release point, innermost first.
// Handlers may change the tree: each walk uses the chain found when it began, and a graphic
// removed meanwhile is skipped.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform.h"

namespace orvane::platform {

class PressTracker {
public:
    // fireTouchDown(graphic) runs the graphic's touch-down handler, if it has one.
    template <class Fire>
    void press(Graphic* hit, Fire&& fireTouchDown) {
        pressed_ = true;
        chain_.clear();
        for (Graphic* g = hit; g; g = g->parent()) chain_.push_back(g->shared_from_this());
        const auto chain = chain_;
        for (const auto& weak : chain) {
            if (const GraphicPtr g = weak.lock()) fireTouchDown(*g);
        }
    }

    // fireTap(graphic) runs the graphic's tap handler, if it has one. Nothing happens
    // without a press before.
    template <class Fire>
    void release(const Graphic* hit, Fire&& fireTap) {
        if (!pressed_) return;
        pressed_ = false;
        const auto chain = std::move(chain_);
        chain_.clear();
        std::vector<const Graphic*> releaseChain;
        for (const Graphic* g = hit; g; g = g->parent()) releaseChain.push_back(g);
        for (const auto& weak : chain) {
            const GraphicPtr g = weak.lock();
            if (g && std::find(releaseChain.begin(), releaseChain.end(), g.get()) != releaseChain.end())
                fireTap(*g);
        }
    }

private:
    bool pressed_ = false;
    std::vector<std::weak_ptr<Graphic>> chain_;
};

}  // namespace orvane::platform
