// Tests of the bitboard tables. The expectations are the tables' widths drawn as boards,
// the fixed multipliers, and reference computations on (file, rank) coordinates written
// independently of engine/bitboard.cpp.

#include "bitboard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Checks the BITBOARD tables against slow reference functions that step on file and rank and so
// cannot wrap around the board's edge. Squares run from a1 = 0 to h8 = 63, with the file in the
// low three bits and the rank above them: e4 is 4 + 8 * 3 = 28. The BitboardTest cases share one
// object on which both stages have run, and they only read it. The stage tests build objects of
// their own, and the static tests need none, as they use functions and constants of the class.
int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// Builds an expected bitboard by OR, so the order of names does not matter and no names give 0.
// The 1 is widened first, because the shift goes up to 63.
U64 set(std::initializer_list<const char*> names) {
    U64 w = 0;
    for (const char* n : names) w |= U64(1) << sq(n);
    return w;
}

bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
// The coordinates must be on the board. File -1 on rank index 1 would give shift 7, which is h1,
// so callers ask onBoard() first.
U64 bit(int file, int rank) { return U64(1) << (8 * rank + file); }

// Reference sliding attacks: walk each ray over the whole board, stopping on a blocker.
U64 slide(int s, U64 occupied, bool rook) {
    static constexpr int rookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static constexpr int bishopDirs[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    U64 r = 0;
    for (const auto& d : rook ? rookDirs : bishopDirs) {
        // Starts one step away, so the piece's own square is neither attacked nor able to block.
        for (int f = (s & 7) + d[0], k = (s >> 3) + d[1]; onBoard(f, k); f += d[0], k += d[1]) {
            r |= bit(f, k);
            // The blocker's square has been added by now, since a piece standing there can be
            // captured. With a rook on a1 and a piece on a4 the upward ray gives a2, a3 and a4.
            if (occupied & bit(f, k)) break;
        }
    }
    return r;
}

// Reference relevant squares: the empty-board attacks without each ray's last square.
U64 relevant(int s, bool rook) {
    U64 all = slide(s, 0, rook);
    U64 m = 0;
    // Takes the set squares one by one; w & (w - 1) clears the lowest bit.
    for (U64 w = all; w; w &= w - 1) {
        int t = std::countr_zero(w);
        int df = (t & 7) - (s & 7), dr = (t >> 3) - (s >> 3);
        // The signs turn the distance into a single step along the ray. For a rook on a1, one step
        // beyond a7 is still on the board, so a7 stays; one beyond a8 is not, so a8 goes. With h1
        // dropped likewise, 12 of the 14 squares remain.
        int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        if (onBoard((t & 7) + sf, (t >> 3) + sr)) m |= U64(1) << t;  // not the ray's last square
    }
    return m;
}

// Each jump is a file and a rank offset. Jumps that leave the board are dropped: of the eight
// knight jumps from a1 only b3 and c2 remain.
U64 leaper(int s, std::initializer_list<std::pair<int, int>> jumps) {
    U64 r = 0;
    for (auto [df, dr] : jumps)
        if (onBoard((s & 7) + df, (s >> 3) + dr)) r |= bit((s & 7) + df, (s >> 3) + dr);
    return r;
}

// Gives the index step from one square toward the other: the unit step on a shared line, the whole
// jump for a knight's move, and 0 for the same square or an unaligned pair.
int refDirection(int from, int to) {
    int df = (to & 7) - (from & 7), dr = (to >> 3) - (from >> 3);
    if (df == 0 && dr == 0) return 0;
    // Must come before the alignment test, which would turn a knight's move into 0. From g1 to f3
    // the offsets are -1 and 2, which gives 8 * 2 - 1 = 15.
    if ((std::abs(df) == 1 && std::abs(dr) == 2) || (std::abs(df) == 2 && std::abs(dr) == 1))
        return 8 * dr + df;
    if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return 0;
    // Only the signs count here. From e1 to a5 the offsets are -4 and 4, so the step is 8 - 1 = 7.
    return 8 * ((dr > 0) - (dr < 0)) + ((df > 0) - (df < 0));
}

// clang-format off
// The widths drawn as boards: rank 8 on top, files a..h.
constexpr int rBitsDiagram[8][8] = {
    {11, 10, 10, 10, 10, 11, 11, 11}, {10, 9, 9, 9, 9, 9, 10, 10},    {11, 10, 10, 10, 10, 10, 10, 11},
    {11, 10, 10, 10, 10, 10, 10, 11}, {11, 10, 10, 10, 10, 10, 10, 11}, {11, 10, 10, 10, 10, 10, 10, 11},
    {11, 10, 10, 10, 10, 10, 10, 11}, {12, 11, 11, 11, 11, 11, 11, 12},
};
// Read with row 7 - rank and the file as column, like the rook diagram.
constexpr int bBitsDiagram[8][8] = {
    {5, 4, 5, 5, 5, 5, 4, 5}, {4, 4, 5, 5, 5, 5, 4, 4}, {4, 4, 7, 7, 7, 7, 4, 4}, {5, 5, 7, 9, 9, 7, 5, 5},
    {5, 5, 7, 9, 9, 7, 5, 5}, {4, 4, 7, 7, 7, 7, 4, 4}, {4, 4, 5, 5, 5, 5, 4, 4}, {5, 4, 5, 5, 5, 5, 4, 5},
};

// A square whose table index has one bit less than it has relevant squares, which halves its
// table. Two blocker patterns may then share an entry, which works only if they have the same
// attacks, so width and multiplier belong together and must change together.
struct Narrowed {
    const char* square;
    int relevant;
    int width;
    U64 magic;
};
// On the upper two ranks g7, f8 and g8 are not listed: they keep the full width of 10, 11 and 11
// bits.
constexpr Narrowed rookNarrowed[] = {
    {"a7", 11, 10, 0x48FFFE99FECFAA00ULL}, {"b7", 10, 9, 0x48FFFE99FECFAA00ULL},
    {"c7", 10, 9, 0x497FFFADFF9C2E00ULL},  {"d7", 10, 9, 0x613FFFDDFFCE9200ULL},
    {"e7", 10, 9, 0xFFFFFFE9FFE7CE00ULL},  {"f7", 10, 9, 0xFFFFFFF5FFF3E600ULL},
    {"h7", 11, 10, 0x510FFFF5F63C96A0ULL}, {"a8", 12, 11, 0xEBFFFFB9FF9FC526ULL},
    {"b8", 11, 10, 0x61FFFEDDFEEDAEAEULL}, {"c8", 11, 10, 0x53BFFFEDFFDEB1A2ULL},
    {"d8", 11, 10, 0x127FFFB9FFDFB5F6ULL}, {"e8", 11, 10, 0x411FFFDDFFDBF4D6ULL},
    {"h8", 12, 11, 0x7645FFFECBFEA79EULL},
};
// These are the squares of files a, b, g and h on ranks 1 to 3 and 6 to 8.
constexpr Narrowed bishopNarrowed[] = {
    {"a1", 6, 5, 0xFFEDF9FD7CFCFFFFULL}, {"b1", 5, 4, 0xFC0962854A77F576ULL}, {"g1", 5, 4, 0xFC0A66C64A7EF576ULL},
    {"h1", 6, 5, 0x7FFDFDFCBD79FFFFULL}, {"a2", 5, 4, 0xFC0846A64A34FFF6ULL}, {"b2", 5, 4, 0xFC087A874A3CF7F6ULL},
    {"g2", 5, 4, 0xFC0864AE59B4FF76ULL}, {"h2", 5, 4, 0x3C0860AF4B35FF76ULL}, {"a3", 5, 4, 0x73C01AF56CF4CFFBULL},
    {"b3", 5, 4, 0x41A01CFAD64AAFFCULL}, {"g3", 5, 4, 0x7C0C028F5B34FF76ULL}, {"h3", 5, 4, 0xFC0A028E5AB4DF76ULL},
    {"a6", 5, 4, 0xDCEFD9B54BFCC09FULL}, {"b6", 5, 4, 0xF95FFA765AFD602BULL}, {"g6", 5, 4, 0x43FF9A5CF4CA0C01ULL},
    {"h6", 5, 4, 0x4BFFCD8E7C587601ULL}, {"a7", 5, 4, 0xFC0FF2865334F576ULL}, {"b7", 5, 4, 0xFC0BF6CE5924F576ULL},
    {"g7", 5, 4, 0xC3FFB7DC36CA8C89ULL}, {"h7", 5, 4, 0xC3FF8A54F4CA2C89ULL}, {"a8", 6, 5, 0xFFFFFCFCFD79EDFFULL},
    {"b8", 5, 4, 0xFC0863FCCB147576ULL}, {"g8", 5, 4, 0xFC087E8E4BB2F736ULL}, {"h8", 6, 5, 0x43FF9E4EF4CA2C89ULL},
};
// clang-format on

class BitboardTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tables are filled a single time. The stages run in
    // order, and no test may change the object, since the others read it too.
    static void SetUpTestSuite() {
        bb = std::make_unique<BITBOARD>(log);
        bb->Init1();
        bb->Init2();
    }
    static void TearDownTestSuite() { bb.reset(); }

    static inline LOG log;
    static inline std::unique_ptr<BITBOARD> bb;
};

