// Start-up and the main loop: the stages, the first game, the turns against the computer with
// "Thinking..." and the display delay, the end of a game.
#include <algorithm>

#include "shell_fixture.h"

namespace orvane::app {
namespace {

class MainLoopTest : public ShellFixture {};

TEST_F(MainLoopTest, StagesRunOnConsecutiveTicksUnderTheLoadingIndicator) {
    // The board and the loading indicator are there before the first tick.
    EXPECT_EQ(m().board().squaresShown().size(), 64u);
    ASSERT_TRUE(m().loadingMc);
    EXPECT_TRUE(p.isShown(*m().loadingMc));
    EXPECT_FALSE(m().reg()->stage1Done());
    std::vector<int> at(4, -1);  // the tick count at which each stage was seen done
    int ticks = 0;
    bool loadingSeen = false;
    while (!m().Act && ticks < 1000) {
        p.advance(20);
        ticks++;
        const bool done[4] = {m().reg()->stage1Done(), m().reg()->stage2Done(), m().reg()->stage3Done(),
                              m().Act};
        for (int i = 0; i < 4; i++)
            if (done[i] && at[i] < 0) at[i] = ticks;
        if (m().reg()->stage1Done() && !m().Act) {
            ASSERT_TRUE(m().loadingMc);
            loadingSeen = loadingSeen || p.isShown(*m().loadingMc);
        }
    }
    ASSERT_TRUE(m().Act);
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(m().loadingMc);
    EXPECT_TRUE(p.graphicsOfKind("loadingMc").empty());
    // One stage a tick, in order, from the first tick on.
    for (int i = 0; i < 4; i++) EXPECT_EQ(at[i], i + 1) << "stage " << i + 1;
}

TEST_F(MainLoopTest, FirstGameIsReadyWithTheUserOnWhiteAtDifficulty60) {
    startUp();
    EXPECT_EQ(m().difficulty(), 60);
    EXPECT_EQ(m().reg()->TextIO.toFEN(game().pos), TEXTIO::startPosFEN);
    ASSERT_TRUE(game().whitePlayer && game().blackPlayer);
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer());
    const auto* computer = dynamic_cast<const COMP_PLAYER*>(game().blackPlayer.get());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->maxDepth, 2);
    EXPECT_EQ(computer->maxNodes, 60 * 500);
    EXPECT_FALSE(m().match().reverse());
    EXPECT_FALSE(m().firstLaunch);
    EXPECT_EQ(record().sounds, std::vector<std::string>{"INTRO"});
    EXPECT_EQ(record().menuOpenings, 1);
    EXPECT_FALSE(m().boardInputEnabled());  // the menu is open over the board
    p.advance(1000);
    EXPECT_TRUE(p.isShown(*m().newGameMc));
    EXPECT_EQ(m().boardOrderDisplayer->state(), 1);
    for (const auto& b : m().BTN_Container) EXPECT_FALSE(p.isShown(*b));
}

struct DelayCase {
    double random;
    int seconds;
};

class DisplayDelayTest : public ShellFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DisplayDelayTest, ThinkingThenTheMoveAfterWholeSecondsWithTapsIgnored) {
    startGame();
    const DelayCase c = GetParam();
    p.setRandom([c] { return c.random; });
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 100));
    const double userMoveShown = p.nowMs();
    // The user's move is shown at once, without "Your move!".
    EXPECT_EQ(lastRow(), "");
    const auto afterUser = rows();
    EXPECT_EQ(std::count(afterUser.begin(), afterUser.end(), "Your move!"), 0);
    EXPECT_EQ(m().board().cursorSquare(), "e4");
    EXPECT_TRUE(record().clocks.opponentRunning);
    EXPECT_FALSE(record().clocks.playerRunning);

    p.advance(20);  // "Thinking..." one tick before the search
    EXPECT_EQ(lastRow(), "Thinking...");
    EXPECT_EQ(game().currentMove, 1);
    // The computer's move is made once the slide of the user's move has ended, and with a delay
    // of 0 s shown at once.
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 300));
    const MOVE reply = game().moveList[1];
    const auto graphicOn = [&](int sq) {
        const double x = Main::boardLeft + Main::cell * (sq % 8);
        const double y = Main::boardTop + Main::cell * (7 - sq / 8);
        return std::count_if(m().board().pieces().begin(), m().board().pieces().end(),
                             [&](const auto& g) { return g->x() == x && g->y() == y; });
    };
    // The pause counts from the user's move: the thinking is part of it.
    const int shownAfterMs = c.seconds * 1000;
    if (shownAfterMs > 0) {
        // Until it is shown the board keeps the position before it, and taps are ignored.
        for (const double until : {p.nowMs(), userMoveShown + shownAfterMs - 20.0}) {
            p.advance(until - p.nowMs());
            EXPECT_EQ(lastRow(), "Thinking...");
            EXPECT_FALSE(m().boardInputEnabled());
            EXPECT_EQ(graphicOn(reply.from), 1);
            EXPECT_EQ(graphicOn(reply.to), 0);
            tapSquare("d2");
            EXPECT_EQ(m().board().cursorSquare(), "e4");
            EXPECT_EQ(m().moveTo(), "");
        }
    }
    if (shownAfterMs > 0) p.advance(userMoveShown + shownAfterMs - p.nowMs());
    EXPECT_EQ(lastRow(), "Your move!");
    const auto shown = rows();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Thinking..."), 0);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "");
    EXPECT_TRUE(m().boardInputEnabled());
    EXPECT_TRUE(record().clocks.playerRunning);
    EXPECT_FALSE(record().clocks.opponentRunning);
    p.advance(200);  // the end of the reply's slide
    EXPECT_EQ(graphicOn(reply.from), 0);
    EXPECT_EQ(graphicOn(reply.to), 1);
    // The cursor stands on the computer's target square.
    EXPECT_EQ(m().board().cursorSquare(), TEXTIO::squareToString(reply.to));
}

