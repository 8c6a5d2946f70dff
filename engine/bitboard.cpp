// Precomputed square sets of the engine: masks, leaper and pawn attacks, sliding attacks
// by multiply-and-shift lookup, squares between, directions.
//
// Sliding attacks: for each square the relevant blockers (the rays without their last
// square) are hashed by one multiplication and a shift into the square's own table. On
// most squares the width equals the number of relevant squares; on 37 squares it is one
// less, which works only because their multipliers send patterns to a shared entry just
// when the attack sets are equal. All tables of one kind live in one block of storage in
// square order: 89,600 rook and 4,800 bishop entries.

#include "bitboard.h"

#include <cassert>

namespace orvane {

namespace {

constexpr int rookTotal = 89600;
constexpr int bishopTotal = 4800;

// An entry no pattern has reached yet; no attack set has all 64 bits.
constexpr U64 freeMarker = ~U64(0);

// One ray from (file, rank) by the step (dx, dy), dx, dy in {-1, 0, +1}. Mask mode: a
// coordinate the step changes must stay within 1..6 (the board edge in the direction of
// travel is never a relevant blocker), an unchanged one is not tested. Attack mode: within
// 0..7, and the ray ends right after the first square that is in the occupancy; past that
// square `blocked` is all ones and nothing more is added, which keeps the walk free of
// branches on the (unpredictable) occupancy. The step is a template argument so that each
// of the eight walks compiles to a tight loop.
template <bool maskMode, int dx, int dy>
U64 addRay(int file, int rank, U64 occupied) {
    constexpr int lo = maskMode ? 1 : 0;
    constexpr int hi = maskMode ? 6 : 7;
    U64 ray = 0, blocked = 0;
    for (int x = file + dx, y = rank + dy;; x += dx, y += dy) {
        if (dx != 0 && (x < lo || x > hi)) break;
        if (dy != 0 && (y < lo || y > hi)) break;
        const int t = 8 * y + x;
        ray |= (U64(1) << t) & ~blocked;
        if (!maskMode) blocked |= U64(0) - ((occupied >> t) & 1);
    }
    return ray;
}

// The four rays of a rook, steps (+1, 0), (-1, 0), (0, +1), (0, -1), and of a bishop,
// (+1, +1), (-1, -1), (+1, -1), (-1, +1).
template <bool maskMode>
U64 addRookRays(int sq, U64 occupied) {
    const int f = sq & 7, r = sq >> 3;
    return addRay<maskMode, 1, 0>(f, r, occupied) | addRay<maskMode, -1, 0>(f, r, occupied) |
           addRay<maskMode, 0, 1>(f, r, occupied) | addRay<maskMode, 0, -1>(f, r, occupied);
}
template <bool maskMode>
U64 addBishopRays(int sq, U64 occupied) {
    const int f = sq & 7, r = sq >> 3;
    return addRay<maskMode, 1, 1>(f, r, occupied) | addRay<maskMode, -1, -1>(f, r, occupied) |
           addRay<maskMode, 1, -1>(f, r, occupied) | addRay<maskMode, -1, 1>(f, r, occupied);
}

// The pattern holding the k-th lowest square of the mask (k from 0) exactly when bit k of i
// is set.
[[maybe_unused]] U64 createPattern(U64 i, U64 mask) {
    U64 p = 0;
    for (int k = 0; mask; k++, mask &= mask - 1)
        if ((i >> k) & 1) p |= mask & (~mask + 1);
    return p;
}

// Fills one square's table: every entry starts free, and each index keeps the attack set of
// the first pattern that reaches it (the multipliers guarantee later ones agree). Patterns
// come in counter order i = 0, 1, ..., 2^n - 1; the carry-rippler step (p - mask) & mask
// turns createPattern(i, mask) into createPattern(i + 1, mask) in two operations.
void buildSlider(int sq, bool rook, U64& mask, U64* table, U64 magic, int width) {
    mask = rook ? addRookRays<true>(sq, 0) : addBishopRays<true>(sq, 0);
    const int n = std::popcount(mask);
    const size_t size = size_t(1) << width;
    for (size_t k = 0; k < size; k++) table[k] = freeMarker;
    U64 pattern = 0;
    for (U64 i = 0; i < (U64(1) << n); i++, pattern = (pattern - mask) & mask) {
        assert(pattern == createPattern(i, mask));
        const U64 index = (pattern * magic) >> (64 - width);
        if (table[index] == freeMarker)
            table[index] = rook ? addRookRays<false>(sq, pattern) : addBishopRays<false>(sq, pattern);
    }
}

void InitKNpAttacks(BITBOARD& bb) {
    for (int s = 0; s < 64; s++) {
        const U64 b = U64(1) << s;
        bb.kingAttacks[s] = ((b >> 1 | b << 7 | b >> 9) & BITBOARD::maskAToGFiles) |
                            ((b << 1 | b << 9 | b >> 7) & BITBOARD::maskBToHFiles) | b << 8 | b >> 8;
        bb.knightAttacks[s] =
            ((b << 6 | b >> 10) & BITBOARD::maskAToFFiles) | ((b << 15 | b >> 17) & BITBOARD::maskAToGFiles) |
            ((b << 17 | b >> 15) & BITBOARD::maskBToHFiles) | ((b << 10 | b >> 6) & BITBOARD::maskCToHFiles);
        bb.wPawnAttacks[s] = BITBOARD::pawnAttacks<true>(b);
        bb.bPawnAttacks[s] = BITBOARD::pawnAttacks<false>(b);

        const int file = s & 7, rank = s >> 3;
        auto ranksOf = [file](int r) {
            U64 m = U64(1) << (8 * r + file);
            if (file > 0) m |= U64(1) << (8 * r + file - 1);
            if (file < 7) m |= U64(1) << (8 * r + file + 1);
            return m;
        };
        U64 w = 0, bl = 0;
        for (int r = rank + 1; r <= 7; r++) w |= ranksOf(r);
        for (int r = rank - 1; r >= 0; r--) bl |= ranksOf(r);
        bb.wPawnBlockerMask[s] = w;
        bb.bPawnBlockerMask[s] = bl;
    }
}

void InitRookRays(BITBOARD& bb, int first, int last) {
    for (int sq = first; sq <= last; sq++)
        buildSlider(sq, true, bb.rMasks[sq], bb.rTables[sq], BITBOARD::rMagics[sq], BITBOARD::rBits[sq]);
}

void InitBishopRays(BITBOARD& bb) {
    for (int sq = 0; sq < 64; sq++)
        buildSlider(sq, false, bb.bMasks[sq], bb.bTables[sq], BITBOARD::bMagics[sq], BITBOARD::bBits[sq]);
}

void Init_squaresBetween(BITBOARD& bb) {
    for (auto& row : bb.squaresBetween)
        for (U64& e : row) e = 0;
    for (int a = 0; a < 64; a++) {
        for (int dx = -1; dx <= 1; dx++) {
            for (int dy = -1; dy <= 1; dy++) {
                if (dx == 0 && dy == 0) continue;
                U64 running = 0;
                for (int x = (a & 7) + dx, y = (a >> 3) + dy; x >= 0 && x <= 7 && y >= 0 && y <= 7;
                     x += dx, y += dy) {
                    const int b = 8 * y + x;
                    bb.squaresBetween[a][b] = running;
                    running |= U64(1) << b;
                }
            }
        }
    }
}

}  // namespace

// Widths in square order (rank 1 first); tests/engine/bitboard_test.cpp draws the same
// tables as boards, rank 8 on top. Multipliers: the 37 narrowed squares (one bit fewer than
// their relevant squares) carry fixed ones that tools/magicgen only verifies, rook a1, rook
// d4 and bishop d4 keep known working ones, the rest come from tools/magicgen's search (seed
// 0x4F5256414E45); the tests check every pattern of every square against a ray walk.
// clang-format off
const int BITBOARD::rBits[64] = {
    12, 11, 11, 11, 11, 11, 11, 12,  // rank 1
    11, 10, 10, 10, 10, 10, 10, 11,  // rank 2
    11, 10, 10, 10, 10, 10, 10, 11,  // rank 3
    11, 10, 10, 10, 10, 10, 10, 11,  // rank 4
    11, 10, 10, 10, 10, 10, 10, 11,  // rank 5
    11, 10, 10, 10, 10, 10, 10, 11,  // rank 6
    10,  9,  9,  9,  9,  9, 10, 10,  // rank 7
    11, 10, 10, 10, 10, 11, 11, 11,  // rank 8
};

const int BITBOARD::bBits[64] = {
     5,  4,  5,  5,  5,  5,  4,  5,  // rank 1
     4,  4,  5,  5,  5,  5,  4,  4,  // rank 2
     4,  4,  7,  7,  7,  7,  4,  4,  // rank 3
     5,  5,  7,  9,  9,  7,  5,  5,  // rank 4
     5,  5,  7,  9,  9,  7,  5,  5,  // rank 5
     4,  4,  7,  7,  7,  7,  4,  4,  // rank 6
     4,  4,  5,  5,  5,  5,  4,  4,  // rank 7
     5,  4,  5,  5,  5,  5,  4,  5,  // rank 8
};

const U64 BITBOARD::rMagics[64] = {
    0x0080011084624000ULL, 0x00C0200040001000ULL, 0x1300084100102004ULL, 0x8680058010000800ULL,  // a1..d1
    0x1080080002040080ULL, 0x8200302402004108ULL, 0x3080010000804200ULL, 0x0100002142008D00ULL,  // e1..h1
    0x0403002480004100ULL, 0x0103401000402000ULL, 0x0012002482004410ULL, 0x0480808008001000ULL,  // a2..d2
    0x9001001100040800ULL, 0xC080800200800400ULL, 0x0001010200010004ULL, 0x1002000491220044ULL,  // e2..h2
    0xC040008020800042ULL, 0x011003400140E004ULL, 0x0088820040132200ULL, 0x0000828010000802ULL,  // a3..d3
    0x110C010100080010ULL, 0x0802008002800400ULL, 0x0000040002100108ULL, 0x0020A20001004084ULL,  // e3..h3
    0x0080400280008120ULL, 0x0420100140004061ULL, 0x0900100880200081ULL, 0x0A10100180080082ULL,  // a4..d4
    0x0200040080800800ULL, 0x03A0020080800400ULL, 0x0000A80400190210ULL, 0x0000008200204104ULL,  // e4..h4
    0x0184804002800020ULL, 0x0000201002400440ULL, 0x2810080020200400ULL, 0x0018120042000821ULL,  // a5..d5
    0x0000800400800801ULL, 0x0146001002000804ULL, 0xC821800200800100ULL, 0x0019448246000104ULL,  // e5..h5
    0x8180002000404000ULL, 0xC001008040010020ULL, 0x6060200010008080ULL, 0x0021002010010008ULL,  // a6..d6
    0x1040080004008080ULL, 0x4022001004020008ULL, 0x000830C811040002ULL, 0x0010012040820014ULL,  // e6..h6
    0x48FFFE99FECFAA00ULL, 0x48FFFE99FECFAA00ULL, 0x497FFFADFF9C2E00ULL, 0x613FFFDDFFCE9200ULL,  // a7..d7
    0xFFFFFFE9FFE7CE00ULL, 0xFFFFFFF5FFF3E600ULL, 0x0020081081020400ULL, 0x510FFFF5F63C96A0ULL,  // e7..h7
    0xEBFFFFB9FF9FC526ULL, 0x61FFFEDDFEEDAEAEULL, 0x53BFFFEDFFDEB1A2ULL, 0x127FFFB9FFDFB5F6ULL,  // a8..d8
    0x411FFFDDFFDBF4D6ULL, 0x140A000108041002ULL, 0x0004108810024114ULL, 0x7645FFFECBFEA79EULL,  // e8..h8
};

const U64 BITBOARD::bMagics[64] = {
    0xFFEDF9FD7CFCFFFFULL, 0xFC0962854A77F576ULL, 0x8041040282908040ULL, 0x6018068108006400ULL,  // a1..d1
    0x1254042200000001ULL, 0x001088844008C000ULL, 0xFC0A66C64A7EF576ULL, 0x7FFDFDFCBD79FFFFULL,  // e1..h1
    0xFC0846A64A34FFF6ULL, 0xFC087A874A3CF7F6ULL, 0x3400104080810004ULL, 0x80000A2A02000010ULL,  // a2..d2
    0x0004011040800003ULL, 0x4820410420844284ULL, 0xFC0864AE59B4FF76ULL, 0x3C0860AF4B35FF76ULL,  // e2..h2
    0x73C01AF56CF4CFFBULL, 0x41A01CFAD64AAFFCULL, 0x4008411004004251ULL, 0x0008800802810050ULL,  // a3..d3
    0x0404004180E01002ULL, 0x00A1002200420228ULL, 0x7C0C028F5B34FF76ULL, 0xFC0A028E5AB4DF76ULL,  // e3..h3
    0x0104C01804090800ULL, 0x0808020004448803ULL, 0x1000280050880040ULL, 0x0220208058008042ULL,  // a4..d4
    0x1001010000104005ULL, 0x2012002004100810ULL, 0x8010C10002081A11ULL, 0x0011010000240108ULL,  // e4..h4
    0x0008084210440410ULL, 0x202C140200441000ULL, 0x0806004040040108ULL, 0x0100820080180082ULL,  // a5..d5
    0x009002008004D004ULL, 0x0800900084010084ULL, 0x0028860C010080A0ULL, 0x0010820880805400ULL,  // e5..h5
    0xDCEFD9B54BFCC09FULL, 0xF95FFA765AFD602BULL, 0x0102120304401000ULL, 0x000100A018004100ULL,  // a6..d6
    0x02C2080904008845ULL, 0xD001A00880800100ULL, 0x43FF9A5CF4CA0C01ULL, 0x4BFFCD8E7C587601ULL,  // e6..h6
    0xFC0FF2865334F576ULL, 0xFC0BF6CE5924F576ULL, 0x8004102084700000ULL, 0x9000200042120180ULL,  // a7..d7
    0x0C18080820884420ULL, 0xA004081001820300ULL, 0xC3FFB7DC36CA8C89ULL, 0xC3FF8A54F4CA2C89ULL,  // e7..h7
    0xFFFFFCFCFD79EDFFULL, 0xFC0863FCCB147576ULL, 0x0425008221180840ULL, 0x0000000480840400ULL,  // a8..d8
    0x1000000790020220ULL, 0x0008400810900080ULL, 0xFC087E8E4BB2F736ULL, 0x43FF9E4EF4CA2C89ULL,  // e8..h8
};
// getDirection: index 16 * (rank difference) + (file difference) + 119; each row below is
// one rank difference, its columns the file differences -7..+7 (the 16th column is unused).
const signed char BITBOARD::dirTable[239] = {
     -9,   0,   0,   0,   0,   0,   0,  -8,   0,   0,   0,   0,   0,   0,  -7,   0,  // rank difference -7
      0,  -9,   0,   0,   0,   0,   0,  -8,   0,   0,   0,   0,   0,  -7,   0,   0,  // rank difference -6
      0,   0,  -9,   0,   0,   0,   0,  -8,   0,   0,   0,   0,  -7,   0,   0,   0,  // rank difference -5
      0,   0,   0,  -9,   0,   0,   0,  -8,   0,   0,   0,  -7,   0,   0,   0,   0,  // rank difference -4
      0,   0,   0,   0,  -9,   0,   0,  -8,   0,   0,  -7,   0,   0,   0,   0,   0,  // rank difference -3
      0,   0,   0,   0,   0,  -9, -17,  -8, -15,  -7,   0,   0,   0,   0,   0,   0,  // rank difference -2
      0,   0,   0,   0,   0, -10,  -9,  -8,  -7,  -6,   0,   0,   0,   0,   0,   0,  // rank difference -1
     -1,  -1,  -1,  -1,  -1,  -1,  -1,   0,   1,   1,   1,   1,   1,   1,   1,   0,  // rank difference +0
      0,   0,   0,   0,   0,   6,   7,   8,   9,  10,   0,   0,   0,   0,   0,   0,  // rank difference +1
      0,   0,   0,   0,   0,   7,  15,   8,  17,   9,   0,   0,   0,   0,   0,   0,  // rank difference +2
      0,   0,   0,   0,   7,   0,   0,   8,   0,   0,   9,   0,   0,   0,   0,   0,  // rank difference +3
      0,   0,   0,   7,   0,   0,   0,   8,   0,   0,   0,   9,   0,   0,   0,   0,  // rank difference +4
      0,   0,   7,   0,   0,   0,   0,   8,   0,   0,   0,   0,   9,   0,   0,   0,  // rank difference +5
      0,   7,   0,   0,   0,   0,   0,   8,   0,   0,   0,   0,   0,   9,   0,   0,  // rank difference +6
      7,   0,   0,   0,   0,   0,   0,   8,   0,   0,   0,   0,   0,   0,   9,  // rank difference +7
};
// clang-format on

BITBOARD::BITBOARD(const LOG& log) : log(log), rStorage(new U64[rookTotal]), bStorage(new U64[bishopTotal]) {
    size_t r = 0, b = 0;
    for (int sq = 0; sq < 64; sq++) {
        rTables[sq] = rStorage.get() + r;
        bTables[sq] = bStorage.get() + b;
        r += size_t(1) << rBits[sq];
        b += size_t(1) << bBits[sq];
    }
    assert(r == rookTotal && b == bishopTotal);
}

void BITBOARD::Init1() {
    log.line("InitKNpAttacks");
    InitKNpAttacks(*this);
    log.line("InitRookRays 1.part of 2");
    InitRookRays(*this, 0, 31);
    InitWas1 = true;
}

void BITBOARD::Init2() {
    log.line("InitRookRays 2.part of 2");
    InitRookRays(*this, 32, 63);
    log.line("InitBishopRays");
    InitBishopRays(*this);
    log.line("Init_squaresBetween");
    Init_squaresBetween(*this);
    log.line("Init OK");
    InitWas2 = true;
}

}  // namespace orvane
