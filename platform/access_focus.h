// The keyboard rules every platform shares: which graphics take the focus, which act on Enter
// and Space, and where such a key lands (the middle of the graphic's box on the stage, so that
// a key acts exactly as a tap there does).
#pragma once

#include "platform.h"

namespace orvane::platform {

constexpr bool takesFocus(AccessRole role) {
    return role == AccessRole::Button || role == AccessRole::Toggle || role == AccessRole::Cell ||
           role == AccessRole::Slider;
}

constexpr bool actsOnEnter(AccessRole role) {
    return role == AccessRole::Button || role == AccessRole::Toggle || role == AccessRole::Cell;
}

// pivot: the kind's pivot as fractions of the size.
inline Point middleOnStage(const Graphic& g, Point pivot) {
    return g.localToGlobal({(0.5 - pivot.x) * g.width(), (0.5 - pivot.y) * g.height()});
}

}  // namespace orvane::platform
