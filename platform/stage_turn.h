// Where a desktop window or a browser page stands in for the device, the stage's settled size
// says which way the device is held: portrait while the stage is taller than wide.
#pragma once

#include <functional>
#include <optional>
#include <utility>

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

// A platform's orientation and its resize and orientation handlers, where the stage's size
// decides the orientation.
class StageTurn {
public:
    // What a platform does for a turn asked for.
    enum class Request {
        None,    // nothing: the orientation is already the one asked for
        Resize,  // turn the window or screen between portrait and landscape; settled() follows
        Later,   // call flip() with it on a later tick (the same shape, turned over)
    };

    // The first size of the stage, before any handler is set.
    void start(Size size) {
        reported_ = size;
        orientation_ = size.height > size.width ? Orientation::Upright : Orientation::RotatedRight;
    }

    Orientation orientation() const { return orientation_; }
    void onResize(std::function<void()> handler) { resizeHandler_ = std::move(handler); }
    void onOrientationChange(std::function<void(Orientation)> handler) {
        orientationHandler_ = std::move(handler);
    }

    // The stage has settled at `now`: when the size changed, the resize handler runs, then the
    // orientation handler if the stage changed between portrait and landscape.
    void settled(Size now) {
        if (now.width == reported_.width && now.height == reported_.height) return;
        reported_ = now;
        if (const auto h = resizeHandler_) h();
        const auto turned = turnAfterResize(now, orientation_, requested_);
        if (turned) report(*turned);
    }

    Request request(Orientation o) {
        if (isLandscape(o) != isLandscape(orientation_)) {
            requested_ = o;
            return Request::Resize;
        }
        return o == orientation_ ? Request::None : Request::Later;
    }

    // A turn of the same shape asked for earlier, unless the orientation has changed meanwhile.
    void flip(Orientation o) {
        if (isLandscape(o) != isLandscape(orientation_) || o == orientation_) return;
        report(o);
    }

private:
    void report(Orientation o) {
        orientation_ = o;
        if (const auto h = orientationHandler_) h(orientation_);
    }

    Orientation orientation_ = Orientation::RotatedRight;
    std::optional<Orientation> requested_;  // the turn asked for, until the stage has turned
    Size reported_;
    std::function<void()> resizeHandler_;
    std::function<void(Orientation)> orientationHandler_;
};

}  // namespace orvane::platform
