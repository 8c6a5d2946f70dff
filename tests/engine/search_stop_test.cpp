// The search's hard stop: unset, a search stops only between root moves and behaves exactly
// as without it; set, the tree unwinds at the next periodic check and the answer is a legal
// move of a root move searched to its end.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "registry.h"
#include "search.h"

namespace orvane {
namespace {

constexpr const char* kMiddlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";

class SearchStopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reg = makeRegistry(11).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }

    // One search of pos from a new game's state, on a clock that counts searched nodes:
    // one millisecond per msNodes nodes, so that time limits are reproducible.
    struct Run {
        std::unique_ptr<TRANSP_TABLE> tt;
        std::vector<uint32_t> hashList;
        std::unique_ptr<SEARCH> search;
        MoveList moves;
        std::vector<MOVE> reported;  // the moves of the progress reports, in order
        std::atomic<bool> flag{false};
        long long raiseFlagAt = -1;  // the clock raises flag once this many nodes are searched
    };
    static std::unique_ptr<Run> prepare(const std::string& fenText, double msNodes = 100) {
        auto run = std::make_unique<Run>();
        run->tt = std::make_unique<TRANSP_TABLE>(reg->TranspositionTable.clone());
        run->tt->nextGeneration();
        reg->KillerTable.Init1();
        reg->Evaluate.ClearHash();
        Run* r = run.get();
        run->search = std::make_unique<SEARCH>(
            reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable, reg->History, reg->log, [r, msNodes] {
                if (!r->search) return 0.0;
                if (r->raiseFlagAt >= 0 && r->search->nodeCount() >= r->raiseFlagAt) r->flag = true;
                return r->search->nodeCount() / msNodes;
            });
        POSITION pos = reg->TextIO.readFEN(fenText).pos.value();
        run->search->Search(pos, run->hashList, 0, *run->tt);
        reg->MoveGen.legalMoves(pos, run->moves);
        run->search->scoreMoveList(run->moves, 0, 0);
        run->search->listen({[r](const SearchLine& l) { r->reported.push_back(l.move); }, {}, {}});
        return run;
    }
    static bool isLegal(const std::string& fenText, const MOVE& m) {
        POSITION pos = reg->TextIO.readFEN(fenText).pos.value();
        for (const MOVE& l : reg->MoveGen.legalMoves(pos))
            if (l.equalsMove(m)) return true;
        return false;
    }

    static Registry* reg;
};
Registry* SearchStopTest::reg = nullptr;

TEST_F(SearchStopTest, UnsetOrNeverFiredChangesNothing) {
    // The same search plain, with the hard stop cleared explicitly, and with a flag and
    // limits that never fire: the same tree, node for node.
    std::atomic<bool> never{false};
    int expectedNodes = -1;
    std::string expectedMove;
    for (int variant = 0; variant < 3; variant++) {
        auto run = prepare(kMiddlegame);
        run->search->timeLimit(40, 60);
        if (variant == 1) run->search->hardStop(nullptr, -1, -1);
        if (variant == 2) run->search->hardStop(&never, 1e9, 1LL << 40);
        const MOVE best = run->search->iterativeDeepening(run->moves, 60, -1, true);
        EXPECT_FALSE(run->search->wasAborted()) << variant;
        if (variant == 0) {
            expectedNodes = run->search->nodeCount();
            expectedMove = TEXTIO::moveToUCIString(best);
        } else {
            EXPECT_EQ(run->search->nodeCount(), expectedNodes) << variant;
            EXPECT_EQ(TEXTIO::moveToUCIString(best), expectedMove) << variant;
        }
    }
}

TEST_F(SearchStopTest, WithoutHardStopTheRootMoveInProgressIsFinished) {
    // A hard time limit of 0 ends the search after its first root move, and that move's tree
    // is searched to the end although the stop request came at its first node: the count is
    // that of a search of the first move alone.
    auto limited = prepare(kMiddlegame);
    limited->search->timeLimit(0, 0);
    const MOVE first = limited->moves.m[0];
    limited->search->iterativeDeepening(limited->moves, 60, -1, false);
    EXPECT_TRUE(limited->search->stopRequested());

    auto alone = prepare(kMiddlegame);
    MoveList one;
    one.m[one.size++] = first;
    alone->search->iterativeDeepening(one, 0, -1, false);
    EXPECT_GT(alone->search->nodeCount(), 1);
    EXPECT_EQ(limited->search->nodeCount(), alone->search->nodeCount());

    // A soft limit of 20 ms (2000 nodes on this clock) is only looked at between root moves:
    // the search goes past it to the end of the root move in progress.
    auto soft = prepare(kMiddlegame);
    soft->search->timeLimit(20, 1e9);
    soft->search->setCheckInterval(100);
    soft->search->iterativeDeepening(soft->moves, 60, -1, false);
    EXPECT_GE(soft->search->nodeCount(), 2000);
    EXPECT_FALSE(soft->search->wasAborted());
}

