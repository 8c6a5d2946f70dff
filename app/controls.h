// The clocks of the match information panel: the time used by the user and by the opponent,
// each counted by a delayed tick one second ahead. The in-game buttons' handlers (options, undo,
// help) are Main's and live in controls.cpp.
#pragma once

#include <string>

#include "platform.h"
#include "shell_services.h"

namespace orvane::app {

class Main;

// One clock's counters. Hours have no upper bound.
struct ClockCounters {
    int secondi = 0;
    int minuti = 0;
    int ore = 0;
};

// One second more, with the carries into minutes and hours.
void addSecond(ClockCounters& c);
// "hh:mm:ss", each field with a leading zero below 10 (hours of 100 or more keep every digit).
std::string clockText(const ClockCounters& c);

class MatchClocks final : public ClockService {
public:
    explicit MatchClocks(Main& main);
    ~MatchClocks() override;
    MatchClocks(const MatchClocks&) = delete;
    MatchClocks& operator=(const MatchClocks&) = delete;

    // Starting a clock cancels its pending tick and ticks at once; stopping cancels the tick.
    void startPlayer() override;
    void stopPlayer() override;
    void startOpponent() override;
    void stopOpponent() override;
    void reset() override;
    void setUpTimer() override;
    int playerSeconds() const override { return seconds(player); }
    int opponentSeconds() const override { return seconds(opponent); }
    void setSeconds(int playerSecs, int opponentSecs) override;

    void timerPlayerListener();
    void timerOpponentListener();

    bool playerRunning() const { return playerRunning_; }
    bool opponentRunning() const { return opponentRunning_; }

    ClockCounters player;    // secondi_player, minuti_player, ore_player
    ClockCounters opponent;  // secondi_opponent, minuti_opponent, ore_opponent

private:
    void show(const char* part, const ClockCounters& c);
    static int seconds(const ClockCounters& c) { return c.secondi + 60 * c.minuti + 3600 * c.ore; }

    Main& main_;
    bool playerRunning_ = false;
    bool opponentRunning_ = false;
};

}  // namespace orvane::app
