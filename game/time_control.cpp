#include "time_control.h"

#include <algorithm>

namespace orvane {

namespace {
constexpr int MOVES_LEFT = 40;
// The full-strength rule: the moves an ordinary move's share is taken for, the part of the
// increment it spends, the soft limit and the iteration limit as shares of that move time,
// and the hard limit as a multiple of it.
constexpr int FULL_MOVES_LEFT = 30;
constexpr double FULL_INCREMENT_SHARE = 0.8;
constexpr double FULL_SOFT_SHARE = 1.2;
constexpr double FULL_ITERATION_SHARE = 0.6;
constexpr double FULL_HARD_FACTOR = 4;

// What may be spent without touching the overhead; when the clock is nearly out, a quarter
// of what is left, so that a move still comes at once.
double safeTime(double given, double overhead) {
    const double remaining = std::max(0.0, given);  // a clock past zero: nothing left
    double safe = remaining - overhead;
    if (safe < remaining / 4) safe = remaining / 4;
    return std::max(safe, 1.0);
}

std::optional<MoveTime> fixedTime(const ClockState& c) {
    if (c.moveTime >= 0) {
        const double t = std::max(1.0, c.moveTime - c.overhead);
        return MoveTime{t, t};
    }
    if (!c.remaining) return MoveTime{};
    return std::nullopt;
}
}  // namespace

MoveTime allocateTime(const ClockState& c) {
    if (const std::optional<MoveTime> fixed = fixedTime(c)) return *fixed;
    const double safe = safeTime(*c.remaining, c.overhead);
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

MoveTime fullStrengthTime(const ClockState& c) {
    if (const std::optional<MoveTime> fixed = fixedTime(c)) return *fixed;
    const double safe = safeTime(*c.remaining, c.overhead);
    const double inc = std::max(0.0, c.increment);
    const int movesLeft = c.movesToGo > 0 ? std::min(c.movesToGo, FULL_MOVES_LEFT) : FULL_MOVES_LEFT;
    // Never more than is left besides the increment of this move: with a small clock the
    // increment is what a move lives on, and it is only added once the move is made.
    const double move = std::min(safe / movesLeft + inc * FULL_INCREMENT_SHARE, safe / 2);
    const double cap = safe / std::min(5, movesLeft + 1);
    const double hard = std::max(1.0, std::min(move * FULL_HARD_FACTOR, cap));
    const double soft = std::clamp(move * FULL_SOFT_SHARE, 1.0, hard);
    const double iteration = std::min(move * FULL_ITERATION_SHARE, soft);
    return {soft, hard, std::max(iteration, 0.5), true};
}

}  // namespace orvane