TEST(BitboardStagesTest, FlagsAndLogLinesFollowTheTwoStages) {
    LOG log;
    std::vector<std::string> lines;
    // Set before the object is built, so a line from the constructor would be caught as well. The
    // text arrives as a view and is kept as a string of its own.
    log.sink = [&](std::string_view text) { lines.emplace_back(text); };
    auto b = std::make_unique<BITBOARD>(log);
    EXPECT_FALSE(b->InitWas1);
    EXPECT_FALSE(b->InitWas2);
    EXPECT_TRUE(lines.empty());

    b->Init1();
    EXPECT_TRUE(b->InitWas1);
    EXPECT_FALSE(b->InitWas2);
    EXPECT_EQ(lines, (std::vector<std::string>{"InitKNpAttacks", "InitRookRays 1.part of 2"}));
    // After stage 1 the leaper tables and the rook tables of squares 0..31 are ready.
    EXPECT_EQ(b->kingAttacks[sq("a1")], set({"a2", "b1", "b2"}));
    // The constant clears the low 16 bits, which are ranks 1 and 2. The mask must not change by
    // that, so it holds nothing on or below the pawn's own rank.
    EXPECT_EQ(b->wPawnBlockerMask[sq("e2")], b->wPawnBlockerMask[sq("e2")] & 0xFFFFFFFFFFFF0000ULL);
    for (int s = 0; s < 32; s++) EXPECT_EQ(b->rookAttacks(s, 0), slide(s, 0, true)) << s;
    // A mask of 0 means not yet filled, as every square has relevant bishop squares once stage 2
    // is done.
    for (int s = 0; s < 64; s++) EXPECT_EQ(b->bMasks[s], 0u) << "bishop tables belong to stage 2";

    b->Init2();
    EXPECT_TRUE(b->InitWas1);
    EXPECT_TRUE(b->InitWas2);
    // The list still holds the two lines of stage 1, so this also shows that stage 2 does not
    // repeat them.
    EXPECT_EQ(lines, (std::vector<std::string>{"InitKNpAttacks", "InitRookRays 1.part of 2",
                                               "InitRookRays 2.part of 2", "InitBishopRays",
                                               "Init_squaresBetween", "Init OK"}));
}

