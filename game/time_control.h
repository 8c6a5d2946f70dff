// The computer's time for one move under a clock: a soft limit (the search stops after the
// root move during which it passes), a hard limit (the search is cut off where it stands) and
// a time after which no new iteration is begun. orvane-uci is the one front end that plays
// under a clock; the app's computer has none to budget against (see comp_player.h).
#pragma once

#include <optional>

namespace orvane {

struct ClockState {
    // ms on our clock, when the GUI sent it; a given time, however small or negative, means
    // an answer at once once it is used up
    std::optional<double> remaining;
    double increment = 0;  // ms added per move
    int movesToGo = 0;     // moves to the next time control; 0 when the whole game is left
    double moveTime = -1;  // ms for this move exactly; negative when none
    double overhead = 30;  // ms kept for the GUI and the pipe
};

struct MoveTime {
    double soft = -1;  // negative: no limit
    double hard = -1;
    double iteration = -1;  // no new iteration is begun after this; negative: no such limit
    // soft and iteration are the times of a move of ordinary difficulty, which the search
    // scales by how settled its best move is (SearchLimits::scaleTime), never past hard.
    bool scaled = false;
};

// The levels' rule (Difficulty and UCI_LimitStrength): their depth and node limits decide
// their play, the clock only bounds it. Kept as it was calibrated.
MoveTime allocateTime(const ClockState& clock);

// The full-strength rule: about a thirtieth of what is left and most of the increment for an
// ordinary move, scaled by the search; the hard limit keeps every move within a fifth of the
// clock, so the clock lasts however often a move needs it.
MoveTime fullStrengthTime(const ClockState& clock);

}  // namespace orvane
