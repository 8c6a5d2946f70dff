// The search: mate and draw scores, repetition, null-move conditions, pruning sizes, the
// root loop's time, node, depth and mate limits, mates found with their exact scores,
// reproducibility, and lines that reach the last ply record.
#include "search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using E = TTEntry;

// A scripted clock: every reading advances it by step milliseconds. With the periodic check
// pushed out of reach, the root loop reads it once per root move, so time counts root moves.
struct StepClock {
    double now = 0, step;
    int reads = 0;
    explicit StepClock(double step) : step(step) {}
};

class SearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reg = makeRegistry(7).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    void SetUp() override {
        tt = std::make_unique<TRANSP_TABLE>(reg->TranspositionTable.clone());
        tt->nextGeneration();
        reg->KillerTable.Init1();
        reg->Evaluate.ClearHash();
    }
    void TearDown() override { reg->log.sink = nullptr; }

    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    // A search set up on the position with the given game history (keys before it).
    std::unique_ptr<SEARCH> makeSearch(const POSITION& pos, Clock clock = steadyMillis,
                                       std::vector<uint32_t> history = {}) {
        auto s = std::make_unique<SEARCH>(reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable,
                                          reg->History, reg->log, std::move(clock));
        hashList = std::move(history);
        const int n = static_cast<int>(hashList.size());
        s->Search(pos, hashList, n, *tt);
        return s;
    }
    // A search on pos timed by clk alone, with the periodic clock check pushed out of reach.
    std::unique_ptr<SEARCH> makeTimedSearch(const POSITION& pos, std::shared_ptr<StepClock> clk, double minMs,
                                            double maxMs) {
        auto s = makeSearch(pos, [clk] {
            clk->reads++;
            return clk->now += clk->step;
        });
        s->setCheckInterval(1 << 30);
        s->timeLimit(minMs, maxMs);
        return s;
    }
    // The legal root moves, scored as the computer player scores them.
    static MoveList rootMoves(SEARCH& s) {
        MoveList ml;
        POSITION p = s.position();
        reg->MoveGen.legalMoves(p, ml);
        s.scoreMoveList(ml, 0, 0);
        return ml;
    }
    // Captures the diagnostic log.
    std::vector<std::string>& captureLog() {
        lines.clear();
        reg->log.sink = [this](std::string_view l) { lines.emplace_back(l); };
        return lines;
    }
    std::vector<std::string> depthLines() const {
        std::vector<std::string> r;
        for (const std::string& l : lines)
            if (l.rfind("Depth:", 0) == 0 || l == "timeout") r.push_back(l);
        return r;
    }
    static std::vector<std::string> depths(int from, int to) {
        std::vector<std::string> r;
        for (int d = from; d <= to; d++) r.push_back("Depth:" + std::to_string(d));
        return r;
    }

    static Registry* reg;
    std::unique_ptr<TRANSP_TABLE> tt;
    std::vector<uint32_t> hashList;
    std::vector<std::string> lines;
};
Registry* SearchTest::reg = nullptr;

const char* const kMatedBlack = "3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1";
const char* const kStalematedBlack = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const char* const kMateInOne = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";  // Ra8#

TEST_F(SearchTest, MatedAndStalematedNodes) {
    struct Case {
        const char* fen;
        int ply, depth;
        bool inCheck;
        int expected;
    };
    const Case cases[] = {
        {kMatedBlack, 3, 4, true, -31996},   {kMatedBlack, 3, 0, true, -31996},  // through quiescence
        {kMatedBlack, 1, 6, true, -31998},   {kStalematedBlack, 3, 4, false, 0},
        {kStalematedBlack, 5, 10, false, 0},
    };
    for (const Case& c : cases) {
        auto s = makeSearch(fen(c.fen));
        EXPECT_EQ(s->negaScout(-32000, 32000, c.ply, c.depth, -1, c.inCheck), c.expected)
            << c.fen << " " << c.depth;
    }
}

