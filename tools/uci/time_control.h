// Time use per move from the clock: a soft limit (the search stops after the root move during
// which it passes), a hard limit (the search is cut off where it stands) and a time after
// which no new iteration is begun.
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
};

MoveTime allocateTime(const ClockState& clock);

}  // namespace orvane
