// The pieces' slide: a move shown for the first time moves its piece (and a castling rook)
// from the old square to the new one on the virtual clock, the captured piece staying until
// the end; undo, a new game, a set-up, a resume and redraws jump, and whatever comes during a
// slide leaves the final picture with every piece once, on its square.
#include <algorithm>
#include <array>

#include "board_pieces.h"
#include "kinds.h"
#include "shell_fixture.h"

namespace orvane::app {
namespace {

using platform::GraphicPtr;
using platform::Point;

bool isPieceKind(const std::string& kind) {
    static const std::array<const char*, 12> keys = {"wk", "wq", "wr", "wb", "wn", "wp",
                                                     "bk", "bq", "br", "bb", "bn", "bp"};
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return pieceKind(k) == kind; });
}

class BoardSlideTest : public ShellFixture {
public:
    // What a case of the interruption table reaches.
    Main& main() { return m(); }
    platform::headless::HeadlessPlatform& platform() { return p; }
    void tap(const std::string& sq) { tapSquare(sq); }
    std::vector<std::string> standing() { return picture().onSquares; }
    // The app closed (destroyed) and started again on the same device.
    void relaunch() {
        loader.reset();
        loader = std::make_unique<GameMenuLoader>(
            p, [this](Main& main) { return recordCalls(makeShellServices(main), record_); });
        startUp();
    }

protected:
    // What the board shows: the pieces standing on squares ("whitePawnMc@e4"), sorted, and
    // those between squares.
    struct Picture {
        std::vector<std::string> onSquares;
        std::vector<GraphicPtr> between;
    };

    Point placeOf(const std::string& sq) const {
        int column = sq[0] - 'a';
        int row = 8 - (sq[1] - '0');
        if (m().match().reverse()) {
            column = 7 - column;
            row = 7 - row;
        }
        return {Main::boardLeft + Main::cell * column, Main::boardTop + Main::cell * row};
    }
    std::string squareAt(Point at) const {
        for (char f = 'a'; f <= 'h'; f++)
            for (char r = '1'; r <= '8'; r++) {
                const Point q = placeOf({f, r});
                if (q.x == at.x && q.y == at.y) return {f, r};
            }
        return "";
    }
    Main& m() const { return *loader->gioco; }

    // The shown piece graphics of the board, the trays left out.
    std::vector<GraphicPtr> boardPieces() {
        std::vector<GraphicPtr> out;
        platform::Graphic& board = *m().guiContainer;
        for (int i = 0; i < board.numChildren(); i++) {
            GraphicPtr g = board.childAt(i);
            const auto& trays = m().board().trays();
            if (!isPieceKind(g->kind()) || !p.isShown(*g)) continue;
            if (std::find(trays.begin(), trays.end(), g) != trays.end()) continue;
            out.push_back(g);
        }
        return out;
    }
    Picture picture() {
        Picture pic;
        for (const GraphicPtr& g : boardPieces()) {
            const std::string sq = squareAt({g->x(), g->y()});
            if (sq.empty()) {
                pic.between.push_back(g);
            } else {
                pic.onSquares.push_back(g->kind() + "@" + sq);
            }
        }
        std::sort(pic.onSquares.begin(), pic.onSquares.end());
        return pic;
    }
    // The picture a position gives, every piece once on its square.
    std::vector<std::string> pictureOf(const POSITION& pos) {
        std::vector<std::string> out;
        for (int sq = 0; sq < 64; sq++)
            if (const int piece = pos.getPiece(sq); piece != PIECE::EMPTY)
                out.push_back(pieceKind(pieceKey(piece)) + "@" + TEXTIO::squareToString(sq));
        std::sort(out.begin(), out.end());
        return out;
    }
    int shownInTrays(const std::string& kind) {
        return static_cast<int>(
            std::count_if(m().board().trays().begin(), m().board().trays().end(),
                          [&](const GraphicPtr& g) { return g->kind() == kind && p.isShown(*g); }));
    }
    // True when the graphic stands strictly between the two squares' places, on the line
    // that joins them.
    bool between(const GraphicPtr& g, const std::string& from, const std::string& to) {
        const Point a = placeOf(from);
        const Point b = placeOf(to);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double t = std::abs(dx) > std::abs(dy) ? (g->x() - a.x) / dx : (g->y() - a.y) / dy;
        const double offLine = std::abs((g->x() - a.x) * dy - (g->y() - a.y) * dx);
        return t > 0.05 && t < 0.95 && offLine < 1e-6 * (std::abs(dx) + std::abs(dy));
    }
    // The final picture: the position's pieces once each, nothing between squares, all of the
    // trays shown with what the position misses, the pieces stacked in row order.
    void expectFinalPicture() {
        EXPECT_FALSE(m().sliding());
        const Picture pic = picture();
        EXPECT_EQ(pic.onSquares, pictureOf(game().pos));
        EXPECT_TRUE(pic.between.empty());
        std::vector<std::string> trays;
        for (const GraphicPtr& g : m().board().trays()) {
            EXPECT_TRUE(p.isShown(*g)) << g->kind();
            trays.push_back(g->kind());
        }
        std::vector<std::string> missing;
        for (const std::string& key : missingPieceKeys(game().pos)) missing.push_back(pieceKind(key));
        EXPECT_EQ(trays, missing);
        for (size_t i = 1; i < m().board().pieces().size(); i++)
            EXPECT_LT(m().guiContainer->childIndex(*m().board().pieces()[i - 1]),
                      m().guiContainer->childIndex(*m().board().pieces()[i]));
    }
    // Taps, then the tick that plays the move: its slide has run at most 20 ms.
    void playByTaps(const std::vector<std::string>& taps) {
        const int before = game().currentMove;
        for (const std::string& sq : taps) tapSquare(sq);
        ASSERT_TRUE(runUntil([&] { return game().currentMove == before + 1; }, 100));
    }
};

