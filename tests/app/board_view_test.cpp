// The board view: piece and tray places, stacking, the cursor, the two looks and the touch
// input that prepares the user's move.
#include <algorithm>

#include "kinds.h"
#include "looks.h"
#include "shell_fixture.h"

namespace orvane::app {
namespace {

using platform::Point;

class BoardViewTest : public ShellFixture {};

struct PlaceCase {
    const char* name;
    const char* fen;
    bool reverse;
    const char* kind;
    bool onBoard;  // false: a tray graphic
    std::vector<Point> places;
};

TEST_F(BoardViewTest, PiecesAndTraysStandWhereTheyShould) {
    startUp();
    // Trays of eight pieces a row beside the board; the layout may choose others.
    BoardSidePlaces side = m().board().side();
    side.upperTray = {410, 20};
    side.lowerTray = {410, 330};
    side.trayPerRow = 8;
    m().board().setBoardSide(side);
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const std::vector<PlaceCase> cases = {
        {"white king, normal", start, false, "whiteKingMc", true, {{200, 335}}},
        {"white king, reversed", start, true, "whiteKingMc", true, {{155, 20}}},
        {"black king, reversed", start, true, "blackKingMc", true, {{155, 335}}},
        {"no tray at the start", start, false, "", false, {}},
        {"a black knight taken",
         "r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         false,
         "blackKnightMc",
         false,
         {{410, 330}}},
        {"a black knight taken, reversed",
         "r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         true,
         "blackKnightMc",
         false,
         {{410, 20}}},
        {"nine black pieces taken: the ninth",
         "1nbqkbnr/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQk - 0 1",
         false,
         "blackRookMc",
         false,
         {{410, 355}}},
        {"two white queens: the promoted pawn is not in the tray",
         "rnbqkbnr/pppppppp/8/8/8/7Q/PPPPPPP1/RNBQKBNR w KQkq - 0 1",
         false,
         "",
         false,
         {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FenResult r = m().reg()->TextIO.readFEN(c.fen);
        ASSERT_TRUE(r);
        m().match().setReverse(c.reverse);
        m().SetUpBoard(*r.pos);
        const auto& graphics = c.onBoard ? m().board().pieces() : m().board().trays();
        if (*c.kind) {
            const auto places = placesOf(graphics, c.kind);
            if (c.onBoard) {
                ASSERT_EQ(places.size(), c.places.size());
            } else {
                ASSERT_FALSE(places.empty());
                EXPECT_EQ(places.back().x, c.places.back().x);
                EXPECT_EQ(places.back().y, c.places.back().y);
                continue;
            }
            for (size_t i = 0; i < places.size(); i++) {
                EXPECT_EQ(places[i].x, c.places[i].x);
                EXPECT_EQ(places[i].y, c.places[i].y);
            }
        } else {
            ASSERT_EQ(graphics.size(), c.places.size());
            for (size_t i = 0; i < graphics.size(); i++) {
                EXPECT_EQ(graphics[i]->kind(), "whitePawnMc");
                EXPECT_EQ(graphics[i]->x(), c.places[i].x);
                EXPECT_EQ(graphics[i]->y(), c.places[i].y);
            }
        }
        for (const auto& g : m().board().trays()) {
            EXPECT_EQ(g->width(), 20);
            EXPECT_EQ(g->height(), 25);
            EXPECT_EQ(g->parent(), m().guiContainer.get());
        }
        // Every piece of the full set is on the board or in a tray; a promoted piece stands for
        // its pawn.
        EXPECT_EQ(m().board().pieces().size() + m().board().trays().size(), 32u);
    }
}

TEST_F(BoardViewTest, PiecesStackRowByRowFromTheTopInBothOrientations) {
    startUp();
    const FenResult r = m().reg()->TextIO.readFEN("r3k2r/pp3ppp/2n5/3q4/Q7/2N5/PP3PPP/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(r);
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        m().match().setReverse(reverse);
        m().SetUpBoard(*r.pos);
        ASSERT_EQ(m().board().pieces().size(), 20u);
        for (size_t i = 1; i < m().board().pieces().size(); i++) {
            const auto& a = *m().board().pieces()[i - 1];
            const auto& b = *m().board().pieces()[i];
            EXPECT_TRUE(a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()));
            EXPECT_LT(m().guiContainer->childIndex(a), m().guiContainer->childIndex(b));
        }
    }
}

TEST_F(BoardViewTest, CursorNeedsASquareName) {
    startUp();
    m().board().ShowCursor("e4");
    EXPECT_EQ(m().board().cursorSquare(), "e4");
    ASSERT_TRUE(p.isShown(*m().board().cursorShown()));
    EXPECT_EQ(m().board().cursorShown()->x(), 200);
    EXPECT_EQ(m().board().cursorShown()->y(), 200);
    // The target of a draw claim such as "draw rep" is no square: no cursor.
    for (const std::string& bad : {std::string("draw rep").substr(2, 2), std::string("e9"), std::string("i4"),
                                   std::string("e"), std::string("")}) {
        SCOPED_TRACE(bad);
        m().board().ShowCursor("e4");
        m().board().ShowCursor(bad);
        EXPECT_EQ(m().board().cursorSquare(), "");
        EXPECT_FALSE(p.isShown(*m().board().cursorShown()));
    }
    m().match().setReverse(true);
    m().board().ShowCursor("e4");
    EXPECT_EQ(m().board().cursorShown()->x(), 155);
    EXPECT_EQ(m().board().cursorShown()->y(), 155);
}

TEST_F(BoardViewTest, PieceSetButtonAlternatesTheLooks) {
    startGame();
    EXPECT_EQ(m().board().pieces().front()->stateLabel(), "Flat");
    for (const auto& [label, state] : {std::pair{"3D", 1}, std::pair{"Flat", 2}, std::pair{"3D", 1}}) {
        p.tapOn(*m().pieceSwapMC);
        EXPECT_EQ(m().pieceSwapMC->state(), state);
        for (const auto& g : m().board().pieces()) EXPECT_EQ(g->stateLabel(), label);
        // The trays keep the kind's first look.
        for (const auto& g : m().board().trays()) EXPECT_EQ(g->state(), 1);
    }
}

// Every look of the list in turn, from the one after the start look round to it again; the button
// shows the caption of the look the pieces have.
TEST_F(BoardViewTest, PieceSetButtonGoesThroughEveryLookWithItsCaption) {
    startGame();
    const int start = m().board().look();
    EXPECT_EQ(m().pieceSwapMC->text(), pieceLook(start).caption);
    for (int press = 1; press <= lookCount; press++) {
        const int look = (start + press) % lookCount;
        SCOPED_TRACE(pieceLook(look).name);
        p.tapOn(*m().pieceSwapMC);
        EXPECT_EQ(m().board().look(), look);
        EXPECT_EQ(m().pieceSwapMC->text(), pieceLook(look).caption);
        for (const auto& g : m().board().pieces()) EXPECT_EQ(g->stateLabel(), pieceLook(look).name);
    }
}

TEST_F(BoardViewTest, TapsSelectAndPrepareMoves) {
    startGame();
    tapSquare("e2");
    EXPECT_EQ(m().board().cursorSquare(), "e2");
    EXPECT_EQ(m().board().targets().size(), 2u);  // e3 and e4
    EXPECT_EQ(m().moveTo(), "");
    tapSquare("g1");  // another piece of the side to move takes the selection
    EXPECT_EQ(m().board().cursorSquare(), "g1");
    EXPECT_EQ(m().board().targets().size(), 2u);  // f3 and h3
    tapSquare("e2");
    tapSquare("e4");
    EXPECT_EQ(m().moveTo(), "e2e4");
    EXPECT_EQ(m().board().cursorSquare(), "e2");
    EXPECT_TRUE(m().board().targets().empty());

    // Outside the 8 x 8 area (on the move list, and beyond the board's left edge): nothing changes.
    for (const Point outside : {Point{450, 150}, Point{10, 200}, Point{200, 381}}) {
        tapBoardUnits(outside);
        EXPECT_EQ(m().moveTo(), "e2e4");
        EXPECT_EQ(m().board().cursorSquare(), "e2");
    }
    // A square that is no target: the prepared move goes, the selection stays.
    tapSquare("e2");
    const size_t highlights = m().board().targets().size();
    tapSquare("e5");
    EXPECT_EQ(m().moveTo(), "");
    EXPECT_EQ(m().board().cursorSquare(), "e2");
    EXPECT_EQ(m().board().targets().size(), highlights);
}

TEST_F(BoardViewTest, PawnOnTheSeventhRankBecomesAQueen) {
    startGame();
    setPosition("8/4P3/8/8/8/8/k7/4K3 w - - 0 1");
    tapSquare("e7");
    EXPECT_EQ(m().board().targets().size(), 4u);  // one per promotion piece, all on e8
    tapSquare("e8");
    // The choice comes first, the queen on the promotion square itself.
    EXPECT_EQ(m().moveTo(), "");
    ASSERT_TRUE(m().promotionOpen());
    tapSquare("e8");
    EXPECT_EQ(m().moveTo(), "e7e8q");
}

TEST_F(BoardViewTest, ReversedBoardMapsTapsToTheTurnedSquares) {
    startGame();
    m().match().setReverse(true);
    m().displayAllPosition();
    tapSquare("d2");  // on the screen near the top
    EXPECT_EQ(m().board().cursorSquare(), "d2");
    tapSquare("d4");
    EXPECT_EQ(m().moveTo(), "d2d4");
}

TEST_F(BoardViewTest, MoveListFollowsTheGameAndMoreGamesOpensTheSetting) {
    startGame();
    ASSERT_TRUE(m().list);
    EXPECT_EQ(m().list->rowHeight(), 20);
    EXPECT_EQ(m().list->textSize(), 16);
    EXPECT_EQ(p.fontOf(*m().list), Font1);
    EXPECT_EQ(m().list->x(), m().board().side().list.x);
    EXPECT_EQ(m().list->y(), m().board().side().list.y);
    game().processString("e2e4");
    game().processString("e7e5");
    game().processString("g1f3");
    m().updateList();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1. e4 e5 ", "2. Nf3  ", ""}));
    EXPECT_EQ(p.topRowOf(*m().list), 0);  // three rows fit: the end is in view

    p.tapOn(*m().moreGamesMc);
    ASSERT_EQ(p.openedUrls().size(), 1u);
    EXPECT_EQ(p.openedUrls()[0], moreGamesUrl());
    EXPECT_FALSE(p.isShown(*m().autoButton));
    EXPECT_EQ(m().boardOrderDisplayer->state(), 1);
}

}  // namespace
}  // namespace orvane::app
