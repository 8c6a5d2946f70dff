// The in-game controls and clocks: the clock ticks and texts, starting and stopping, the
// options unfolding and folding, undo and help.
#include "menu_fixture.h"

namespace orvane::app {
namespace {

using platform::Orientation;

TEST(ClockCounters, TickCarriesIntoMinutesAndHoursAndTheTextHasTwoDigitsAField) {
    struct Case {
        ClockCounters before;
        const char* after;
    };
    // The braces hold seconds first, then minutes, then hours: {6, 5, 0} is five minutes and six
    // seconds, so one tick gives 00:05:07. {59, 59, 99} carries twice and shows that two digits
    // are a minimum: the hours go on to 100 instead of wrapping.
    const std::vector<Case> cases = {
        {{0, 0, 0}, "00:00:01"},     {{58, 0, 0}, "00:00:59"},   {{59, 0, 0}, "00:01:00"},
        {{59, 59, 0}, "01:00:00"},   {{6, 5, 0}, "00:05:07"},    {{59, 59, 9}, "10:00:00"},
        {{59, 59, 99}, "100:00:00"}, {{29, 30, 12}, "12:30:30"},
    };
    for (const Case& c : cases) {
        // addSecond() changes its argument in place. The copy leaves c.before as it was for the
        // failure message.
        ClockCounters k = c.before;
        addSecond(k);
        EXPECT_EQ(clockText(k), c.after) << c.before.ore << ":" << c.before.minuti << ":" << c.before.secondi;
    }
}

class ControlsTest : public MenuFixture {
protected:
    explicit ControlsTest(platform::Size screen = {1280, 720}) : MenuFixture(screen) {}

    void unfold() { p.tapOn(*m().options().optionsButton()); }
    // Unfolds the options and taps one of the two once they are out.
    void tapOption(const platform::GraphicPtr& button) {
        unfold();
        p.advance(800);
        ASSERT_TRUE(p.isShown(*button));
        p.tapOn(*button);
    }
};

TEST_F(ControlsTest, ClockTicksShowEachClocksOwnCounters) {
    startGame();
    m()._chessMatchInfo->setVisible(true);  // a hidden panel is not written
    clocks().player = {59, 0, 0};
    clocks().timerPlayerListener();
    EXPECT_EQ(clockText("tempoPlayer"), "00:01:00");
    clocks().player = {59, 59, 0};
    clocks().timerPlayerListener();
    EXPECT_EQ(clockText("tempoPlayer"), "01:00:00");
    // The player's counters change here without a player tick. The opponent's tick must write its
    // own text only, so the player's text still reads 01:00:00 below.
    clocks().player = {0, 30, 12};
    clocks().opponent = {6, 5, 0};
    clocks().timerOpponentListener();
    EXPECT_EQ(clockText("tempoAvversario"), "00:05:07");
    EXPECT_EQ(clockText("tempoPlayer"), "01:00:00");
}

TEST_F(ControlsTest, AStartedClockGainsASecondAtOnceThenOneASecondWithOneTickPending) {
    startGame();
    m()._chessMatchInfo->setVisible(true);
    clocks().reset();
    clocks().startOpponent();
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:01");
    // One second at the start plus the ticks at 1000 and 2000 ms make three. The next tick, due at
    // 3000 ms, is still pending when the restart comes.
    p.advance(2500);
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:03");
    clocks().startOpponent();  // a restart cancels the pending tick
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:04");
    // Two pending calls here would mean two chains of ticks, and the clock would run at double
    // speed.
    EXPECT_EQ(p.pendingDelayedCalls(call::timerOpponentListener), 1);
    clocks().stopOpponent();
    EXPECT_EQ(p.pendingDelayedCalls(call::timerOpponentListener), 0);
    p.advance(5000);
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:04");
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:00");
}

TEST_F(ControlsTest, ClocksSwitchWithTheMovesAndStopAtTheEnd) {
    openedMenu();
    p.setRandom([] { return 0.5; });  // each reply waits 3 s
    playCharacter("Eve");
    p.advance(2500);
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:02");
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }, 10000));
    EXPECT_TRUE(clocks().playerRunning());
    EXPECT_FALSE(clocks().opponentRunning());
    // The opponent's clock ran while the computer thought and waited, the three seconds of the
    // pause, which count the thinking.
    // A second at its start and one at each whole second, of which the pause ended before the third.
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:03");
    m().GameOver(GAMESTATE::WHITE_STALEMATE);
    EXPECT_FALSE(clocks().playerRunning() || clocks().opponentRunning());
    EXPECT_EQ(
        p.pendingDelayedCalls(call::timerPlayerListener) + p.pendingDelayedCalls(call::timerOpponentListener),
        0);
}

