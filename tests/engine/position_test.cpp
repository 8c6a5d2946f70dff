// The position's primitives, making and unmaking moves, and the incremental fields
// (keys, material, piece-square sums) against a recomputation from the squares.

#include "position.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using P = PIECE;

// Square number from its name, with a1 = 0 and h8 = 63: "d6" gives 3 + 8 * 5 = 43. The name is not
// checked for range.
int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

class PositionTest : public ::testing::Test {
protected:
    // One registry serves the whole suite. release() gives up the smart pointer's ownership, so
    // TearDownTestSuite has to delete it. The tests work on copies of positions, which keeps one
    // test's moves from reaching the next.
    static void SetUpTestSuite() { reg = makeRegistry(7).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }

    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    // Looks the text up against pos, so it must be called before the move is made. A failed lookup
    // is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the
    // test then goes on with an empty move.
    static MOVE mv(POSITION& pos, const std::string& text) {
        auto m = reg->TextIO.stringToMove(pos, text);
        EXPECT_TRUE(m.has_value()) << text << " in " << reg->TextIO.toFEN(pos);
        return m.value_or(MOVE());
    }
    // Plays the coordinate moves one after the other.
    static void play(POSITION& pos, std::vector<UNDOINFO>& undos, std::initializer_list<const char*> moves) {
        // One record is appended per move, so undos[i] belongs to the i-th move played. The record
        // is used at once through back(), because a later emplace_back may reallocate the vector
        // and invalidate references into it. A failing ASSERT here leaves only play, not the
        // calling test.
        for (const char* t : moves) {
            undos.emplace_back();
            pos.makeMove(mv(pos, t), undos.back());
            ASSERT_EQ(pos.consistencyError(), "") << t;
        }
    }

    static Registry* reg;
};
Registry* PositionTest::reg = nullptr;

TEST(PieceTest, CodesSquaresAndMoves) {
    // An empty square counts as white, so isWhite alone cannot tell whether a square holds a white
    // piece.
    EXPECT_TRUE(P::isWhite(P::EMPTY));
    EXPECT_TRUE(P::isWhite(P::WPAWN));
    EXPECT_FALSE(P::isWhite(P::BKING));
    EXPECT_FALSE(P::isWhite(P::BPAWN));
    // The black codes lie six above the white ones; makeWhite subtracts 6 from those and leaves
    // EMPTY and the white codes as they are.
    for (int p = P::BKING; p <= P::BPAWN; p++) EXPECT_EQ(P::makeWhite(p), p - 6);
    for (int p = P::EMPTY; p <= P::WPAWN; p++) EXPECT_EQ(P::makeWhite(p), p);

    EXPECT_EQ(getX(63), 7);
    EXPECT_EQ(getY(63), 7);
    EXPECT_EQ(getX(8), 0);
    EXPECT_EQ(getY(7), 0);
    // The file comes first and the rank second, both from 0: (4, 7) is 4 + 8 * 7 = 60, which is
    // e8.
    EXPECT_EQ(getSquare(4, 7), 60);
    EXPECT_EQ(getSquare(7, 0), 7);
    EXPECT_TRUE(darkSquare(0, 0));
    EXPECT_FALSE(darkSquare(7, 0));
    EXPECT_TRUE(darkSquare(7, 7));
    EXPECT_FALSE(darkSquare(0, 7));

    // The last constructor argument takes no part in equality: 5 and -40 still give the same move.
    EXPECT_TRUE(MOVE(12, 28, P::EMPTY, 5).equalsMove(MOVE(12, 28, P::EMPTY, -40)));
    const int promos[] = {P::WQUEEN, P::WROOK, P::WBISHOP, P::WKNIGHT};
    // Of the sixteen pairs only the four with the same promotion piece are equal, so an
    // underpromotion is never mistaken for the queen move between the same squares.
    for (int a : promos)
        for (int b : promos) EXPECT_EQ(MOVE(52, 60, a).equalsMove(MOVE(52, 60, b)), a == b);
    EXPECT_FALSE(MOVE(12, 28, P::EMPTY).equalsMove(MOVE(12, 20, P::EMPTY)));
    EXPECT_FALSE(MOVE(12, 28, P::EMPTY).equalsMove(MOVE(11, 28, P::EMPTY)));
    // The origin fills the low six bits, the destination the next six, and the promotion piece
    // starts at bit 12. Here 52 + 64 * 60 = 3892 before the promotion term is added.
    EXPECT_EQ(MOVE(52, 60, P::WKNIGHT).packed(), 52u + 64u * 60u + 4096u * P::WKNIGHT);
    EXPECT_TRUE(MOVE().isEmpty());
}