// Here no sink is set, and both stages must still run through and leave working tables.
TEST(BitboardStagesTest, SilentWithoutSink) {
    LOG log;
    BITBOARD b(log);
    b.Init1();
    b.Init2();
    EXPECT_TRUE(b.InitWas2);
    EXPECT_EQ(b.rookAttacks(sq("d4"), 0), slide(sq("d4"), 0, true));
}

TEST_F(BitboardTest, WidthsFollowTheDiagram) {
    long rTotal = 0, bTotal = 0;
    for (int s = 0; s < 64; s++) {
        // The diagram has rank 8 on top, so a1, square 0, is found at row 7, column 0, with a rook
        // width of 12.
        int row = 7 - (s >> 3), col = s & 7;
        EXPECT_EQ(BITBOARD::rBits[s], rBitsDiagram[row][col]) << s;
        EXPECT_EQ(BITBOARD::bBits[s], bBitsDiagram[row][col]) << s;
        rTotal += 1L << BITBOARD::rBits[s];
        bTotal += 1L << BITBOARD::bBits[s];
    }
    // A width of n means 2^n entries. At full width the sums would be 102400 and 5248; the 13
    // narrowed rook squares save 12800 entries and the 24 bishop squares 448.
    EXPECT_EQ(rTotal, 89600);
    EXPECT_EQ(bTotal, 4800);
}