TEST_F(SearchStopTest, NoIterationIsBegunAfterTheIterationTime) {
    // 50 ms = 5000 nodes on this clock: the iteration under way then is searched to its end
    // and no other is begun.
    auto run = prepare(kMiddlegame);
    run->search->iterationTimeLimit(50);
    run->search->hardStop(nullptr, -1, 1000000);  // without the rule, this would end it
    std::vector<int> nodesAtStart;                // by depth - 1
    SearchListener listener;
    listener.rootMove = [&](int depth, const MOVE&, int number) {
        if (number == 1) nodesAtStart.push_back(run->search->nodeCount());
        EXPECT_EQ(static_cast<int>(nodesAtStart.size()), depth);
    };
    run->search->listen(listener);
    const MOVE best = run->search->iterativeDeepening(run->moves, 60, -1, false);
    EXPECT_FALSE(run->search->wasAborted());
    ASSERT_GE(nodesAtStart.size(), 2u);
    EXPECT_LT(nodesAtStart.back(), 5000);
    EXPECT_GE(run->search->nodeCount(), 5000);
    EXPECT_TRUE(isLegal(kMiddlegame, best));
}

TEST_F(SearchStopTest, DeadlineUnwindsAtTheNextCheckWithACompletedMove) {
    // No soft limits at all: only the hard deadline, 250 ms = 25000 nodes, ends the search,
    // here inside a root move's tree.
    auto run = prepare(kMiddlegame);
    run->search->setCheckInterval(100);
    run->search->hardStop(nullptr, 250);
    const MOVE best = run->search->iterativeDeepening(run->moves, 60, -1, true);
    EXPECT_TRUE(run->search->wasAborted());
    EXPECT_GE(run->search->nodeCount(), 25000);
    // At most one check interval of tree nodes, with their quiescence, beyond the deadline.
    EXPECT_LT(run->search->nodeCount(), 25000 + 5000);
    EXPECT_TRUE(isLegal(kMiddlegame, best));
    // The answer is the move of the last completed root move that was reported best.
    ASSERT_FALSE(run->reported.empty());
    EXPECT_TRUE(best.equalsMove(run->reported.back())) << TEXTIO::moveToUCIString(best);
    // The position is back at the root after the unwinding.
    EXPECT_EQ(reg->TextIO.toFEN(run->search->position()), kMiddlegame);
}

TEST_F(SearchStopTest, FlagAndNodeLimitStopPromptly) {
    // The flag, raised while the search runs (here from the clock, read at the periodic
    // check, once 30000 nodes are searched), and a hard node limit.
    std::atomic<bool> flag{false};
    auto run = prepare(kMiddlegame);
    Run* r = run.get();
    run->search = std::make_unique<SEARCH>(reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable,
                                           reg->History, reg->log, [r, &flag] {
                                               if (r->search && r->search->nodeCount() >= 30000) flag = true;
                                               return 0.0;
                                           });
    POSITION pos = reg->TextIO.readFEN(kMiddlegame).pos.value();
    run->search->Search(pos, run->hashList, 0, *run->tt);
    run->search->scoreMoveList(run->moves, 0, 0);
    run->search->setCheckInterval(100);
    run->search->hardStop(&flag);
    const MOVE best = run->search->iterativeDeepening(run->moves, 60, -1, false);
    EXPECT_TRUE(flag.load());
    EXPECT_TRUE(run->search->wasAborted());
    EXPECT_LT(run->search->nodeCount(), 30000 + 5000);
    EXPECT_TRUE(isLegal(kMiddlegame, best));

    auto limited = prepare(kMiddlegame);
    limited->search->setCheckInterval(100);
    limited->search->hardStop(nullptr, -1, 20000);
    const MOVE b2 = limited->search->iterativeDeepening(limited->moves, 60, -1, false);
    EXPECT_TRUE(limited->search->wasAborted());
    EXPECT_GE(limited->search->nodeCount(), 20000);
    EXPECT_LT(limited->search->nodeCount(), 20000 + 5000);
    EXPECT_TRUE(isLegal(kMiddlegame, b2));
}

TEST_F(SearchStopTest, StopBeforeAnyRootMoveEndsStillGivesALegalMove) {
    // Raised before the search starts: nothing is searched, nothing is stored, and the answer
    // is the first root move.
    std::atomic<bool> flag{true};
    auto run = prepare(kMiddlegame);
    const MOVE first = run->moves.m[0];
    run->search->hardStop(&flag);
    const MOVE best = run->search->iterativeDeepening(run->moves, 60, -1, false);
    EXPECT_TRUE(run->search->wasAborted());
    EXPECT_TRUE(best.equalsMove(first));
    EXPECT_EQ(run->search->nodeCount(), 0);
    POSITION pos = reg->TextIO.readFEN(kMiddlegame).pos.value();
    EXPECT_EQ(run->tt->probe(pos.historyHash()).Stype, TTEntry::T_EMPTY);
}