TEST_F(PositionTest, EmptyTemplate) {
    const POSITION& t = reg->Position;
    EXPECT_EQ(t.hashKey, 0u);
    EXPECT_EQ(t.pHashKey, 0u);
    // Material starts below zero by the king's value, so placing the king brings a side back to 0
    // and the totals of a normal position hold no king term.
    EXPECT_EQ(t.wMtrl, -9900);
    EXPECT_EQ(t.bMtrl, -9900);
    EXPECT_EQ(t.wMtrlPawns, 0);
    // -1 stands for no square, because 0 is a1.
    EXPECT_EQ(t.wKingSq, -1);
    EXPECT_EQ(t.bKingSq, -1);
    EXPECT_EQ(t.epSquare, -1);
    EXPECT_EQ(t.castleMask, 0);
    EXPECT_TRUE(t.whiteMove);
    EXPECT_EQ(t.fullMoveCounter, 1);
    EXPECT_EQ(t.consistencyError(), "");
}

TEST_F(PositionTest, StartingPositionSumsAndOrderIndependentKey) {
    const POSITION start = fen(TEXTIO::startPosFEN);
    // Pawns 800, four minor pieces 1600, two rooks 1200 and the queen 1200 make 4800 per side, the
    // king cancelling out as in the empty template.
    const int mtrl = 8 * 100 + 4 * 400 + 2 * 600 + 1200;
    EXPECT_EQ(start.wMtrl, mtrl);
    EXPECT_EQ(start.bMtrl, mtrl);
    EXPECT_EQ(start.wMtrlPawns, 800);
    EXPECT_EQ(start.bMtrlPawns, 800);
    EXPECT_EQ(start.wKingSq, 4);
    EXPECT_EQ(start.bKingSq, 60);
    EXPECT_EQ(start.nPieces(P::WPAWN), 8);
    EXPECT_EQ(start.nPieces(P::BKNIGHT), 2);

    // The same placement built square by square from h8 down, with the rights set first.
    POSITION p = reg->Position;
    // The template already has White to move, no en-passant square and move number 1, so only the
    // rights and the pieces are missing. Setting them in another order must still give the same
    // keys, or one position reached in two ways would have two keys.
    p.setCastleMask(15);
    for (int s = 63; s >= 0; s--)
        if (start.squares[s] != P::EMPTY) p.setPiece(s, start.squares[s]);
    EXPECT_TRUE(p == start);
    EXPECT_EQ(p.hashKey, start.hashKey);
    EXPECT_EQ(p.pHashKey, start.pHashKey);
    EXPECT_EQ(p.kingZobristHash(), start.kingZobristHash());
}

TEST_F(PositionTest, SetPieceTwiceRestoresEveryField) {
    const POSITION start = fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    for (int s = 0; s < 64; s++) {
        const int q = start.squares[s];
        // Each side has a single king square field, which cannot describe a second king, so kings
        // are neither placed nor replaced here.
        if (q == P::WKING || q == P::BKING) continue;
        for (int p = 0; p < P::nPieceTypes; p++) {
            if (p == P::WKING || p == P::BKING) continue;
            POSITION pos = start;
            pos.setPiece(s, p);
            // Checked between the two calls, because an error made by the first setPiece could be
            // cancelled by the second and leave the final comparison equal. The inner loop also
            // covers replacing a piece by itself.
            ASSERT_EQ(pos.consistencyError(), "") << "square " << s << " piece " << p;
            pos.setPiece(s, q);
            ASSERT_TRUE(pos == start) << "square " << s << " piece " << p;
        }
    }
}

