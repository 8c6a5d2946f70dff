// The four generators (contents and order), the king-capture rule, and the attack,
// check and legality tests, on small positions and over random games.

#include "movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using P = PIECE;

// File plus eight times the rank, both counted from zero: "e4" gives 4 + 8 * 3 = 28. The name is
// not checked, so it must be a file letter a to h followed by a digit 1 to 8.
int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// Keeps the order of the list, so comparing two results compares the sequence of moves as well as
// their set. Scores are not part of the text.
std::vector<std::string> texts(const MoveList& l) {
    std::vector<std::string> r;
    for (const MOVE& m : l) r.push_back(TEXTIO::moveToUCIString(m));
    return r;
}

// Lets a table row name the generator it runs; generate() and genName() both switch over these
// values and have to be extended together with them.
enum class Gen { All, Evasions, CapturesAndChecks, Captures };

const char* genName(Gen g) {
    switch (g) {
        case Gen::All:
            return "pseudoLegalMoves";
        case Gen::Evasions:
            return "checkEvasions";
        case Gen::CapturesAndChecks:
            return "pseudoLegalCapturesAndChecks";
        case Gen::Captures:
            return "pseudoLegalCaptures";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns from the
    // switch.
    return "";
}

class MoveGenTest : public ::testing::Test {
protected:
    // The registry is built once for the suite and shared by its tests, including those of
    // RandomGames, which reaches it through this fixture. It is owned by the raw pointer until the
    // tear-down.
    static void SetUpTestSuite() { reg = makeRegistry(3).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }

    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    // A placement that FEN reading refuses (the side not to move in check).
    static POSITION build(std::initializer_list<std::pair<const char*, int>> pieces, bool whiteMove) {
        // Pieces are added to a copy of the registry's position, so one test's placement does not
        // leak into the next. The side to move is set last, after the board is complete.
        POSITION pos = reg->Position;
        for (const auto& [s, p] : pieces) pos.setPiece(sq(s), p);
        pos.setWhiteMove(whiteMove);
        return pos;
    }
    // Single entry to the four generators, so the same position can be run through several of them
    // in a loop. The lists are returned unfiltered and may hold moves that leave the own king
    // attacked.
    static MoveList generate(Gen g, const POSITION& pos) {
        const MOVEGEN& mg = reg->MoveGen;
        switch (g) {
            case Gen::All:
                return mg.pseudoLegalMoves(pos);
            case Gen::Evasions:
                return mg.checkEvasions(pos);
            case Gen::CapturesAndChecks:
                return mg.pseudoLegalCapturesAndChecks(pos);
            case Gen::Captures:
                return mg.pseudoLegalCaptures(pos);
        }
        return {};
    }
    // Takes the position by mutable reference, so callers have to pass a variable of their own and
    // not a temporary.
    static MoveList legal(POSITION& pos) { return reg->MoveGen.legalMoves(pos); }

    static Registry* reg;
};
Registry* MoveGenTest::reg = nullptr;

// One row pairs a position and a generator with the exact sequence expected from it; a right set
// in another order fails.
struct OrderCase {
    const char* what;
    const char* fen;
    Gen gen;
    std::vector<std::string> moves;
};

TEST_F(MoveGenTest, GeneratorOrderOnSmallPositions) {
    // Within one piece the destinations rise by square number, as in e1d1, e1f1, e1d2, e1e2, e1f2.
    // A promotion is listed as queen, knight, rook, bishop, and the two capture generators stop
    // after the knight. Pushes come before double pushes, and captures toward the a-file before
    // those toward the h-file.
    const OrderCase cases[] = {
        {"start position", TEXTIO::startPosFEN, Gen::All, {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3",
                                                           "b2b3", "c2c3", "d2d3", "e2e3", "f2f3",
                                                           "g2g3", "h2h3", "a2a4", "b2b4", "c2c4",
                                                           "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"}},
        {"promotion order, all pieces",
         "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         Gen::All,
         {"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "b7b8q", "b7b8n", "b7b8r", "b7b8b"}},
        {"promotion in captures", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", Gen::Captures, {"b7b8q", "b7b8n"}},
        {"promotion in captures and checks",
         "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         Gen::CapturesAndChecks,
         {"b7b8q", "b7b8n"}},
        {"black promotions with capture toward a then h",
         "4k3/8/8/8/8/8/1p6/R1R1K3 b - - 0 1",
         Gen::Captures,
         {"b2b1q", "b2b1n", "b2a1q", "b2a1n", "b2c1q", "b2c1n"}},
        {"evasions: king moves, then the capture of the checking pawn",
         "8/8/4k3/3P4/8/2n5/8/4K3 b - - 0 1",
         Gen::Evasions,
         {"e6d5", "e6e5", "e6f5", "e6d6", "e6f6", "e6d7", "e6e7", "e6f7", "c3d5"}},
        {"double check leaves king moves only",
         "4k3/8/5N2/8/8/8/8/K3R3 b - - 0 1",
         Gen::Evasions,
         {"e8d7", "e8e7", "e8f7", "e8d8", "e8f8"}},
        {"evasions block with queen, rook, bishop, king, knight, pawn in that order",
         "k7/3R4/2N5/b7/6Q1/8/1BP5/4K3 w - - 0 1",
         Gen::Evasions,
         {"g4b4", "d7d2", "b2c3", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "c6b4", "c6a5", "c2c3"}},
        {"evasions block with every promotion",
         "r6K/3P4/8/8/8/8/8/k7 w - - 0 1",
         Gen::Evasions,
         {"h8g7", "h8h7", "h8g8", "d7d8q", "d7d8n", "d7d8r", "d7d8b"}},
        {"evasions block with a double push",
         "k7/8/8/8/K6r/8/4P3/8 w - - 0 1",
         Gen::Evasions,
         {"a4a3", "a4b3", "a4b4", "a4a5", "a4b5", "e2e4"}},
        {"a knight that may uncover check moves anywhere",
         "7k/8/8/8/3N4/8/8/B3K3 w - - 0 1",
         Gen::CapturesAndChecks,
         {"d4c2", "d4e2", "d4b3", "d4f3", "d4b5", "d4f5", "d4c6", "d4e6"}},
        {"the same on a file",
         "3k4/8/8/8/3N4/8/8/3RK3 w - - 0 1",
         Gen::CapturesAndChecks,
         {"d4c2", "d4e2", "d4b3", "d4f3", "d4b5", "d4f5", "d4c6", "d4e6"}},
        {"only the checking rook move", "4k3/8/8/8/8/8/8/R3K1N1 w - - 0 1", Gen::CapturesAndChecks, {"a1a8"}},
        {"knights before the king in captures",
         "4k3/8/8/8/2N5/8/3p4/4K3 w - - 0 1",
         Gen::Captures,
         {"c4d2", "e1d2"}},
        {"king before knights in all moves",
         "4k3/8/8/8/2N5/8/3p4/4K3 w - - 0 1",
         Gen::All,
         {"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "c4b2", "c4d2", "c4a3", "c4e3", "c4a5", "c4e5", "c4b6",
          "c4d6"}},
        {"black pawn captures never wrap",
         "4k3/p6p/1P4P1/8/8/8/8/4K3 b - - 0 1",
         Gen::Captures,
         {"h7g6", "a7b6"}},
        {"white pawn captures never wrap",
         "4k3/8/8/8/8/p6p/1P4P1/4K3 w - - 0 1",
         Gen::Captures,
         {"b2a3", "g2h3"}},
        {"en passant in captures", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", Gen::Captures, {"d5e6"}},
        {"en passant after the push",
         "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1",
         Gen::All,
         {"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "d5d6", "d5e6"}},
        {"checking pawn pushes and checking double pushes last",
         "8/8/8/4k3/8/3P4/5P2/4K3 w - - 0 1",
         Gen::CapturesAndChecks,
         {"d3d4", "f2f4"}},
        {"uncovering and seventh-rank pushes with their doubles",
         "1k6/6P1/8/8/8/8/1P6/1R2K3 w - - 0 1",
         Gen::CapturesAndChecks,
         {"g7g8q", "g7g8n", "b2b3", "b2b4"}},
    };
    // In the uncovering rows a knight on d4 stands between its own slider and the enemy king, so
    // each of its eight jumps gives check and all are listed, though none captures. In the
    // blocking row the bishop on a5 checks e1, so a non-king move has to land on b4, c3 or d2 or
    // capture on a5.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + genName(c.gen) + " / " + c.fen);
        const POSITION pos = fen(c.fen);
        // Compared without removing illegal moves: in the double-check row e8e7 is expected
        // although the rook on e1 attacks that square.
        EXPECT_EQ(texts(generate(c.gen, pos)), c.moves);
    }
}

// Pawn moves are grouped by kind and not by pawn. Both single pushes, d2d3 and d5d6, come before
// the one double push d2d4, then the capture toward the a-file d2c3, then those toward the h-file,
// d2e3 and the en passant d5e6.
TEST_F(MoveGenTest, PawnMovesInAllMovesAreOrderedPushDoubleCaptureAThenH) {
    const POSITION pos = fen("4k3/8/8/3Pp3/8/2p1p3/3P4/4K3 w - e6 0 1");
    const std::vector<std::string> all = texts(reg->MoveGen.pseudoLegalMoves(pos));
    // Both white pawns stand on the d-file and the king on e1, so the origin letter alone picks
    // out the pawn moves.
    std::vector<std::string> pawns;
    for (const std::string& t : all)
        if (t[0] == 'd') pawns.push_back(t);
    EXPECT_EQ(pawns, (std::vector<std::string>{"d2d3", "d5d6", "d2d4", "d2c3", "d2e3", "d5e6"}));
}

// When the side to move can take the enemy king, a generator drops whatever it has collected and
// returns that single capture. Such positions cannot come from FEN reading, so they are placed
// piece by piece. With both a queen on a8 and a rook on e1 bearing on e8, the queen's capture is
// the one returned.
TEST_F(MoveGenTest, KingCaptureIsTheOnlyMove) {
    struct KingCase {
        const char* what;
        POSITION pos;
        // The generators this row is run through; the pawn row leaves the evasions out.
        std::vector<Gen> gens;
        std::string move;
    };
    const std::vector<KingCase> cases = {
        {"rook takes king",
         build({{"g1", P::WKING}, {"e1", P::WROOK}, {"e8", P::BKING}}, true),
         {Gen::All, Gen::Evasions, Gen::CapturesAndChecks, Gen::Captures},
         "e1e8"},
        {"queens come first",
         build({{"g1", P::WKING}, {"e1", P::WROOK}, {"a8", P::WQUEEN}, {"e8", P::BKING}}, true),
         {Gen::All, Gen::Evasions, Gen::CapturesAndChecks, Gen::Captures},
         "a8e8"},
        {"pawn takes king",
         build({{"e1", P::WKING}, {"a2", P::WROOK}, {"e2", P::WPAWN}, {"d3", P::BKING}}, true),
         {Gen::All, Gen::CapturesAndChecks, Gen::Captures},
         "e2d3"},
        {"black knight takes king after the king moves",
         build({{"e1", P::WKING}, {"d3", P::BKNIGHT}, {"h8", P::BKING}, {"a8", P::BROOK}}, false),
         {Gen::All, Gen::Evasions, Gen::CapturesAndChecks, Gen::Captures},
         "d3e1"},
    };
    for (const KingCase& c : cases)
        for (Gen g : c.gens) {
            SCOPED_TRACE(std::string(c.what) + " / " + genName(g));
            // A one-element list is expected, so any further move beside the king capture fails
            // the row.
            EXPECT_EQ(texts(generate(g, c.pos)), std::vector<std::string>{c.move});
        }
}

// Castling is tested in two stages. The generator already refuses it when a right, the rook or an
// empty path is missing, or when the king's square or the square it crosses is attacked. An attack
// on the square where the king lands is left to the legality filter.
struct CastleCase {
    const char* fen;
    bool shortListed, longListed;  // by pseudoLegalMoves
    // Differs from the listed pair when the landing square is attacked: with a rook on g8 bearing
    // on g1, e1g1 is listed but not legal.
    bool shortLegal, longLegal;    // after removeIllegal
};

TEST_F(MoveGenTest, CastlingConditions) {
    // On the long side the b-file square has to be empty but may be attacked, because the king
    // does not cross it: a rook on b8 leaves e1c1 legal, while a knight on b1 prevents it.
    const CastleCase cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true, true, true},
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false, false, false},  // e1 attacked
        {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true, false, true},     // f1 attacked
        {"3r2k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false, true, false},    // d1 attacked
        {"1k4r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, false, true},     // g1 attacked
        {"2r3k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, true, false},     // c1 attacked
        {"1r4k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, true, true},      // b1 attacked
        {"6k1/8/8/8/8/8/8/R3K2R w Q - 0 1", false, true, false, true},       // no short right
        {"6k1/8/8/8/8/8/8/R3K2R w K - 0 1", true, false, true, false},       // no long right
        {"6k1/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true, false, true},     // g1 occupied
        {"6k1/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false, true, false},     // b1 occupied
        {"6k1/8/8/8/8/8/8/R3K2Q w KQ - 0 1", false, true, false, true},      // no rook on h1
        {"6k1/8/8/8/8/8/8/B3K2R w KQ - 0 1", true, false, true, false},      // no rook on a1
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true, true, true},
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", false, true, false, true},  // f8 attacked
        {"r3k2r/8/8/8/8/8/8/2R1K3 b kq - 0 1", true, true, true, false},  // c8 attacked
        {"r3k2r/8/8/8/8/8/8/1R2K3 b kq - 0 1", true, true, true, true},   // b8 attacked
    };
    for (const CastleCase& c : cases) {
        SCOPED_TRACE(c.fen);
        POSITION pos = fen(c.fen);
        const bool w = pos.whiteMove;
        // The castling text is the king's two-square step, so it depends on the side to move.
        const std::string shortC = w ? "e1g1" : "e8g8", longC = w ? "e1c1" : "e8c8";
        auto has = [](const std::vector<std::string>& v, const std::string& m) {
            return std::find(v.begin(), v.end(), m) != v.end();
        };
        const auto pseudo = texts(reg->MoveGen.pseudoLegalMoves(pos));
        const auto cc = texts(reg->MoveGen.pseudoLegalCapturesAndChecks(pos));
        const auto leg = texts(legal(pos));
        EXPECT_EQ(has(pseudo, shortC), c.shortListed);
        EXPECT_EQ(has(pseudo, longC), c.longListed);
        // Captures-and-checks lists castling under the same conditions as the full generator,
        // whether or not the rook gives check.
        EXPECT_EQ(has(cc, shortC), c.shortListed);
        EXPECT_EQ(has(cc, longC), c.longListed);
        EXPECT_EQ(has(leg, shortC), c.shortLegal);
        EXPECT_EQ(has(leg, longC), c.longLegal);
        // The captures generator leaves castling out; the short one is tested here.
        EXPECT_FALSE(has(texts(reg->MoveGen.pseudoLegalCaptures(pos)), shortC));
    }
    // The king moves and the two castlings close the list, short first.
    const POSITION pos = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const auto all = texts(reg->MoveGen.pseudoLegalMoves(pos));
    // Without seven moves the iterator end() - 7 below would point before the list.
    ASSERT_GE(all.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 7, all.end()),
              (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1g1", "e1c1"}));
}

// The pawn on d4 checks the king on e5 and can be removed by e4d3. The capturing pawn lands on d3,
// which is neither the checker's square nor between it and the king, so evasions limited to those
// target squares would lose this move.
TEST_F(MoveGenTest, EvasionsAllowEnPassantOfTheChecker) {
    const POSITION pos = fen("8/8/8/4k3/3Pp3/8/8/4K3 b - d3 0 1");
    // The premise of the test: had the reader dropped the en passant square, the search below
    // would fail for an unrelated reason.
    ASSERT_EQ(pos.epSquare, sq("d3"));
    const auto ev = texts(reg->MoveGen.checkEvasions(pos));
    EXPECT_NE(std::find(ev.begin(), ev.end(), "e4d3"), ev.end());
}

TEST_F(MoveGenTest, AttackAndCheckTests) {
    const MOVEGEN& mg = reg->MoveGen;
    POSITION start = fen(TEXTIO::startPosFEN);
    EXPECT_FALSE(mg.inCheck(start));
    EXPECT_FALSE(mg.canTakeKing(start));
    MoveList l = mg.pseudoLegalMoves(start);
    // A recognisable score, so the zeros expected below must come from removeIllegal resetting the
    // moves it keeps.
    for (MOVE& m : l) m.score = 77;
    const auto before = texts(l);
    const POSITION startCopy = start;
    mg.removeIllegal(start, l);
    EXPECT_EQ(texts(l), before);
    for (const MOVE& m : l) EXPECT_EQ(m.score, 0);
    // The filter may work on the position itself but has to hand it back equal to how it came in.
    EXPECT_TRUE(start == startCopy);

    POSITION pos = build({{"g1", P::WKING}, {"e1", P::WROOK}, {"e8", P::BKING}}, true);
    const uint32_t key = pos.hashKey;
    EXPECT_TRUE(mg.canTakeKing(pos));
    // The question is put from the other side's view, so the hash key and the side to move are
    // compared to see that nothing of it remains.
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_TRUE(pos.whiteMove);
    // inCheck concerns the king of the side to move, canTakeKing that of the opponent. With the
    // rook on e1 facing the king on e8, changing the side to move therefore swaps the two answers.
    EXPECT_FALSE(mg.inCheck(pos));
    pos.setWhiteMove(false);
    EXPECT_TRUE(mg.inCheck(pos));
    EXPECT_FALSE(mg.canTakeKing(pos));

    struct AttackCase {
        const char* fen;
        const char* square;
        bool attacked;  // by the side not to move
    };
    // Turning the side to move turns the attacker: d7 next to the black king is attacked with
    // White to move and not with Black to move. Pawns attack diagonally forward, so a black pawn
    // on d4 covers c3 but not d3, and a pawn on b2 shuts the a1 bishop off from h8.
    const AttackCase attacks[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e6", false},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d7", true},  // black king
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "d7", false},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "f2", true},
        {"4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", "c3", true},
        {"4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", "d3", false},
        {"4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", "e5", true},
        {"4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", "e3", false},
        {"4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", "g1", true},
        {"4k3/8/8/8/8/8/8/b3K3 w - - 0 1", "h8", true},
        {"4k3/8/8/8/8/8/1P6/b3K3 w - - 0 1", "h8", false},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", "a8", true},
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "b2", false},
    };
    for (const AttackCase& c : attacks) {
        FenResult r = reg->TextIO.readFEN(c.fen);
        if (!r.pos) {
            // Positions with the side to move in check are fine; a refusal means a typo here.
            ADD_FAILURE() << c.fen << ": " << r.error;
            // There is no position to dereference in this row, but the remaining rows can still
            // run.
            continue;
        }
        EXPECT_EQ(mg.sqAttacked(*r.pos, sq(c.square)), c.attacked) << c.fen << " " << c.square;
    }
}

// Two rows go beyond plain pins. After b5c6 en passant both b5 and c5 are empty, so the rook on h5
// reaches the king on a5. And a king on e1 checked from a1 may not go to f1, because once it has
// left e1 the rook sees through to that square.
TEST_F(MoveGenTest, RemoveIllegalDropsPinnedAndSelfCheckingMoves) {
    struct LegalCase {
        const char* what;
        const char* fen;
        std::vector<std::string> legal;
        const char* ep = nullptr;  // set after reading, past the reader's own check
    };
    const LegalCase cases[] = {
        {"pinned bishop", "4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", {"e1d1", "e1f1", "e1d2", "e1f2"}},
        {"pinned rook moves along the pin",
         "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1",
         {"e2e3", "e2e4", "e2e5", "e2e6", "e2e7", "e2e8", "e1d1", "e1f1", "e1d2", "e1f2"}},
        {"en passant exposing the king along the rank",
         "8/8/8/KPp4r/8/8/8/7k w - - 0 1",
         {"a5a4", "a5a6", "a5b6", "b5b6"},
         "c6"},
        {"en passant capturing the checker",
         "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
         {"c5b4", "c5c4", "c5d4", "c5b5", "c5d5", "c5b6", "c5c6", "c5d6", "e4d3"}},
        {"king may not step along the checking line",
         "4k3/8/8/8/8/8/8/r3K3 w - - 0 1",
         {"e1e2", "e1d2", "e1f2"}},
        {"no legal move: stalemate", "k7/8/1Q6/8/8/8/8/7K b - - 0 1", {}},
        {"no legal move: mate", "k7/1Q6/2K5/8/8/8/8/8 b - - 0 1", {}},
    };
    for (const LegalCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + c.fen);
        POSITION pos = fen(c.fen);
        if (c.ep) {
            // Only the en passant square is changed on the finished position, so the pieces stay
            // as the FEN placed them.
            pos.setEpSquare(sq(c.ep));
            const auto pseudo = texts(reg->MoveGen.pseudoLegalMoves(pos));
            // The capture has to be among the pseudo-legal moves first; only then does its absence
            // from the legal list show that the filter removed it. The origin b5 is fixed, so a
            // further row using ep needs its capturing pawn there.
            EXPECT_NE(std::find(pseudo.begin(), pseudo.end(), std::string("b5") + c.ep), pseudo.end());
        }
        std::vector<std::string> got = texts(legal(pos)), want = c.legal;
        // Both lists are sorted because this table is written by hand for content; the order is
        // covered by the generator tests.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// The expected answer is for the opponent's king after the move, although the position given is
// the one before it.
struct GivesCheckCase {
    const char* what;
    const char* fen;
    const char* move;
    bool check;
};

TEST_F(MoveGenTest, GivesCheckBeforeTheMove) {
    // The prediction has to treat squares the move empties as open. After b7b8q the queen looks
    // down the file through b7 to the king on b3, while a bishop on b8 does not. In the rank rows
    // en passant clears two squares at once: with a rook on a5 and a king on h5, e5d6 removes both
    // the d5 and the e5 pawn from between them.
    const GivesCheckCase cases[] = {
        {"rook onto the open file", "3k4/8/8/8/8/8/7R/6K1 w - - 0 1", "h2d2", true},
        {"rook next to the king", "3k4/7R/8/8/8/8/8/6K1 w - - 0 1", "h7d7", true},
        {"rook off the lines", "3k4/8/8/8/8/8/7R/6K1 w - - 0 1", "h2h3", false},
        {"knight jump", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b1c3", false},
        {"knight jump to check", "4k3/8/8/3N4/8/8/8/4K3 w - - 0 1", "d5f6", true},
        {"pawn push checks diagonally", "8/8/4k3/8/3P4/8/8/4K3 w - - 0 1", "d4d5", true},
        {"pawn push in front of the king", "8/8/3k4/8/3P4/8/8/4K3 w - - 0 1", "d4d5", false},
        {"black pawn checks downward", "4k3/8/8/3p4/8/4K3/8/8 b - - 0 1", "d5d4", true},
        {"discovered by the knight, bishop behind", "7k/8/8/8/3N4/8/8/B3K3 w - - 0 1", "d4e2", true},
        {"discovered by the pawn push", "7k/8/8/8/3P4/8/8/B3K3 w - - 0 1", "d4d5", true},
        {"pawn capture stays on the line", "7k/8/8/4p3/3P4/8/8/B3K3 w - - 0 1", "d4e5", false},
        {"queen promotion on the line", "8/1P6/8/8/8/1k6/8/4K3 w - - 0 1", "b7b8q", true},
        {"rook promotion on the line", "8/1P6/8/8/8/1k6/8/4K3 w - - 0 1", "b7b8r", true},
        {"bishop promotion on the line", "8/1P6/8/8/8/1k6/8/4K3 w - - 0 1", "b7b8b", false},
        {"knight promotion on the line", "8/1P6/8/8/8/1k6/8/4K3 w - - 0 1", "b7b8n", false},
        {"knight promotion checks", "8/1P6/2k5/8/8/8/8/4K3 w - - 0 1", "b7b8n", true},
        {"short castling rook on the f-file", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        {"short castling without check", "6k1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        {"long castling rook along the rank", "8/8/8/8/8/8/8/R3K1k1 w Q - 0 1", "e1c1", true},
        {"black long castling on the d-file", "r3k3/8/8/8/8/8/8/3K4 b q - 0 1", "e8c8", true},
        {"en passant opens the rank", "8/8/8/R2pP2k/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"en passant opens the rank to the left", "8/8/8/2kpP2R/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"en passant beside the king, nothing behind", "8/8/8/2kpP3/8/8/8/4K3 w - d6 0 1", "e5d6", false},
        {"en passant opens a diagonal", "6k1/8/8/3pP3/8/1B6/8/4K3 w - d6 0 1", "e5d6", true},
        {"en passant, diagonal still blocked", "6k1/8/4N3/3pP3/8/1B6/8/4K3 w - d6 0 1", "e5d6", false},
        {"en passant off every line", "8/8/8/3pP3/8/1B6/8/k3K3 w - d6 0 1", "e5d6", false},
        {"black en passant opens the rank", "8/8/8/8/K2Pp2r/8/8/7k b - d3 0 1", "e4d3", true},
    };
    for (const GivesCheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + c.fen + " " + c.move);
        POSITION pos = fen(c.fen);
        auto m = reg->TextIO.stringToMove(pos, c.move);
        // The move text has to be recognised in this position; the optional is dereferenced from
        // here on.
        ASSERT_TRUE(m.has_value());
        const POSITION before = pos;
        EXPECT_EQ(reg->MoveGen.givesCheck(pos, *m), c.check);
        // givesCheck gets the position by mutable reference or not, the caller must find it
        // unchanged, because the move is made on it next.
        EXPECT_TRUE(pos == before);
        UNDOINFO u;
        pos.makeMove(*m, u);
        // After the move the opponent is to move, so inCheck now asks about the same king. This
        // tests the hand-written expectation itself as well as the prediction.
        EXPECT_EQ(reg->MoveGen.inCheck(pos), c.check) << "after the move";
        pos.unMakeMove(*m, u);
    }
}

// A walk goes from the given square by a fixed step, skips the start square and returns the first
// piece met, or EMPTY when the board ends. Steps that are not a queen direction return EMPTY
// without a walk.
TEST_F(MoveGenTest, RayWalks) {
    const MOVEGEN& mg = reg->MoveGen;
    const POSITION pos = fen("4k3/8/8/8/8/8/8/R3K2r w - - 0 1");
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), 17), P::EMPTY);  // knight steps are not walked
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), 10), P::EMPTY);
    // From e1 the step 9 visits f2, g3 and h4; the next sum, 40, is a5 on the other edge and must
    // not be taken for a continuation.
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), 9), P::EMPTY);  // off the board past h4
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("h1"), 1), P::EMPTY);  // no wrap onto the next rank
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("a1"), -1), P::EMPTY);
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), 1), P::BROOK);
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), -1), P::WROOK);
    EXPECT_EQ(mg.nextPieceSafe(pos, sq("e1"), 8), P::BKING);
    EXPECT_EQ(mg.nextPiece(pos, sq("e1"), 8), P::BKING);
    // A step of zero would stay on the start square forever, so it has to be answered without
    // walking.
    EXPECT_EQ(mg.nextPiece(pos, sq("e1"), 0), P::EMPTY);
}