// Positions whose captures and checks, searched in full below the horizon, would take hours:
// pawns in contact on every file, with both kings among them or behind a ram.
constexpr const char* kHostile[] = {
    "rn6/pppppbp1/PPPPPPP1/RNbkbr2/pppppbp1/PPPPPP2/RNpKQp2/8 b - - 0 1",
    "r1bqkb1r/8/2n2n2/pppppppp/PPPPPPPP/2N2N2/8/R1BQKB1R w - - 0 1",
};

TEST_F(SearchStopTest, HostilePositionsAnswerWithinEveryLimit) {
    enum Limit { HARD_NODES, DEADLINE, FLAG, SOFT_NODES, DEPTH_ONLY };
    const char* const names[] = {"hard nodes", "deadline", "flag", "soft nodes", "depth only"};
    constexpr long long kNodes = 3000;  // the hard limits, in nodes (30 ms on this clock)
    for (const char* fenText : kHostile) {
        for (Limit limit : {HARD_NODES, DEADLINE, FLAG, SOFT_NODES, DEPTH_ONLY}) {
            SCOPED_TRACE(std::string(fenText) + ": " + names[limit]);
            auto run = prepare(fenText);
            SEARCH& s = *run->search;
            s.setCheckInterval(100);
            int maxDepth = 60, maxNodes = -1;
            if (limit == HARD_NODES) s.hardStop(nullptr, -1, kNodes);
            if (limit == DEADLINE) s.hardStop(nullptr, kNodes / 100.0);
            if (limit == FLAG) {
                run->raiseFlagAt = kNodes;
                s.hardStop(&run->flag);
            }
            if (limit == SOFT_NODES) maxNodes = 1000;  // the first iteration is still completed
            if (limit == DEPTH_ONLY) maxDepth = 0;
            const MOVE best = s.iterativeDeepening(run->moves, maxDepth, maxNodes, false);
            EXPECT_TRUE(isLegal(fenText, best));
            EXPECT_EQ(reg->TextIO.toFEN(s.position()), fenText);
            if (limit == HARD_NODES) {
                EXPECT_EQ(s.nodeCount(), kNodes);
            }
            if (limit == DEADLINE || limit == FLAG) {
                EXPECT_LE(s.nodeCount(), kNodes + 100);
            }
            EXPECT_EQ(s.wasAborted(), limit <= FLAG);
            if (limit >= SOFT_NODES) {
                // One iteration: per root move one quiescence search, or one per reply when
                // the move gives check; here fewer than three per root move on average.
                EXPECT_LE(s.nodeCount(), run->moves.size * 3LL * SEARCH::QUIESCE_NODE_BUDGET);
            }
        }
    }
}

// Scaled time at a recapture that stands out (the queen taken back) and in a quiet middlegame:
// under the same limits, on a clock that counts nodes, the scaled search of the recapture
// ends sooner than the plain one, and neither passes the hard limit.
TEST_F(SearchStopTest, ScaledTimeSpendsLessWhereOneMoveStandsOut) {
    struct Case {
        const char* fen;
        bool standsOut;
    };
    constexpr double kMsNodes = 100;
    constexpr double kSoft = 600, kIteration = 300, kHard = 4000;
    for (const Case c : {Case{"rnb1kbnr/pppp1ppp/8/4p3/4P3/5q2/PPPP1PPP/RNB1KB1R w KQkq - 0 4", true},
                         Case{kMiddlegame, false}}) {
        long long nodes[2] = {};
        for (const bool scaled : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.fen << (scaled ? " scaled" : " plain"));
            TRANSP_TABLE tt = reg->TranspositionTable.clone();
            tt.nextGeneration();
            reg->KillerTable.Init1();
            reg->Evaluate.ClearHash();
            SEARCH* running = nullptr;
            SearchParts parts = reg->searchParts();
            parts.clock = [&running] { return running ? running->nodeCount() / kMsNodes : 0.0; };
            SearchListener listener;
            listener.running = [&running](SEARCH* s) { running = s; };
            POSITION pos = reg->TextIO.readFEN(c.fen).pos.value();
            MoveList moves;
            reg->MoveGen.legalMoves(pos, moves);
            SearchLimits limits;
            limits.maxDepth = 60;
            limits.minTimeMillis = kSoft;
            limits.maxTimeMillis = limits.hardTimeMillis = kHard;
            limits.newIterationMillis = kIteration;
            limits.checkInterval = 100;
            limits.bestFirst = true;
            limits.scaleTime = scaled;
            const SearchResult r = SEARCH::run(parts, pos, {}, moves, tt, limits, listener);
            EXPECT_TRUE(isLegal(c.fen, r.best));
            EXPECT_LE(r.nodes, kHard * kMsNodes + 100);
            nodes[scaled] = r.nodes;
        }
        if (c.standsOut) {
            EXPECT_LT(nodes[1], nodes[0]);
        }
    }
}

}  // namespace
}  // namespace orvane
