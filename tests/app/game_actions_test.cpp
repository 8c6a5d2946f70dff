// Game actions from the options: resign, a draw offer the computer declines or accepts, and
// draw claims by repetition and by the fifty-move rule; each acts on the second tap.
#include "shell_fixture.h"

namespace orvane::app {
namespace {

class GameActionsTest : public ShellFixture {
protected:
    // The options unfolded, then the action tapped: once, or twice to do it.
    void tapAction(const platform::GraphicPtr& button, int taps) {
        p.tapOn(*m().options().optionsButton());
        p.advance(800);
        ASSERT_TRUE(button->visible());
        for (int i = 0; i < taps; i++) p.tapOn(*button);
    }
};

TEST_F(GameActionsTest, ResignAsksFirstThenEndsTheGame) {
    startGame();
    tapAction(m().options().button("resign_BTN"), 1);
    EXPECT_EQ(m().options().button("resign_BTN")->text(), "Sure?");
    EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);
    // Without the second tap the options fold and nothing happens.
    p.advance(4800);
    EXPECT_FALSE(m().options().button("resign_BTN")->visible());
    EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);

    tapAction(m().options().button("resign_BTN"), 2);
    EXPECT_EQ(game().getGameState(), GAMESTATE::RESIGN_WHITE);
    ASSERT_FALSE(record().gameOvers.empty());
    EXPECT_EQ(record().gameOvers.back(), "Game over, white resigns!");
    EXPECT_EQ(lastRow(), "0-1");
    // The computer plays no more.
    p.advance(3000);
    EXPECT_EQ(game().currentMove, 0);
}

struct OfferCase {
    const char* name;
    const char* fen;  // white (the user) to move
    const char* from;
    const char* to;
    bool accepted;
};

TEST_F(GameActionsTest, TheComputerAnswersADrawOfferThatCameWithAMove) {
    const std::vector<OfferCase> cases = {
        // Black, the computer, has a queen more: it plays on.
        {"declined", "4k3/8/8/3q4/8/8/8/4K3 w - - 0 1", "e1", "f2", false},
        // White has a queen more: black takes the draw.
        {"accepted", "4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1", "e1", "f1", true},
    };
    startGame();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition(c.fen);
        tapAction(m().options().button("draw_BTN"), 1);
        EXPECT_EQ(m().options().button("draw_BTN")->text(), "Sure?");
        p.tapOn(*m().options().button("draw_BTN"));
        ASSERT_FALSE(record().notices.empty());
        EXPECT_EQ(record().notices.back(), "Draw offered with your next move");
        EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);
        p.advance(800);
        tapSquare(c.from);
        tapSquare(c.to);
        ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 200));
        EXPECT_TRUE(game().haveDrawOffer());
        if (c.accepted) {
            ASSERT_TRUE(runUntil([&] { return game().getGameState() != GAMESTATE::ALIVE; }, 2000));
            EXPECT_EQ(game().getGameState(), GAMESTATE::DRAW_AGREE);
            EXPECT_EQ(record().gameOvers.back(), "Game over, draw by agreement!");
            EXPECT_EQ(lastRow(), "1/2-1/2");
            EXPECT_EQ(game().currentMove, 1);
        } else {
            ASSERT_TRUE(
                runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 20000));
            EXPECT_EQ(record().notices.back(), "Draw offer declined");
            EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);
        }
    }
}

TEST_F(GameActionsTest, DrawClaimsByRepetitionAndFiftyMoves) {
    twoPersonGame();
    // A claim that does not hold is not offered: the button offers a draw.
    tapAction(m().options().button("draw_BTN"), 0);
    EXPECT_EQ(m().options().button("draw_BTN")->text(), "Offer draw");
    p.advance(4800);
    for (int i = 0; i < 2; i++) {
        play("g1", "f3");
        play("g8", "f6");
        play("f3", "g1");
        if (i == 0) play("f6", "g8");
    }
    // The third time by this move: played rather than claimed with, then claimed on the board.
    tapSquare("f6");
    tapSquare("g8");
    ASSERT_TRUE(m().drawClaimOpen());
    const platform::GraphicPtr playPlate = m().claimPlayBtn;
    p.tapOn(*playPlate);
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 8; }, 200));
    tapAction(m().options().button("draw_BTN"), 0);
    EXPECT_EQ(m().options().button("draw_BTN")->text(), "Claim draw");
    p.tapOn(*m().options().button("draw_BTN"));
    p.tapOn(*m().options().button("draw_BTN"));
    EXPECT_EQ(game().getGameState(), GAMESTATE::DRAW_REP);
    EXPECT_EQ(record().gameOvers.back(), "Game over, draw by repetition!");
    EXPECT_EQ(lastRow(), "1/2-1/2");
    EXPECT_EQ(game().currentMove, 8);

    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*m().newGameMc->part("humanSideBtn"));
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    setPosition("4k3/8/8/8/8/8/3R4/4K3 w - - 100 80");
    tapAction(m().options().button("draw_BTN"), 2);
    EXPECT_EQ(game().getGameState(), GAMESTATE::DRAW_50);
    EXPECT_EQ(record().gameOvers.back(), "Game over, draw by 50 move rule!");
}

TEST_F(GameActionsTest, TwoPeopleOfferAndAcceptAndFinishedGamesShowNoActions) {
    twoPersonGame();
    tapAction(m().options().button("draw_BTN"), 2);
    p.advance(4800);
    play("e2", "e4");
    tapAction(m().options().button("draw_BTN"), 0);
    EXPECT_EQ(m().options().button("draw_BTN")->text(), "Accept draw");
    p.tapOn(*m().options().button("draw_BTN"));
    p.tapOn(*m().options().button("draw_BTN"));
    EXPECT_EQ(game().getGameState(), GAMESTATE::DRAW_AGREE);
    p.advance(4800);
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    EXPECT_FALSE(m().options().button("resign_BTN")->visible());
    EXPECT_FALSE(m().options().button("draw_BTN")->visible());
}

}  // namespace
}  // namespace orvane::app
