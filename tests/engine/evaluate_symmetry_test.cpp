// The evaluation over many positions: colour symmetry, cache transparency and no
// allocation once the cache slots exist.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate.h"
#include "registry.h"

// Counts every unaligned operator new of the test binary. All unaligned forms are replaced,
// so that each allocation and its release meet in malloc and free. Weak, so that another
// replacement in the same binary takes precedence; the test then checks that the counter
// counts at all.
namespace {
// Relaxed increments are enough because the tests compare only totals and use the counter to order
// no other data.
std::atomic<long> newCalls{0};
}
__attribute__((weak)) void* operator new(std::size_t n) {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes becomes one byte: malloc(0) may return null, which would be taken
    // for exhausted memory and throw, while operator new must return a valid pointer.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t n) {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
__attribute__((weak)) void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p) noexcept { std::free(p); }
// The size is ignored because free needs only the pointer. The sized forms are replaced too, so
// that these releases reach free like the others.
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace orvane {
namespace {

using P = PIECE;

// Ranks flipped, colours swapped, castling rights, en-passant square and side to move
// mirrored.
POSITION mirrored(const POSITION& templ, const POSITION& pos) {
    // The twin starts as a copy of templ, and the loop writes only occupied squares, so templ must
    // have an empty board or its own pieces would stay in the twin.
    POSITION m = templ;
    for (int sq = 0; sq < 64; sq++) {
        const int p = pos.squares[sq];
        // XOR with 56 flips the rank and keeps the file: e2 is 12 and becomes 52, e7. A black
        // piece's code is its white counterpart's plus 6.
        if (p != P::EMPTY) m.setPiece(sq ^ 56, PIECE::isWhite(p) ? p + 6 : p - 6);
    }
    const int c = pos.castleMask;
    // The two low bits and the two bits above them trade places, so 0b0001 becomes 0b0100 and a
    // full mask of 15 stays 15.
    m.setCastleMask(((c & 3) << 2) | ((c >> 2) & 3));
    // -1 means no en-passant square and must bypass the XOR, which would turn it into -57. A real
    // square flips like a piece: e3 (20) becomes e6 (44).
    m.setEpSquare(pos.epSquare < 0 ? -1 : pos.epSquare ^ 56);
    m.setWhiteMove(!pos.whiteMove);
    m.halfMoveClock = pos.halfMoveClock;
    m.fullMoveCounter = pos.fullMoveCounter;
    return m;
}

// The registry and the position list are built once and shared by the tests, which leave the
// positions unchanged. The evaluator's caches carry over from test to test, so a test that depends
// on their state calls ClearHash first.
class EvaluateSymmetryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        reg = makeRegistry(5).release();
        positions = new std::vector<POSITION>();
        // The fixed seed starts the same random sequence in each run, so a failing position can be
        // reproduced.
        SeededRandom rnd(20240611);
        const POSITION start = *reg->TextIO.readFEN(TEXTIO::startPosFEN).pos;
        MoveList moves;
        UNDOINFO undo;
        for (int g = 0; g < 60; g++) {
            POSITION pos = start;
            for (int ply = 0; ply < 200; ply++) {
                reg->MoveGen.legalMoves(pos, moves);
                // A game ends early when no legal move is left, which also keeps the modulo below
                // from dividing by zero.
                if (moves.size == 0) break;
                // The undo record is overwritten by each move and never used to take one back,
                // since each game starts from a fresh copy of the start position.
                pos.makeMove(moves.m[rnd.next() % static_cast<uint64_t>(moves.size)], undo);
                reg->TextIO.fixupEPSquare(pos);
                positions->push_back(pos);
            }
        }
        for (const char* f : classicFens) {
            FenResult r = reg->TextIO.readFEN(f);
            ASSERT_TRUE(r.pos.has_value()) << f << ": " << r.error;
            positions->push_back(*r.pos);
            POSITION other = *r.pos;  // the same placement with the other side to move
            // An en-passant square belongs to the side about to capture, so it cannot stay when
            // the move passes to the opponent.
            other.setEpSquare(-1);
            other.setWhiteMove(!other.whiteMove);
            positions->push_back(other);
        }
    }
    static void TearDownTestSuite() {
        delete positions;
        delete reg;
        positions = nullptr;
        reg = nullptr;
    }

    // Several of these endings also appear in evaluate_test.cpp with expected values; here they
    // are checked for symmetry and cache behaviour only.
    static constexpr const char* classicFens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq c6 0 4",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 0 8",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
        "8/8/8/8/8/P7/P7/4K2k w - - 0 1",
        "7k/8/8/8/8/P7/P7/4K3 b - - 0 1",
        "7Q/8/8/4K3/8/8/p7/1k6 w - - 0 1",
        "8/6PK/8/4k3/8/8/8/8 w - - 0 1",
        "8/4k3/8/4K3/4P3/8/8/8 w - - 0 1",
        "k7/8/8/8/8/8/8/2B1K1N1 w - - 0 1",
        "k7/8/8/P7/8/8/8/2B1K3 w - - 0 1",
        "k7/8/8/P6p/8/8/8/R3K3 w - - 0 1",
        "4k3/8/2b5/8/8/8/8/R3K3 w - - 0 1",
        "4k3/B1p5/1p6/8/8/8/8/3QK3 w - - 0 1",
        "rr5k/6pp/8/8/4K3/8/8/RR6 w - - 0 1",
        "4k2r/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w Kk - 0 1",
        "4k3/8/8/3p4/8/5N2/8/4K3 w - - 0 1",
        "8/8/8/8/8/8/5k2/K6Q b - - 0 1",
    };

    static Registry* reg;
    static std::vector<POSITION>* positions;
};
Registry* EvaluateSymmetryTest::reg = nullptr;
std::vector<POSITION>* EvaluateSymmetryTest::positions = nullptr;