TEST_F(PositionTest, KeyPrimitives) {
    POSITION pos = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    ASSERT_EQ(pos.epSquare, sq("d6"));
    const uint32_t key = pos.hashKey;
    // Setting a field to the value it already has must leave the key alone. A setter that mixed in
    // the new value's key without taking the old one out would fail here.
    pos.setCastleMask(pos.castleMask);
    pos.setEpSquare(pos.epSquare);
    pos.setWhiteMove(true);
    EXPECT_EQ(pos.hashKey, key);
    pos.setEpSquare(-1);
    EXPECT_NE(pos.hashKey, key);
    EXPECT_EQ(pos.consistencyError(), "");
    pos.setEpSquare(sq("d6"));
    // The rights go from none to one and back to none, and d6 is set again, so after the side
    // changes the turn is the only difference from the saved key. That is why one XOR with
    // whiteHashKey accounts for it.
    pos.setCastleMask(POSITION::A1_CASTLE);
    EXPECT_EQ(pos.consistencyError(), "");
    pos.setCastleMask(0);
    pos.setWhiteMove(false);
    EXPECT_EQ(pos.hashKey, key ^ reg->Hash.whiteHashKey);

    // historyHash: the clock joins the key from 80 on, every clock from 100 on alike.
    for (int clock : {0, 1, 79}) {
        // The clock is assigned directly because hashKey does not include it; only historyHash
        // mixes it in.
        pos.halfMoveClock = clock;
        EXPECT_EQ(pos.historyHash(), pos.zobristHash()) << clock;
    }
    pos.halfMoveClock = 80;
    EXPECT_NE(pos.historyHash(), pos.zobristHash());
    pos.halfMoveClock = 100;
    const uint32_t h100 = pos.historyHash();
    pos.halfMoveClock = 1000000;
    EXPECT_EQ(pos.historyHash(), h100);
    // The clock is capped at 100 before it selects a key, so even 1000000 uses entry 100.
    EXPECT_EQ(h100, pos.hashKey ^ reg->Hash.moveCntKeys[100]);
}

TEST_F(PositionTest, DrawRuleEqualityIgnoresOnlyTheClocks) {
    const POSITION a = fen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1");
    POSITION b = a;
    b.halfMoveClock = 37;
    b.fullMoveCounter = 90;
    EXPECT_TRUE(a.drawRuleEquals(b));
    // b is copied afresh before each change, so every comparison differs in one property alone.
    b = a;
    b.setEpSquare(-1);
    EXPECT_FALSE(a.drawRuleEquals(b));
    b = a;
    // Mask 7 drops only the right worth 8, the one tied to h8, so losing a single right is enough
    // to make the positions differ.
    b.setCastleMask(7);
    EXPECT_FALSE(a.drawRuleEquals(b));
    b = a;
    b.setWhiteMove(false);
    EXPECT_FALSE(a.drawRuleEquals(b));

    // The king key follows the two king squares only.
    POSITION c = a;
    // The rook and the pawn go while the castling rights and the en-passant square stay. That
    // leaves c inconsistent as a position, which does not matter to a key made from the king
    // squares alone.
    c.setPiece(sq("a1"), P::EMPTY);
    c.setPiece(sq("d5"), P::EMPTY);
    EXPECT_EQ(c.kingZobristHash(), a.kingZobristHash());
    c.movePieceNotPawn(sq("e1"), sq("f1"));
    EXPECT_NE(c.kingZobristHash(), a.kingZobristHash());
}