TEST_F(SearchTest, FiftyMoveRuleComesFirstButKeepsMate) {
    struct Case {
        const char* fen;
        bool inCheck;
        int expected;
    };
    const Case cases[] = {
        {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 100 80", true, -31996},  // mate on the hundredth half-move
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 100 80", false, 0},      // mate in one, but the clock ran out
        {"4k3/8/8/8/8/8/8/QQQQK3 w - - 100 80", false, 0},
        {"4k3/8/8/8/8/8/8/QQQQK3 b - - 101 80", false, 0},
    };
    for (const Case& c : cases) {
        auto s = makeSearch(fen(c.fen));
        const int hits = tt->hits, stores = tt->stores;
        EXPECT_EQ(s->negaScout(-32000, 32000, 3, 8, -1, c.inCheck), c.expected) << c.fen;
        EXPECT_EQ(tt->hits, hits);  // decided before the table is probed
        EXPECT_EQ(tt->stores, stores);
    }
    // One half-move earlier the mate in one is found.
    auto s = makeSearch(fen("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 99 80"));
    EXPECT_EQ(s->negaScout(-32000, 32000, 0, 4, -1, false), 32000 - 2);
}

TEST_F(SearchTest, RepetitionCountsTheGameHistoryAndTheSearchPathDifferently) {
    // In the lists, 1 stands for the position's own key and 0 for another one.
    struct Case {
        std::vector<int> list;
        int firstNew;
        int halfMoves;  // the position's half-move clock: plies since the last capture or pawn move
        bool draw;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 1, 0, 0, 0}, 8, 8, false},  // once in the game: not yet
        {{1, 0, 0, 0, 1, 0, 0, 0}, 8, 8, true},   // twice in the game: threefold
        {{0, 0, 1, 0, 0, 1, 1, 0}, 8, 8, false},  // odd distances and the last three are never compared
        {{0, 0, 0, 0, 1, 0, 0, 0}, 4, 8, true},   // added by the search: at once
        {{0, 0, 0, 0, 1, 0, 0, 0}, 5, 8, false},  // ... but not when it belongs to the game
        {{1, 0, 1, 0}, 0, 4, true},               // search path, four plies back
        {{0, 0, 0}, 0, 3, false},
        // Only the positions since the last capture or pawn move are compared: the first one
        // of them is halfMoves plies back.
        {{1, 0, 0, 0, 1, 0, 0, 0}, 8, 7, false},
        {{0, 0, 1, 0, 1, 0, 0, 0}, 8, 6, true},
        {{1, 0, 1, 0}, 0, 3, false},
    };
    for (const Case& c : cases) {
        const POSITION pos = fen("4k3/8/8/8/8/8/8/QQ2K3 w - - " + std::to_string(c.halfMoves) + " 1");
        const uint32_t k = pos.zobristHash();
        std::vector<uint32_t> list;
        for (int v : c.list) list.push_back(v ? k : k ^ 0x5A5A5A5A);
        const int n = static_cast<int>(list.size());
        SCOPED_TRACE(testing::Message() << "firstNew " << c.firstNew << " halfMoves " << c.halfMoves);
        EXPECT_EQ(SEARCH::canClaimDrawRep(pos, list, n, c.firstNew), c.draw);
        // The same rule inside the search: a repeated node scores 0 before anything else.
        auto s = makeSearch(pos, steadyMillis, list);
        s->setFirstNewKey(c.firstNew);
        const int score = s->negaScout(-32000, 32000, 1, 2, -1, false);
        if (c.draw)
            EXPECT_EQ(score, 0);
        else
            EXPECT_GT(score, 1000);  // two queens up
    }
    EXPECT_TRUE(SEARCH::canClaimDraw50(fen("4k3/8/8/8/8/8/8/QQ2K3 w - - 100 80")));
    EXPECT_FALSE(SEARCH::canClaimDraw50(fen("4k3/8/8/8/8/8/8/QQ2K3 w - - 99 80")));
}

TEST_F(SearchTest, NullMoveConditions) {
    struct Case {
        const char* fen;
        int depth, beta;
        bool inCheck, afterNullMove, expected;
    };
    const Case cases[] = {
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 6, 0, false, false, true},
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 5, 0, false, false, false},      // too shallow
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 6, 16001, false, false, false},  // mate bound
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 6, -16000, false, false, true},
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 8, 0, true, false, false},     // in check
        {"4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 8, 0, false, true, false},     // right after a null move
        {"4k3/pr6/8/8/8/8/PPP5/4K3 w - - 0 1", 8, 0, false, false, false},  // king and pawns only
        {"4k3/pr6/8/8/8/8/8/R3K3 w - - 0 1", 8, 0, false, false, false},    // pieces but no pawns
        {"4k3/pr6/8/8/8/8/PPP5/4K3 b - - 0 1", 8, 0, false, false, true},
    };
    for (const Case& c : cases) {
        auto s = makeSearch(fen(c.fen));
        s->treeInfo(2).allowNullMove = !c.afterNullMove;
        EXPECT_EQ(s->nullMoveWindow(2, c.depth, c.beta, c.inCheck) && s->nullMoveMaterial(), c.expected)
            << c.fen << " depth " << c.depth;
    }
}

