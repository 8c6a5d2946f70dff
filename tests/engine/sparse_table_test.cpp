// The key-addressed page store behind the transposition table and the evaluation caches:
// fresh slots, page accounting, clearing, and memory passed on between tables of a family.
#include "sparse_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "evaluate.h"
#include "registry.h"
#include "tt.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

namespace orvane {
namespace {

struct Rec {
    uint32_t key;
    int value;
};

using Small = SparseTable<Rec, 12, 2>;  // 4096 slots in pages of 4

TEST(SparseTableTest, SlotsAreFreshUntilWrittenAndPagesAreCounted) {
    Small t;
    EXPECT_EQ(t.pagesInUse(), 0u);
    EXPECT_EQ(t.find(5), nullptr);
    EXPECT_EQ(t.at(5).key, 0u);
    EXPECT_EQ(t.at(5 + 4096).value, 0);  // masked to 12 bits: the same slot
    EXPECT_EQ(&t.at(5 + 4096), &t.at(5));
    t.at(5) = {7, -3};
    t.at(6).value = 4;                                      // same page
    t.at(4095).value = 9;                                   // another page
    for (uint32_t i = 0; i < 4; i++) t.at(i * 1024 + 100);  // four more pages, read only
    EXPECT_EQ(t.pagesInUse(), 6u);
    EXPECT_EQ(t.bytesInUse(), 6u * 4 * sizeof(Rec));
    ASSERT_NE(t.find(5), nullptr);
    EXPECT_EQ(t.find(5)->key, 7u);
    EXPECT_EQ(t.find(4)->value, 0);  // the rest of a made page is fresh
    EXPECT_EQ(t.find(3000), nullptr);
    EXPECT_EQ(t.at(4095).value, 9);
}

TEST(SparseTableTest, ClearDropsEveryPageAndLaterSlotsAreFreshAgain) {
    Small t;
    for (uint32_t i = 0; i < 4096; i += 3) t.at(i) = {i + 1, int(i)};
    EXPECT_EQ(t.pagesInUse(), 1024u);
    t.clear();
    EXPECT_EQ(t.pagesInUse(), 0u);
    EXPECT_EQ(t.bytesInUse(), 0u);
    for (uint32_t i = 0; i < 4096; i++) ASSERT_EQ(t.find(i), nullptr) << i;
    for (uint32_t i = 0; i < 4096; i += 3) {
        const Rec& r = t.at(4095 - i);  // pages come back in another order
        ASSERT_EQ(r.key, 0u) << i;
        ASSERT_EQ(r.value, 0) << i;
    }
    t.clear();
    t.clear();  // clearing an empty table is harmless
    EXPECT_EQ(t.at(17).key, 0u);
}

TEST(SparseTableTest, ALimitedTableKeepsToItsFirstSlots) {
    Small t;
    t.at(4000) = {1, 1};
    t.limitBits(6);  // 64 slots in 16 pages
    EXPECT_EQ(t.capacity(), 64u);
    EXPECT_EQ(t.find(4000), nullptr);  // limiting drops what was there
    EXPECT_EQ(&t.at(5 + 64), &t.at(5));
    for (uint32_t i = 0; i < 4096; i += 3) t.at(i).value++;
    EXPECT_EQ(t.pagesInUse(), 16u);
    EXPECT_EQ(t.at(3).value, 22);  // 3 + 64k for k = 0..63, one in three of them written
    t.makeAllPages();
    EXPECT_EQ(t.pagesInUse(), 16u);
    t.clear();
    t.makeAllPages();  // every page made again, fresh
    EXPECT_EQ(t.pagesInUse(), 16u);
    for (uint32_t i = 0; i < 64; i++) ASSERT_EQ(t.find(i)->value, 0) << i;
    t.at(70);
    EXPECT_EQ(t.pagesInUse(), 16u);  // no page is made once all exist

    struct Case {
        int bits;
        uint32_t capacity;
    };
    for (const Case c : {Case{0, 4}, Case{2, 4}, Case{11, 2048}, Case{12, 4096}, Case{30, 4096}}) {
        t.limitBits(c.bits);
        EXPECT_EQ(t.capacity(), c.capacity) << c.bits;
    }
}

// Each clear starts an epoch; once the epochs a directory entry can tell apart run out,
// the directory starts over, and an entry left from the first epoch must not come back.
TEST(SparseTableTest, PagesOfEarlierEpochsStayGoneWhenTheEpochsStartOver) {
    Small t;
    t.at(4000) = {1, 1};                        // a page left behind in the first epoch
    const uint32_t epochs = uint32_t(1) << 22;  // what 12 - 2 = 10 page-number bits leave
    for (uint32_t i = 0; i < epochs + 3; i++) {
        t.clear();
        Rec& r = t.at(i % 4000);
        ASSERT_EQ(r.key, 0u) << i;
        r = {i + 1, 2};
        ASSERT_EQ(t.find(4000), nullptr) << i;
    }
    EXPECT_EQ(t.pagesInUse(), 1u);
}

TEST(SparseTableTest, MemoryOfAGoneTableIsPassedOnFreshToItsSibling) {
    Small family;
    const Rec* used = nullptr;
    {
        Small first = family.sibling();
        for (uint32_t i = 0; i < 4096; i++) first.at(i) = {~i, -1};
        used = &first.at(0);
    }
    Small second = family.sibling();
    EXPECT_EQ(second.pagesInUse(), 0u);
    for (uint32_t i = 0; i < 4096; i++) {
        const Rec& r = second.at(i);
        ASSERT_EQ(r.key, 0u) << i;
        ASSERT_EQ(r.value, 0) << i;
    }
    EXPECT_EQ(&second.at(0), used);  // the same memory, wiped

    Small moved = std::move(second);
    EXPECT_EQ(moved.pagesInUse(), 1024u);
    moved.at(1) = {5, 5};
    EXPECT_EQ(moved.find(1)->key, 5u);
}

// A block source that keeps account of what it hands out, to show that every block goes
// back once, with the size it was reserved with, and that siblings reuse blocks.
struct CountedBlocks {
    static inline std::map<void*, size_t> live;
    static inline int reserved = 0;
    static inline int badReleases = 0;
    static void* reserve(size_t bytes) {
        void* b = std::calloc(bytes, 1);
        live[b] = bytes;
        reserved++;
        return b;
    }
    static void release(void* b, size_t bytes) {
        auto it = live.find(b);
        if (it == live.end() || it->second != bytes) {
            badReleases++;
            return;
        }
        live.erase(it);
        std::free(b);
    }
    static BlockSource source() { return {reserve, release}; }
};

TEST(SparseTableTest, EveryBlockGoesBackToItsSourceOnceAndSiblingsReuseThem) {
    CountedBlocks::live.clear();
    CountedBlocks::reserved = 0;
    CountedBlocks::badReleases = 0;
    {
        Small family(CountedBlocks::source());
        EXPECT_EQ(CountedBlocks::reserved, 1);  // the directory; the block waits for a page
        {
            Small first = family.sibling();
            first.at(9) = {1, 1};
            EXPECT_EQ(CountedBlocks::reserved, 3);
        }
        Small second = family.sibling();  // takes the spare directory and block
        EXPECT_EQ(second.at(9).key, 0u);
        Small third = family.sibling();  // the store is empty again: a directory of its own
        third.at(9) = {2, 2};
        EXPECT_EQ(CountedBlocks::reserved, 5);
        family.at(1) = {3, 3};
        Small moved = std::move(third);
        moved = std::move(second);  // third's memory is released here
        EXPECT_EQ(moved.find(9)->key, 0u);
        EXPECT_EQ(CountedBlocks::live.size(), 4u);
    }
    EXPECT_TRUE(CountedBlocks::live.empty());
    EXPECT_EQ(CountedBlocks::badReleases, 0);
}

// 2^20 slots, so that a WebAssembly build takes the piecewise form; at most 64 pages.
using Capped = SparseTable<Rec, 20, 2, 64>;
using Wide = SparseTable<Rec, 20, 2>;

TEST(SparseTableTest, APageLimitedTableHoldsWhatAFullOneDoesUntilItsOldestPagesGo) {
    CountedBlocks::live.clear();
    CountedBlocks::badReleases = 0;
    const auto liveBytes = [] {
        size_t n = 0;
        for (const auto& [block, bytes] : CountedBlocks::live) n += bytes;
        return n;
    };
    {
        Capped t(CountedBlocks::source());
        Wide w;
        // The i-th page touched, of 1024 (one piece of a piecewise directory); pages are
        // handed out in the order first touched.
        const auto slotOfPage = [](uint32_t i) { return (i * 997) % 1024 * 4; };
        for (uint32_t i = 0; i < 64; i++) {
            t.at(slotOfPage(i)) = {i + 1, int(i)};
            w.at(slotOfPage(i)) = {i + 1, int(i)};
            t.at(slotOfPage(i) + 3).value = 5;
            w.at(slotOfPage(i) + 3).value = 5;
        }
        EXPECT_EQ(t.pagesInUse(), 64u);
        for (uint32_t i = 0; i < 64; i++)
            for (uint32_t s = slotOfPage(i); s < slotOfPage(i) + 4; s++) {
                ASSERT_NE(t.find(s), nullptr) << s;
                ASSERT_EQ(t.find(s)->key, w.find(s)->key) << s;
                ASSERT_EQ(t.find(s)->value, w.find(s)->value) << s;
            }
        const size_t full = liveBytes();

        // Full: each new page takes the oldest one's place, except that the slot the last
        // at() gave (on the oldest page) stays valid over two more at() calls.
        Rec& oldest = t.at(slotOfPage(0));
        t.at(slotOfPage(64)).value = 64;
        t.at(slotOfPage(65)).value = 65;
        oldest.value = 77;
        ASSERT_NE(t.find(slotOfPage(0)), nullptr);
        EXPECT_EQ(t.find(slotOfPage(0))->value, 77);
        EXPECT_EQ(t.find(slotOfPage(1)), nullptr);  // the two pages after it went instead
        EXPECT_EQ(t.find(slotOfPage(2)), nullptr);
        EXPECT_EQ(t.find(slotOfPage(3))->key, 4u);
        EXPECT_EQ(t.pagesInUse(), 64u);

        for (uint32_t i = 66; i < 1000; i++) t.at(slotOfPage(i)) = {i + 1, int(i)};
        EXPECT_EQ(t.pagesInUse(), 64u);
        EXPECT_EQ(liveBytes(), full);  // no memory beyond the 64 pages
        // The last pages made are all there; anything else reads fresh, never another value.
        for (uint32_t i = 0; i < 1000; i++) {
            const Rec* r = t.find(slotOfPage(i));
            if (i >= 1000 - 62) {
                ASSERT_NE(r, nullptr) << i;
            }
            if (r != nullptr) {
                ASSERT_TRUE(r->key == i + 1 || (r->key == 0 && r->value == 0)) << i;
            }
        }
        EXPECT_EQ(t.at(slotOfPage(5)).key, 0u);  // taken back: fresh again

        t.clear();
        EXPECT_EQ(t.pagesInUse(), 0u);
        EXPECT_EQ(t.find(slotOfPage(999)), nullptr);
        Capped sibling = t.sibling();
        for (uint32_t i = 0; i < 200; i++) ASSERT_EQ(sibling.at(slotOfPage(i)).key, 0u) << i;
        EXPECT_EQ(sibling.pagesInUse(), 64u);
    }
    EXPECT_TRUE(CountedBlocks::live.empty());
    EXPECT_EQ(CountedBlocks::badReleases, 0);
}

// The caches of the browser build, filled far beyond what a game at the highest difficulty
// asks of them, keep the memory within what a phone's browser gives a page.
TEST(SparseTableTest, TheBrowserBuildsCachesStayWithinAPhonesMemory) {
#ifndef __EMSCRIPTEN__
    GTEST_SKIP() << "the bound is the WebAssembly build's";
#else
    auto reg = makeRegistry(5);
    TRANSP_TABLE tt = reg->TranspositionTable.clone();
    uint64_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(seed >> 32);
    };
    for (int search = 0; search < 64; search++) {
        tt.nextGeneration();
        for (int i = 0; i < 1 << 17; i++) tt.insert(next(), MOVE(12, 28, 0), TTEntry::T_EXACT, 0, i & 15, 0);
    }
    EXPECT_EQ(tt.bytesInUse(), size_t(TRANSP_TABLE::PAGE_LIMIT) * 4 * sizeof(TTSlot));  // full

