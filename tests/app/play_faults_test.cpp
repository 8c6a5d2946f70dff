// Faults met in play, each driven as the user met it: the banner over the board, a finished
// game shown again, mates between two people, a promotion in the trays, marks left by help and
// undo, the clocks during help and while hidden, the menu at start-up, the piece-look button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info_game.h"
#include "menu_fixture.h"

namespace orvane::app {
namespace {

using platform::Point;

class PlayFaultsTest : public MenuFixture {
protected:
    // A game between two people, started from the menu as the user does it.
    void twoPersonGame() {
        openedMenu();
        p.tapOn(*panel().mc->part("humanSideBtn"));
        p.tapOn(*panel().mc->part("startBtn"));
        p.advance(1500);
        ASSERT_TRUE(game().blackPlayer->isHumanPlayer() && game().whitePlayer->isHumanPlayer());
    }
    void play(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        if (m().promotionOpen()) tapSquare(to);  // the queen, offered on the promotion square
        ASSERT_TRUE(runUntil([&] { return game().currentMove == before + 1; }, 200)) << from << to;
    }
    bool inside(const platform::Rect& r, Point at) {
        return at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height;
    }
    int trayCount(const std::string& kind) {
        return static_cast<int>(placesOf(m().board().trays(), kind).size());
    }
};

TEST_F(PlayFaultsTest, TapsOnTheBoardUnderTheBannerReachTheBoard) {
    twoPersonGame();
    play("e2", "e4");
    m().services().messages->gameOver("Game over, white mates!");
    p.advance(6000 + 1100);  // the message, then the question, which stays
    ASSERT_EQ(m().infoBoard->part("infoText")->text(), INFO_GAME::question);
    // A black piece under the banner, away from its buttons.
    std::string covered;
    for (const char* sq : {"a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "b8", "g8"}) {
        const Point at = squarePoint(sq);
        if (p.hitTest(at) == m().infoBoard && inside(m().infoBoard->bounds(), at)) {
            covered = sq;
            break;
        }
    }
    ASSERT_FALSE(covered.empty()) << "the banner covers none of the squares tried";
    tapSquare(covered);
    EXPECT_EQ(m().board().cursorSquare(), covered);
    EXPECT_FALSE(m().board().targets().empty());
    // The banner's own buttons still take their taps.
    p.tapOn(*m().infoBoard->part("_like"));
    EXPECT_EQ(m().infoBoard->part("infoText")->text(), INFO_GAME::afterLike);
}

TEST_F(PlayFaultsTest, TheGameOverFlowRunsOncePerGame) {
    startGame();
    setPosition("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
    play("f3", "f7");
    ASSERT_EQ(game().getGameState(), GAMESTATE::WHITE_MATE);
    p.advance(2000);
    ASSERT_EQ(record().gameOvers.size(), 1u);
    const std::vector<std::string> sounds = record().sounds;
    const int openings = record().menuOpenings;
    // The piece-look button and a redraw after a turn of the screen show the position again.
    m().swapPieces();
    m().displayAllPosition();
    p.advance(6000);
    EXPECT_EQ(record().gameOvers.size(), 1u);
    EXPECT_EQ(record().sounds, sounds);
    EXPECT_EQ(record().menuOpenings, openings);
}

TEST_F(PlayFaultsTest, BetweenTwoPeopleEitherMateIsAWin) {
    twoPersonGame();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}})
        play(from, to);
    ASSERT_EQ(game().getGameState(), GAMESTATE::BLACK_MATE);
    EXPECT_EQ(record().gameOvers.back(), "Game over, black mates!");
    p.advance(1100);
    ASSERT_FALSE(record().sounds.empty());
    EXPECT_EQ(record().sounds.back(), "WIN");
    EXPECT_FALSE(m().assolvenza);
}

TEST_F(PlayFaultsTest, APromotedPawnIsNotShownAsCaptured) {
    twoPersonGame();
    setPosition("rnbqkr2/ppppP1pp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQ - 0 1");
    EXPECT_EQ(trayCount("whitePawnMc"), 0);
    play("e7", "f8");  // exf8=Q
    EXPECT_EQ(trayCount("whitePawnMc"), 0);
    EXPECT_TRUE(placesOf(m().board().trays(), "whiteQueenMc").empty());
    EXPECT_EQ(trayCount("blackRookMc"), 1);
}

TEST_F(PlayFaultsTest, HelpLeavesNoTargetMarks) {
    p.setRandom([] { return 0.5; });  // each shown move waits 3 s
    startGame();
    tapSquare("g1");
    ASSERT_EQ(m().board().targets().size(), 2u);
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    p.tapOn(*m().options().button("help_BTN"));
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 20000));
    EXPECT_TRUE(m().board().targets().empty());
}