INSTANTIATE_TEST_SUITE_P(Delays, DisplayDelayTest,
                         ::testing::Values(DelayCase{0.0, 0}, DelayCase{0.4, 2}, DelayCase{0.999, 5}));

TEST_F(MainLoopTest, WithBlackChosenTheComputerMovesFirstOnATurnedBoard) {
    startUp();
    m().choosePlayerSide(Side::Black);
    p.tapOn(*m().newGameMc->part("startBtn"));
    EXPECT_TRUE(m().match().reverse());
    EXPECT_EQ(m().boardOrderDisplayer->state(), 2);
    EXPECT_FALSE(game().whitePlayer->isHumanPlayer());
    const auto king = placesOf(m().board().pieces(), "whiteKingMc");
    ASSERT_EQ(king.size(), 1u);
    EXPECT_EQ(king[0].x, 155);
    EXPECT_EQ(king[0].y, 20);
    ASSERT_TRUE(runUntil([&] { return m().list->rowCount() > 0 && lastRow() == "Your move!"; }));
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_FALSE(game().pos.whiteMove);
    EXPECT_TRUE(game().blackPlayer->isHumanPlayer());
    // The user answers on the turned board.
    tapSquare("e7");
    tapSquare("e5");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 100));
}

TEST_F(MainLoopTest, DrawClaimByTheComputerEndsTheGameWithoutTheGameOverFlow) {
    startGame();
    p.setRandom([] { return 0.1; });
    setPosition("6k1/8/8/8/8/8/8/R3K2Q w - - 99 80");
    const int openings = record().menuOpenings;
    tapSquare("e1");
    tapSquare("e2");
    // The user's move reaches the mark: the user plays it instead of claiming with it.
    ASSERT_TRUE(m().drawClaimOpen());
    const platform::GraphicPtr play = m().claimPlayBtn;
    p.tapOn(*play);
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }));
    EXPECT_EQ(game().getGameStateString(), "Game over, draw by 50 move rule!");
    const auto r = rows();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], "1/2-1/2");
    EXPECT_TRUE(record().gameOvers.empty());
    EXPECT_EQ(record().sounds, (std::vector<std::string>{"INTRO", "MOVE"}));  // the user's move only
    EXPECT_EQ(record().menuOpenings, openings);
    EXPECT_TRUE(record().clocks.playerRunning);
    EXPECT_EQ(m().board().cursorSquare(), "");  // "draw 50" names no square
    // The loop waits.
    const int moves = game().currentMove;
    p.advance(2000);
    EXPECT_EQ(game().currentMove, moves);
    EXPECT_EQ(lastRow(), "Your move!");
}

struct EndCase {
    int state;
    bool reverse;
    const char* sound;  // "" for none
    bool fade;
};

