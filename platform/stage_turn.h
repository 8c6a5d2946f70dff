// Where a desktop window or a browser page stands in for the device, the stage's settled size
// says which way the device is held: portrait while the stage is taller than wide.
#pragma once

#include <optional>

#include "platform.h"

namespace orvane::platform {

// The orientation to report after a settled resize to `now`, or nothing when the size still
// agrees with `current`. A pending turn asked for wins when it agrees with the size; either way
// the request is then spent.
inline std::optional<Orientation> turnAfterResize(Size now, Orientation current,
                                                  std::optional<Orientation>& requested) {
    const bool portrait = now.height > now.width;
    if (portrait == !isLandscape(current)) return std::nullopt;
    Orientation turned = portrait ? Orientation::Upright : Orientation::RotatedRight;
    if (requested && isLandscape(*requested) == !portrait) turned = *requested;
    requested.reset();
    return turned;
}

}  // namespace orvane::platform