TEST_F(BitboardTest, TablesLieInSquareOrderInOneBlock) {
    for (int s = 0; s < 63; s++) {
        // Each table begins where the one before it ends, without a gap. For a1 the width of 12
        // puts the next rook table 4096 entries further on.
        EXPECT_EQ(bb->rTables[s + 1] - bb->rTables[s], 1L << BITBOARD::rBits[s]) << s;
        EXPECT_EQ(bb->bTables[s + 1] - bb->bTables[s], 1L << BITBOARD::bBits[s]) << s;
    }
    // The last square has no successor to measure against, so its own size is added to reach the
    // end of the block.
    EXPECT_EQ(bb->rTables[63] + (1L << BITBOARD::rBits[63]) - bb->rTables[0], 89600);
    EXPECT_EQ(bb->bTables[63] + (1L << BITBOARD::bBits[63]) - bb->bTables[0], 4800);
}

TEST_F(BitboardTest, MasksHoldTheRelevantSquares) {
    EXPECT_EQ(bb->rMasks[sq("a1")],
              set({"a2", "a3", "a4", "a5", "a6", "a7", "b1", "c1", "d1", "e1", "f1", "g1"}));
    // The ends of the diagonals, a1, h8, g1 and a7, are missing: a piece there does not change
    // what the bishop attacks.
    EXPECT_EQ(bb->bMasks[sq("d4")], set({"c3", "b2", "e5", "f6", "g7", "e3", "f2", "c5", "b6"}));
    for (int s = 0; s < 64; s++) {
        EXPECT_EQ(bb->rMasks[s], relevant(s, true)) << s;
        EXPECT_EQ(bb->bMasks[s], relevant(s, false)) << s;
    }
}

TEST_F(BitboardTest, NarrowedSquaresUseTheListedMultipliers) {
    // Marks the squares found in the lists, so that the loop at the end can hold all others to the
    // full width.
    bool rookListed[64] = {}, bishopListed[64] = {};
    for (const auto& n : rookNarrowed) {
        int s = sq(n.square);
        rookListed[s] = true;
        EXPECT_EQ(std::popcount(bb->rMasks[s]), n.relevant) << n.square;
        EXPECT_EQ(BITBOARD::rBits[s], n.width) << n.square;
        EXPECT_EQ(BITBOARD::rMagics[s], n.magic) << n.square;
    }
    for (const auto& n : bishopNarrowed) {
        int s = sq(n.square);
        bishopListed[s] = true;
        EXPECT_EQ(std::popcount(bb->bMasks[s]), n.relevant) << n.square;
        EXPECT_EQ(BITBOARD::bBits[s], n.width) << n.square;
        EXPECT_EQ(BITBOARD::bMagics[s], n.magic) << n.square;
    }
    // Everywhere else the width is the number of relevant squares.
    for (int s = 0; s < 64; s++) {
        // For example f8 has 11 relevant rook squares and an 11-bit index.
        if (!rookListed[s]) {
            EXPECT_EQ(BITBOARD::rBits[s], std::popcount(bb->rMasks[s])) << s;
        }
        if (!bishopListed[s]) {
            EXPECT_EQ(BITBOARD::bBits[s], std::popcount(bb->bMasks[s])) << s;
        }
    }
}

