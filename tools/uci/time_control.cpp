#include "time_control.h"

#include <algorithm>

namespace orvane {

MoveTime allocateTime(const ClockState& c) {
    if (c.moveTime >= 0) {
        const double t = std::max(1.0, c.moveTime - c.overhead);
        return {t, t};
    }
    if (!c.remaining) return {};
    const double remaining = std::max(0.0, *c.remaining);  // a clock past zero: nothing left
    // What may be spent without touching the overhead; when the clock is nearly out, a
    // quarter of what is left, so that a move still comes at once.
    double safe = remaining - c.overhead;
    if (safe < remaining / 4) safe = remaining / 4;
    safe = std::max(safe, 1.0);
    const int movesLeft = c.movesToGo > 0 ? std::min(c.movesToGo, 40) : 30;
    const double inc = std::max(0.0, c.increment);
    double soft = safe / movesLeft + inc * 3 / 4;
    soft = std::min(soft, safe / 2);
    double hard = std::min(soft * 4, safe * 3 / 4);
    soft = std::max(soft, 1.0);
    hard = std::max(hard, soft);
    return {soft, hard};
}

}  // namespace orvane
