// The draw claim naming a move: a move that would reach the third repetition or the fifty-move
// mark offers "Play <SAN>" and "Claim draw" on the board; the claim asks for a second tap and
// ends the game with the game's message, the move not played.
#include "shell_fixture.h"

namespace orvane::app {
namespace {

class DrawClaimTest : public ShellFixture {
protected:
    // A tap on one of the choice's plates; the plate goes away with the choice during the tap.
    void tapPlate(const platform::GraphicPtr& plate) {
        ASSERT_TRUE(plate);
        const platform::GraphicPtr held = plate;
        p.tapOn(*held);
    }
};

// The knights out and back twice: the next g8 move brings the start position a third time.
const std::vector<const char*> knightDance = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"};
const char* const fiftyFen = "4k3/8/8/8/8/8/3RP3/4K3 w - - 99 80";

TEST_F(DrawClaimTest, AMoveThatAllowsAClaimOffersIt) {
    enum class Then { Claim, Play, Elsewhere, Nothing };
    struct Case {
        const char* name;
        const char* fen;  // set up, or the knights' dance from the start
        const char* from;
        const char* to;
        const char* playText;  // "" when no choice may appear
        Then then;
        int state;
        const char* banner;  // the game-over text, "" for none
        int played;          // moves played by the taps
    };
    const std::vector<Case> cases = {
        {"repetition claim naming a move", nullptr, "f6", "g8", "Play Ng8", Then::Claim, GAMESTATE::DRAW_REP,
         "Game over, draw by repetition! [Ng8]", 0},
        {"fifty-move claim naming a move", fiftyFen, "d2", "d5", "Play Rd5", Then::Claim, GAMESTATE::DRAW_50,
         "Game over, draw by 50 move rule! [Rd5]", 0},
        {"the move played instead", fiftyFen, "d2", "d5", "Play Rd5", Then::Play, GAMESTATE::ALIVE, "", 1},
        {"a tap elsewhere cancels", fiftyFen, "d2", "d5", "Play Rd5", Then::Elsewhere, GAMESTATE::ALIVE, "",
         0},
        {"a pawn move allows no claim", fiftyFen, "e2", "e3", "", Then::Nothing, GAMESTATE::ALIVE, "", 1},
        // Past the mark, the draw button claims on the position; moves are simply played.
        {"past the mark", "4k3/8/8/8/8/8/3RP3/4K3 w - - 100 80", "d2", "d5", "", Then::Nothing,
         GAMESTATE::ALIVE, "", 1},
    };
    twoPersonGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition(c.fen ? c.fen : TEXTIO::startPosFEN);
        if (!c.fen) {
            for (const char* mv : knightDance) ASSERT_TRUE(game().processString(mv));
        }
        m().displayAllPosition();
        const int before = game().currentMove;
        const std::size_t bannersBefore = record().gameOvers.size();
        tapSquare(c.from);
        tapSquare(c.to);
        p.advance(100);
        if (*c.playText) {
            ASSERT_TRUE(m().drawClaimOpen());
            EXPECT_EQ(m().claimPlayBtn->text(), c.playText);
            EXPECT_EQ(m().claimDrawBtn->text(), "Claim draw");
            EXPECT_EQ(game().currentMove, before);  // nothing played while the choice is open
        } else {
            EXPECT_FALSE(m().drawClaimOpen());
        }
        switch (c.then) {
            case Then::Claim:
                tapPlate(m().claimDrawBtn);
                EXPECT_EQ(m().claimDrawBtn->text(), "Sure?");
                EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);
                tapPlate(m().claimDrawBtn);
                break;
            case Then::Play:
                tapPlate(m().claimPlayBtn);
                break;
            case Then::Elsewhere:
                tapSquare("a1");
                EXPECT_TRUE(m().board().cursorSquare().empty());
                break;
            case Then::Nothing:
                break;
        }
        p.advance(200);
        EXPECT_FALSE(m().drawClaimOpen());
        EXPECT_EQ(game().getGameState(), c.state);
        EXPECT_EQ(game().currentMove - before, c.played);
        if (*c.banner) {
            ASSERT_EQ(record().gameOvers.size(), bannersBefore + 1);
            EXPECT_EQ(record().gameOvers.back(), c.banner);
            EXPECT_EQ(lastRow(), "1/2-1/2");
        } else {
            EXPECT_EQ(record().gameOvers.size(), bannersBefore);
            EXPECT_FALSE(game().haveDrawOffer());  // a played move carries no offer
        }
    }
}

}  // namespace
}  // namespace orvane::app
