// The headless platform's virtual clock: timers, delayed calls and tweens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless_platform.h"

namespace orvane::platform::headless {
namespace {

// Gives each test a new platform with its clock at 0. Time moves only through advance and spend,
// so the expected times are exact.
class ClockTest : public ::testing::Test {
protected:
    HeadlessPlatform p;
};

TEST_F(ClockTest, TimerTicksOnItsRhythmFromOnePeriodAfterTheStart) {
    std::vector<double> ticks;
    p.startTimer(20, [&] { ticks.push_back(p.nowMs()); });
    // Stops one millisecond short of the first period. The 81 that follow end exactly on 100, and
    // a tick due at the very end of an advance still runs.
    p.advance(19);
    EXPECT_TRUE(ticks.empty());
    p.advance(81);
    EXPECT_EQ(ticks, (std::vector<double>{20, 40, 60, 80, 100}));
    EXPECT_EQ(p.nowMs(), 100);
}

TEST_F(ClockTest, LateTickRunsOnceAndTheRhythmResumesFromIt) {
    struct Case {
        double busyMs;
        std::vector<double> ticks;
    };
    // With 50 ms of work, the tick at 20 holds the clock until 70. The tick due at 40 runs then,
    // and the following ones count from 70, giving 90 and 110. The one missed at 60 is not made up
    // for.
    const Case cases[] = {
        {10, {20, 40, 60, 80, 100, 120, 140}},  // busy, but done before the next tick
        {50, {20, 70, 90, 110, 130}},           // one tick late
        {100, {20, 120, 140}},                  // several periods missed: still one late tick
    };
    for (const Case& c : cases) {
        HeadlessPlatform q;
        std::vector<double> ticks;
        q.startTimer(20, [&] {
            ticks.push_back(q.nowMs());
            // Only the first tick is slow, so the later entries show the rhythm that settles after
            // the delay.
            if (ticks.size() == 1) q.spend(c.busyMs);
        });
        q.advance(140);
        EXPECT_EQ(ticks, c.ticks) << "busy " << c.busyMs;
    }
}

TEST_F(ClockTest, TimerStoppedInsideItsTickTicksNoMore) {
    int ticks = 0;
    // Declared before the timer so that the callback can capture it by reference. The callback
    // reads it only once startTimer has returned and the real id has been stored.
    TimerId id = 0;
    id = p.startTimer(10000, [&] {
        ++ticks;
        p.stopTimer(id);
    });
    p.advance(35000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(p.timerRunning(id));
    p.stopTimer(id);  // stopping a stopped timer is harmless
    const TimerId other = p.startTimer(0, [] {});
    // Ids are not reused straight away; otherwise a late stop with the old id would end a timer
    // belonging to someone else.
    EXPECT_NE(other, id);
}

TEST_F(ClockTest, DelayedCallsRunInTimeOrderThenInTheOrderMade) {
    std::vector<std::string> order;
    const auto record = [&](std::string s) {
        // Each entry carries the time at which the call ran, so one comparison covers both order
        // and clock. The member p is bound through an init-capture because a lambda cannot capture
        // a member by its name.
        return [&order, &p = p, s] { order.push_back(s + "@" + std::to_string(int(p.nowMs()))); };
    };
    p.delayedCall(1.0, "a", record("a"));
    p.delayedCall(0.5, "b", record("b"));
    p.delayedCall(1.0, "c", record("c"));
    p.delayedCall(0, "d", record("d"));
    // A negative delay counts as 0, and the call queues behind the one already waiting for that
    // time. Delays are given in seconds, while the clock counts milliseconds.
    p.delayedCall(-3, "e", record("e"));
    p.advance(2000);
    EXPECT_EQ(order, (std::vector<std::string>{"d@0", "e@0", "b@500", "a@1000", "c@1000"}));
}

TEST_F(ClockTest, ZeroDelayCallNeverRunsAtOnce) {
    std::vector<std::string> order;
    p.delayedCall(0, "outer", [&] {
        order.push_back("outer");
        // Booked while another call is running, so it must wait until that one returns. It still
        // runs within the same runPending, and the clock stays at 0.
        p.delayedCall(0, "inner", [&] { order.push_back("inner"); });
        order.push_back("outer end");
    });
    EXPECT_TRUE(order.empty());
    p.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "outer end", "inner"}));
    EXPECT_EQ(p.nowMs(), 0);
}