// operator== must notice a change of any single field, pieceTypeBB[EMPTY] aside.
TEST_F(PositionTest, EqualityComparesEveryField) {
    const POSITION base = fen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 3 9");
    // The lambdas write the fields directly, because a setter changes several fields together and
    // would hide one that the comparison forgot. Each new value must differ from the base: the
    // kings stand on 4 and 60, square 63 holds a rook and square 20 is empty. For the arrays,
    // entries at or near both ends are among those changed, to catch a comparison that stops
    // short.
    const std::vector<std::pair<const char*, std::function<void(POSITION&)>>> changes = {
        {"whiteMove", [](POSITION& p) { p.whiteMove = !p.whiteMove; }},
        {"castleMask", [](POSITION& p) { p.castleMask ^= 1; }},
        {"epSquare", [](POSITION& p) { p.epSquare = -1; }},
        {"halfMoveClock", [](POSITION& p) { p.halfMoveClock++; }},
        {"fullMoveCounter", [](POSITION& p) { p.fullMoveCounter++; }},
        {"hashKey", [](POSITION& p) { p.hashKey ^= 1; }},
        {"pHashKey", [](POSITION& p) { p.pHashKey ^= 1; }},
        {"wKingSq", [](POSITION& p) { p.wKingSq = 5; }},
        {"bKingSq", [](POSITION& p) { p.bKingSq = 61; }},
        {"wMtrl", [](POSITION& p) { p.wMtrl++; }},
        {"bMtrl", [](POSITION& p) { p.bMtrl++; }},
        {"wMtrlPawns", [](POSITION& p) { p.wMtrlPawns++; }},
        {"bMtrlPawns", [](POSITION& p) { p.bMtrlPawns++; }},
        {"squares[63]", [](POSITION& p) { p.squares[63] = P::BQUEEN; }},
        {"squares[20]", [](POSITION& p) { p.squares[20] = P::WPAWN; }},
        {"pieceTypeBB[1]", [](POSITION& p) { p.pieceTypeBB[1] ^= 2; }},
        {"pieceTypeBB[12]", [](POSITION& p) { p.pieceTypeBB[12] ^= 2; }},
        {"whiteBB", [](POSITION& p) { p.whiteBB ^= 2; }},
        {"blackBB", [](POSITION& p) { p.blackBB ^= 2; }},
        {"psScore1[0]", [](POSITION& p) { p.psScore1[0]++; }},
        {"psScore1[12]", [](POSITION& p) { p.psScore1[12]++; }},
        {"psScore2[0]", [](POSITION& p) { p.psScore2[0]++; }},
        {"psScore2[7]", [](POSITION& p) { p.psScore2[7]++; }},
    };
    for (const auto& [name, change] : changes) {
        POSITION p = base;
        // Confirms that the copy starts out equal, so the inequality below can only come from the
        // change.
        ASSERT_TRUE(p == base);
        change(p);
        EXPECT_FALSE(p == base) << name;
    }
    POSITION p = base;
    p.pieceTypeBB[P::EMPTY] ^= 1;
    EXPECT_TRUE(p == base);
}