struct SlideCase {
    const char* name;
    const char* fen;
    bool reverse;
    std::vector<std::string> taps;  // the two squares, and the chosen piece's for a promotion
    const char* kind;               // what slides
    const char* from;
    const char* to;
    const char* rookFrom = nullptr;  // a castling rook's way
    const char* rookTo = nullptr;
    const char* captured = nullptr;  // the captured piece's kind and square
    const char* capturedOn = nullptr;
};

TEST_F(BoardSlideTest, EachKindOfMoveSlidesThenStandsOnItsSquare) {
    const char* castling = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
    const char* castlingBlack = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
    const std::vector<SlideCase> cases = {
        {"plain", TEXTIO::startPosFEN, false, {"e2", "e4"}, "whitePawnMc", "e2", "e4"},
        {"knight over pawns", TEXTIO::startPosFEN, true, {"g1", "f3"}, "whiteKnightMc", "g1", "f3"},
        {"capture",
         "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1",
         false,
         {"e4", "d5"},
         "whitePawnMc",
         "e4",
         "d5",
         nullptr,
         nullptr,
         "blackPawnMc",
         "d5"},
        {"white short castling", castling, false, {"e1", "g1"}, "whiteKingMc", "e1", "g1", "h1", "f1"},
        {"white long castling", castling, true, {"e1", "c1"}, "whiteKingMc", "e1", "c1", "a1", "d1"},
        {"black short castling", castlingBlack, true, {"e8", "g8"}, "blackKingMc", "e8", "g8", "h8", "f8"},
        {"black long castling", castlingBlack, false, {"e8", "c8"}, "blackKingMc", "e8", "c8", "a8", "d8"},
        {"white en passant",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         false,
         {"e5", "d6"},
         "whitePawnMc",
         "e5",
         "d6",
         nullptr,
         nullptr,
         "blackPawnMc",
         "d5"},
        {"black en passant",
         "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
         true,
         {"e4", "d3"},
         "blackPawnMc",
         "e4",
         "d3",
         nullptr,
         nullptr,
         "whitePawnMc",
         "d4"},
        {"promotion to a knight",  // the black pawn keeps the game going
         "k7/4P3/8/8/8/8/7p/4K3 w - - 0 1",
         false,
         {"e7", "e8", "e5"},
         "whitePawnMc",
         "e7",
         "e8"},
        {"promotion taking a rook",
         "k2r4/4P3/8/8/8/8/8/4K3 w - - 0 1",
         false,
         {"e7", "d8", "d8"},
         "whitePawnMc",
         "e7",
         "d8",
         nullptr,
         nullptr,
         "blackRookMc",
         "d8"},
    };
    twoPersonGame();
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        m().match().setReverse(c.reverse);
        setPosition(c.fen);
        ASSERT_FALSE(m().sliding());
        const std::vector<std::string> before = picture().onSquares;
        const int trayBefore = c.captured ? shownInTrays(c.captured) : 0;
        const size_t sounds = record().sounds.size();
        playByTaps(c.taps);
        EXPECT_EQ(record().sounds.size(), sounds + 1);
        p.advance(60);

        // Half way: the moving pieces between their squares, above the others; everything else,
        // the captured piece included, where it stood, and the trays as they were.
        ASSERT_TRUE(m().sliding());
        const Picture mid = picture();
        const size_t movers = c.rookFrom ? 2 : 1;
        ASSERT_EQ(mid.between.size(), movers);
        const GraphicPtr& piece = mid.between.back();
        EXPECT_EQ(piece->kind(), c.kind);
        EXPECT_TRUE(between(piece, c.from, c.to)) << piece->x() << "," << piece->y();
        std::vector<std::string> standing = before;
        std::erase(standing, std::string(c.kind) + "@" + c.from);
        if (c.rookFrom) {
            const GraphicPtr& rook = mid.between.front();
            EXPECT_EQ(rook->kind(), c.kind[0] == 'w' ? "whiteRookMc" : "blackRookMc");
            EXPECT_TRUE(between(rook, c.rookFrom, c.rookTo));
            std::erase(standing, rook->kind() + "@" + c.rookFrom);
        }
        EXPECT_EQ(mid.onSquares, standing);
        for (const GraphicPtr& g : boardPieces())
            EXPECT_LE(m().guiContainer->childIndex(*g), m().guiContainer->childIndex(*piece));
        if (c.captured) {
            const std::string stays = std::string(c.captured) + "@" + c.capturedOn;
            EXPECT_NE(std::find(mid.onSquares.begin(), mid.onSquares.end(), stays), mid.onSquares.end());
            EXPECT_EQ(shownInTrays(c.captured), trayBefore);
        }

        p.advance(200);
        expectFinalPicture();
        if (c.captured) {
            EXPECT_EQ(shownInTrays(c.captured), trayBefore + 1);
        }
    }
}