TEST_F(ClockTest, KillDelayedCallsToCancelsEveryPendingCallOfThatTarget) {
    std::vector<std::string> ran;
    p.delayedCall(4, "closeGameOptions", [&] { ran.push_back("close 1"); });
    p.delayedCall(2, "closeGameOptions", [&] { ran.push_back("close 2"); });
    p.delayedCall(3, "checkPositions", [&] { ran.push_back("check"); });
    EXPECT_EQ(p.pendingDelayedCalls("closeGameOptions"), 2);
    EXPECT_EQ(p.pendingDelayedCalls(), 3);
    // Calls are cancelled by their target name alone, so both entries go at once whatever their
    // due times; an unknown name changes nothing.
    p.killDelayedCallsTo("closeGameOptions");
    p.killDelayedCallsTo("nothing");
    EXPECT_EQ(p.pendingDelayedCalls(), 1);
    p.advance(5000);
    EXPECT_EQ(ran, (std::vector<std::string>{"check"}));
}

TEST_F(ClockTest, CallKilledByAnEarlierCallAtTheSameTimeDoesNotRun) {
    std::vector<std::string> ran;
    p.delayedCall(1, "first", [&] {
        ran.push_back("first");
        // Both calls are due at 1000, so the kill has to reach a call whose time has already come.
        p.killDelayedCallsTo("second");
    });
    p.delayedCall(1, "second", [&] { ran.push_back("second"); });
    p.advance(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(ClockTest, CallDueDuringABusyTickRunsAfterItAndTheClockOnlyJumpsOnce) {
    // A one-second clock rescheduling itself, held up by a 3.5 s computation inside a tick.
    std::vector<double> clockTicks;
    // A std::function, so that the lambda can name itself when it books its next run. It captures
    // the variable by reference, which therefore has to outlive the advance below.
    std::function<void()> clockTick = [&] {
        clockTicks.push_back(p.nowMs());
        p.delayedCall(1, "clockTick", clockTick);
    };
    p.delayedCall(1, "clockTick", clockTick);
    // The tick at 1000 books the next for 2000, but the work begun at 1500 holds the clock until
    // 5000. The waiting tick runs then and books 6000 from that moment, so 3000 and 4000 are never
    // made up.
    p.delayedCall(1.5, "search", [&] { p.spend(3500); });
    p.advance(7000);
    EXPECT_EQ(clockTicks, (std::vector<double>{1000, 5000, 6000, 7000}));
}

// Tweens --------------------------------------------------------------------------------------

TEST(EaseTest, CurvesAtSampleTimes) {
    struct Case {
        Ease ease;
        double t;
        double value;
    };
    // Out is 1 - (1 - t)^3, so 0.25 gives 1 - 0.421875 = 0.578125. InOut is 4t^3 in its first half
    // and the mirror image in the second. Times outside 0 to 1 are clamped to the ends.
    const Case cases[] = {
        {Ease::Linear, 0.25, 0.25}, {Ease::Out, 0.0, 0.0},       {Ease::Out, 0.25, 0.578125},
        {Ease::Out, 0.5, 0.875},    {Ease::Out, 1.0, 1.0},       {Ease::InOut, 0.25, 0.0625},
        {Ease::InOut, 0.5, 0.5},    {Ease::InOut, 0.75, 0.9375}, {Ease::InOut, 1.5, 1.0},
        {Ease::InOut, -1, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(easeValue(c.ease, c.t), c.value) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

class TweenTest : public ClockTest {
protected:
    GraphicPtr g = p.createContainer();
};

TEST_F(TweenTest, FramesFollowTheCurveAtSampleTimes) {
    for (const Ease ease : {Ease::Linear, Ease::Out, Ease::InOut}) {
        HeadlessPlatform q;
        const GraphicPtr h = q.createContainer();
        h->setPosition(100, 50);
        // Properties left out of the target are not animated, which is why y must stay at 50
        // throughout.
        q.tween(*h, 1.0, {.x = 300, .alpha = 0}, ease);
        for (const double ms : {250.0, 500.0, 750.0}) {
            q.advance(ms - q.nowMs());
            const double k = easeValue(ease, ms / 1000);
            EXPECT_NEAR(h->x(), 100 + 200 * k, 1e-9) << int(ease) << " at " << ms;
            EXPECT_NEAR(h->alpha(), 1 - k, 1e-9);
            EXPECT_EQ(h->y(), 50);
        }
    }
}

TEST_F(TweenTest, EndsExactlyOnItsFinalValuesThenCallsItsEnd) {
    // Start and target values have no exact binary form, so interpolation could end a rounding
    // error away. The exact comparisons below require the final values to be assigned outright,
    // and before the end call reads them.
    g->setPosition(0.1, 0.2);
    int ends = 0;
    double xAtEnd = 0;
    p.tween(*g, 0.3, {.x = 123.456, .y = -7.7, .scale = 2.56}, Ease::Out, [&] {
        ++ends;
        xAtEnd = g->x();
    });
    p.advance(299);
    EXPECT_EQ(ends, 0);
    EXPECT_NE(g->x(), 123.456);
    p.advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(xAtEnd, 123.456);
    EXPECT_EQ(g->y(), -7.7);
    EXPECT_EQ(g->scale(), 2.56);
    EXPECT_EQ(p.runningTweens(), 0);
    p.advance(1000);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, YoyoPlaysBackwardsAndEndsOnTheStartValues) {
    g->setY(-40);
    int ends = 0;
    // With yoyo on, the 3 seconds cover one direction only, so the whole run takes 6 and the end
    // call comes once, after the way back.
    p.tween(
        *g, 3, {.y = 20}, Ease::InOut, [&] { ++ends; }, true);
    p.advance(1500);
    EXPECT_NEAR(g->y(), -40 + 60 * 0.5, 1e-9);
    p.advance(1500);
    EXPECT_NEAR(g->y(), 20, 1e-9);
    p.advance(750);
    // At 3750 ms the way back has run for a quarter, so the curve is read at 0.75: the return
    // retraces the outward path and does not ease afresh from the far end.
    EXPECT_NEAR(g->y(), -40 + 60 * easeValue(Ease::InOut, 0.75), 1e-9);
    EXPECT_EQ(ends, 0);
    p.advance(2249);
    EXPECT_EQ(ends, 0);
    p.advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(g->y(), -40);
}

TEST_F(TweenTest, NewTweenTakesItsPropertiesOverFromOlderOnes) {
    std::vector<std::string> ends;
    p.tween(*g, 1, {.x = 100, .y = 100}, Ease::Linear, [&] { ends.push_back("xy"); });
    p.advance(500);
    // Takes x over at 50, halfway through the first tween, and heads for -100. The first one keeps
    // y and still makes its end call on time.
    p.tween(*g, 1, {.x = -100}, Ease::Linear, [&] { ends.push_back("x"); });
    p.advance(500);
    EXPECT_EQ(ends, (std::vector<std::string>{"xy"}));
    EXPECT_EQ(g->y(), 100);
    EXPECT_NEAR(g->x(), 50 - 150 * 0.5, 1e-9);  // the second tween alone moves x
    p.advance(500);
    EXPECT_EQ(g->x(), -100);
    EXPECT_EQ(ends, (std::vector<std::string>{"xy", "x"}));

    // An older tween left with nothing to animate is dropped without its end call.
    ends.clear();
    p.tween(*g, 1, {.alpha = 0}, Ease::Out, [&] { ends.push_back("alpha 1"); });
    p.tween(*g, 2, {.alpha = 0.5}, Ease::Out, [&] { ends.push_back("alpha 2"); });
    // The newer tween took alpha, the only property of the older one, so just one is left running.
    EXPECT_EQ(p.runningTweens(), 1);
    p.advance(3000);
    EXPECT_EQ(ends, (std::vector<std::string>{"alpha 2"}));
    EXPECT_EQ(g->alpha(), 0.5);
}

TEST_F(TweenTest, KillStopsEveryTweenOfTheGraphicWhereItIs) {
    const GraphicPtr other = p.createContainer();
    int ends = 0;
    p.tween(*g, 1, {.x = 100}, Ease::Linear, [&] { ++ends; });
    p.tween(
        *g, 1, {.y = 100}, Ease::Linear, [&] { ++ends; }, true);
    p.tween(*other, 1, {.x = 10}, Ease::Linear, [&] { ++ends; });
    p.advance(500);
    EXPECT_EQ(p.runningTweensOf(*g), 2);
    // Both tweens stop where they are: the yoyo one does not go back to its start, and neither
    // makes its end call.
    p.killTweensOf(*g);
    EXPECT_EQ(p.runningTweensOf(*g), 0);
    EXPECT_EQ(p.runningTweensOf(*other), 1);
    const double x = g->x();
    const double y = g->y();
    p.advance(2000);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_EQ(g->x(), x);
    EXPECT_EQ(g->y(), y);
    EXPECT_EQ(ends, 1);  // only the other graphic's tween ended
    EXPECT_EQ(other->x(), 10);
}

TEST_F(TweenTest, ZeroDurationJumpsAtTheNextTurnNotAtOnce) {
    int ends = 0;
    p.tween(*g, 0, {.x = 5}, Ease::Out, [&] { ++ends; });
    EXPECT_EQ(g->x(), 0);
    EXPECT_EQ(ends, 0);
    // The jump waits for the next turn even at zero duration, so code after tween can rely on its
    // end call not having run yet.
    p.runPending();
    EXPECT_EQ(g->x(), 5);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, RunningTweenKeepsItsGraphicAliveUntilItsEndCallReturns) {
    std::weak_ptr<Graphic> weak;
    bool aliveAtEnd = false;
    {
        GraphicPtr temp = p.createContainer();
        weak = temp;
        Graphic* raw = temp.get();
        // The raw pointer is captured by value because it is a local of this block. The callback
        // holds no shared pointer, so only the tween itself can be keeping the graphic alive.
        p.tween(*temp, 0.5, {.x = 1}, Ease::Out, [&, raw] { aliveAtEnd = !weak.expired() && raw->x() == 1; });
    }
    EXPECT_FALSE(weak.expired());
    p.advance(500);
    EXPECT_TRUE(aliveAtEnd);
    // Once the end call has returned, the tween must let go of its reference, or finished graphics
    // would pile up.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, EndCallMayStartTheNextTweenOfTheSameGraphic) {
    std::vector<double> ends;
    p.tween(*g, 0.5, {.x = 10}, Ease::Out, [&] {
        ends.push_back(p.nowMs());
        // Started inside the end call, so it begins at 500 from x = 10 and ends at 1000. One long
        // advance must carry it through to its end.
        p.tween(*g, 0.5, {.x = 20}, Ease::Out, [&] { ends.push_back(p.nowMs()); });
    });
    p.advance(2000);
    EXPECT_EQ(ends, (std::vector<double>{500, 1000}));
    EXPECT_EQ(g->x(), 20);
}

}  // namespace
}  // namespace orvane::platform::headless