TEST_F(PositionTest, EnPassantSquareOnlyWhenACaptureIsThere) {
    POSITION pos = fen(TEXTIO::startPosFEN);
    const POSITION start = pos;
    std::vector<UNDOINFO> undos;
    play(pos, undos, {"e2e4"});
    // A double step alone is not enough: no black pawn stands on d4 or f4 to take on e3, so no
    // square is recorded. Recording it anyway would give equal positions different keys.
    EXPECT_EQ(pos.epSquare, -1);
    play(pos, undos, {"d7d5", "e4e5", "f7f5"});
    // The white pawn on e5 stands beside f5, so this double step does leave a capture.
    EXPECT_EQ(pos.epSquare, sq("f6"));
    const POSITION beforeCapture = pos;
    const MOVE ep = mv(pos, "e5f6");
    UNDOINFO u;
    pos.makeMove(ep, u);
    EXPECT_EQ(pos.consistencyError(), "");
    // capturedPiece holds what stood on the destination, f6, which was empty. The pawn taken from
    // f5 does not appear there, so unmaking cannot learn of it from this field.
    EXPECT_EQ(u.capturedPiece, P::EMPTY);
    EXPECT_EQ(pos.squares[sq("f5")], P::EMPTY);
    EXPECT_EQ(pos.squares[sq("f6")], P::WPAWN);
    EXPECT_EQ(pos.bMtrlPawns, 700);
    EXPECT_EQ(pos.halfMoveClock, 0);
    pos.unMakeMove(ep, u);
    EXPECT_TRUE(pos == beforeCapture);
    const std::vector<const char*> moves = {"e2e4", "d7d5", "e4e5", "f7f5"};
    // Moves are taken back in reverse order, each with its own record. Their text is parsed
    // without a position, since a move already made is not legal in the position it led to.
    for (int i = 3; i >= 0; i--) pos.unMakeMove(TEXTIO::uciStringToMove(moves[i]).value(), undos[i]);
    EXPECT_TRUE(pos == start);
}

// The double step sets the en-passant square only with an enemy pawn beside the destination,
// never with one on the far edge of the board.
TEST_F(PositionTest, DoubleStepEnPassantSquare) {
    struct EpCase {
        const char* fen;
        const char* move;
        int ep;
    };
    // Neighbouring square numbers wrap round the board's edge. After a2a4 the pawn is on 24 and 24
    // - 1 = 23 is h3; after h2h4 it is on 31 and 31 + 1 = 32 is a5. The cases with -1 and an enemy
    // pawn on the far side put it on just such a square, for both colours, so a test of square
    // plus or minus one without a file check fails. Single steps give -1 as well.
    const EpCase cases[] = {
        {"4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", sq("a3")},
        {"4k3/8/8/8/6p1/8/7P/4K3 w - - 0 1", "h2h4", sq("h3")},
        {"4k3/8/8/8/8/7p/P7/4K3 w - - 0 1", "a2a4", -1},
        {"4k3/8/8/p7/8/8/7P/4K3 w - - 0 1", "h2h4", -1},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "a2a3", -1},
        {"4k3/8/8/8/p7/8/1P6/4K3 w - - 0 1", "b2b4", sq("b3")},
        {"4k3/p7/8/1P6/8/8/8/4K3 b - - 0 1", "a7a5", sq("a6")},
        {"4k3/7p/8/6P1/8/8/8/4K3 b - - 0 1", "h7h5", sq("h6")},
        {"4k3/p7/8/8/7P/8/8/4K3 b - - 0 1", "a7a5", -1},
        {"4k3/7p/P7/8/8/8/8/4K3 b - - 0 1", "h7h5", -1},
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", sq("d6")},
        {"4k3/3p4/8/3P4/8/8/8/4K3 b - - 0 1", "d7d6", -1},
    };
    for (const EpCase& c : cases) {
        POSITION pos = fen(c.fen);
        const POSITION before = pos;
        const MOVE m = mv(pos, c.move);
        UNDOINFO u;
        pos.makeMove(m, u);
        EXPECT_EQ(pos.epSquare, c.ep) << c.fen << " " << c.move;
        EXPECT_EQ(pos.consistencyError(), "");
        pos.unMakeMove(m, u);
        EXPECT_TRUE(pos == before) << c.fen << " " << c.move;
    }
}

// squaresAfter lists only the squares worth naming for a case and may be empty; the consistency
// check and the comparison after unmaking cover the rest of the board.
struct MoveCase {
    const char* what;
    const char* fen;
    const char* move;
    int castleMaskAfter;
    std::vector<std::pair<const char*, int>> squaresAfter;
};