TEST_F(BoardSlideTest, TheComputersReplySlidesAfterTheSearchWaitedForTheUsersSlide) {
    startGame();
    p.setRandom([] { return 0.0; });  // no display pause
    playByTaps({"e2", "e4"});
    // The search waits for the user's pawn to arrive.
    p.advance(60);
    ASSERT_TRUE(m().sliding());
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_EQ(lastRow(), "Thinking...");
    ASSERT_EQ(picture().between.size(), 1u);
    EXPECT_TRUE(between(picture().between[0], "e2", "e4"));

    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }, 2000));
    const MOVE reply = game().moveList[1];
    p.advance(60);
    const Picture mid = picture();
    ASSERT_EQ(mid.between.size(), 1u);
    EXPECT_TRUE(
        between(mid.between[0], TEXTIO::squareToString(reply.from), TEXTIO::squareToString(reply.to)));
    p.advance(200);
    expectFinalPicture();
}

TEST_F(BoardSlideTest, AHelpMoveSlidesOnItsOwnBeforeTheReply) {
    startGame();
    p.setRandom([] { return 0.5; });  // each move shown after 3 s
    const std::vector<std::string> start = standing();
    m().gameOptionsSelect("help_BTN");
    ASSERT_TRUE(runUntil([&] { return standing() != start; }, 4000));
    // The first change of the picture is the help move alone, on its way.
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_TRUE(m().sliding());
    EXPECT_EQ(picture().between.size(), 1u);
    p.advance(200);
    // The reply may be made meanwhile; it waits for its own display pause.
    EXPECT_FALSE(m().sliding());
    EXPECT_TRUE(picture().between.empty());
    EXPECT_EQ(standing(), pictureOf(game().currentMove >= 2 ? game().hist[1] : game().pos));
    const std::vector<std::string> helped = standing();
    ASSERT_TRUE(runUntil([&] { return standing() != helped; }, 4000));
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_TRUE(m().sliding());
    p.advance(200);
    expectFinalPicture();
}

