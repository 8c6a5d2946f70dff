// How a game's end and the user's turn read on the screen: a draw for want of material ends the
// game like a mate (banner, reason, menu), the move list says why a game ended, and "Your move!"
// stands where the user is to move, never after the game has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace orvane::app {
namespace {

class GameEndTest : public ShellFixture {
protected:
    int announcements() {
        const auto r = rows();
        return static_cast<int>(std::count(r.begin(), r.end(), "Your move!"));
    }
    void userMoveAndReply(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        ASSERT_TRUE(
            runUntil([&] { return game().currentMove == before + 2 && lastRow() == "Your move!"; }, 20000))
            << from << to;
    }
};

TEST_F(GameEndTest, APromotionToAKnightThatLeavesTooLittleEndsTheGame) {
    startGame();
    setPosition("8/1P4k1/8/8/8/8/8/4K3 w - - 0 1");
    const int openings = record().menuOpenings;
    tapSquare("b7");
    tapSquare("b8");
    ASSERT_TRUE(m().promotionOpen());
    tapSquare("b5");  // the knight, fourth from the promotion square
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 200));
    ASSERT_EQ(game().getGameState(), GAMESTATE::DRAW_NO_MATE);
    EXPECT_EQ(record().gameOvers, std::vector<std::string>{"Game over, draw by impossibility of mate!"});
    const auto r = rows();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], "Dead position");
    EXPECT_EQ(r.back(), "1/2-1/2");
    EXPECT_TRUE(runUntil([&] { return record().menuOpenings > openings; }, 3000));
    // The computer makes no move in the ended game.
    p.advance(3000);
    EXPECT_EQ(game().currentMove, 1);
}

struct EndCase {
    const char* fen;
    const char* from;
    const char* to;
    const char* reason;
    const char* result;
};

class GameEndReasonTest : public GameEndTest, public ::testing::WithParamInterface<EndCase> {};

// Between two people, a move that ends the game: the list gives the reason above the result.
TEST_P(GameEndReasonTest, TheListSaysWhyTheGameEnded) {
    const EndCase& c = GetParam();
    twoPersonGame();
    setPosition(c.fen);
    play(c.from, c.to);
    const auto r = rows();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], c.reason);
    EXPECT_EQ(r.back(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GameEndReasonTest,
    ::testing::Values(EndCase{"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1", "a8", "Checkmate", "1-0"},
                      EndCase{"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", "g6", "h6", "Stalemate", "1/2-1/2"},
                      EndCase{"8/8/8/8/8/3k4/1r6/K7 w - - 0 1", "a1", "b2", "Dead position", "1/2-1/2"}));

// The computer mates the user: the list ends with the result, asking for no move.
TEST_F(GameEndTest, NoTurnIsAnnouncedAfterTheUserIsMated) {
    p.setRandom([] { return 0.1; });
    startGame();
    setPosition("r5k1/5ppp/8/8/8/8/1P3PPP/6K1 w - - 0 1");
    tapSquare("b2");
    tapSquare("b3");
    ASSERT_TRUE(runUntil([&] { return game().getGameState() == GAMESTATE::BLACK_MATE; }, 20000));
    ASSERT_TRUE(runUntil([&] { return lastRow() == "0-1"; }, 10000));
    p.advance(2000);
    EXPECT_EQ(lastRow(), "0-1");
    EXPECT_EQ(announcements(), 0);
}

TEST_F(GameEndTest, AfterAnUndoTheUserIsAskedToMoveAgain) {
    p.setRandom([] { return 0.1; });
    startGame();
    userMoveAndReply("e2", "e4");
    userMoveAndReply("d2", "d4");
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    p.tapOn(*m().options().button("undo_BTN"));
    ASSERT_EQ(game().currentMove, 2);
    EXPECT_EQ(lastRow(), "Your move!");
    EXPECT_EQ(announcements(), 1);
}

}  // namespace
}  // namespace orvane::app