// Every blocker pattern of every square, narrowed ones included, against the ray walk; each
// pattern once as it is and once with random pieces outside the relevant squares.
TEST_F(BitboardTest, EveryPatternOfEverySquareMatchesARayWalk) {
    // A fixed start makes the noise the same in every run, so a failure can be repeated. It must
    // not be 0, because the shifts and XORs below would then give 0 for ever.
    uint64_t rng = 0x9E3779B97F4A7C15ULL;
    auto next = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        return rng;
    };
    for (bool rook : {true, false}) {
        for (int s = 0; s < 64; s++) {
            const U64 mask = rook ? bb->rMasks[s] : bb->bMasks[s];
            // Carry-rippler: every subset of the mask, the empty one included.
            U64 p = 0;
            // Failures are counted and reported once per square, since one wrong multiplier could
            // otherwise print thousands of messages.
            long count = 0, failures = 0;
            do {
                // The noise touches only bits outside the mask, the piece's own square among them.
                // The lookup has to mask them away.
                const U64 noisy = p | (next() & ~mask);
                const U64 want = slide(s, p, rook);
                const U64 got = rook ? bb->rookAttacks(s, p) : bb->bishopAttacks(s, p);
                const U64 gotNoisy = rook ? bb->rookAttacks(s, noisy) : bb->bishopAttacks(s, noisy);
                // The noisy lookup is held against a ray walk over the same noisy board, so the
                // test also shows that the ignored squares really do not matter.
                if (got != want || gotNoisy != slide(s, noisy, rook)) failures++;
                count++;
                // Steps to the next subset of the mask and returns to 0 after the full one. For
                // mask 101 in binary p runs 000, 001, 100, 101 and back to 000. Since 0 is both
                // the first pattern and the end mark, the loop tests at the bottom.
                p = (p - mask) & mask;
            } while (p != 0);
            // n relevant squares have 2^n subsets, 4096 for a rook on a1, so this shows that no
            // pattern was left out.
            EXPECT_EQ(count, 1L << std::popcount(mask)) << s;
            EXPECT_EQ(failures, 0) << (rook ? "rook " : "bishop ") << s;
        }
    }
}

// The occupied cases have blockers on the two rays, on their last squares, on the rook itself and
// away from both rays.
TEST_F(BitboardTest, RookOnA1) {
    const int a1 = sq("a1");
    const U64 empty =
        set({"a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1", "c1", "d1", "e1", "f1", "g1", "h1"});
    struct Case {
        U64 occupied;
        U64 attacks;
    } cases[] = {
        {0, empty},
        {set({"a4", "d1"}), set({"a2", "a3", "a4", "b1", "c1", "d1"})},
        // Pieces outside the relevant squares change nothing.
        {set({"a8"}), empty},
        {set({"h1"}), empty},
        {set({"a1"}), empty},
        {set({"a8", "h1", "a1", "e4", "h8"}), empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bb->rookAttacks(a1, c.occupied), c.attacks) << std::hex << c.occupied;
}

TEST_F(BitboardTest, EmptyBoardCountsOnD4) {
    // The 9 relevant squares and the 4 ends of the diagonals make 13; for the rook below it is 10
    // and 4.
    EXPECT_EQ(std::popcount(bb->bishopAttacks(sq("d4"), 0)), 13);
    EXPECT_EQ(std::popcount(bb->rookAttacks(sq("d4"), 0)), 14);
}

TEST_F(BitboardTest, LeaperSets) {
    EXPECT_EQ(bb->kingAttacks[sq("a1")], set({"a2", "b1", "b2"}));
    EXPECT_EQ(bb->knightAttacks[sq("a1")], set({"b3", "c2"}));
    EXPECT_EQ(bb->knightAttacks[sq("h8")], set({"f7", "g6"}));
    for (int s = 0; s < 64; s++) {
        // The reference never wraps: it steps on coordinates.
        EXPECT_EQ(bb->kingAttacks[s],
                  leaper(s, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}))
            << s;
        EXPECT_EQ(bb->knightAttacks[s],
                  leaper(s, {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}))
            << s;
    }
}

