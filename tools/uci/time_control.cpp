#include "time_control.h"

#include <algorithm>

namespace orvane {

namespace {
constexpr int MOVES_LEFT = 40;
}  // namespace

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
    const double inc = std::max(0.0, c.increment);
    // A move takes on average what would last for MOVES_LEFT more moves (fewer when the GUI
    // says so), and most of the increment. The search goes past the soft limit by up to one
    // root move, and to the hard limit when the best move is in doubt, so the soft limit lies
    // below that average; no iteration is begun after half of it.
    const int movesLeft = c.movesToGo > 0 ? std::min(c.movesToGo, MOVES_LEFT) : MOVES_LEFT;
    const double target = safe / movesLeft + inc * 9 / 10;
    // No move takes more than a fifth of the clock, or a larger share when the clock is
    // filled again within fewer than four moves.
    const double cap = safe / std::min(5, movesLeft + 1);
    double hard = std::min(target * 3, cap);
    double soft = std::min(target * 7 / 10, hard);
    soft = std::max(soft, 1.0);
    hard = std::max(hard, soft);
    return {soft, hard, soft / 2};
}

}  // namespace orvane