TEST_F(MainLoopTest, GameOverFollowsTheBoardOrientation) {
    startGame();
    const std::vector<EndCase> cases = {
        {GAMESTATE::WHITE_MATE, false, "WIN", false},   {GAMESTATE::WHITE_MATE, true, "LOOSE", true},
        {GAMESTATE::BLACK_MATE, false, "LOOSE", true},  {GAMESTATE::BLACK_MATE, true, "WIN", false},
        {GAMESTATE::BLACK_STALEMATE, false, "", false},
    };
    // The sounds of the game's end; the computer's moves meanwhile have their own.
    const auto endSounds = [&] {
        std::vector<std::string> out;
        for (const std::string& k : record().sounds)
            if (k != "MOVE" && k != "CAPTURE" && k != "CHECK") out.push_back(k);
        return out;
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(GAMESTATE::message(c.state) + (c.reverse ? " reversed" : ""));
        p.advance(5000);
        m().match().setReverse(c.reverse);
        const size_t sounds = endSounds().size();
        const int openings = record().menuOpenings;
        m().GameOver(c.state);
        EXPECT_EQ(record().gameOvers.back(), GAMESTATE::message(c.state));
        EXPECT_FALSE(record().clocks.playerRunning || record().clocks.opponentRunning);
        if (*c.sound == 0) {
            EXPECT_EQ(record().menuOpenings, openings + 1);  // at once
            p.advance(2000);
            EXPECT_EQ(endSounds().size(), sounds);
            continue;
        }
        p.advance(980);
        EXPECT_EQ(endSounds().size(), sounds);
        EXPECT_EQ(record().menuOpenings, openings);
        p.advance(40);
        ASSERT_EQ(endSounds().size(), sounds + 1);
        EXPECT_EQ(endSounds().back(), c.sound);
        EXPECT_EQ(record().menuOpenings, openings + 1);
        EXPECT_EQ(static_cast<bool>(m().assolvenza), c.fade);
        if (c.fade) {
            EXPECT_EQ(m().assolvenza->parent(), &p.stage());
            EXPECT_EQ(p.stage().childIndex(*m().assolvenza), p.stage().numChildren() - 1);
            p.advance(2000);
            EXPECT_GT(m().assolvenza->alpha(), 0.3);
            EXPECT_LT(m().assolvenza->alpha(), 0.7);
            p.advance(2100);
            EXPECT_FALSE(m().assolvenza);
            EXPECT_TRUE(p.graphicsOfKind("rect").empty());
        }
    }
}

TEST_F(MainLoopTest, MateOnTheBoardShowsTheBannerAndWins) {
    startGame();
    setPosition("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
    tapSquare("h5");
    tapSquare("f7");
    ASSERT_TRUE(runUntil([&] { return !record().gameOvers.empty(); }, 200));
    EXPECT_EQ(record().gameOvers, std::vector<std::string>{"Game over, white mates!"});
    EXPECT_EQ(rows().back(), "1-0");
    p.advance(1100);
    EXPECT_EQ(record().sounds.back(), "WIN");
    EXPECT_TRUE(record().checks.empty());
}

TEST_F(MainLoopTest, CheckIsAnnouncedForTheSideToMove) {
    startGame();
    setPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    tapSquare("h1");
    tapSquare("h8");
    ASSERT_TRUE(runUntil([&] { return !record().checks.empty(); }, 200));
    EXPECT_EQ(record().checks, std::vector<bool>{false});
}

TEST_F(MainLoopTest, TwoPeoplePlayBothSidesOnTheBoard) {
    startUp();
    m().chooseOpponent(Opponent::Human);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    ASSERT_TRUE(game().blackPlayer->isHumanPlayer());
    for (const auto& [from, to] : {std::pair{"e2", "e4"}, std::pair{"e7", "e5"}, std::pair{"g1", "f3"}}) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        ASSERT_TRUE(runUntil([&] { return game().currentMove == before + 1; }, 100)) << from << to;
        p.advance(100);
    }
    const auto r = rows();
    EXPECT_EQ(std::count(r.begin(), r.end(), "Thinking..."), 0);
    EXPECT_EQ(std::count(r.begin(), r.end(), "Your move!"), 0);
    EXPECT_EQ(r.front(), "1. e4 e5 ");
}

TEST_F(MainLoopTest, ClosingTheRootObjectLeavesNothingBehindOnTheStage) {
    startGame();
    p.setOrientation(platform::Orientation::Upright);
    tapSquare("e2");
    tapSquare("e4");
    p.advance(1100);  // the computer's move may be waiting; a re-apply is pending
    loader.reset();
    EXPECT_EQ(p.stage().numChildren(), 0);
    EXPECT_EQ(p.pendingDelayedCalls(), 0);
    EXPECT_EQ(p.runningTweens(), 0);
    p.advance(10000);
    p.tap({640, 360});
    p.setOrientation(platform::Orientation::RotatedRight);
    p.advance(2000);
    EXPECT_EQ(p.stage().numChildren(), 0);
}

TEST_F(MainLoopTest, PuzzleMatchLetsTheComputerPlayBothSidesWithoutDelay) {
    startGame();
    m().match().setKind(Match::Kind::Puzzle);
    // Each search waits for the slide of the move before it.
    ASSERT_TRUE(runUntil([&] { return game().currentMove >= 4; }, 1200));
    EXPECT_EQ(m().autoButton->state(), 2);
    EXPECT_FALSE(m().boardInputEnabled());
    // Each move is shown at once: the board already holds the last one.
    const MOVE last = game().moveList[game().currentMove - 1];
    EXPECT_EQ(m().board().cursorSquare(), TEXTIO::squareToString(last.to));
    m().match().endPuzzle();
    p.advance(20);
    EXPECT_EQ(m().autoButton->state(), 1);
}

}  // namespace
}  // namespace orvane::app