TEST_F(BitboardTest, PawnSets) {
    // On an edge file only one capture square is left; the other must not wrap round to the far
    // file.
    EXPECT_EQ(bb->wPawnAttacks[sq("a2")], set({"b3"}));
    EXPECT_EQ(bb->bPawnAttacks[sq("h7")], set({"g6"}));
    // The mask covers every rank ahead on the pawn's own file and its neighbours. On file a there
    // is one neighbour, so two files with two ranks make four squares.
    EXPECT_EQ(bb->wPawnBlockerMask[sq("a6")], set({"a7", "b7", "a8", "b8"}));
    EXPECT_EQ(bb->bPawnBlockerMask[sq("e3")], set({"d2", "e2", "f2", "d1", "e1", "f1"}));
    // On the last rank of its direction a pawn has nothing ahead, so all these entries are empty.
    for (int f = 0; f < 8; f++) {
        EXPECT_EQ(bb->wPawnAttacks[56 + f], 0u);
        EXPECT_EQ(bb->bPawnAttacks[f], 0u);
        EXPECT_EQ(bb->wPawnBlockerMask[56 + f], 0u);
        EXPECT_EQ(bb->bPawnBlockerMask[f], 0u);
    }
    // Covers all 64 squares, the first and last ranks included, so the entries there are fixed
    // too, although no pawn stands on them in play.
    for (int s = 0; s < 64; s++) {
        EXPECT_EQ(bb->wPawnAttacks[s], leaper(s, {{-1, 1}, {1, 1}})) << s;
        EXPECT_EQ(bb->bPawnAttacks[s], leaper(s, {{-1, -1}, {1, -1}})) << s;
        U64 up = 0, down = 0;
        for (int t = 0; t < 64; t++) {
            if (std::abs((t & 7) - (s & 7)) > 1) continue;
            if ((t >> 3) > (s >> 3)) up |= U64(1) << t;
            if ((t >> 3) < (s >> 3)) down |= U64(1) << t;
        }
        EXPECT_EQ(bb->wPawnBlockerMask[s], up) << s;
        EXPECT_EQ(bb->bPawnBlockerMask[s], down) << s;
    }
}

TEST_F(BitboardTest, SquaresBetween) {
    EXPECT_EQ(bb->squaresBetween[sq("a1")][sq("h8")], set({"b2", "c3", "d4", "e5", "f6", "g7"}));
    // The same set as from the other end: the table can be asked in either order.
    EXPECT_EQ(bb->squaresBetween[sq("h8")][sq("a1")], set({"b2", "c3", "d4", "e5", "f6", "g7"}));
    EXPECT_EQ(bb->squaresBetween[sq("a1")][sq("b3")], 0u);
    EXPECT_EQ(bb->squaresBetween[sq("e1")][sq("e2")], 0u);
    EXPECT_EQ(bb->squaresBetween[sq("e1")][sq("e8")], set({"e2", "e3", "e4", "e5", "e6", "e7"}));
    EXPECT_EQ(bb->squaresBetween[sq("h2")][sq("b8")], set({"g3", "f4", "e5", "d6", "c7"}));
    for (int a = 0; a < 64; a++) {
        for (int b = 0; b < 64; b++) {
            // Aligned pairs: the line walk from a toward b, without either end.
            U64 want = 0;
            int d = refDirection(a, b);
            // Lets through only the eight line steps. An unaligned pair has step 0, with which the
            // walk below would never reach its end.
            bool line = d == 1 || d == -1 || d == 8 || d == -8 || d == 7 || d == -7 || d == 9 || d == -9;
            // From a1 to h8 the step is 9, and t takes 9, 18, 27, 36, 45 and 54, which are b2 to
            // g7. For neighbours the walk ends before it adds anything.
            if (line)
                for (int t = a + d; t != b; t += d) want |= U64(1) << t;
            EXPECT_EQ(bb->squaresBetween[a][b], want) << a << " " << b;
        }
    }
}