    POSITION start = reg->TextIO.readFEN(TEXTIO::startPosFEN).pos.value();
    for (int game = 0; game < 200; game++) {
        POSITION p = start;
        for (int ply = 0; ply < 200; ply++) {
            MoveList legal;
            reg->MoveGen.legalMoves(p, legal);
            if (legal.size == 0) break;
            reg->Evaluate.evalPos(p);
            UNDOINFO ui;
            p.makeMove(legal.m[next() % static_cast<uint32_t>(legal.size)], ui);
        }
    }
    EXPECT_LE(reg->Evaluate.hashBytesInUse(),
              (size_t(1) << EVALUATE::BOUNDED_PAWN_CACHE_BITS) * sizeof(PawnHashData) +
                  (size_t(1) << EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS) * sizeof(KingSafetyHashData));
    EXPECT_LT(emscripten_get_heap_size(), size_t(128) << 20);
#endif
}

// The evaluation's caches hold what a fresh computation gives, so a table of a few slots
// that are overwritten all the time gives the scores of the full one.
TEST(SparseTableTest, LimitedEvaluationCachesGiveTheSameScores) {
    auto full = makeRegistry(3);
    auto small = makeRegistry(3);
    small->Evaluate.limitCaches(4, 6);
    POSITION pos = full->TextIO.readFEN(TEXTIO::startPosFEN).pos.value();
    uint64_t seed = 12345;
    int evaluated = 0;
    for (int game = 0; game < 8; game++) {
        POSITION p = pos;
        for (int ply = 0; ply < 120; ply++) {
            MoveList legal;
            full->MoveGen.legalMoves(p, legal);
            if (legal.size == 0) break;
            for (int i = 0; i < legal.size; i++) {
                POSITION child = p;
                UNDOINFO ui;
                child.makeMove(legal.m[i], ui);
                ASSERT_EQ(small->Evaluate.evalPos(child), full->Evaluate.evalPos(child))
                    << full->TextIO.toFEN(child);
                evaluated++;
            }
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            UNDOINFO ui;
            p.makeMove(legal.m[(seed >> 33) % static_cast<uint64_t>(legal.size)], ui);
        }
    }
    EXPECT_GT(evaluated, 10000);
    EXPECT_LE(small->Evaluate.hashBytesInUse(), 16 * sizeof(PawnHashData) + 64 * sizeof(KingSafetyHashData));
}

TEST(SparseTableTest, ZeroBytesAreTheFreshStateOfEveryCachedRecord) {
    alignas(TTEntry) unsigned char zeros[sizeof(TTEntry)] = {};
    TTEntry fromZeros;
    std::memcpy(&fromZeros, zeros, sizeof zeros);
    static const TTEntry fresh{};
    EXPECT_EQ(fromZeros.Stype, TTEntry::T_EMPTY);
    EXPECT_EQ(fromZeros.evalScore, -32767);
    EXPECT_EQ(fromZeros.key, 0u);
    EXPECT_EQ(std::memcmp(&fresh, zeros, sizeof zeros), 0);

    // The kept forms give back every value the fields take.
    TTEntry e;
    for (int type : {TTEntry::T_EXACT, TTEntry::T_GE, TTEntry::T_LE, TTEntry::T_EMPTY}) {
        e.Stype = type;
        EXPECT_EQ(e.Stype, type);
    }
    for (int v : {-32767, -32768, -1, 0, 1, 32767, 12345}) {
        e.evalScore = v;
        EXPECT_EQ(e.evalScore, v);
    }

    const PawnHashData pawn{};
    const KingSafetyHashData king{};
    const unsigned char pz[sizeof(PawnHashData)] = {};
    const unsigned char kz[sizeof(KingSafetyHashData)] = {};
    EXPECT_EQ(std::memcmp(&pawn, pz, sizeof pz), 0);
    EXPECT_EQ(std::memcmp(&king, kz, sizeof kz), 0);
}

}  // namespace
}  // namespace orvane