// Random games from positions rich in castling, en passant, pins and promotions.
class RandomGames : public MoveGenTest {
protected:
    // Plays random legal games and hands each position with its legal moves to f before a move is
    // made. The callback may make moves on the position but must take them back: the next move is
    // drawn from the list computed beforehand and would not fit a changed board.
    template <class F>
    static void forEachPosition(int games, uint64_t seed, F f) {
        static const char* starts[] = {
            TEXTIO::startPosFEN,
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
            "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
            "8/3k4/8/r1pP3K/8/8/6B1/8 w - c6 0 1",
            "4k3/1P4p1/8/2pP4/8/8/1p4P1/4K3 w - c6 0 30",
            "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1",
        };
        // The seed is fixed by the caller, so a failing game comes up again on the next run.
        SeededRandom rnd(seed);
        for (int game = 0; game < games; game++) {
            // The starts are used in turn; 200 games over eight positions give each of them 25
            // games.
            POSITION pos = fen(starts[game % std::size(starts)]);
            for (int ply = 0; ply < 150; ply++) {
                MoveList moves = legal(pos);
                // Mate and stalemate leave no move, and stopping there also keeps the modulo below
                // from dividing by zero. A clock of 100 half-moves ends the game as well.
                if (moves.size == 0 || pos.halfMoveClock >= 100) break;
                f(pos, moves);
                // The undo record is discarded, since a game only moves forward.
                UNDOINFO u;
                pos.makeMove(moves.m[rnd.next() % moves.size], u);
            }
        }
    }
};

