// The static evaluation: the blend, each term on positions whose value is known by hand,
// the endgame rules, colour symmetry, and the caches.
#include "evaluate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using P = PIECE;

int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

class EvaluateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reg = makeRegistry(11).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    void SetUp() override { reg->Evaluate.ClearHash(); }

    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    static EvalBreakdown terms(const std::string& text) { return reg->Evaluate.evalBreakdown(fen(text)); }
    static int eval(const POSITION& pos) { return reg->Evaluate.evalPos(pos); }

    static Registry* reg;
};
Registry* EvaluateTest::reg = nullptr;

TEST(EvaluateInterpolate, TruncatesOnceAfterTheSum) {
    struct Case {
        int x, x1, y1, x2, y2, expected;
    };
    const Case cases[] = {
        {700, 600, -16, 3200, 24, -14},  // -14.46: truncating the quotient first would give -15
        {500, 600, 7, 3200, 30, 7},      // below x1
        {600, 600, 7, 3200, 30, 7},
        {4000, 600, 7, 3200, 30, 30},  // above x2
        {3200, 600, 7, 3200, 30, 30},
        {5, 0, 10, 10, 5, 7},  // quotient -2.5 plus 10
        {1, 0, 0, 3, -2, 0},   // -0.67 toward zero
        {2, 0, 0, 3, -2, -1},  // -1.33 toward zero
        {1200, 1000, 0, 4000, -40, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EVALUATE::interpolate(c.x, c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x << ", " << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
}

TEST_F(EvaluateTest, InitialPositionIsZeroForEitherSide) {
    EXPECT_EQ(eval(fen(TEXTIO::startPosFEN)), 0);
    EXPECT_EQ(eval(fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")), 0);
}

TEST_F(EvaluateTest, BreakdownAddsUpToTheScore) {
    const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
    for (const char* f : fens) {
        const POSITION pos = fen(f);
        const EvalBreakdown t = reg->Evaluate.evalBreakdown(pos);
        const int white = t.material + t.pieceSquare + t.pawn + t.trade + t.castle + t.rook + t.bishop +
                          t.threat + t.kingSafety + t.endGame;
        EXPECT_EQ(t.score, pos.whiteMove ? white : -white) << f;
        EXPECT_EQ(t.score, eval(pos)) << f;
    }
}

TEST_F(EvaluateTest, CastleFactorTable) {
    const EVALUATE& ev = reg->Evaluate;
    EXPECT_EQ(ev.getCastleFactor(0x80), 512);         // short castling, path free
    EXPECT_EQ(ev.getCastleFactor(0x80 | 0x20), 341);  // one piece in the way
    EXPECT_EQ(ev.getCastleFactor(0x80 | 0x60), 256);
    EXPECT_EQ(ev.getCastleFactor(0x01 | 0x0E), 204);  // long castling, three in the way
    EXPECT_EQ(ev.getCastleFactor(0x01 | 0x80 | 0x6E), 256);
    EXPECT_EQ(ev.getCastleFactor(0x6E), 10);  // no right
    EXPECT_EQ(ev.getCastleFactor(0), 10);
}

TEST_F(EvaluateTest, CastlingTerm) {
    struct Case {
        const char* fen;
        int castle;
    };
    const Case cases[] = {
        // Full board, only White may castle, f1 and g1 empty: (29 * 512) >> 10.
        {"rnbqkbnr/pppppppp/8/8/8/5NP1/PPPPPPBP/RNBQK2R w K - 0 1", 14},
        {"rnbqk2r/ppppppbp/5np1/8/8/8/PPPPPPPP/RNBQKBNR b k - 0 1", -14},
        // Each side's gain is weighed by the opponent's pieces: Black with a lone rook
        // leaves White nothing to win by castling, but Black still gains against all of
        // White's pieces (and the colour-mirrored twin gets the opposite).
        {"4k2r/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w Kk - 0 1", -14},
        {"rnbqk2r/pppppppp/8/8/8/8/PPPPPPPP/4K2R w Kk - 0 1", 14},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(terms(c.fen).castle, c.castle) << c.fen;
}

TEST_F(EvaluateTest, RookTableBonusFadesWithTheOpponentsPawns) {
    // Rook on a7 (table value 15) against three pawns: 15 * 3 / 6 = 7.
    const int with = terms("4k3/R7/5ppp/8/8/8/8/4K3 w - - 0 1").pieceSquare;
    const int without = terms("4k3/8/5ppp/8/8/8/8/4K3 w - - 0 1").pieceSquare;
    EXPECT_EQ(with - without, 7);
}

TEST_F(EvaluateTest, PawnStructureEntries) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
        std::vector<const char*> passedW, passedB;
        int bonusW, bonusB;
    };
    const Case cases[] = {
        {"doubled and isolated; only the front pawn passed",
         "7k/8/8/8/8/P7/P7/4K3 w - - 0 1",
         -40,
         {"a3"},
         {},
         26,
         0},
        {"level neighbours do not stop each other",
         "4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1",
         0,
         {"d5"},
         {"e5"},
         36,
         30},
        {"an enemy pawn one rank up on the next file stops it",
         "4k3/8/4p3/3P4/8/8/8/4K3 w - - 0 1",
         0,
         {},
         {},
         0,
         0},
        {"adjacent files, protected passer",
         "4k3/8/8/3P4/4P3/8/8/4K3 w - - 0 1",
         -15,
         {"d5", "e4"},
         {},
         81,
         0},
        {"backward pawn c3", "4k3/8/8/3p4/3P4/2P5/8/4K3 w - - 0 1", -15, {}, {}, 0, 0},
        {"no pawns", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const POSITION pos = fen(c.fen);
        PawnHashData e;
        reg->Evaluate.computePawnHashData(pos, e);
        U64 pw = 0, pb = 0;
        for (const char* s : c.passedW) pw |= U64(1) << sq(s);
        for (const char* s : c.passedB) pb |= U64(1) << sq(s);
        EXPECT_EQ(e.key, pos.pawnZobristHash());
        EXPECT_EQ(e.score, c.score);
        EXPECT_EQ(e.passedPawnsW, pw);
        EXPECT_EQ(e.passedPawnsB, pb);
        EXPECT_EQ(e.passedBonusW, c.bonusW);
        EXPECT_EQ(e.passedBonusB, c.bonusB);
    }
}

TEST_F(EvaluateTest, PawnTermWithTheRaceAgainstTheKing) {
    struct Case {
        const char* fen;
        int pawn;
    };
    const Case cases[] = {
        // -40 structure, 26 doubled to 52, race 4 * 7 + 2^2 = 32, and the pawn cannot be caught.
        {"7k/8/8/8/8/P7/P7/4K3 w - - 0 1", 544},
        // King on g8: distance 6, s = 25; with White to move 5 < 6 still wins the race.
        {"6k1/8/8/8/8/P7/P7/4K3 w - - 0 1", 537},
        // With Black to move the king is a step closer: 5 < 5 fails.
        {"6k1/8/8/8/8/P7/P7/4K3 b - - 0 1", 37},
        // Without pawns the fresh slot for key 0 holds the empty structure.
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(terms(c.fen).pawn, c.pawn) << c.fen;
}

TEST_F(EvaluateTest, ThreatTerm) {
    struct Case {
        const char* fen;
        int threat;
    };
    const Case cases[] = {
        // A knight attacked by a pawn: (0 - 400 - 133.33) / 64.
        {"4k3/8/8/4p3/3N4/8/8/4K3 w - - 0 1", -8},
        // A queen attacked by a knight: -2400 / 64 = -37.5.
        {"4k3/8/8/1n6/3Q4/8/8/4K3 w - - 0 1", -37},
        {"4k3/8/8/1N6/3q4/8/8/4K3 w - - 0 1", 37},
        // Pieces do not count against pawns; knights against the king neither.
        {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(terms(c.fen).threat, c.threat) << c.fen;
}

TEST_F(EvaluateTest, BishopPairAndTrappedBishops) {
    // Both bishops shut in by their own pawns (mobility -15 each), so the term is -30 plus
    // the pair bonus 20 + 3 * (8 - pawns).
    EXPECT_EQ(terms("4k3/8/8/8/8/8/PPPPPPPP/B3K2B w - - 0 1").bishop, -30 + 20);
    EXPECT_EQ(terms("4k3/8/8/8/8/8/PP4PP/B3K2B w - - 0 1").bishop, -30 + 20 + 3 * 4);
    EXPECT_EQ(terms("4k3/8/8/8/8/8/1P4P1/B3K2B w - - 0 1").bishop, -30 + 20 + 3 * 6);
    EXPECT_EQ(terms("4k3/8/8/8/8/8/1PP3P1/B3K2B w - - 0 1").bishop, -30 + 35);  // 3 pawns
    // Two bishops on the same colour are no pair.
    EXPECT_EQ(terms("4k3/8/8/8/8/8/1P1P4/B1B1K3 w - - 0 1").bishop, -30);

    // The trap costs the difference that one of the trapping pawns makes.
    struct Trap {
        const char* trapped;
        const char* free;
        int cost;
    };
    const Trap traps[] = {
        {"4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", "4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", -150},
        {"4k3/B1p5/1p6/8/8/8/8/3QK3 w - - 0 1", "4k3/B7/1p6/8/8/8/8/3QK3 w - - 0 1", -150},
        {"4k3/5p1B/6p1/8/8/8/8/4K3 w - - 0 1", "4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", -150},
        {"4k3/5p1B/6p1/8/8/8/8/3QK3 w - - 0 1", "4k3/7B/6p1/8/8/8/8/3QK3 w - - 0 1", -100},
        {"4k3/8/8/8/8/1P6/b1P5/4K3 w - - 0 1", "4k3/8/8/8/8/1P6/b7/4K3 w - - 0 1", 150},
        {"3qk3/8/8/8/8/6P1/5P1b/4K3 w - - 0 1", "3qk3/8/8/8/8/6P1/7b/4K3 w - - 0 1", 100},
    };
    for (const Trap& t : traps)
        EXPECT_EQ(terms(t.trapped).bishop - terms(t.free).bishop, t.cost) << t.trapped;
}

TEST_F(EvaluateTest, OppositeColouredBishopsAloneHalveTheScore) {
    // The bishops mirror each other (equal mobility), so the bishop term is minus half of
    // what the earlier terms gave White's extra pawn.
    const EvalBreakdown t = terms("2b1k3/8/8/8/8/8/7P/2B1K3 w - - 0 1");
    const int before = t.material + t.pieceSquare + t.pawn + t.trade + t.castle + t.rook;
    EXPECT_GT(before, 100);
    EXPECT_EQ(t.bishop, -(before / 2));
    // Bishops on the same colour leave the score alone: the extra pawn (on no bishop's
    // diagonal) does not change the term.
    EXPECT_EQ(terms("3bk3/8/8/8/8/8/7P/2B1K3 w - - 0 1").bishop,
              terms("3bk3/8/8/8/8/8/8/2B1K3 w - - 0 1").bishop);
}

TEST_F(EvaluateTest, KingSafetyIsAFifteenthWithTwoRooksEach) {
    // White's king on e4 gets the bare -135; Black's king on h8 behind g7 and h7 scores
    // 15 * (6 - 9) - 50 = -95 (no White pawns on the g- and h-files). s = -40, and with an
    // average of 1200 per side the term is -40 * 200 / 3000 = -2.67, truncated to -2.
    EXPECT_EQ(terms("rr5k/6pp/8/8/4K3/8/8/RR6 w - - 0 1").kingSafety, -2);
    // Queens added: the Black queen hits d3, d4, d5, d6 and f6 of White's king zone (2 each),
    // so s = -40 - 4 * 10 = -80; an average of 2400 gives -80 * 1400 / 3000 = -37.33.
    EXPECT_EQ(terms("rr1q3k/6pp/8/8/4K3/8/8/RR1Q4 w - - 0 1").kingSafety, -37);
    // An average of a rook and a bishop or less: nothing.
    EXPECT_EQ(terms("r6k/6pp/8/8/4K3/8/8/R7 w - - 0 1").kingSafety, 0);
}

TEST_F(EvaluateTest, EndgameRules) {
    struct Case {
        const char* what;
        const char* fen;
        int score;  // accumulated score handed in
        int expected;
    };
    const Case cases[] = {
        {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 37, 0},
        {"king and bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 420, 0},
        {"knight against knight", "4k3/8/2n5/8/8/5N2/8/4K3 w - - 0 1", 15, 0},
        {"rook against bishop: divided by 8", "4k3/8/2b5/8/8/8/8/R3K3 w - - 0 1", 250, 31},
        {"minor piece against pawns: -B / 50", "4k3/8/8/3p4/8/5N2/8/4K3 w - - 0 1", 250, -2},
        {"minor piece against pawns, Black", "4k3/8/5n2/8/3P4/8/8/4K3 w - - 0 1", -250, 2},
        {"rook pawn and the wrong bishop, king in the corner", "k7/8/8/P7/8/8/8/2B1K3 w - - 0 1", 300, 0},
        {"rook pawn and the right bishop", "k7/8/8/P7/8/8/8/4KB2 w - - 0 1", 300, 300},
        {"h-pawn and the wrong bishop", "7k/8/8/7P/8/8/8/4KB2 w - - 0 1", 300, 0},
        {"Black's a-pawn and wrong bishop", "4k1b1/8/8/8/p7/8/8/K7 w - - 0 1", -300, 0},
        {"rook and rook pawn win with the king in the corner", "k7/8/8/P6p/8/8/8/R3K3 w - - 0 1", 900, 900},
        {"rook against bare king", "k7/8/8/8/8/8/8/1R2K3 w - - 0 1", 900, 1200},
        {"two knights", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 800, 16},
        {"two knights, Black", "1n2k1n1/8/8/8/8/8/8/4K3 w - - 0 1", -800, -16},
        {"bishop and knight, king in a dark corner", "8/8/8/8/8/8/8/k1B1K1N1 w - - 0 1", 850, 85 + 1100 + 70},
        {"bishop and knight, other dark corner", "7k/8/8/8/8/8/8/2B1K1N1 w - - 0 1", 850, 85 + 1100 + 70},
        {"bishop and knight, light corner", "k7/8/8/8/8/8/8/2B1K1N1 w - - 0 1", 850, 85 + 1100},
        {"bishop and knight, light corner h1", "8/8/8/8/8/8/8/2B1KN1k w - - 0 1", 850, 85 + 1100},
        {"bishop and knight, Black, light bishop, dark corner", "1nb1k3/8/8/8/8/8/8/K7 w - - 0 1", -850,
         -85 - 1100},
        {"bishop and knight, Black, light bishop, light corner", "1nb1k3/8/8/8/8/8/8/7K w - - 0 1", -850,
         -85 - 1100 - 70},
        {"queen against pawn: out of reach", "7Q/8/8/4K3/8/8/p7/1k6 w - - 0 1", 0, 20},
        {"queen against pawn: in reach", "7Q/8/8/3K4/8/8/p7/1k6 w - - 0 1", 0, 1040},
        {"queen against pawn, Black", "1K6/P7/8/8/3k4/8/8/7q w - - 0 1", 0, -1040},
        {"king and pawn, win on the h-side", "8/6PK/8/4k3/8/8/8/8 w - - 0 1", 0, 1175},
        {"king and pawn, opposition held", "8/4k3/8/4K3/4P3/8/8/8 w - - 0 1", 300, 0},
        {"king and pawn, Black wins", "8/8/8/8/4K3/8/6pk/8 b - - 0 1", 0, -1175},
        // The ending decides, not the sign of the score the earlier terms left.
        {"king and pawn for Black, earlier terms favouring White", "8/8/8/8/4K3/8/6pk/8 b - - 0 1", 50,
         -1175},
        {"king and pawn for White, earlier terms favouring Black", "8/6PK/8/4k3/8/8/8/8 w - - 0 1", -50,
         1175},
        {"Black's rook against a bare king, score for White", "1r2k3/8/8/8/8/8/8/4K3 w - - 0 1", 20, -280},
        {"White's rook against a bare king, score for Black", "4k3/8/8/8/8/8/8/1R2K3 w - - 0 1", -20, 280},
        {"too much material", "r3k3/8/8/8/8/8/PPPPPPPP/RNBQK3 w - - 0 1", 1234, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reg->Evaluate.endGameEval(fen(c.fen), c.score), c.expected) << c.fen;
    }
}

TEST(EvaluateEndgame, QueenAgainstPawnOnTheSecondRank) {
    // Black pawn a2, Black king b1: White king e5 is outside the a2 set, d5 inside.
    EXPECT_EQ(EVALUATE::evalKQKP(sq("e5"), sq("h1"), sq("b1"), sq("a2")), (1100 - 80) / 50);
    EXPECT_EQ(EVALUATE::evalKQKP(sq("d5"), sq("h1"), sq("b1"), sq("a2")), 1040);
    // A defending king away from the pawn's file cannot hold.
    EXPECT_EQ(EVALUATE::evalKQKP(sq("h8"), sq("h1"), sq("e1"), sq("a2")), 1100 - 20 * 7);
    EXPECT_EQ(EVALUATE::evalKQKP(sq("h8"), sq("h1"), sq("b3"), sq("a2")), 1100 - 20 * 7);
    // The centre pawn on the seventh is always lost.
    EXPECT_EQ(EVALUATE::evalKQKP(sq("h8"), sq("h1"), sq("d1"), sq("e2")), 1100 - 20 * 6);
}

TEST_F(EvaluateTest, KingAndPawnLookupMirrorsToTheASide) {
    const EVALUATE& ev = reg->Evaluate;
    // Pawn g7 guarded by the king on h7 promotes; mirrored it is the b-pawn with the king on a7.
    EXPECT_EQ(ev.kpkEval(sq("h7"), sq("e5"), sq("g7"), true), 1175);
    EXPECT_EQ(ev.kpkEval(sq("a7"), sq("d5"), sq("b7"), true), 1175);
    EXPECT_EQ(ev.kpkEval(sq("e5"), sq("e7"), sq("e4"), true), 0);
    EXPECT_EQ(ev.kpkEval(sq("e5"), sq("e7"), sq("e4"), false), 1200 - 25 * 4);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The set's own terms: the side to move's bonus and the piece values' correction, both
// before the endgame rules.
TEST_F(EvaluateTest, TempoAndMaterialCorrectionOfASet) {
    EvalWeights w = defaultEvalWeights;
    w.tempo = 9;
    w.materialAdjust = {40, 0, -7, 3, 5};  // queen, rook, bishop, knight, pawn
    EVALUATE ev(reg->BitBoard, reg->Kpk, {}, w);
    ev.initAll();
    struct Case {
        const char* fen;
        int materialChange;  // of the material term (White's view) against the default set
        int scoreChange;     // of the score (side to move)
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 9, 9},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", -9, 9},
        // White three pawns, two bishops and a knight against a queen
        {"4k3/8/8/8/q7/8/PPP5/2BBK1N1 w - - 0 1", 9 + 3 * 5 - 2 * 7 + 3 - 40, 9 + 3 * 5 - 2 * 7 + 3 - 40},
        {"4k3/8/8/8/8/8/8/4KN2 b - - 0 1", -9 + 3, 0},  // a knight alone: still a draw
    };
    for (const Case& c : cases) {
        const POSITION pos = fen(c.fen);
        const EvalBreakdown a = ev.evalBreakdown(pos), d = reg->Evaluate.evalBreakdown(pos);
        EXPECT_EQ(a.material - d.material, c.materialChange) << c.fen;
        EXPECT_EQ(a.score - d.score, c.scoreChange) << c.fen;
    }
}

// The levels search with the default set, the full-strength player with its own set, each
// with caches of its own.
TEST_F(EvaluateTest, TheRegistryKeepsOneEvaluationPerSet) {
    EXPECT_EQ(&reg->searchParts().evaluate, &reg->Evaluate);
    EXPECT_EQ(&reg->searchParts(false).evaluate.evalWeights(), &defaultEvalWeights);
    EXPECT_EQ(&reg->searchParts(true).evaluate, &reg->FullStrengthEvaluate);
    EXPECT_EQ(&reg->searchParts(true).evaluate.evalWeights(), &fullStrengthEvalWeights);

    reg->clearEvaluationCaches();
    eval(fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    EXPECT_GT(reg->Evaluate.pawnHashPages(), 0u);
    EXPECT_EQ(reg->FullStrengthEvaluate.pawnHashPages(), 0u);
    reg->clearEvaluationCaches();
    EXPECT_EQ(reg->Evaluate.pawnHashPages(), 0u);
}

}  // namespace
}  // namespace orvane