TEST(SearchSizes, FutilityMarginsAndReductions) {
    const int margins[] = {0, 125, 125, 250, 250, 375, 375, 500, 500, 500};
    for (int depth = 1; depth <= 9; depth++)
        EXPECT_EQ(SEARCH::futilityMargin(depth), margins[depth]) << depth;
    // At depth 8 units the first three reducible moves lose 2 units, later ones 4; at 6 all lose 2.
    const int at8[] = {0, 2, 2, 2, 4, 4, 4};
    for (int n = 1; n <= 6; n++) {
        EXPECT_EQ(SEARCH::lmrReduction(8, n), at8[n]) << n;
        EXPECT_EQ(SEARCH::lmrReduction(6, n), 2) << n;
    }
}

TEST_F(SearchTest, SoftTimeLimitStopsAfterTheRootMoveThatPassedIt) {
    auto clk = std::make_shared<StepClock>(100);
    auto s = makeTimedSearch(fen(kMateInOne), clk, 8000, 10000);
    MoveList ml = rootMoves(*s);
    const int n = ml.size;
    ASSERT_LT(n, 70);  // depth 1 ends before 8 s
    captureLog();
    const MOVE best = s->iterativeDeepening(ml, 100, -1, false);
    EXPECT_EQ(TEXTIO::moveToUCIString(best), "a1a8");
    EXPECT_EQ(best.score, 31998);
    // Readings: the start, the first node, one per root move, the final statistics. Depth 1
    // searches every move; from depth 2 on each iteration stops after the mate. The root
    // move that ends at 8 s is the last one.
    const int rootReads = clk->reads - 3;
    EXPECT_EQ(rootReads, 8000 / 100 - 1);  // the start reading took the first step
    const int lastDepth = 1 + (rootReads - n);
    EXPECT_EQ(depthLines(), depths(1, lastDepth));
    // The closing statistics line, read at the last clock reading.
    const double elapsed = (clk->reads - 1) * 100.0;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "nodes:" + std::to_string(s->nodeCount()) + " nps:" +
                                std::to_string(static_cast<int>(s->nodeCount() / (elapsed / 1000))) +
                                " time:" + std::to_string(static_cast<int>(elapsed / 1000)));
}

TEST_F(SearchTest, HardTimeLimitEndsEvenTheFirstIteration) {
    auto clk = std::make_shared<StepClock>(1000);
    const POSITION pos = fen(TEXTIO::startPosFEN);
    auto s = makeTimedSearch(pos, clk, 8000, 4000);
    MoveList ml = rootMoves(*s);
    captureLog();
    s->iterativeDeepening(ml, 100, -1, false);
    EXPECT_EQ(clk->reads - 3, 3);  // root moves at 3, 4 s: the one that passed 4 s is the last
    EXPECT_EQ(depthLines(), (std::vector<std::string>{"Depth:1", "timeout"}));
}

TEST_F(SearchTest, NodeLimitFinishesTheIteration) {
    auto clk = std::make_shared<StepClock>(0);
    auto s = makeTimedSearch(fen(TEXTIO::startPosFEN), clk, 1e9, 1e9);
    MoveList ml = rootMoves(*s);
    captureLog();
    s->iterativeDeepening(ml, 100, 0, false);
    EXPECT_EQ(depthLines(), depths(1, 1));
    EXPECT_EQ(clk->reads - 3, ml.size);  // every root move of the first iteration

    auto s2 = makeSearch(fen(TEXTIO::startPosFEN));
    MoveList ml2 = rootMoves(*s2);
    captureLog();
    s2->iterativeDeepening(ml2, 100, 2000, false);
    EXPECT_GE(s2->nodeCount(), 2000);
    const std::vector<std::string> d = depthLines();
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d, depths(1, static_cast<int>(d.size())));
}

