// Large-page blocks: zero-filled, aligned, writable wherever asked, and given back whole.
#include "large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "registry.h"

namespace orvane::platform {
namespace {

// Each size is reserved, checked and released before the next. The zero checks must come before
// the writes, which would overwrite the bytes they read.
TEST(LargeBlocksTest, BlocksAreZeroAlignedAndWritableToTheirLastByte) {
    const size_t LARGE = size_t(1) << 21;
    // The sizes fall on both sides of the 2 MiB alignment unit: 3 * LARGE + 1 is 6291457 bytes, so
    // its last byte lies just past the third unit.
    for (size_t bytes : {size_t(1), size_t(4096 + 7), LARGE, 3 * LARGE + 1, size_t(64) << 20}) {
        auto* b = static_cast<unsigned char*>(reserveLargeBlock(bytes));
        ASSERT_NE(b, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % LARGE, 0u) << bytes;
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[bytes / 2], 0);
        EXPECT_EQ(b[bytes - 1], 0);
        // The fill stops at one 2 MiB unit, so the 64 MiB block is not written throughout; the
        // separate write below reaches its end.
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
    // Every call builds its own registry, so the second search cannot reuse cache entries left by
    // the first.
    auto search = [](BlockSource blocks) {
        auto reg = makeRegistry(3, blocks);
        const FenResult r =
            reg->TextIO.readFEN("r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10");
        return searchFromNewGame(*reg, *r.pos, 6, -1);
    };
    const FreshSearch plain = search(BlockSource{});
    const FreshSearch large = search(BlockSource{reserveLargeBlock, releaseLargeBlock});
    // This floor keeps the equalities below from passing on two searches that barely ran.
    EXPECT_GT(plain.nodes, 10000);
    EXPECT_EQ(large.nodes, plain.nodes);
    EXPECT_TRUE(large.best.equalsMove(plain.best));
    EXPECT_EQ(large.best.score, plain.best.score);
}

}  // namespace
}  // namespace orvane::platform
