// The computer's time per move from the clock: never the whole clock, never beyond the
// overhead while there is time for it, more with fewer moves to go and with a larger
// increment; the levels' rule and the full-strength rule alike.
#include "time_control.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

struct Rule {
    const char* name;
    MoveTime (*budget)(const ClockState&);
};
constexpr Rule RULES[] = {{"levels", allocateTime}, {"full strength", fullStrengthTime}};

TEST(ClockRules, BothStayInsideTheClockAndTheirOwnLimits) {
    for (const Rule& rule : RULES)
        for (double remaining : {-5.0, 0.0, 1.0, 29.0, 45.0, 300.0, 1000.0, 10000.0, 600000.0})
            for (double inc : {0.0, 100.0, 5000.0})
                for (int mtg : {0, 1, 2, 40}) {
                    const MoveTime t = rule.budget({remaining, inc, mtg, -1, 30});
                    SCOPED_TRACE(testing::Message()
                                 << rule.name << " " << remaining << " +" << inc << " mtg " << mtg);
                    EXPECT_GE(t.soft, 1);
                    EXPECT_LE(t.soft, t.hard);
                    EXPECT_GT(t.iteration, 0);
                    EXPECT_LE(t.iteration, t.soft);
                    if (remaining >= 60) {
                        EXPECT_LE(t.hard, remaining - 30);
                        EXPECT_LE(t.hard, (remaining - 30) / (mtg == 0 ? 5 : std::min(5, mtg + 1)));
                    }
                }
}

TEST(ClockRules, AMoveTimeOrNoClockIsTheSameForBoth) {
    for (const Rule& rule : RULES) {
        SCOPED_TRACE(rule.name);
        const MoveTime fixed = rule.budget({5000, 0, 0, 500, 30});
        EXPECT_EQ(fixed.soft, 470);
        EXPECT_EQ(fixed.hard, 470);
        EXPECT_FALSE(fixed.scaled);  // an exact time is not the search's to stretch
        const MoveTime none = rule.budget({});
        EXPECT_LT(none.soft, 0);
        EXPECT_LT(none.hard, 0);
    }
}

// At 10 s + 0.1 s the full-strength player starts with about a thirtieth of the clock plus
// most of the increment for an ordinary move, well above the levels' rule, and its search
// may stretch that.
TEST(FullStrengthTime, AnOrdinaryMoveIsAThirtiethAndMostOfTheIncrement) {
    const MoveTime t = fullStrengthTime({10000, 100, 0, -1, 30});
    EXPECT_TRUE(t.scaled);
    const double ordinary = 9970.0 / 30 + 80;
    EXPECT_NEAR(t.soft, ordinary * 1.2, 1);
    EXPECT_NEAR(t.iteration, ordinary * 0.6, 1);
    EXPECT_GT(t.hard, 3 * t.soft);
    EXPECT_GT(t.soft, 2 * allocateTime({10000, 100, 0, -1, 30}).soft);
}

// Games at 10 s + 0.1 s and at 1 s + 0.01 s where every move takes the whole hard limit and
// the pipe 20 ms (2 ms) more: the clock never runs out.
TEST(FullStrengthTime, TheClockLastsWhenEveryMoveTakesItsHardLimit) {
    struct Game {
        double base, inc, lag;
    };
    for (const Game g : {Game{10000, 100, 20}, Game{1000, 10, 2}, Game{180000, 2000, 20}}) {
        double remaining = g.base;
        for (int move = 1; move <= 300; move++) {
            const MoveTime t = fullStrengthTime({remaining, g.inc, 0, -1, 30});
            remaining += g.inc - t.hard - g.lag;
            ASSERT_GT(remaining, 0) << g.base << " move " << move;
        }
    }
}

TEST(LevelTime, LimitsStayInsideTheClock) {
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

TEST(LevelTime, MoreTimeWithFewerMovesOrMoreIncrement) {
    const MoveTime base = allocateTime({60000, 0, 0, -1, 30});
    EXPECT_GT(allocateTime({60000, 0, 2, -1, 30}).soft, base.soft);
    EXPECT_GT(allocateTime({60000, 1000, 0, -1, 30}).soft, base.soft);
    EXPECT_LT(allocateTime({6000, 0, 0, -1, 30}).soft, base.soft);
}

TEST(LevelTime, NoMoveTakesMoreThanAFifthOfTheClock) {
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
TEST(LevelTime, TheClockLastsWhenEveryMoveTakesItsHardLimit) {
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

TEST(LevelTime, MoveTimeAndNoClock) {
    const MoveTime fixed = allocateTime({5000, 0, 0, 500, 30});  // movetime wins over the clock
    EXPECT_EQ(fixed.soft, 470);
    EXPECT_EQ(fixed.hard, 470);
    EXPECT_EQ(allocateTime({std::nullopt, 0, 0, 10, 30}).hard, 1);  // shorter than the overhead: at once
    const MoveTime none = allocateTime({});
    EXPECT_LT(none.soft, 0);
    EXPECT_LT(none.hard, 0);
}

TEST(LevelTime, AGivenClockIsATimeHoweverSmall) {
    // Past zero, at zero or below the overhead: a clock that was sent means an answer at once,
    // never "no limit".
    for (double remaining : {-100.0, -1.0, 0.0, 1.0}) {
        const MoveTime t = allocateTime({remaining, 0, 0, -1, 30});
        EXPECT_EQ(t.soft, 1) << remaining;
        EXPECT_EQ(t.hard, 1) << remaining;
    }
}

}  // namespace
}  // namespace orvane
