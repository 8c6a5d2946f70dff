// Time use of orvane-uci from the clock: never the whole clock, never beyond the overhead
// while there is time for it, more with fewer moves to go and with a larger increment.
#include <gtest/gtest.h>

#include "strength.h"
#include "time_control.h"

namespace orvane {
namespace {

TEST(UciTimeControl, LimitsStayInsideTheClock) {
    for (double remaining : {0.0, 1.0, 10.0, 29.0, 30.0, 45.0, 100.0, 1000.0, 10000.0, 600000.0})
        for (double inc : {0.0, 10.0, 100.0, 5000.0})
            for (int mtg : {0, 1, 2, 40, 500}) {
                const MoveTime t = allocateTime({remaining, inc, mtg, -1, 30});
                SCOPED_TRACE(testing::Message() << remaining << " +" << inc << " mtg " << mtg);
                EXPECT_GE(t.soft, 1);
                EXPECT_LE(t.soft, t.hard);
                if (remaining >= 4) {
                    EXPECT_LT(t.hard, remaining);
                }
                if (remaining >= 60) {
                    EXPECT_LE(t.hard, remaining - 30);
                }
            }
}

TEST(UciTimeControl, MoreTimeWithFewerMovesOrMoreIncrement) {
    const MoveTime base = allocateTime({60000, 0, 0, -1, 30});
    EXPECT_GT(allocateTime({60000, 0, 2, -1, 30}).soft, base.soft);
    EXPECT_GT(allocateTime({60000, 1000, 0, -1, 30}).soft, base.soft);
    EXPECT_LT(allocateTime({6000, 0, 0, -1, 30}).soft, base.soft);
}

TEST(UciTimeControl, NoMoveTakesMoreThanAFifthOfTheClock) {
    for (double remaining : {100.0, 500.0, 1000.0, 3000.0, 10000.0, 60000.0, 600000.0})
        for (double inc : {0.0, 100.0, 1000.0, 30000.0})
            for (int mtg : {0, 4, 10, 40, 500}) {
                const MoveTime t = allocateTime({remaining, inc, mtg, -1, 30});
                SCOPED_TRACE(testing::Message() << remaining << " +" << inc << " mtg " << mtg);
                EXPECT_LE(t.hard, remaining / 5);
                EXPECT_GT(t.iteration, 0);
                EXPECT_LE(t.iteration, t.soft);
            }
    // With the next control a move away, half of what is left may go to this move.
    EXPECT_GT(allocateTime({10000, 0, 1, -1, 30}).hard, 10000 / 5);
}

// A game at 10 s + 0.1 s where every move takes its hard limit and the pipe 20 ms more: the
// clock never runs out and settles where a move still has time for a search.
TEST(UciTimeControl, TheClockLastsWhenEveryMoveTakesItsHardLimit) {
    double remaining = 10000;
    for (int move = 1; move <= 300; move++) {
        const MoveTime t = allocateTime({remaining, 100, 0, -1, 30});
        remaining += 100 - t.hard - 20;
        ASSERT_GT(remaining, 300) << move;
        if (move > 30) {
            ASSERT_GE(t.hard, 50) << move;
        }
    }
}

TEST(UciTimeControl, MoveTimeAndNoClock) {
    const MoveTime fixed = allocateTime({5000, 0, 0, 500, 30});  // movetime wins over the clock
    EXPECT_EQ(fixed.soft, 470);
    EXPECT_EQ(fixed.hard, 470);
    EXPECT_EQ(allocateTime({std::nullopt, 0, 0, 10, 30}).hard, 1);  // shorter than the overhead: at once
    const MoveTime none = allocateTime({});
    EXPECT_LT(none.soft, 0);
    EXPECT_LT(none.hard, 0);
}

TEST(UciTimeControl, AGivenClockIsATimeHoweverSmall) {
    // Past zero, at zero or below the overhead: a clock that was sent means an answer at once,
    // never "no limit".
    for (double remaining : {-100.0, -1.0, 0.0, 1.0}) {
        const MoveTime t = allocateTime({remaining, 0, 0, -1, 30});
        EXPECT_EQ(t.soft, 1) << remaining;
        EXPECT_EQ(t.hard, 1) << remaining;
    }
}

TEST(UciStrength, TheNearestEloIsPlayedAndTheRangeClamps) {
    const Strength table[] = {{0, 1000}, {20, 1400}, {60, 1400}, {100, 1800}, {-1, 1700}};
    EXPECT_EQ(lowestElo(table), 1000);
    EXPECT_EQ(highestElo(table), 1800);
    struct Case {
        int elo, difficulty;
    };
    for (const Case c :
         {Case{-50, 0}, Case{1000, 0}, Case{1199, 0}, Case{1201, 20}, Case{1400, 20},  // a tie: the first
          Case{1560, -1}, Case{1749, -1}, Case{1751, 100}, Case{9999, 100}})
        EXPECT_EQ(nearestStrength(table, c.elo).difficulty, c.difficulty) << c.elo;
}

TEST(UciStrength, TheCalibratedLevelsArePlayable) {
    const std::vector<Strength> all = playableStrengths();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().difficulty, 0);
    for (const Strength& s : all) {
        EXPECT_GE(s.difficulty, -1);
        EXPECT_LE(s.difficulty, 199);
        EXPECT_GT(s.elo, 0);
    }
    EXPECT_LT(lowestElo(all), highestElo(all));
}

}  // namespace
}  // namespace orvane