TEST_F(PositionTest, MakeMoveCastlingRightsAndPieces) {
    const char* castleFen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 10";
    const char* blackFen = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 10";
    // The mask has one bit per rook corner: 1 for a1, 2 for h1, 4 for a8 and 8 for h8. A king move
    // clears both bits of its side, leaving 12 or 3. A rook move clears the corner it leaves, and
    // a capture on a corner clears that one too: h1h8 takes 2 and 8 from 15 and leaves 5. The last
    // case starts without the a1 right, at 14, and must stay there rather than have the bit
    // toggled back on.
    const MoveCase cases[] = {
        {"white short castling",
         castleFen,
         "e1g1",
         12,
         {{"f1", P::WROOK}, {"g1", P::WKING}, {"h1", P::EMPTY}, {"e1", P::EMPTY}}},
        {"white long castling",
         castleFen,
         "e1c1",
         12,
         {{"d1", P::WROOK}, {"c1", P::WKING}, {"a1", P::EMPTY}}},
        {"black short castling", blackFen, "e8g8", 3, {{"f8", P::BROOK}, {"g8", P::BKING}, {"h8", P::EMPTY}}},
        {"black long castling", blackFen, "e8c8", 3, {{"d8", P::BROOK}, {"c8", P::BKING}, {"a8", P::EMPTY}}},
        {"quiet king move", castleFen, "e1f1", 12, {{"f1", P::WKING}}},
        {"king capture", "r3k2r/8/8/8/8/8/3n4/R3K2R w KQkq - 0 1", "e1d2", 12, {{"d2", P::WKING}}},
        {"rook leaves a1", castleFen, "a1b1", 14, {{"b1", P::WROOK}}},
        {"rook leaves h1", castleFen, "h1h5", 13, {}},
        {"rook takes rook on h8", castleFen, "h1h8", 5, {{"h8", P::WROOK}}},
        {"rook takes rook on a8", castleFen, "a1a8", 10, {{"a8", P::WROOK}}},
        {"black rook takes a1", blackFen, "a8a1", 10, {{"a1", P::BROOK}}},
        {"rook on a corner moving sideways keeps the other rights",
         "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1",
         "a1a2",
         14,
         {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        POSITION pos = fen(c.fen);
        const POSITION before = pos;
        const MOVE m = mv(pos, c.move);
        UNDOINFO u;
        pos.makeMove(m, u);
        EXPECT_EQ(pos.consistencyError(), "");
        EXPECT_EQ(pos.castleMask, c.castleMaskAfter);
        for (const auto& [s, p] : c.squaresAfter) EXPECT_EQ(pos.squares[sq(s)], p) << s;
        // The old rights must be saved, because the move cannot tell them: a rook leaving a1 may
        // or may not have had its right before.
        EXPECT_EQ(u.castleMask, before.castleMask);
        pos.unMakeMove(m, u);
        EXPECT_TRUE(pos == before);
    }
}

TEST_F(PositionTest, ClocksFollowCapturesPawnMovesAndBlack) {
    struct ClockCase {
        const char* fen;
        const char* move;
        int halfAfter, fullAfter;
    };
    // From 7 and 12, a quiet white rook move gives 8 and 12, while a black rook's capture gives 0
    // and 13. The 7 cannot be worked out from a clock reset to 0, so unmaking depends on the saved
    // value.
    const ClockCase cases[] = {
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 7 12", "a1a5", 8, 12},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 7 12", "e2e3", 0, 12},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 7 12", "e2e4", 0, 12},
        {"4k3/8/8/8/8/8/4P3/R3K3 b - - 7 12", "e8d7", 8, 13},
        {"r3k3/8/8/8/8/8/4P3/R3K3 b - - 7 12", "a8a1", 0, 13},
    };
    for (const ClockCase& c : cases) {
        POSITION pos = fen(c.fen);
        const POSITION before = pos;
        const MOVE m = mv(pos, c.move);
        UNDOINFO u;
        pos.makeMove(m, u);
        EXPECT_EQ(pos.halfMoveClock, c.halfAfter) << c.fen << " " << c.move;
        EXPECT_EQ(pos.fullMoveCounter, c.fullAfter) << c.fen << " " << c.move;
        pos.unMakeMove(m, u);
        EXPECT_TRUE(pos == before) << c.fen << " " << c.move;
    }
}

TEST_F(PositionTest, PromotionWithCaptureIsTakenBack) {
    // One move combines a pawn leaving the board, a new piece, a capture and a lost castling
    // right, so unmaking has to reverse all of them, for each promotion piece.
    for (const char* promo : {"g7h8q", "g7h8n", "g7h8r", "g7h8b"}) {
        POSITION pos = fen("4k2r/6P1/8/8/8/8/8/4K3 w k - 0 40");
        const POSITION before = pos;
        const MOVE m = mv(pos, promo);
        UNDOINFO u;
        pos.makeMove(m, u);
        EXPECT_EQ(pos.consistencyError(), "");
        EXPECT_EQ(u.capturedPiece, P::BROOK);
        EXPECT_EQ(pos.squares[sq("h8")], m.promoteTo);
        // Black's only right needed the rook on h8, so capturing it there leaves no rights.
        EXPECT_EQ(pos.castleMask, 0);
        EXPECT_EQ(pos.wMtrlPawns, 0);
        // The promoted pawn was the only one, and a pawn key with no pawns is 0, as in the empty
        // template.
        EXPECT_EQ(pos.pHashKey, 0u);
        pos.unMakeMove(m, u);
        EXPECT_TRUE(pos == before) << promo;
        EXPECT_EQ(pos.squares[sq("h8")], P::BROOK);
        EXPECT_EQ(pos.squares[sq("g7")], P::WPAWN);
    }
}

TEST_F(PositionTest, SeeMovesChangePlacementOnly) {
    struct SeeCase {
        const char* fen;
        const char* move;
        std::vector<std::pair<const char*, int>> squaresAfter;
    };
    // The pawn reaching b8 stays a pawn, unlike after makeMove, while the en-passant victim and
    // the castling rook are moved as usual.
    const SeeCase cases[] = {
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", {{"b8", P::WPAWN}, {"b7", P::EMPTY}}},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", {{"d6", P::WPAWN}, {"d5", P::EMPTY}}},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", {{"g1", P::WKING}, {"f1", P::WROOK}, {"h1", P::EMPTY}}},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", {{"c8", P::BKING}, {"d8", P::BROOK}, {"a8", P::EMPTY}}},
        {"4k3/8/8/8/8/8/8/r2NK3 b - - 0 1", "a1d1", {{"d1", P::BROOK}, {"a1", P::EMPTY}}},
    };
    for (const SeeCase& c : cases) {
        POSITION pos = fen(c.fen);
        const POSITION before = pos;
        const MOVE m = mv(pos, c.move);
        UNDOINFO u;
        // makeSEEMove moves the pieces and passes the turn but leaves the key and the material
        // stale, even when a1d1 takes a knight. No consistency check is made here for that reason,
        // and the key must not be used to look up a position until unMakeSEEMove has run.
        pos.makeSEEMove(m, u);
        for (const auto& [s, p] : c.squaresAfter) EXPECT_EQ(pos.squares[sq(s)], p) << c.move << " " << s;
        EXPECT_EQ(pos.whiteMove, !before.whiteMove);
        EXPECT_EQ(pos.hashKey, before.hashKey);
        EXPECT_EQ(pos.wMtrl, before.wMtrl);
        pos.unMakeSEEMove(m, u);
        EXPECT_TRUE(pos == before) << c.move;
    }
}