TEST_F(PlayFaultsTest, UndoDuringTheComputersDisplayPauseLeavesNoTrace) {
    p.setRandom([] { return 0.5; });
    startGame();
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 5000));
    ASSERT_EQ(p.pendingDelayedCalls(call::ProcessWithDelay), 1);
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    p.tapOn(*m().options().button("undo_BTN"));
    ASSERT_EQ(game().currentMove, 0);
    p.advance(6000);
    EXPECT_EQ(p.pendingDelayedCalls(call::ProcessWithDelay), 0);
    EXPECT_EQ(m().board().cursorSquare(), "");
    for (const std::string& row : rows()) EXPECT_NE(row, "Your move!");
    EXPECT_TRUE(m().boardInputEnabled());
    // The user plays on from the start position.
    tapSquare("d2");
    EXPECT_EQ(m().board().cursorSquare(), "d2");
}

TEST_F(PlayFaultsTest, HelpMovesRunTheComputersClock) {
    p.setRandom([] { return 0.5; });
    openedMenu();
    playCharacter("Eve");
    p.advance(2500);
    ASSERT_EQ(clockText("tempoPlayer"), "00:00:02");
    p.tapOn(*m().options().optionsButton());
    p.advance(400);
    p.tapOn(*m().options().button("help_BTN"));
    EXPECT_FALSE(clocks().playerRunning());
    EXPECT_TRUE(clocks().opponentRunning());
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 20000));
    // The user's clock stood still for both moves and gains its second as it starts again.
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:03");
    EXPECT_TRUE(clocks().playerRunning());
    EXPECT_FALSE(clocks().opponentRunning());
    // Only the computer's reply is announced to the user.
    int announced = 0;
    for (const std::string& row : rows()) announced += row == "Your move!";
    EXPECT_EQ(announced, 1);
}

TEST_F(PlayFaultsTest, TheHiddenClockPanelIsNotRewritten) {
    startGame();
    ASSERT_FALSE(m()._chessMatchInfo->visible());
    const std::string player = clockText("tempoPlayer");
    const std::string opponent = clockText("tempoAvversario");
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 20000));
    p.advance(5000);
    EXPECT_EQ(clockText("tempoPlayer"), player);
    EXPECT_EQ(clockText("tempoAvversario"), opponent);
}

TEST_F(PlayFaultsTest, TheMenuAppearsOnceAfterTheStagesAndWorks) {
    for (int step = 0; !m().Act; step++) {
        ASSERT_LT(step, 1000);
        ASSERT_FALSE(p.isShown(*m().menuContainer)) << "at " << step * 20 << " ms";
        p.advance(20);
    }
    EXPECT_TRUE(p.isShown(*m().menuContainer));
    p.advance(1000);
    p.tapOn(*panel().mc->part("startBtn"));
    p.advance(1500);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_TRUE(m().boardInputEnabled());
}

TEST_F(PlayFaultsTest, ThePieceLookButtonShowsTheLookOnTheBoard) {
    startUp();
    ASSERT_FALSE(m().board().pieces().empty());
    EXPECT_EQ(m().board().pieces().front()->stateLabel(), "Flat");
    EXPECT_EQ(m().pieceSwapMC->state(), 2);
    m().swapPieces();
    EXPECT_EQ(m().board().pieces().front()->stateLabel(), "3D");
    EXPECT_EQ(m().pieceSwapMC->state(), 1);
}

}  // namespace
}  // namespace orvane::app