TEST_F(SearchTest, DepthLimitRunsOneIterationBeyond) {
    for (int maxDepth : {0, 1, 3}) {
        auto s = makeSearch(fen("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"));
        MoveList ml = rootMoves(*s);
        captureLog();
        s->iterativeDeepening(ml, maxDepth, -1, false);
        EXPECT_EQ(depthLines(), depths(1, maxDepth + 1)) << maxDepth;
    }
}

TEST_F(SearchTest, MateAtTheRootEndsEachIterationAfterTheMate) {
    auto clk = std::make_shared<StepClock>(0);
    auto s = makeTimedSearch(fen(kMateInOne), clk, 1e9, 1e9);
    MoveList ml = rootMoves(*s);
    captureLog();
    const MOVE best = s->iterativeDeepening(ml, 4, -1, false);
    EXPECT_EQ(best.score, 31998);
    EXPECT_EQ(TEXTIO::moveToUCIString(best), "a1a8");
    EXPECT_EQ(depthLines(), depths(1, 5));
    EXPECT_EQ(clk->reads - 3, ml.size + 4);  // all moves at depth 1, one at each of depths 2..5
    // The scores reach the caller's list.
    for (const MOVE& m : ml)
        if (m.equalsMove(best)) {
            EXPECT_EQ(m.score, 31998);
        }
}

TEST_F(SearchTest, EmptyRootListGivesNoMove) {
    auto s = makeSearch(fen(kMatedBlack));
    MoveList ml = rootMoves(*s);
    ASSERT_EQ(ml.size, 0);
    EXPECT_TRUE(s->iterativeDeepening(ml, 3, -1, false).isEmpty());
}

TEST_F(SearchTest, MatesAreFoundWithExactScores) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", 31998},
        {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "d8d1", 31998},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", 31998},
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", "f6f7", 31996},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "f6a6", 31994},
    };
    for (const Case& c : cases) {
        SetUp();
        auto s = makeSearch(fen(c.fen));
        MoveList ml = rootMoves(*s);
        const MOVE best = s->iterativeDeepening(ml, 6, -1, false);
        EXPECT_EQ(TEXTIO::moveToUCIString(best), c.move) << c.fen;
        EXPECT_EQ(best.score, c.score) << c.fen;
    }
}

// The full-strength search prunes, reduces and extends more, but never past a mate: the same
// mates with the same exact scores as the levels' search, deep enough for every technique to
// run, and the one mating move where the others stalemate.
TEST_F(SearchTest, FullStrengthFindsTheSameMates) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", 31998},
        {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "d8d1", 31998},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", 31998},
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", "f6f7", 31996},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "f6a6", 31994},
        {"7k/5Q2/5K2/8/8/8/8/8 w - - 0 1", "f7g7", 31998},
    };
    for (const Case& c : cases)
        for (const bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.fen << (full ? " full strength" : " levels"));
            SetUp();
            const POSITION pos = fen(c.fen);
            POSITION p = pos;
            MoveList moves;
            reg->MoveGen.legalMoves(p, moves);
            SearchLimits limits;
            limits.maxDepth = 9;
            limits.fullStrength = full;
            const SearchResult r = SEARCH::run(reg->searchParts(), pos, {}, moves, *tt, limits);
            EXPECT_EQ(TEXTIO::moveToUCIString(r.best), c.move);
            EXPECT_EQ(r.best.score, c.score);
        }
}

