// Large-page blocks: zero-filled, aligned, writable wherever asked, and given back whole.
#include "large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "registry.h"

namespace orvane::platform {
namespace {

TEST(LargeBlocksTest, BlocksAreZeroAlignedAndWritableToTheirLastByte) {
    const size_t LARGE = size_t(1) << 21;
    for (size_t bytes : {size_t(1), size_t(4096 + 7), LARGE, 3 * LARGE + 1, size_t(64) << 20}) {
        auto* b = static_cast<unsigned char*>(reserveLargeBlock(bytes));
        ASSERT_NE(b, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % LARGE, 0u) << bytes;
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[bytes / 2], 0);
        EXPECT_EQ(b[bytes - 1], 0);
        std::memset(b, 0xA5, bytes < LARGE ? bytes : LARGE);
        b[bytes - 1] = 1;
        EXPECT_EQ(b[bytes - 1], 1);
        releaseLargeBlock(b, bytes);
    }
    EXPECT_EQ(reserveLargeBlock(0), nullptr);
    releaseLargeBlock(nullptr, 100);  // harmless
}

// The engine's caches on large-page blocks search exactly as on calloc blocks.
TEST(LargeBlocksTest, TheSearchIsTheSameOnLargePageBlocks) {
    struct Result {
        int nodes;
        MOVE best;
    };
    auto search = [](BlockSource blocks) {
        auto reg = makeRegistry(3, blocks);
        POSITION pos =
            *reg->TextIO.readFEN("r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10").pos;
        TRANSP_TABLE tt = reg->TranspositionTable.clone();
        tt.nextGeneration();
        SEARCH s(reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable, reg->History, reg->log,
                 reg->clock);
        std::vector<uint32_t> history;
        s.Search(pos, history, 0, tt);
        MoveList moves;
        reg->MoveGen.legalMoves(pos, moves);
        s.scoreMoveList(moves, 0, 0);
        const MOVE best = s.iterativeDeepening(moves, 6, -1, false);
        return Result{s.totalNodes, best};
    };
    const Result plain = search(BlockSource{});
    const Result large = search(BlockSource{reserveLargeBlock, releaseLargeBlock});
    EXPECT_GT(plain.nodes, 10000);
    EXPECT_EQ(large.nodes, plain.nodes);
    EXPECT_TRUE(large.best.equalsMove(plain.best));
    EXPECT_EQ(large.best.score, plain.best.score);
}

}  // namespace
}  // namespace orvane::platform
