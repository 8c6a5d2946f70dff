// Leaf counts of the legal-move tree against the published figures, depth by depth.

#include "perft.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registry.h"

namespace orvane {
namespace {

// Element i of counts is the leaf count at depth i + 1, so the size of counts is the deepest depth
// tested. quickDepth splits that list between the two tests: for "start", with six counts and a
// quickDepth of 5, the shallow test runs depths 1 to 5 and the slow one only depth 6. It must not
// exceed the number of counts, or the shallow run would index past the end.
struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<uint64_t> counts;  // depth 1, 2, ...
    int quickDepth;                // deeper counts run only in the slow case
};

const PerftCase perftCases[] = {
    {"start",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     {20, 400, 8902, 197281, 4865609, 119060324},
     5},
    {"kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603, 193690690},
     4},
    {"rook endgame",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624, 11030083},
     5},
    {"promotions",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292},
     4},
    {"discovered checks",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487, 89941194},
     4},
};

// A wrong count is reported and the run goes on, but an unreadable FEN or an unrestored position
// leaves the function, so the cases after it are not tried.
void runPerft(bool deep) {
    auto reg = makeRegistry(5);
    for (const PerftCase& c : perftCases) {
        FenResult r = reg->TextIO.readFEN(c.fen);
        ASSERT_TRUE(r.pos.has_value()) << c.name << ": " << r.error;
        POSITION pos = *r.pos;
        const POSITION before = pos;
        const int first = deep ? c.quickDepth + 1 : 1;
        const int last = deep ? static_cast<int>(c.counts.size()) : c.quickDepth;
        for (int depth = first; depth <= last; depth++) {
            EXPECT_EQ(perft(reg->MoveGen, pos, depth), c.counts[depth - 1]) << c.name << " depth " << depth;
            // The same pos serves every depth, so a move left unmade would spoil the later counts
            // as well.
            ASSERT_TRUE(pos == before) << c.name << " depth " << depth;
        }
    }
}

TEST(PerftTest, ShallowDepths) { runPerft(false); }

TEST(PerftTest, DeepDepthsSlow) { runPerft(true); }

TEST(PerftTest, DepthZeroCountsOne) {
    auto reg = makeRegistry(5);
    POSITION pos = *reg->TextIO.readFEN("").pos;
    EXPECT_EQ(perft(reg->MoveGen, pos, 0), 1u);
    POSITION mate = *reg->TextIO.readFEN("k7/1Q6/2K5/8/8/8/8/8 b - - 0 1").pos;
    EXPECT_EQ(perft(reg->MoveGen, mate, 1), 0u);
    EXPECT_EQ(perft(reg->MoveGen, mate, 3), 0u);
}

}  // namespace
}  // namespace orvane
