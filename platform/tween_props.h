// The property bookkeeping that both platforms' tweens share: which properties a tween
// animates, their values at a point of the curve, the take-over of a property by a newer
// tween of the same graphic, and the exact final values.
#pragma once

#include <cstdint>
#include <vector>

#include "platform.h"

namespace orvane::platform {

struct TweenProp {
    enum Which { X, Y, Scale, Alpha };
    Which which;
    double from;
    double to;

    void set(Graphic& g, double v) const {
        switch (which) {
            case X:
                g.setX(v);
                break;
            case Y:
                g.setY(v);
                break;
            case Scale:
                g.setScale(v);
                break;
            case Alpha:
                g.setAlpha(v);
                break;
        }
    }
    bool animatedBy(const TweenTo& to) const {
        switch (which) {
            case X:
                return to.x.has_value();
            case Y:
                return to.y.has_value();
            case Scale:
                return to.scale.has_value();
            case Alpha:
                return to.alpha.has_value();
        }
        return false;
    }
};

// The properties `to` names, each from the graphic's present value.
inline std::vector<TweenProp> tweenPropsOf(const Graphic& g, const TweenTo& to) {
    std::vector<TweenProp> props;
    if (to.x) props.push_back({TweenProp::X, g.x(), *to.x});
    if (to.y) props.push_back({TweenProp::Y, g.y(), *to.y});
    if (to.scale) props.push_back({TweenProp::Scale, g.scale(), *to.scale});
    if (to.alpha) props.push_back({TweenProp::Alpha, g.alpha(), *to.alpha});
    return props;
}

// k: the eased fraction of the way from the start values to the targets.
inline void applyTweenProps(Graphic& g, const std::vector<TweenProp>& props, double k) {
    for (const TweenProp& p : props) p.set(g, p.from + (p.to - p.from) * k);
}

// Exactly on the final values: the start values after a yoyo.
inline void finishTweenProps(Graphic& g, const std::vector<TweenProp>& props, bool yoyo) {
    for (const TweenProp& p : props) p.set(g, yoyo ? p.from : p.to);
}

// Removes from an older tween the properties a newer one takes over; true when it is left
// with nothing to animate.
inline bool takeOverTweenProps(std::vector<TweenProp>& older, const TweenTo& newer) {
    std::erase_if(older, [&](const TweenProp& p) { return p.animatedBy(newer); });
    return older.empty();
}

// Tables of running tweens, by id: entries with the graphic, its props, yoyo and onComplete.

// Drops from the table the tweens of g that a newer tween of g to `to` takes over entirely.
template <class Table>
void takeOverTweensOf(Table& tweens, const Graphic& g, const TweenTo& to) {
    for (auto it = tweens.begin(); it != tweens.end();) {
        if (it->second.graphic.get() == &g && takeOverTweenProps(it->second.props, to)) {
            it = tweens.erase(it);
        } else {
            ++it;
        }
    }
}

// Ends tween id: out of the table first (its completion may start new tweens), then exactly
// on its final values, then its completion.
template <class Table>
void finishTweenIn(Table& tweens, std::uint64_t id) {
    const auto it = tweens.find(id);
    if (it == tweens.end()) return;
    auto t = std::move(it->second);
    tweens.erase(it);
    finishTweenProps(*t.graphic, t.props, t.yoyo);
    if (t.onComplete) t.onComplete();
}

template <class Table>
void killTweensIn(Table& tweens, const Graphic& g) {
    std::erase_if(tweens, [&](const auto& entry) { return entry.second.graphic.get() == &g; });
}

}  // namespace orvane::platform