// A screen orientation and the axis along which the options must come out in it.
struct FoldCase {
    Orientation orientation;
    bool alongX;
};

class OptionsFoldTest : public ControlsTest, public ::testing::WithParamInterface<FoldCase> {
protected:
    OptionsFoldTest() : ControlsTest({1280, 720}) {}
};

TEST_P(OptionsFoldTest, OptionsUnfoldAlongTheScreenAndFoldAfterFourSecondsEvenWhenTappedAgain) {
    const FoldCase c = GetParam();
    startGame();
    if (c.orientation != p.orientation()) {
        p.setOrientation(c.orientation);
        p.advance(2000);
    }
    ASSERT_TRUE(p.isShown(*m().options().optionsButton()));
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    const double ox = m().options().optionsButton()->x(), oy = m().options().optionsButton()->y();
    const double w = m().options().optionsButton()->width(), h = m().options().optionsButton()->height();
    unfold();
    EXPECT_TRUE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_TRUE(p.isShown(*m().options().button("help_BTN")));
    p.advance(750);
    if (c.alongX) {
        EXPECT_EQ(m().options().button("undo_BTN")->x(), ox + w);
        EXPECT_EQ(m().options().button("help_BTN")->x(), ox + 2 * w);
        EXPECT_EQ(m().options().button("help_BTN")->y(), oy);
    } else {
        EXPECT_EQ(m().options().button("undo_BTN")->y(), oy + h);
        EXPECT_EQ(m().options().button("help_BTN")->y(), oy + 2 * h);
        EXPECT_EQ(m().options().button("help_BTN")->x(), ox);
    }
    p.advance(1250);  // 2 s after the first tap
    unfold();
    EXPECT_EQ(p.pendingDelayedCalls(call::closeGameOptions), 2);
    p.advance(1990);
    EXPECT_TRUE(p.isShown(*m().options().button("help_BTN")));
    p.advance(20);  // 4 s after the first tap: the fold starts and cancels the later one
    EXPECT_EQ(p.pendingDelayedCalls(call::closeGameOptions), 0);
    p.advance(750);
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
    EXPECT_EQ(m().options().button("help_BTN")->x(), ox);
    EXPECT_EQ(m().options().button("help_BTN")->y(), oy);
    // A tap while the fold runs brings them out again and they stay out.
    p.tapOn(*m().options().optionsButton());
    p.advance(4000 + 300);
    unfold();
    p.advance(800);
    EXPECT_TRUE(p.isShown(*m().options().button("help_BTN")));
}

INSTANTIATE_TEST_SUITE_P(Orientations, OptionsFoldTest,
                         ::testing::Values(FoldCase{Orientation::RotatedRight, true},
                                           FoldCase{Orientation::Upright, false}));

TEST_F(ControlsTest, ClosingTheShellWhileTheOptionsAreOutAndTheClocksRunLeavesNothingBehind) {
    openedMenu();
    playCharacter("Jill");
    p.advance(1500);
    unfold();
    // Stops partway through the unfolding, with tweens still moving and the delayed fold still
    // waiting.
    p.advance(200);
    loader.reset();
    EXPECT_EQ(p.pendingDelayedCalls(), 0);
    EXPECT_EQ(p.runningTweens(), 0);
    // The platform outlives the shell. A call or tween left behind would run now, on objects that
    // are gone.
    p.advance(5000);
}