// What comes while a piece slides: each case starts right after 1. e4 d5 2. exd5 was played,
// its pawn half way and the black pawn still on d5.
struct InterruptCase {
    const char* name;
    std::function<void(BoardSlideTest&)> act;
    bool slidesOn;  // the slide goes on to its end rather than jumping
};

class SlideInterruptTest : public BoardSlideTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(SlideInterruptTest, EndsInTheRightFinalPicture) {
    twoPersonGame();
    play("e2", "e4");
    play("d7", "d5");
    p.advance(200);
    playByTaps({"e4", "d5"});
    p.advance(40);
    ASSERT_TRUE(m().sliding());
    ASSERT_EQ(picture().between.size(), 1u);

    const InterruptCase& c = GetParam();
    c.act(*this);
    EXPECT_EQ(m().sliding(), c.slidesOn);
    if (!c.slidesOn) expectFinalPicture();
    p.advance(300);
    expectFinalPicture();
}

INSTANTIATE_TEST_SUITE_P(
    During, SlideInterruptTest,
    ::testing::Values(
        InterruptCase{"ATapSelectingAPiece",
                      [](BoardSlideTest& t) {
                          t.tap("g8");
                          EXPECT_EQ(t.main().board().cursorSquare(), "g8");
                      },
                      true},
        InterruptCase{
            "TheNextMove",
            [](BoardSlideTest& t) {
                t.tap("g8");
                t.tap("f6");
                t.platform().advance(20);
                ASSERT_EQ(t.main().Game()->currentMove, 4);
                // The capture stands finished; the knight slides now.
                EXPECT_TRUE(t.main().sliding());
                const auto standing = t.standing();
                EXPECT_NE(std::find(standing.begin(), standing.end(), "whitePawnMc@d5"), standing.end());
                EXPECT_EQ(std::find(standing.begin(), standing.end(), "blackPawnMc@d5"), standing.end());
            },
            true},
        InterruptCase{"ARedrawInTheOtherLook", [](BoardSlideTest& t) { t.main().swapPieces(); }, false},
        InterruptCase{"TheScreenTurning",
                      [](BoardSlideTest& t) {
                          t.platform().setOrientation(platform::Orientation::Upright);
                          t.platform().advance(20);
                      },
                      true},
        InterruptCase{"UndoJumpsBack",
                      [](BoardSlideTest& t) {
                          t.main().gameOptionsSelect("undo_BTN");
                          EXPECT_EQ(t.main().Game()->currentMove, 2);
                      },
                      false},
        InterruptCase{"ANewGame",
                      [](BoardSlideTest& t) {
                          t.main().SetNewGame();
                          EXPECT_EQ(t.main().Game()->currentMove, 0);
                      },
                      false},
        InterruptCase{"TheAppClosingAndComingBack",
                      [](BoardSlideTest& t) {
                          t.relaunch();
                          EXPECT_EQ(t.main().Game()->currentMove, 3);
                      },
                      false},
        InterruptCase{"ASetUpPosition",
                      [](BoardSlideTest& t) {
                          ASSERT_TRUE(t.main().Game()->processString("setpos 4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
                          t.main().displayAllPosition();
                      },
                      false}),
    [](const ::testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

TEST_F(BoardSlideTest, UndoAResumeAndRedrawsJumpWithoutASlide) {
    twoPersonGame();
    play("e2", "e4");
    p.advance(200);
    play("e7", "e5");
    p.advance(200);
    ASSERT_FALSE(m().sliding());
    m().swapPieces();
    EXPECT_FALSE(m().sliding());
    m().gameOptionsSelect("undo_BTN");
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_FALSE(m().sliding());
    expectFinalPicture();
    p.advance(20);  // the tick that stores the game
    relaunch();
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_FALSE(m().sliding());
    expectFinalPicture();
    // The game goes on with slides.
    playByTaps({"e7", "e5"});
    EXPECT_TRUE(m().sliding());
}

}  // namespace
}  // namespace orvane::app