// Random games from several positions: every legal move of every position on the way is
// made and unmade, and each must restore the position exactly; after each move the
// incremental fields must equal a recomputation from the squares.
TEST_F(PositionTest, MakeUnmakeRestoresEverythingOverRandomGames) {
    const char* starts[] = {
        TEXTIO::startPosFEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/1P4p1/8/2pP4/8/8/1p4P1/4K3 w - c6 0 30",
    };
    // The fixed seed makes every run play the same games, so a failure can be repeated.
    SeededRandom rnd(12345);
    MOVEGEN& mg = reg->MoveGen;
    long made = 0;
    long predicted = 0;
    // Sixty games over six starting positions give ten from each, and they part ways through the
    // random picks.
    for (int game = 0; game < 60; game++) {
        POSITION pos = fen(starts[game % std::size(starts)]);
        for (int ply = 0; ply < 160; ply++) {
            MoveList moves;
            mg.legalMoves(pos, moves);
            // Stops at mate, stalemate or a hundred half-moves without a capture or pawn move.
            // Leaving on an empty list also keeps the random pick below from dividing by zero.
            if (moves.size == 0 || pos.halfMoveClock >= 100) break;
            const POSITION before = pos;
            for (const MOVE& m : moves) {
                // Must be taken before makeMove, since it predicts the key from the position the
                // move starts in.
                const uint32_t keyAfter = pos.keyAfter(m);
                UNDOINFO u;
                pos.makeMove(m, u);
                made++;
                // The early key is exact for the ordinary moves.
                const int p = before.squares[m.from];
                // A king moves two squares only when castling.
                const bool castles = (p == P::WKING || p == P::BKING) && std::abs(m.to - m.from) == 2;
                // A pawn that changes file captures, and if its destination was empty the capture
                // was en passant. The remainder is nonzero for steps of 7 and 9 in either
                // direction, while straight steps of 8 and 16 give 0.
                const bool enPassant = (p == P::WPAWN || p == P::BPAWN) && (m.to - m.from) % 8 != 0 &&
                                       before.squares[m.to] == P::EMPTY;
                // The prediction is not held to moves that also move a rook, take a pawn off
                // another square, change the rights or leave a new en-passant square. Ordinary
                // captures and promotions still count, and so do moves that clear an old
                // en-passant square: g2g3 in the last starting position must take the key of c6
                // out.
                if (!castles && !enPassant && pos.castleMask == before.castleMask && pos.epSquare < 0) {
                    predicted++;
                    ASSERT_EQ(keyAfter, pos.hashKey)
                        << reg->TextIO.toFEN(before) << " " << TEXTIO::moveToUCIString(m);
                }
                ASSERT_EQ(pos.consistencyError(), "")
                    << reg->TextIO.toFEN(before) << " " << TEXTIO::moveToUCIString(m);
                ASSERT_NE(pos.whiteMove, before.whiteMove);
                pos.unMakeMove(m, u);
                ASSERT_TRUE(pos == before) << reg->TextIO.toFEN(before) << " " << TEXTIO::moveToUCIString(m);

                // Runs on the position just restored, so a difference found here comes from the
                // SEE pair and not from makeMove.
                pos.makeSEEMove(m, u);
                pos.unMakeSEEMove(m, u);
                ASSERT_TRUE(pos == before)
                    << "SEE " << reg->TextIO.toFEN(before) << " " << TEXTIO::moveToUCIString(m);
            }
            // The list is still valid, because every move tried above was unmade. This one stays
            // made and its undo record is dropped, as the game never goes back past it.
            const MOVE pick = moves.m[rnd.next() % moves.size];
            UNDOINFO u;
            pos.makeMove(pick, u);
        }
    }
    // These floors keep the test from passing emptily, for instance if the generator returned
    // hardly any moves or the conditions above excluded most key predictions.
    EXPECT_GT(made, 10000);
    EXPECT_GT(predicted, made / 2);
}

}  // namespace
}  // namespace orvane
