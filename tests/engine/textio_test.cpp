// FEN reading and writing, coordinate moves, short algebraic notation and the board drawing.

#include "textio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using P = PIECE;

// Turns a square name into its index, file plus eight times rank, both counted from zero: "e4"
// gives 4 + 8 * 3 = 28, "a1" gives 0 and "h8" gives 63. Nothing is checked, so the name must hold
// at least two characters within a-h and 1-8.
int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// Fixture whose tests share one registry, built before the first test and deleted after the last.
// Whatever a test changes on it, such as the log sink, is still there for the next test unless it
// is put back.
class TextIOTest : public ::testing::Test {
protected:
    // release() gives up the smart pointer's ownership, so the suite itself has to delete the
    // registry in TearDownTestSuite.
    static void SetUpTestSuite() { reg = makeRegistry(11).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    static const TEXTIO& io() { return reg->TextIO; }
    // For texts a test expects to be valid. Tests about rejected or repaired texts call readFEN
    // themselves, since they need its result and message.
    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    static Registry* reg;
};
Registry* TextIOTest::reg = nullptr;

// An empty text is accepted as a shorthand, unlike a blank one, which is refused further down. The
// castle mask of 15 has its four low bits set, one for each castling right.
TEST_F(TextIOTest, EmptyTextIsTheStartingPosition) {
    const POSITION pos = fen("");
    EXPECT_EQ(io().toFEN(pos), TEXTIO::startPosFEN);
    EXPECT_TRUE(pos == fen(TEXTIO::startPosFEN));
    EXPECT_EQ(pos.castleMask, 15);
    EXPECT_EQ(pos.consistencyError(), "");
}

// A text that must be refused and the message it must give.
struct FenErrorCase {
    std::string fen;
    const char* error;
};

TEST_F(TextIOTest, EachFenFailureWithItsMessage) {
    // Several rows hold more than one fault to fix the order of checks. With "4KX2 w KQx e" the
    // piece, the castling flag and the en-passant square are all bad, and the piece is reported.
    // The board without kings but with flags "KQx" reports the flags, so kings are counted after
    // the castling field is read. A clock of 2147483648 is one more than a signed 32-bit int can
    // hold.
    const FenErrorCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "Too few spaces"},
        {"4X3", "Too few spaces"},
        {"K7/8/8/8/8/8/8/7k/n7 w - - 0 1", "Too many rows"},
        {"4k3/ppppppppp/8/8/8/8/8/4K3 w - - 0 1", "Too many columns"},
        {"4k3/8/8/8/8/8/8/4K3N w - - 0 1", "Too many columns"},
        {"4k3/8/8/8/8/8/8/88K w - - 0 1", "Too many columns"},
        {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "Pawn on first.or.last rank"},
        {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "Pawn on first.or.last rank"},
        {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "Invalid piece"},
        {"4k3/8/8/8/9/8/8/4K3 w - - 0 1", "Invalid piece"},
        {"4k3/8/8/8/0/8/8/4K3 w - - 0 1", "Invalid piece"},
        {"4k3/8/8/8/8/8/8/4K3  KQkq - 0 1", "Invalid side"},
        {"4k3/8/8/8/8/8/8/4K3 ", "Too few spaces"},
        {"4k3/8/8/8/8/8/8/4K3 w KQx - 0 1", "Invalid castling flags"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq1 - 0 1", "Invalid castling flags"},
        {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", "Invalid en passant square"},
        {"8/8/8/8/8/8/8/8 w - - 0 1", "White must have exactly one king"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White must have exactly one king"},
        {"4K3/8/8/8/8/8/8/8 w - - 0 1", "Black must have exactly one king"},
        {"3kk3/8/8/8/8/8/8/4K3 w - - 0 1", "Black must have exactly one king"},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "King capture possible"},
        {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "King capture possible"},
        // The first failure in the order of reading wins.
        {"4k3/8/8/8/8/8/8/4KX2 w KQx e 0 1", "Invalid piece"},
        {"8/8/8/8/8/8/8/8 w KQx - 0 1", "Invalid castling flags"},
        {"P7/8/8/8/8/8/8/8/8/n w - - 0 1", "Pawn on first.or.last rank"},
        // Anything that would read as a different position than the text says.
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "Invalid side"},
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "Invalid side"},
        {"4k3/8/8/8/8/8/8/4K3 white", "Invalid side"},
        {"4k3/8/8/8/8/8/R3K3 w - - 0 1", "Too few rows"},
        {"4k3 w - - 0 1", "Too few rows"},
        {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "Too many rows"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "Too many rows"},
        {"4k3/8/8/8/8/8/8/81 w - - 0 1", "Too many columns"},
        {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "Too many columns"},
        {"k/8/8/8/8/8/8/K w - - 0 1", "Too few columns"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "Too few columns"},
        {"4k3//8/8/8/8/8/8/4K3 w - - 0 1", "Too few columns"},
        {" w - - 0 1", "Too few columns"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7 30 extra", "Too many spaces"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 0 1", "Too many spaces"},
        {"4k3/8/8/8/8/8/8/4K3 w - z9 0 1", "Invalid en passant square"},
        {"4k3/8/8/8/8/8/8/4K3 w - e3extra 0 1", "Invalid en passant square"},
        {"4k3/8/8/8/8/8/8/4K3 w - - x y", "Invalid half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 12abc 5", "Invalid half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - -3 1", "Invalid half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - +3 1", "Invalid half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483648 1", "Invalid half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1x", "Invalid move number"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 -1", "Invalid move number"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999999999999", "Invalid move number"},
    };
    // The checks are EXPECTs, so one failing row does not hide the rest, and each prints its FEN
    // to tell the rows apart.
    for (const FenErrorCase& c : cases) {
        const FenResult r = io().readFEN(c.fen);
        EXPECT_FALSE(r.pos.has_value()) << c.fen;
        // The result's own conversion to bool has to agree with whether it holds a position.
        EXPECT_FALSE(static_cast<bool>(r)) << c.fen;
        EXPECT_EQ(r.error, c.error) << c.fen;
    }
}

