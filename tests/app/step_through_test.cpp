// Looking at the game from the other side and along its moves: the flip button turns the board
// over for either side, back and forward step through the moves (forward replays what undo took
// back), the computer waits at a position stepped back to, and playing on from there asks first.
#include <algorithm>

#include "menu_fixture.h"

namespace orvane::app {
namespace {

class StepThroughTest : public MenuFixture {
protected:
    // The options unfolded, then the option tapped.
    void tapOption(const char* name) {
        const platform::GraphicPtr b = m().options().button(name);
        if (!b->visible()) {
            p.tapOn(*m().options().optionsButton());
            p.advance(800);
        }
        ASSERT_TRUE(p.isShown(*b)) << name;
        p.tapOn(*b);
        p.advance(800);
    }
    // The kind of the piece drawn on the screen cell (column and row from the top left).
    std::string pieceAtCell(int column, int row) {
        for (const auto& g : m().board().pieces())
            if (g->x() == Main::boardLeft + Main::cell * column &&
                g->y() == Main::boardTop + Main::cell * row)
                return g->kind();
        return "";
    }
    std::size_t noticesOf(const std::string& text) {
        return static_cast<std::size_t>(std::count(record().notices.begin(), record().notices.end(), text));
    }
};

TEST_F(StepThroughTest, FlipTurnsTheBoardForEitherSideAndANewGameShowsTheUsersSide) {
    startUp();
    for (const Side side : {Side::White, Side::Black}) {
        const bool black = side == Side::Black;
        SCOPED_TRACE(black ? "black" : "white");
        if (black) {
            p.tapOn(*m().menuBTN);
            p.advance(1000);
        }
        m().choosePlayerSide(side);
        p.tapOn(*m().newGameMc->part("startBtn"));
        ASSERT_TRUE(runUntil([&] { return m().list->rowCount() > 0 && lastRow() == "Your move!"; }, 20000) ||
                    !black);
        ASSERT_EQ(m().boardTurned(), black);
        EXPECT_EQ(pieceAtCell(black ? 3 : 4, 7), black ? "blackKingMc" : "whiteKingMc");  // at the bottom

        tapOption("flip_BTN");
        EXPECT_EQ(m().boardTurned(), !black);
        EXPECT_EQ(m().match().reverse(), black);  // the user keeps the side played
        EXPECT_EQ(pieceAtCell(black ? 4 : 3, 0), black ? "blackKingMc" : "whiteKingMc");  // at the top
        EXPECT_EQ(m().boardOrderDisplayer->state(), black ? 1 : 2);
        EXPECT_EQ(m().board().coordinateTexts()[0]->text(), black ? "a" : "h");
        // The board still takes the user's moves, square by square as drawn.
        play(black ? "e7" : "e2", black ? "e5" : "e4");
        EXPECT_EQ(m().boardTurned(), !black);

        tapOption("flip_BTN");
        EXPECT_EQ(m().boardTurned(), black);
        tapOption("flip_BTN");
        ASSERT_EQ(m().boardTurned(), !black);
        // A new game shows the board from the user's side.
        p.tapOn(*m().menuBTN);
        p.advance(1000);
        p.tapOn(*m().newGameMc->part("startBtn"));
        p.advance(1500);
        EXPECT_EQ(m().boardTurned(), black);
        EXPECT_EQ(m().boardOrderDisplayer->state(), black ? 2 : 1);
        ASSERT_TRUE(runUntil([&] { return m().list->rowCount() > 0 && lastRow() == "Your move!"; }, 20000) ||
                    !black);
    }
}

TEST_F(StepThroughTest, BackAndForwardShowEachPositionWhileTheComputerWaits) {
    openedMenu();
    tapStart();
    userMoveAndReply("e2", "e4");
    userMoveAndReply("g1", "f3");
    ASSERT_EQ(game().currentMove, 4);
    const std::string end = m().reg()->TextIO.toFEN(game().pos);

    tapOption("back_BTN");
    EXPECT_EQ(game().currentMove, 3);
    EXPECT_EQ(m().board().cursorSquare(), TEXTIO::squareToString(game().moveList[2].to));
    ASSERT_EQ(rows().size(), 3u);  // the list ends at the position shown (and an empty row)
    EXPECT_EQ(rows()[1], "2. Nf3  ");
    // The computer is to move here and waits; the board takes no taps meanwhile.
    p.advance(8000);
    EXPECT_EQ(game().currentMove, 3);
    EXPECT_EQ(game().moveList.size(), 4u);
    tapSquare("d7");
    EXPECT_TRUE(m().board().targets().empty());

    tapOption("back_BTN");
    tapOption("back_BTN");
    EXPECT_EQ(game().currentMove, 1);
    tapOption("forward_BTN");
    tapOption("forward_BTN");
    tapOption("forward_BTN");
    EXPECT_EQ(game().currentMove, 4);
    EXPECT_EQ(m().reg()->TextIO.toFEN(game().pos), end);
    EXPECT_FALSE(m().canStep(1));
    // At the end of the line the game goes on as before.
    userMoveAndReply("d2", "d4");
}

TEST_F(StepThroughTest, PlayingOnFromAnEarlierPositionAsksFirst) {
    openedMenu();
    tapStart();
    userMoveAndReply("e2", "e4");
    userMoveAndReply("g1", "f3");
    tapOption("back_BTN");
    tapOption("back_BTN");
    ASSERT_EQ(game().currentMove, 2);

    // A first move there asks, and nothing is played.
    tapSquare("d2");
    tapSquare("d4");
    p.advance(200);
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_EQ(game().moveList.size(), 4u);
    EXPECT_EQ(noticesOf("Play on from here? The later moves go: make the move again"), 1u);
    // The same move again plays on: the later moves go and the computer answers.
    userMoveAndReply("d2", "d4");
    EXPECT_EQ(game().moveList.size(), 4u);
    EXPECT_EQ(TEXTIO::moveToUCIString(game().moveList[2]), "d2d4");
    EXPECT_EQ(noticesOf("Play on from here? The later moves go: make the move again"), 1u);
}

TEST_F(StepThroughTest, ForwardReplaysWhatUndoTookBackAndAMoveAfterUndoPlaysAtOnce) {
    openedMenu();
    tapStart();
    userMoveAndReply("e2", "e4");
    const std::string reply = TEXTIO::moveToUCIString(game().moveList[1]);
    tapOption("undo_BTN");
    ASSERT_EQ(game().currentMove, 0);
    tapOption("forward_BTN");
    tapOption("forward_BTN");
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_EQ(TEXTIO::moveToUCIString(game().moveList[1]), reply);
    EXPECT_EQ(rows()[0].substr(0, 6), "1. e4 ");

    tapOption("undo_BTN");
    userMoveAndReply("d2", "d4");  // no question after an undo
    EXPECT_TRUE(record().notices.empty());
}

TEST_F(StepThroughTest, SteppingOntoTheEndOfAGameDoesNotEndItAgain) {
    twoPersonGame();
    play("f2", "f3");
    play("e7", "e5");
    play("g2", "g4");
    play("d8", "h4");
    ASSERT_EQ(game().getGameState(), GAMESTATE::BLACK_MATE);
    p.advance(100);
    const std::size_t overs = record().gameOvers.size();
    m().stepThrough(-1);
    EXPECT_EQ(game().getGameState(), GAMESTATE::ALIVE);
    m().stepThrough(1);
    EXPECT_EQ(game().getGameState(), GAMESTATE::BLACK_MATE);
    EXPECT_EQ(record().gameOvers.size(), overs);
}

}  // namespace
}  // namespace orvane::app