TEST_F(SearchTest, BoardsOfQueensStayBelowTheMateScores) {
    // 24, 26, 28 and 32 queens against a bare king, one of them for black: the evaluation stays
    // below the mate scores with room for the margins the search adds to it, and the search
    // ends with the mate in one it has.
    const char* const fens[] = {
        "k7/8/K7/8/QQQ5/QQQQQ1QQ/QQQQQQ1Q/QQQQQQQ1 w - - 0 1",
        "k7/8/K7/8/QQQQ1Q2/QQQQQ1QQ/QQQQQQ1Q/QQQQQQQ1 w - - 0 1",
        "k7/8/K7/8/QQQQ1QQQ/QQQQQ1QQ/QQQQQQ1Q/QQQQQQQ1 w - - 0 1",
        "k7/8/K7/QQQ1Q3/QQQQ1QQQ/QQQQQ1QQ/QQQQQQ1Q/QQQQQQQ1 w - - 0 1",
        "4QQbk/QQQQ1Qpp/QQQ2Q1Q/QQ2QQQ1/Q4Q1Q/QQQ1Q2Q/1KQQQ3/1QQ3QQ w - - 0 1",
        "qqqqqqq1/qqqqqq1q/qqqqq1qq/qqq5/8/k7/8/K7 b - - 0 1",
    };
    for (const char* text : fens) {
        SetUp();
        POSITION pos = fen(text);
        EXPECT_LE(std::abs(reg->Evaluate.evalPos(pos)), SEARCH::MATE0 / 2 - 2600) << text;
        auto s = makeSearch(pos);
        MoveList ml = rootMoves(*s);
        const MOVE best = s->iterativeDeepening(ml, 1, -1, false);
        EXPECT_EQ(best.score, SEARCH::MATE0 - 2) << text;
        UNDOINFO ui;
        pos.makeMove(best, ui);
        EXPECT_TRUE(reg->MoveGen.inCheck(pos)) << text << " " << TEXTIO::moveToUCIString(best);
        EXPECT_EQ(reg->MoveGen.legalMoves(pos).size, 0) << text << " " << TEXTIO::moveToUCIString(best);
    }
}

TEST_F(SearchTest, ProgressLinesShowMateDistances) {
    auto s = makeSearch(fen("7k/8/5K2/8/8/8/8/6R1 w - - 0 1"));
    MoveList ml = rootMoves(*s);
    captureLog();
    s->iterativeDeepening(ml, 3, -1, true);
    bool found = false;
    for (const std::string& l : lines)
        if (l.rfind("depth:4 score:2 ", 0) == 0) {
            found = true;
            EXPECT_NE(l.find(" mate:1 Kf7(31996) "), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
}

TEST_F(SearchTest, IdenticalSearchesAfterANewGameAgree) {
    const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
    for (const char* f : fens) {
        int nodes[2];
        std::string moves[2];
        for (int run = 0; run < 2; run++) {
            tt->clearTable();  // what a new game clears
            reg->Evaluate.ClearHash();
            reg->KillerTable.Init1();
            auto s = makeSearch(fen(f));
            MoveList ml = rootMoves(*s);
            moves[run] = TEXTIO::moveToUCIString(s->iterativeDeepening(ml, 4, -1, false));
            nodes[run] = s->nodeCount();
        }
        EXPECT_EQ(nodes[0], nodes[1]) << f;
        EXPECT_EQ(moves[0], moves[1]) << f;
    }
}

TEST_F(SearchTest, SearchLeavesPositionAndHistoryAsItFoundThem) {
    const POSITION pos = fen("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10");
    auto s = makeSearch(pos, steadyMillis, {11, 22, 33});
    MoveList ml = rootMoves(*s);
    s->iterativeDeepening(ml, 3, -1, false);
    EXPECT_TRUE(s->position() == pos);
    EXPECT_EQ(s->keyCount(), 3);
    EXPECT_EQ(hashList[0], 11u);
    EXPECT_EQ(hashList[2], 33u);
    EXPECT_EQ(s->position().consistencyError(), "");
}

TEST_F(SearchTest, LinesEndAtTheLastPlyRecord) {
    // Queen checks without end and many captures: the lines run into the last record.
    const char* f = "6k1/5p1p/6pQ/8/8/1q6/5PPP/6K1 b - - 0 1";
    const POSITION pos = fen(f);
    auto s = makeSearch(pos);
    // At the last record the static evaluation stands.
    EXPECT_EQ(s->negaScout(-32000, 32000, SEARCH::MAX_PLY - 1, 20, -1, false), reg->Evaluate.evalPos(pos));
    EXPECT_EQ(s->quiesce(-32000, 32000, SEARCH::MAX_PLY - 1, 0, false), reg->Evaluate.evalPos(pos));
    // Searches that start near it finish and restore the position.
    for (int ply = SEARCH::MAX_PLY - 12; ply < SEARCH::MAX_PLY; ply++) {
        const int score = s->negaScout(-32000, 32000, ply, 16, -1, false);
        EXPECT_LE(score, 32000);
        EXPECT_GE(score, -32000);
        const int q = s->quiesce(-32000, 32000, ply, 0, false);
        EXPECT_LE(q, 32000);
        EXPECT_GE(q, -32000);
        EXPECT_TRUE(s->position() == pos);
        EXPECT_EQ(s->keyCount(), 0);
    }
}

}  // namespace
}  // namespace orvane