// Every weight moved off its default by a different amount, so that a weight used for one
// colour only, or with a colour's own index, shows even where the real sets agree.
EvalWeights shiftedWeights() {
    EvalWeights w = defaultEvalWeights;
    int i = 0;
    forEachWeight(w, [&](std::string_view, std::span<int> run) {
        for (int& v : run) v += 1 + (i++ * 7) % 23;
    });
    return w;
}
const EvalWeights shiftedEvalWeights = shiftedWeights();

class EvaluateSetSymmetryTest : public EvaluateSymmetryTest,
                                public ::testing::WithParamInterface<const EvalWeights*> {};

TEST_P(EvaluateSetSymmetryTest, MirroredTwinScoresTheSameForTheSideToMove) {
    ASSERT_GT(positions->size(), 5000u);
    EVALUATE ev(reg->BitBoard, reg->Kpk, {}, *GetParam());
    ev.initAll();
    int failures = 0;
    for (const POSITION& pos : *positions) {
        const POSITION twin = mirrored(reg->Position, pos);
        ASSERT_EQ(twin.consistencyError(), "");
        const EvalBreakdown a = ev.evalBreakdown(pos);
        const EvalBreakdown b = ev.evalBreakdown(twin);
        if (a.score != b.score && ++failures <= 5) {
            ADD_FAILURE() << reg->TextIO.toFEN(pos) << ": " << a.score << " vs " << b.score << "\n  terms "
                          << a.material << "/" << b.material << " " << a.pieceSquare << "/" << b.pieceSquare
                          << " " << a.pawn << "/" << b.pawn << " " << a.trade << "/" << b.trade << " "
                          << a.castle << "/" << b.castle << " " << a.rook << "/" << b.rook << " " << a.bishop
                          << "/" << b.bishop << " " << a.threat << "/" << b.threat << " " << a.kingSafety
                          << "/" << b.kingSafety << " " << a.endGame << "/" << b.endGame;
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, EvaluateSetSymmetryTest,
                         ::testing::Values(&defaultEvalWeights, &fullStrengthEvalWeights,
                                           &shiftedEvalWeights),
                         [](const ::testing::TestParamInfo<const EvalWeights*>& info) {
                             return std::string(info.param == &defaultEvalWeights        ? "Default"
                                                : info.param == &fullStrengthEvalWeights ? "FullStrength"
                                                                                         : "Shifted");
                         });

// The endgame rules alone, for any score handed in: the twin with the opposite score gets
// the opposite result.
TEST_F(EvaluateSymmetryTest, EndgameRulesAreColourSymmetricForAnyScore) {
    const EVALUATE& ev = reg->Evaluate;
    int endings = 0;
    for (const POSITION& pos : *positions) {
        if (pos.wMtrl + pos.bMtrl > 3600) continue;
        endings++;
        const POSITION twin = mirrored(reg->Position, pos);
        // Both signs are tried because the rules may replace or scale the score whichever side it
        // favours. Values near zero show up uneven rounding: a division must truncate 1 and -1
        // alike.
        for (int score : {-1500, -300, -50, -1, 0, 1, 50, 300, 1500})
            ASSERT_EQ(ev.endGameEval(twin, -score), -ev.endGameEval(pos, score))
                << reg->TextIO.toFEN(pos) << " with " << score;
    }
    // Guards against passing on too few samples if the random games seldom reach low material.
    EXPECT_GT(endings, 500);
}

TEST_F(EvaluateSymmetryTest, WarmCachesGiveTheValuesOfClearedCaches) {
    EVALUATE& ev = reg->Evaluate;
    ev.ClearHash();
    std::vector<int> warm;
    // This pass starts empty, but later positions may reuse entries left by earlier ones. The next
    // loop repeats it with filled caches, and the last clears before each position, so a wrongly
    // reused entry shows as a difference.
    for (const POSITION& pos : *positions) warm.push_back(ev.evalPos(pos));
    for (size_t i = 0; i < positions->size(); i++) EXPECT_EQ(ev.evalPos((*positions)[i]), warm[i]) << i;
    for (size_t i = 0; i < positions->size(); i++) {
        ev.ClearHash();
        ASSERT_EQ(ev.evalPos((*positions)[i]), warm[i]) << reg->TextIO.toFEN((*positions)[i]);
    }
    ev.ClearHash();
    EXPECT_EQ(ev.pawnHashPages(), 0u);
    EXPECT_EQ(ev.kingSafetyHashPages(), 0u);
}

TEST_F(EvaluateSymmetryTest, NothingIsAllocatedOnceTheCacheSlotsExist) {
    const long before = newCalls.load();
    delete new int(1);
    // If the probe allocation left the counter unchanged, a zero difference further down would
    // prove nothing, so the test skips.
    if (newCalls.load() == before) GTEST_SKIP() << "operator new is replaced elsewhere in this binary";

    EVALUATE& ev = reg->Evaluate;
    ev.ClearHash();
    long long sum = 0;
    for (const POSITION& pos : *positions) sum += ev.evalPos(pos);
    EXPECT_GT(ev.pawnHashPages(), 0u);  // the first pass makes the slots
    // The page counts are taken after the first pass, so the later comparison shows whether
    // repeated evaluation adds pages.
    const size_t pawnPages = ev.pawnHashPages(), kingPages = ev.kingSafetyHashPages();

    // Read after the warm-up, so that allocations made while filling the caches are not counted.
    const long start = newCalls.load();
    for (int pass = 0; pass < 2; pass++)
        for (const POSITION& pos : *positions) sum += ev.evalPos(pos);
    // The difference is computed before gtest handles the result, so its own allocations do not
    // count. Printing sum also puts the evaluation results to use.
    EXPECT_EQ(newCalls.load() - start, 0) << sum;
    EXPECT_EQ(ev.pawnHashPages(), pawnPages);
    EXPECT_EQ(ev.kingSafetyHashPages(), kingPages);
}

}  // namespace
}  // namespace orvane