// Two filters run on copies of the same list. The reference, as removeIllegalByMakeMove is used
// here, has to agree with removeIllegal on each surviving move and on their order, which comparing
// the texts in sequence shows.
TEST_F(RandomGames, FastLegalityFilterEqualsTheReference) {
    const MOVEGEN& mg = reg->MoveGen;
    forEachPosition(200, 99, [&](POSITION& pos, const MoveList&) {
        const POSITION before = pos;
        for (Gen g : {Gen::All, Gen::CapturesAndChecks, Gen::Captures, Gen::Evasions}) {
            // Evasions answer a check, so that generator is run only when the side to move is in
            // one.
            if (g == Gen::Evasions && !mg.inCheck(pos)) continue;
            MoveList fast = generate(g, pos), ref = fast;
            mg.removeIllegal(pos, fast);
            mg.removeIllegalByMakeMove(pos, ref);
            ASSERT_EQ(texts(fast), texts(ref)) << genName(g) << " " << reg->TextIO.toFEN(pos);
            // Checked after both filters, so a position altered by either of them stops the game
            // at once.
            ASSERT_TRUE(pos == before);
        }
    });
}

// The prediction made on the untouched position is compared with inCheck after really making the
// move. Using pseudo-legal moves brings in pinned pieces that leave their line, which a run over
// legal moves would miss.
TEST_F(RandomGames, GivesCheckAgreesWithMakingTheMove) {
    const MOVEGEN& mg = reg->MoveGen;
    forEachPosition(200, 7, [&](POSITION& pos, const MoveList& legalAll) {
        // Every pseudo-legal move, pinned pieces included; a king stepping next to the other
        // king attacks it without giving check, so illegal king moves are left out.
        const MoveList all = mg.pseudoLegalMoves(pos);
        for (const MOVE& m : all) {
            // Only king moves are looked up in the legal list; an illegal move of another piece is
            // still compared.
            if (pos.squares[m.from] == (pos.whiteMove ? P::WKING : P::BKING) &&
                std::none_of(legalAll.begin(), legalAll.end(),
                             [&](const MOVE& l) { return l.equalsMove(m); }))
                continue;
            const bool predicted = mg.givesCheck(pos, m);
            UNDOINFO u;
            pos.makeMove(m, u);
            const bool actual = mg.inCheck(pos);
            // Undone before the assertion, so the failure message prints the position in which the
            // move was predicted.
            pos.unMakeMove(m, u);
            ASSERT_EQ(predicted, actual) << reg->TextIO.toFEN(pos) << " " << TEXTIO::moveToUCIString(m);
        }
    });
}