// What a FEN may leave out or get harmlessly wrong: missing fields and counters, trailing
// blanks, flags in any order, rights and en-passant squares that the position rules out.
TEST_F(TextIOTest, TolerantFields) {
    struct ReadCase {
        std::string fen;
        std::string back;  // toFEN of the result
    };
    const ReadCase cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 b KQkq", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7", "4k3/8/8/8/8/8/8/4K3 w - - 7 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7 30   ", "4k3/8/8/8/8/8/8/4K3 w - - 7 30"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "4k3/8/8/8/8/8/8/4K3 w - - 0 0"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 999999999 999999999", "4k3/8/8/8/8/8/8/4K3 w - - 999999999 999999999"},
        {"4k3/8/8/8/8/8/8/4K3 w -- - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w  - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},  // empty castling field
        {"4k3/8/8/8/8/8/8/13K21 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        // A right whose king or rook is not on its home square is dropped.
        {"4k3/8/8/8/8/8/8/3K4 b KQkq - 0 1", "4k3/8/8/8/8/8/8/3K4 b - - 0 1"},
        {"2rkr3/2p1p3/8/8/8/8/8/1R2K3 b Q - 0 1", "2rkr3/2p1p3/8/8/8/8/8/1R2K3 b - - 0 1"},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1"},
        {"r3k1nR/8/8/8/8/8/8/R3K1Nr b KQkq - 0 1", "r3k1nR/8/8/8/8/8/8/R3K1Nr b Qq - 0 1"},
        // An en-passant square with no capture onto it reads back as "-".
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"},
        // A capture onto it that would expose the king does not count.
        {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "8/8/8/KPp4r/8/8/8/7k w - - 0 1"},
        // A square that no double step can have passed over is dropped: a pawn capturing
        // onto it would remove whatever stands behind it.
        {"4k3/8/8/8/8/3Pr3/8/K7 w - e4 0 1", "4k3/8/8/8/8/3Pr3/8/K7 w - - 0 1"},
        {"4k3/8/4p3/3P4/8/8/8/K7 w - e6 0 1", "4k3/8/4p3/3P4/8/8/8/K7 w - - 0 1"},
        {"4k3/8/8/3Pp3/8/8/8/K7 b - e6 0 1", "4k3/8/8/3Pp3/8/8/8/K7 b - - 0 1"},
    };
    for (const ReadCase& c : cases) {
        const FenResult r = io().readFEN(c.fen);
        ASSERT_TRUE(r.pos.has_value()) << c.fen << ": " << r.error;
        EXPECT_EQ(io().toFEN(*r.pos), c.back) << c.fen;
        EXPECT_EQ(r.pos->consistencyError(), "") << c.fen;
    }

    // Very long and binary texts end in a message, never in a crash.
    const std::string longRanks = std::string(200000, '8') + " w - - 0 1";
    EXPECT_EQ(io().readFEN(longRanks).error, "Too many columns");
    std::string manySlashes;
    for (int i = 0; i < 100000; i++) manySlashes += "8/";
    EXPECT_EQ(io().readFEN(manySlashes + "k w").error, "Too many rows");
    EXPECT_EQ(io().readFEN(std::string(100000, ' ')).error, "Too few spaces");
    EXPECT_EQ(io().readFEN("4k3/8/8/8/8/8/8/4K3 w - - 0 " + std::string(100000, '9')).error,
              "Invalid move number");
    const std::string binary("4k3/8/8/8/8/8/8/4K3\0 w\0", 23);
    EXPECT_EQ(io().readFEN(binary).error, "Invalid piece");
    EXPECT_EQ(io().readFEN(std::string("\xff\xfe w", 4)).error, "Invalid piece");
    EXPECT_EQ(io().readFEN(std::string("4k3/8/8/8/8/8/8/4K3 w \x80\0", 24)).error, "Invalid castling flags");
}

TEST_F(TextIOTest, DroppedCastlingRightsAreLogged) {
    std::vector<std::string> lines;
    // Each line is copied into a string, since a string_view does not own the characters it shows.
    reg->log.sink = [&](std::string_view l) { lines.emplace_back(l); };
    const FenResult r = io().readFEN("r3k3/8/8/8/8/8/8/1R2K2R w KQkq - 0 1");
    // The sink refers to the local vector and the registry outlives this test, so it is taken off
    // before the ASSERT below can leave the function.
    reg->log.sink = nullptr;
    ASSERT_TRUE(r.pos.has_value());
    // White has a king on e1 and rooks on b1 and h1, which keeps K and loses Q. Black has a king
    // on e8 and a rook on a8, which keeps q and loses k.
    EXPECT_EQ(r.pos->castleMask, POSITION::H1_CASTLE | POSITION::A8_CASTLE);
    const std::vector<std::string> expected = {
        "readFEN: castling flag Q dropped: no white king on e1 and rook on a1",
        "readFEN: castling flag k dropped: no black king on e8 and rook on h8",
    };
    // Compares the order as well as the wording: the line for Q comes before the one for k, and
    // the two rights that are kept log nothing.
    EXPECT_EQ(lines, expected);
}

TEST_F(TextIOTest, FenRoundTrips) {
    // These are already in normal form, so they must come back character for character. The one
    // with d6 keeps its square because the pawn on e5 can capture onto it.
    const char* fens[] = {
        TEXTIO::startPosFEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "rnbqkbnr/ppp2ppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "4k3/8/8/8/8/8/8/4K3 b - - 99 150",
    };
    for (const char* f : fens) {
        const POSITION pos = fen(f);
        EXPECT_EQ(io().toFEN(pos), f);
        // Reads the written text again and compares whole positions, which would catch a
        // difference that the text alone does not show.
        EXPECT_TRUE(fen(io().toFEN(pos)) == pos) << f;
    }
}

TEST_F(TextIOTest, FixupEnPassantSquare) {
    POSITION pos = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    ASSERT_EQ(pos.epSquare, sq("d6"));
    // The pawn on e5 can take on d6, so this call must leave the square alone.
    io().fixupEPSquare(pos);
    EXPECT_EQ(pos.epSquare, sq("d6"));
    // Moves the white pawn from e5 to f5, from where it attacks e6 and g6 but not d6. With no
    // capture left, the second call must reset the square to -1, which stands for none.
    pos.setPiece(sq("e5"), P::EMPTY);
    pos.setPiece(sq("f5"), P::WPAWN);
    io().fixupEPSquare(pos);
    EXPECT_EQ(pos.epSquare, -1);
    EXPECT_EQ(pos.consistencyError(), "");
}

// A position, a legal move in coordinate form and the short notation expected for it.
struct SanCase {
    const char* fen;
    const char* move;
    const char* san;
};

TEST_F(TextIOTest, ShortAlgebraicNotation) {
    const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // The origin is added just as far as needed: file first, rank if the file is shared, both if
    // neither settles it. Queens on d1, d5 and h1 all reach f3. The one on h1 is alone on its
    // file, giving "Qhf3"; d5 shares its file with d1 but not its rank, giving "Q5f3"; d1 shares
    // its file with d5 and its rank with h1, giving "Qd1f3". The knight on f3 is pinned by the
    // bishop on c6 against the king on h1, so "Nd2" needs no origin.
    const SanCase cases[] = {
        {TEXTIO::startPosFEN, "e2e4", "e4"},
        {TEXTIO::startPosFEN, "g1f3", "Nf3"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", "exd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", "exd3"},
        {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nxe5"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1c3", "Nc3"},
        {"k7/8/8/8/8/4R3/8/4R1K1 w - - 0 1", "e1e2", "R1e2"},
        {"k7/8/8/8/8/4R3/8/4R1K1 w - - 0 1", "e3e2", "R3e2"},
        {"8/k7/8/3Q4/8/8/8/3Q2KQ w - - 0 1", "d1f3", "Qd1f3"},
        {"8/k7/8/3Q4/8/8/8/3Q2KQ w - - 0 1", "d5f3", "Q5f3"},
        {"8/k7/8/3Q4/8/8/8/3Q2KQ w - - 0 1", "h1f3", "Qhf3"},
        // A pinned knight is not a rival.
        {"4k3/8/2b5/8/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "e8=R+"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e8=N"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8b", "e8=B"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", "axb8=Q+"},
        {"4k3/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2h1n", "gxh1=N"},
        {castle, "e1g1", "O-O"},
        {castle, "e1c1", "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        {castle, "e1f1", "Kf1"},
        {castle, "h1h8", "Rxh8+"},
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4", "Qh4#"},
        {"k7/8/8/2Q5/8/8/8/7K w - - 0 1", "c5b6", "Qb6"},  // stalemate gets no mark
        {"k7/8/8/2Q5/8/8/8/7K w - - 0 1", "c5c8", "Qc8+"},
        {"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1c8", "Qc8#"},
        {"7k/8/8/8/3N4/8/8/B3K3 w - - 0 1", "d4e2", "Ne2+"},  // discovered check
    };
    for (const SanCase& c : cases) {
        POSITION pos = fen(c.fen);
        const auto m = io().stringToMove(pos, c.move);
        // Guards the dereference below; a mistyped or illegal move in the table stops the test
        // here.
        ASSERT_TRUE(m.has_value()) << c.fen << " " << c.move;
        // The check and mate marks depend on the position after the move, so this copy shows that
        // moveToString leaves the caller's position as it was.
        const POSITION before = pos;
        EXPECT_EQ(io().moveToString(pos, *m), c.san) << c.fen << " " << c.move;
        EXPECT_TRUE(pos == before) << c.fen << " " << c.move;
    }
}

// These conversions work without a board, so they test the form of a move and not its legality:
// a1h8 is fine in both directions.
TEST_F(TextIOTest, CoordinateMoveTexts) {
    EXPECT_EQ(TEXTIO::moveToUCIString(MOVE(sq("b2"), sq("a1"), P::BKNIGHT)), "b2a1n");
    EXPECT_EQ(TEXTIO::moveToUCIString(MOVE(sq("e7"), sq("e8"), P::WQUEEN)), "e7e8q");
    EXPECT_EQ(TEXTIO::moveToUCIString(MOVE(sq("e7"), sq("e8"), P::WROOK)), "e7e8r");
    EXPECT_EQ(TEXTIO::moveToUCIString(MOVE(sq("e2"), sq("e1"), P::BBISHOP)), "e2e1b");
    EXPECT_EQ(TEXTIO::moveToUCIString(MOVE(sq("a1"), sq("h8"), P::EMPTY)), "a1h8");

    struct UciCase {
        std::string text;
        bool ok;
        int from, to, promoteTo;
    };
    // The promotion letter is lower case for both sides, and the target rank picks the colour:
    // "e7e8q" gives a white queen, "e2e1q" a black one, and "e6e7q" is refused because the seventh
    // rank is neither. A blank in fifth place means no promotion.
    const UciCase cases[] = {
        {"e2e4", true, sq("e2"), sq("e4"), P::EMPTY},
        {"a1h8", true, 0, 63, P::EMPTY},
        {"e7e8q", true, sq("e7"), sq("e8"), P::WQUEEN},
        {"e7e8n", true, sq("e7"), sq("e8"), P::WKNIGHT},
        {"a7b8r", true, sq("a7"), sq("b8"), P::WROOK},
        {"e2e1q", true, sq("e2"), sq("e1"), P::BQUEEN},
        {"h2h1b", true, sq("h2"), sq("h1"), P::BBISHOP},
        {"e7e8 ", true, sq("e7"), sq("e8"), P::EMPTY},
        {"e6e7q", false, 0, 0, 0},
        {"e7e8Q", false, 0, 0, 0},
        {"e7e8k", false, 0, 0, 0},
        {"e7e8p", false, 0, 0, 0},
        {"E2E4", false, 0, 0, 0},
        {"e2e", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"e2e4e5", false, 0, 0, 0},
        {"i2e4", false, 0, 0, 0},
        {"e0e4", false, 0, 0, 0},
        {"e2e9", false, 0, 0, 0},
        {"Nf3", false, 0, 0, 0},
        {"O-O", false, 0, 0, 0},
        {std::string("e2\0e4", 5), false, 0, 0, 0},
        {"\xff\xff\xff\xff", false, 0, 0, 0},
    };
    for (const UciCase& c : cases) {
        const auto m = TEXTIO::uciStringToMove(c.text);
        ASSERT_EQ(m.has_value(), c.ok) << c.text;
        // Refused texts hold no move to look into; their zeros in the table are fillers.
        if (!m) continue;
        EXPECT_EQ(m->from, c.from) << c.text;
        EXPECT_EQ(m->to, c.to) << c.text;
        EXPECT_EQ(m->promoteTo, c.promoteTo) << c.text;
        EXPECT_EQ(m->score, 0);
    }
}

TEST_F(TextIOTest, StringToMoveAcceptsOnlyLegalCoordinateMoves) {
    struct Case {
        const char* fen;
        const char* text;
        bool legal;
    };
    // "b7b8 " has a valid form, but a pawn reaching the last rank must promote, so it is not a
    // legal move. The bishop on e2 shields its king from the rook on e8. The last two rows share
    // one board, and e5d6 is legal just in the one whose FEN names d6.
    const Case cases[] = {
        {TEXTIO::startPosFEN, "e2e4", true},
        {TEXTIO::startPosFEN, "g1f3", true},
        {TEXTIO::startPosFEN, "Nf3", false},
        {TEXTIO::startPosFEN, "e2e5", false},
        {TEXTIO::startPosFEN, "e7e5", false},  // the other side's move
        {TEXTIO::startPosFEN, "e1g1", false},
        {TEXTIO::startPosFEN, "", false},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", false},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8 ", false},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", true},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1q", true},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1Q", false},
        {"4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", false},  // pinned
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6", false},
    };
    for (const Case& c : cases) {
        POSITION pos = fen(c.fen);
        const POSITION before = pos;
        const auto m = io().stringToMove(pos, c.text);
        EXPECT_EQ(m.has_value(), c.legal) << c.fen << " " << c.text;
        if (m) {
            // An accepted move must write back as the same text, which also confirms that the
            // promotion piece was kept.
            EXPECT_EQ(TEXTIO::moveToUCIString(*m), c.text);
        }
        // Checked for refused texts too: trying a move must not leave the position changed.
        EXPECT_TRUE(pos == before);
    }
}

TEST_F(TextIOTest, SquaresAndPieceLetters) {
    struct SquareCase {
        std::string text;
        int square;
    };
    // Just the first two characters count, so "e4xyz" is e4. Without range checks "i1" would come
    // out as 8, which is a2, and "a9" as 64, past the board. The byte e1 differs from the letter a
    // in its top bit alone, so it must not be read as a1.
    const SquareCase cases[] = {
        {"a1", 0},     {"h1", 7},  {"a8", 56}, {"h8", 63}, {"e4", 28},
        {"e4xyz", 28}, {"i1", -1}, {"a9", -1}, {"a0", -1}, {"`1", -1},
        {"A1", -1},    {"1a", -1}, {"e", -1},  {"", -1},   {"\xe1\x31", -1},
    };
    for (const SquareCase& c : cases) EXPECT_EQ(TEXTIO::getSquare(c.text), c.square) << c.text;
    // Shows that the two functions undo each other on all 64 squares; the fixed value for 60 (file
    // 4, rank index 7) then ties the numbering to real names.
    for (int s = 0; s < 64; s++) EXPECT_EQ(TEXTIO::getSquare(TEXTIO::squareToString(s)), s);
    EXPECT_EQ(TEXTIO::squareToString(60), "e8");

    // Letters are upper case for both colours, so they do not tell the sides apart. A pawn gives
    // an empty text, as short notation wants, while an empty square gives one blank.
    const std::pair<int, const char*> letters[] = {
        {P::EMPTY, " "},   {P::WKING, "K"},   {P::WQUEEN, "Q"}, {P::WROOK, "R"},  {P::WBISHOP, "B"},
        {P::WKNIGHT, "N"}, {P::WPAWN, ""},    {P::BKING, "K"},  {P::BQUEEN, "Q"}, {P::BROOK, "R"},
        {P::BBISHOP, "B"}, {P::BKNIGHT, "N"}, {P::BPAWN, ""},
    };
    for (const auto& [p, letter] : letters) EXPECT_EQ(TEXTIO::pieceToChar(p), letter) << p;
}

TEST_F(TextIOTest, BoardDrawing) {
    LOG& log = reg->log;
    std::vector<std::string> lines;
    log.sink = [&](std::string_view s) { lines.emplace_back(s); };
    // The FEN is read while the sink is in place, so a dropped castling right would add its own
    // line; the starting position has none to drop.
    io().dispBoard(fen(TEXTIO::startPosFEN));
    log.sink = nullptr;
    // Eight ranks and nine borders. An ASSERT, since the lines below are indexed directly.
    ASSERT_EQ(lines.size(), 17u);
    const std::string border = "+----+----+----+----+----+----+----+----+";
    for (int i = 0; i < 17; i += 2) EXPECT_EQ(lines[i], border);
    EXPECT_EQ(lines[1], "|.bR.|:bN:|.bB.|:bQ:|.bK.|:bB:|.bN.|:bR:|");
    EXPECT_EQ(lines[3], "|:bP:|.bP.|:bP:|.bP.|:bP:|.bP.|:bP:|.bP.|");
    EXPECT_EQ(lines[9], "|....|::::|....|::::|....|::::|....|::::|");
    EXPECT_EQ(lines[15], "|:wR:|.wN.|:wB:|.wQ.|:wK:|.wB.|:wN:|.wR.|");
}

}  // namespace
}  // namespace orvane