// The pairs that give 0 matter as much as the lines: h1 and a2 are squares 7 and 8, next to each
// other by number, yet not on a common line.
TEST(BitboardStaticTest, GetDirection) {
    struct Case {
        const char* from;
        const char* to;
        int direction;
    } cases[] = {
        {"e1", "e8", 8},   {"e8", "e1", -8},  {"e1", "a5", 7},   {"h1", "a8", 7},  {"g1", "f3", 15},
        {"b1", "d2", 10},  {"a1", "b3", 17},  {"d4", "c2", -17}, {"a1", "c4", 0},  {"e4", "e4", 0},
        {"a1", "h1", 1},   {"h1", "a1", -1},  {"a1", "h8", 9},   {"h8", "a1", -9}, {"a8", "h1", -7},
        {"d4", "b3", -10}, {"d4", "f5", 10},  {"d4", "b5", 6},   {"d4", "f3", -6}, {"d4", "e6", 17},
        {"d4", "c6", 15},  {"d4", "e2", -15}, {"a1", "h2", 0},   {"h1", "a2", 0},  {"a2", "h1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BITBOARD::getDirection(sq(c.from), sq(c.to)), c.direction) << c.from << c.to;
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++)
            EXPECT_EQ(BITBOARD::getDirection(a, b), refDirection(a, b)) << a << " " << b;
}

TEST(BitboardStaticTest, Fills) {
    // The fills change their argument in place and keep the starting squares, so w is set anew
    // before each one.
    U64 w = set({"e2"});
    BITBOARD::northFill(w);
    EXPECT_EQ(w, set({"e2", "e3", "e4", "e5", "e6", "e7", "e8"}));
    w = set({"e2"});
    BITBOARD::southFill(w);
    EXPECT_EQ(w, set({"e1", "e2"}));
    // Two pieces at once: a8 fills its whole file downward, while h1 is already on the bottom rank
    // and adds only itself.
    w = set({"a8", "h1"});
    BITBOARD::southFill(w);
    EXPECT_EQ(w, BITBOARD::maskFile[0] | set({"h1"}));
}

TEST(BitboardStaticTest, ConstantMasks) {
    for (int s = 0; s < 64; s++) {
        const int f = s & 7, r = s >> 3;
        const U64 b = U64(1) << s;
        EXPECT_EQ((BITBOARD::maskFile[f] & b) != 0, true);
        EXPECT_EQ((BITBOARD::maskAToGFiles & b) != 0, f != 7);
        EXPECT_EQ((BITBOARD::maskBToHFiles & b) != 0, f != 0);
        EXPECT_EQ((BITBOARD::maskAToFFiles & b) != 0, f <= 5);
        EXPECT_EQ((BITBOARD::maskCToHFiles & b) != 0, f >= 2);
        EXPECT_EQ((BITBOARD::maskDarkSq & b) != 0, (f + r) % 2 == 0) << s;  // a1 is dark
        EXPECT_EQ((BITBOARD::maskLightSq & b) != 0, (f + r) % 2 == 1) << s;
        EXPECT_EQ((BITBOARD::maskRow1Row8 & b) != 0, r == 0 || r == 7);
    }
    const U64 rows[8] = {BITBOARD::maskRow1, BITBOARD::maskRow2, BITBOARD::maskRow3, BITBOARD::maskRow4,
                         BITBOARD::maskRow5, BITBOARD::maskRow6, BITBOARD::maskRow7, BITBOARD::maskRow8};
    // Row r takes bits 8r to 8r + 7, so the array must list the masks from rank 1 upward.
    for (int r = 0; r < 8; r++) EXPECT_EQ(rows[r], U64(0xFF) << (8 * r));
    EXPECT_EQ(BITBOARD::maskCorners, set({"a1", "h1", "a8", "h8"}));
}

}  // namespace
}  // namespace orvane