// The restricted generators against the full one: the same legal evasions in the same
// order; the captures generator lists exactly the captures and queen/knight promotions;
// captures-and-checks holds every legal capture, promotion to queen or knight and check.
TEST_F(RandomGames, RestrictedGeneratorsAgreeWithTheFullOne) {
    const MOVEGEN& mg = reg->MoveGen;
    forEachPosition(200, 2024, [&](POSITION& pos, const MoveList& legalAll) {
        const MoveList all = mg.pseudoLegalMoves(pos);
        // En passant lands on an empty square, so a pawn reaching epSquare counts as a capture
        // too. Mapping the piece to its white counterpart lets one comparison serve both colours.
        auto isCapture = [&](const MOVE& m) {
            const int p = P::makeWhite(pos.squares[m.from]);
            return pos.squares[m.to] != P::EMPTY || (p == P::WPAWN && m.to == pos.epSquare);
        };
        // The promotions the restricted generators list. Rook and bishop are left out, also when
        // the pawn captures while promoting.
        auto qn = [](const MOVE& m) {
            const int p = P::makeWhite(m.promoteTo);
            return p == P::WQUEEN || p == P::WKNIGHT;
        };
        std::vector<std::string> expectCaptures;
        // A capture counts here only without promotion, so b2a1r is not expected while b2a1q and
        // b2a1n enter through the second condition, as do quiet queen and knight promotions.
        for (const MOVE& m : all)
            if ((isCapture(m) && m.promoteTo == P::EMPTY) || qn(m))
                expectCaptures.push_back(TEXTIO::moveToUCIString(m));
        std::vector<std::string> caps = texts(mg.pseudoLegalCaptures(pos));
        // The two generators order pieces differently, knights before the king in captures and
        // after it in the full list, so only the contents can be compared.
        std::sort(caps.begin(), caps.end());
        std::sort(expectCaptures.begin(), expectCaptures.end());
        ASSERT_EQ(caps, expectCaptures) << reg->TextIO.toFEN(pos);

        const auto ccList = texts(mg.pseudoLegalCapturesAndChecks(pos));
        const std::set<std::string> cc(ccList.begin(), ccList.end());
        const auto allTexts = texts(all);
        const std::set<std::string> allSet(allTexts.begin(), allTexts.end());
        // Captures-and-checks may hold quiet moves that give no check, such as castling, but not a
        // move the full generator does not know.
        for (const std::string& t : ccList)
            ASSERT_TRUE(allSet.count(t)) << t << " " << reg->TextIO.toFEN(pos);
        for (const MOVE& m : legalAll) {
            const bool underPromotion = m.promoteTo != P::EMPTY && !qn(m);
            // Promotions to rook or bishop are outside the guarantee, even when they capture or
            // give check.
            if (underPromotion) continue;
            UNDOINFO u;
            pos.makeMove(m, u);
            // Check is established by making the move and not by givesCheck, so an error in the
            // prediction cannot hide a missing move.
            const bool check = mg.inCheck(pos);
            pos.unMakeMove(m, u);
            if (check || isCapture(m) || m.promoteTo != P::EMPTY) {
                ASSERT_TRUE(cc.count(TEXTIO::moveToUCIString(m)))
                    << TEXTIO::moveToUCIString(m) << " " << reg->TextIO.toFEN(pos);
            }
        }

        if (mg.inCheck(pos)) {
            MoveList ev = mg.checkEvasions(pos);
            // Evasions are still pseudo-legal, for example a king step that stays on the checker's
            // line. Only after filtering can they equal the legal moves, and the order has to
            // match too.
            mg.removeIllegal(pos, ev);
            ASSERT_EQ(texts(ev), texts(legalAll)) << reg->TextIO.toFEN(pos);
        }
    });
}

}  // namespace
}  // namespace orvane
