// The promotion choice: a pawn move to the last rank offers queen, rook, bishop and knight on
// the pawn's file, plays nothing until one is chosen, and is dropped by a tap elsewhere.
#include "shell_fixture.h"

namespace orvane::app {
namespace {

class PromotionTest : public ShellFixture {
protected:
    // Two people at one screen, so either colour can be tried on either board.
    void startTwoPersonGame(bool reverse) {
        startUp();
        m().chooseOpponent(Opponent::Human);
        p.tapOn(*m().newGameMc->part("startBtn"));
        p.advance(1500);
        ASSERT_TRUE(m().boardInputEnabled());
        m().match().setReverse(reverse);
    }
    std::string lastMove() { return TEXTIO::moveToUCIString(game().moveList.back()); }
    platform::Point placeOf(const std::string& sq) {
        return m().guiContainer->globalToLocal(squarePoint(sq));
    }
};

struct ChoiceCase {
    const char* fen;
    bool reverse;
    const char* from;
    const char* to;
    const char* tap;  // the square of the chosen piece
    const char* move;
    const char* kind;  // what stands on the target afterwards
};

TEST_F(PromotionTest, EachPieceOfTheChoiceGoesIntoTheMoveText) {
    // A pawn of the other side each, so that no choice ends the game for want of material.
    const char* white = "k7/4P3/8/8/8/8/7p/4K3 w - - 0 1";
    const char* black = "4K3/7P/8/8/8/8/4p3/k7 b - - 0 1";
    const std::vector<ChoiceCase> cases = {
        {white, false, "e7", "e8", "e8", "e7e8q", "whiteQueenMc"},
        {white, false, "e7", "e8", "e7", "e7e8r", "whiteRookMc"},
        {white, false, "e7", "e8", "e6", "e7e8b", "whiteBishopMc"},
        {white, false, "e7", "e8", "e5", "e7e8n", "whiteKnightMc"},
        {black, true, "e2", "e1", "e1", "e2e1q", "blackQueenMc"},
        {black, true, "e2", "e1", "e4", "e2e1n", "blackKnightMc"},
        {black, false, "e2", "e1", "e3", "e2e1b", "blackBishopMc"},
    };
    startTwoPersonGame(false);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.move);
        m().match().setReverse(c.reverse);
        setPosition(c.fen);
        tapSquare(c.from);
        tapSquare(c.to);
        ASSERT_TRUE(m().promotionOpen());
        // Queen, rook, bishop, knight, each on its backdrop, from the promotion square on.
        ASSERT_EQ(m().board().promotionChoices().size(), 8u);
        const bool whitePawn = c.move[3] == '8';
        const char* order[] = {"Queen", "Rook", "Bishop", "Knight"};
        for (int i = 0; i < 4; i++) {
            const std::string sq{c.to[0], static_cast<char>(c.to[1] + (whitePawn ? -i : i))};
            const platform::GraphicPtr& backdrop = m().board().promotionChoices()[2 * i];
            const platform::GraphicPtr& piece = m().board().promotionChoices()[2 * i + 1];
            EXPECT_EQ(backdrop->kind(), "promotionMc");
            EXPECT_EQ(piece->kind(), std::string(whitePawn ? "white" : "black") + order[i] + "Mc");
            const platform::Point centre = placeOf(sq);
            EXPECT_EQ(piece->x(), centre.x - 22.5) << sq;
            EXPECT_EQ(piece->y(), centre.y - 22.5) << sq;
            EXPECT_EQ(piece->parent(), m().guiContainer.get());
        }
        // Nothing is played while the choice is open.
        const int before = game().currentMove;
        p.advance(200);
        EXPECT_EQ(game().currentMove, before);
        tapSquare(c.tap);
        EXPECT_FALSE(m().promotionOpen());
        ASSERT_TRUE(runUntil([&] { return game().currentMove == before + 1; }, 1000));
        EXPECT_EQ(lastMove(), c.move);
        EXPECT_TRUE(m().board().promotionChoices().empty());
        EXPECT_EQ(placesOf(m().board().pieces(), c.kind).size(), 1u);
        EXPECT_EQ(m().board().cursorSquare(), c.to);
    }
}

TEST_F(PromotionTest, ATapElsewhereDropsTheMove) {
    startTwoPersonGame(false);
    const char* fen = "k7/4P3/8/8/8/8/8/4K3 w - - 0 1";
    // An empty square, the white king's square and the frame outside the squares.
    for (const platform::Point at :
         {platform::Point{20 + 45 * 2 + 5, 20 + 45 * 5 + 5},
          platform::Point{20 + 45 * 4 + 5, 20 + 45 * 7 + 5}, platform::Point{5, 5}}) {
        SCOPED_TRACE(at.x + 1000 * at.y);
        setPosition(fen);
        tapSquare("e7");
        tapSquare("e8");
        ASSERT_TRUE(m().promotionOpen());
        tapBoardUnits(at);
        EXPECT_FALSE(m().promotionOpen());
        EXPECT_TRUE(m().board().promotionChoices().empty());
        EXPECT_EQ(m().board().cursorSquare(), "");
        EXPECT_TRUE(m().board().targets().empty());
        p.advance(200);
        EXPECT_EQ(game().currentMove, 0);
        EXPECT_EQ(m().moveTo(), "");
        // The pawn can be moved again as usual.
        tapSquare("e7");
        EXPECT_EQ(m().board().cursorSquare(), "e7");
    }
}

TEST_F(PromotionTest, ARedrawClosesTheChoice) {
    startTwoPersonGame(false);
    setPosition("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    tapSquare("e7");
    tapSquare("e8");
    ASSERT_TRUE(m().promotionOpen());
    m().swapPieces();
    EXPECT_FALSE(m().promotionOpen());
    EXPECT_TRUE(m().board().promotionChoices().empty());
    p.advance(200);
    EXPECT_EQ(game().currentMove, 0);
}

}  // namespace
}  // namespace orvane::app
