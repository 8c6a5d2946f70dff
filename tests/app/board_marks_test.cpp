// The board's own marks: the last move's two squares, which a selection leaves alone, the king
// in check, and the coordinates along the edge, which turn with the board.
#include "shell_fixture.h"

namespace orvane::app {
namespace {

class BoardMarksTest : public ShellFixture {
protected:
    // The square a mark covers, "" when it is hidden or missing.
    std::string markedSquare(const platform::GraphicPtr& mark) {
        if (!mark || !mark->visible()) return "";
        // The mark's local point (22.5, 22.5), half of 45 each way, is taken to global coordinates
        // and must equal the point of a square exactly. A mark that is slightly off matches none.
        const platform::Point centre = mark->localToGlobal({22.5, 22.5});
        for (char f = 'a'; f <= 'h'; f++)
            for (char r = '1'; r <= '8'; r++) {
                const std::string sq{f, r};
                const platform::Point at = squarePoint(sq);
                if (at.x == centre.x && at.y == centre.y) return sq;
            }
        // Keeps a mark that is visible but on no square apart from a hidden one, which gives "".
        return "?";
    }
};

TEST_F(BoardMarksTest, TheLastMoveStaysMarkedThroughASelection) {
    twoPersonGame();
    EXPECT_EQ(markedSquare(m().board().lastMoveFromMark()), "");
    play("e2", "e4");
    EXPECT_EQ(markedSquare(m().board().lastMoveFromMark()), "e2");
    EXPECT_EQ(markedSquare(m().board().lastMoveToMark()), "e4");
    tapSquare("g8");
    ASSERT_EQ(m().board().cursorSquare(), "g8");
    EXPECT_EQ(markedSquare(m().board().lastMoveFromMark()), "e2");
    EXPECT_EQ(markedSquare(m().board().lastMoveToMark()), "e4");
    // Under the pieces, above the squares.
    const int squareTop = m().guiContainer->childIndex(*m().board().grid());
    EXPECT_GT(m().guiContainer->childIndex(*m().board().lastMoveToMark()), squareTop);
    for (const auto& piece : m().board().pieces())
        EXPECT_LT(m().guiContainer->childIndex(*m().board().lastMoveToMark()),
                  m().guiContainer->childIndex(*piece));
    // Turned, the marks go with the squares.
    m().match().setReverse(true);
    m().displayAllPosition();
    EXPECT_EQ(markedSquare(m().board().lastMoveToMark()), "e4");
}

TEST_F(BoardMarksTest, TheCheckMarkComesAndGoes) {
    twoPersonGame();
    struct Step {
        const char* from;
        const char* to;
        const char* checked;
    };
    for (const Step s :
         {Step{"e2", "e4", ""}, Step{"f7", "f6", ""}, Step{"d1", "h5", "e8"}, Step{"g7", "g6", ""}}) {
        SCOPED_TRACE(std::string(s.from) + s.to);
        play(s.from, s.to);
        EXPECT_EQ(markedSquare(m().board().checkMarkShown()), s.checked);
    }
}

TEST_F(BoardMarksTest, CoordinatesFollowTheBoardsTurn) {
    twoPersonGame();
    struct Case {
        bool reverse;
        const char* bottomLeftFile;
        const char* topRank;
    };
    for (const Case c : {Case{false, "a", "8"}, Case{true, "h", "1"}}) {
        SCOPED_TRACE(c.reverse);
        m().match().setReverse(c.reverse);
        m().displayAllPosition();
        ASSERT_EQ(m().board().coordinateTexts().size(), 16u);
        const auto& file = m().board().coordinateTexts()[0];
        const auto& rank = m().board().coordinateTexts()[8];
        EXPECT_EQ(file->text(), c.bottomLeftFile);
        EXPECT_EQ(rank->text(), c.topRank);
        // The letter in the bottom-left square, the digit in the top-left square.
        EXPECT_GE(file->y(), Main::boardTop + 7 * Main::cell);
        EXPECT_LE(file->y() + file->height(), Main::boardTop + 8 * Main::cell);
        EXPECT_LT(file->x(), Main::boardLeft + Main::cell);
        EXPECT_EQ(rank->x(), Main::boardLeft);
        EXPECT_EQ(rank->y(), Main::boardTop);
        EXPECT_EQ(m().board().coordinateTexts()[7]->text(), c.reverse ? "a" : "h");
        EXPECT_EQ(m().board().coordinateTexts()[15]->text(), c.reverse ? "8" : "1");
    }
}

TEST_F(BoardMarksTest, TwoPeopleSeeWhoseTurnItIs) {
    twoPersonGame();
    EXPECT_EQ(lastRow(), "White to move");
    play("e2", "e4");
    EXPECT_EQ(lastRow(), "Black to move");
    play("e7", "e5");
    EXPECT_EQ(lastRow(), "White to move");
    // Against the computer the list says "Your move!" instead.
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    // Looks through every row, not just the last, because a turn line anywhere in the list would
    // be wrong here.
    for (const std::string& row : rows()) EXPECT_EQ(row.find("to move"), std::string::npos) << row;
}

TEST_F(BoardMarksTest, EachShownMoveSoundsByWhatItDid) {
    twoPersonGame();
    struct Step {
        const char* from;
        const char* to;
        const char* sound;
    };
    const std::vector<Step> line = {
        {"e2", "e4", "MOVE"}, {"d7", "d5", "MOVE"},  {"e4", "d5", "CAPTURE"},
        {"e7", "e6", "MOVE"}, {"f1", "b5", "CHECK"},
    };
    for (const Step& s : line) {
        SCOPED_TRACE(std::string(s.from) + s.to);
        const size_t before = record().sounds.size();
        play(s.from, s.to);
        ASSERT_EQ(record().sounds.size(), before + 1);
        EXPECT_EQ(record().sounds.back(), s.sound);
    }
    // A redraw and an undo are silent.
    const size_t before = record().sounds.size();
    m().swapPieces();
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    p.tapOn(*m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 4);
    EXPECT_EQ(record().sounds.size(), before);
}

// The frame on the computer's piece after its move is not the blue frame of a selection: the
// kind draws "moved" and "selected" apart.
TEST_F(BoardMarksTest, TheFrameOfAShownMoveIsNotASelection) {
    p.setRandom([] { return 0.0; });
    startGame();
    tapSquare("e2");
    ASSERT_EQ(m().board().cursorSquare(), "e2");
    EXPECT_EQ(m().board().cursorShown()->stateLabel(), "selected");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 20000));
    const std::string reply = TEXTIO::squareToString(game().moveList.back().to);
    EXPECT_EQ(m().board().cursorSquare(), reply);
    EXPECT_EQ(m().board().cursorShown()->stateLabel(), "moved");
    EXPECT_EQ(m().board().cursorShown()->state(), 2);
    // A new selection is blue again.
    tapSquare("g1");
    EXPECT_EQ(m().board().cursorSquare(), "g1");
    EXPECT_EQ(m().board().cursorShown()->stateLabel(), "selected");
}

}  // namespace
}  // namespace orvane::app