TEST_F(ControlsTest, UndoAfterOnePlyOnlyFolds) {
    startUp();
    m().chooseOpponent(Opponent::Human);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 100));
    tapOption(m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_EQ(m().board().cursorSquare(), "e4");
    p.advance(760);
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
}

TEST_F(ControlsTest, UndoAgainstTheComputerTakesBackTwoPlies) {
    startGame();
    p.setRandom([] { return 0.0; });
    userMoveAndReply("e2", "e4");
    userMoveAndReply("d2", "d4");
    ASSERT_EQ(game().currentMove, 4);
    const MOVE reply = game().moveList[1];
    tapOption(m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_TRUE(game().pos.whiteMove);
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer());
    EXPECT_FALSE(game().blackPlayer->isHumanPlayer());
    EXPECT_EQ(m().board().cursorSquare(), "");
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[0], "1. e4 " + m().reg()->TextIO.moveToString(m().Game()->hist[1], reply) + " ");
    EXPECT_EQ(rows()[1], "");
    EXPECT_EQ(rows()[2], "Your move!");
    // The user is to move: the loop waits for a tap.
    p.advance(3000);
    EXPECT_EQ(game().currentMove, 2);
    userMoveAndReply("g1", "f3");
}

TEST_F(ControlsTest, UndoBetweenTwoPeopleTakesBackOnePlyAlsoAfterTheMenuWasOpened) {
    startUp();
    m().chooseOpponent(Opponent::Human);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    for (const auto& [from, to] : {std::pair{"e2", "e4"}, std::pair{"e7", "e5"}, std::pair{"g1", "f3"}}) {
        tapSquare(from);
        tapSquare(to);
        p.advance(60);
    }
    ASSERT_EQ(game().currentMove, 3);
    tapOption(m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 2);
    // Opened and closed again, the menu says "computer"; the game still has two people.
    p.advance(800);
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*m().newGameMc->part("closeBtn"));
    p.advance(1000);
    ASSERT_EQ(m().match().WhatPlayer(), Opponent::Computer);
    tapOption(m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 1);
}

TEST_F(ControlsTest, HelpLetsTheComputerPlayTheUsersMoveThenItsOwn) {
    openedMenu();
    p.setRandom([] { return 0.0; });
    playCharacter("Nick");
    p.advance(1500);
    const std::string before = clockText("tempoPlayer");
    tapOption(m().options().button("help_BTN"));
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 2000));
    p.advance(100);
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_TRUE(game().pos.whiteMove);
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer());
    EXPECT_FALSE(game().blackPlayer->isHumanPlayer());
    // Both moves were the computer's time; the user's clock runs again for the user's turn.
    EXPECT_TRUE(clocks().playerRunning());
    EXPECT_FALSE(clocks().opponentRunning());
    EXPECT_NE(clockText("tempoAvversario"), "00:00:00");
    EXPECT_GT(clockText("tempoPlayer"), before);
    p.advance(2000);
    EXPECT_EQ(game().currentMove, 2);  // the user's turn again
    p.advance(800);
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
}

TEST_F(ControlsTest, ButtonGroupHiddenWhileTheMenuIsOpenAndNoOptionsInAnAchievementMatch) {
    startGame();
    for (const auto& b : {m().pieceSwapMC, m().menuBTN, m().options().optionsButton(), m().orientBTN})
        EXPECT_TRUE(p.isShown(*b)) << b->kind();
    unfold();
    p.tapOn(*m().menuBTN);
    for (const auto& b : m().BTN_Container) EXPECT_FALSE(p.isShown(*b)) << b->kind();
    menu().newAchievementMatch();
    p.advance(1000);
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    EXPECT_FALSE(p.isShown(*m().options().optionsButton()));
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
}

}  // namespace
}  // namespace orvane::app
