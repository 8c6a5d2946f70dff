// orvane-magicgen: prints the width and multiplier tables of the sliding-attack lookup
// (rBits, bBits, rMagics, bMagics of engine/bitboard.cpp) as C++ text.
//
// The rule a multiplier must satisfy: for every blocker pattern of the
// square, index = (pattern * multiplier) >> (64 - width); two patterns that share an index
// must have the same attack set. On 37 squares the width is one less than the number of
// relevant squares and the multiplier is fixed (the lists below); those are only
// verified here. On the other 91 squares the width equals the number of relevant squares
// and the multiplier is searched: sparse random candidates (the and of three 64-bit
// draws) from a fixed seed, so every run prints the same text. Where a known working
// multiplier exists (rook a1, rook d4, bishop d4) it is tried first.
//
// Usage: orvane-magicgen > magics.txt   (progress and candidate counts go to stderr)
// Exit status 1 if a listed multiplier fails the rule.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using U64 = uint64_t;

constexpr U64 kSeed = 0x4F5256414E45ULL;  // "ORVANE"

// Ray walk from the square by (dx, dy). Mask mode: a coordinate the step changes must stay
// within 1..6. Attack mode: within 0..7, and the walk stops after an occupied square.
U64 addRay(int sq, int dx, int dy, bool maskMode, U64 occupied) {
    U64 ray = 0;
    int x = sq & 7, y = sq >> 3;
    const int lo = maskMode ? 1 : 0, hi = maskMode ? 6 : 7;
    for (;;) {
        x += dx;
        y += dy;
        if (dx != 0 && (x < lo || x > hi)) break;
        if (dy != 0 && (y < lo || y > hi)) break;
        U64 b = U64(1) << (8 * y + x);
        ray |= b;
        if (!maskMode && (occupied & b)) break;
    }
    return ray;
}

U64 rays(int sq, bool rook, bool maskMode, U64 occupied) {
    static constexpr int rookSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static constexpr int bishopSteps[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    const auto& steps = rook ? rookSteps : bishopSteps;
    U64 r = 0;
    for (const auto& s : steps) r |= addRay(sq, s[0], s[1], maskMode, occupied);
    return r;
}

// The pattern holding the k-th lowest square of the mask exactly when bit k of i is set.
U64 createPattern(U64 i, U64 mask) {
    U64 p = 0;
    for (int k = 0; mask; k++, mask &= mask - 1)
        if (i >> k & 1) p |= mask & (~mask + 1);
    return p;
}

struct Fixed {
    int sq;
    U64 magic;
};

// The narrowed squares and their fixed multipliers: with one index bit fewer than relevant
// squares, only these multipliers keep the table free of harmful collisions.
constexpr Fixed rookFixed[] = {
    {48, 0x48FFFE99FECFAA00ULL}, {49, 0x48FFFE99FECFAA00ULL}, {50, 0x497FFFADFF9C2E00ULL},
    {51, 0x613FFFDDFFCE9200ULL}, {52, 0xFFFFFFE9FFE7CE00ULL}, {53, 0xFFFFFFF5FFF3E600ULL},
    {55, 0x510FFFF5F63C96A0ULL}, {56, 0xEBFFFFB9FF9FC526ULL}, {57, 0x61FFFEDDFEEDAEAEULL},
    {58, 0x53BFFFEDFFDEB1A2ULL}, {59, 0x127FFFB9FFDFB5F6ULL}, {60, 0x411FFFDDFFDBF4D6ULL},
    {63, 0x7645FFFECBFEA79EULL},
};
constexpr Fixed bishopFixed[] = {
    {0, 0xFFEDF9FD7CFCFFFFULL},  {1, 0xFC0962854A77F576ULL},  {6, 0xFC0A66C64A7EF576ULL},
    {7, 0x7FFDFDFCBD79FFFFULL},  {8, 0xFC0846A64A34FFF6ULL},  {9, 0xFC087A874A3CF7F6ULL},
    {14, 0xFC0864AE59B4FF76ULL}, {15, 0x3C0860AF4B35FF76ULL}, {16, 0x73C01AF56CF4CFFBULL},
    {17, 0x41A01CFAD64AAFFCULL}, {22, 0x7C0C028F5B34FF76ULL}, {23, 0xFC0A028E5AB4DF76ULL},
    {40, 0xDCEFD9B54BFCC09FULL}, {41, 0xF95FFA765AFD602BULL}, {46, 0x43FF9A5CF4CA0C01ULL},
    {47, 0x4BFFCD8E7C587601ULL}, {48, 0xFC0FF2865334F576ULL}, {49, 0xFC0BF6CE5924F576ULL},
    {54, 0xC3FFB7DC36CA8C89ULL}, {55, 0xC3FF8A54F4CA2C89ULL}, {56, 0xFFFFFCFCFD79EDFFULL},
    {57, 0xFC0863FCCB147576ULL}, {62, 0xFC087E8E4BB2F736ULL}, {63, 0x43FF9E4EF4CA2C89ULL},
};
// Known working multipliers for three of the searched squares, tried before any search.
constexpr Fixed rookExamples[] = {{0, 0x0080011084624000ULL}, {27, 0x0A10100180080082ULL}};
constexpr Fixed bishopExamples[] = {{27, 0x0220208058008042ULL}};

template <size_t N>
const Fixed* find(const Fixed (&list)[N], int sq) {
    for (const auto& f : list)
        if (f.sq == sq) return &f;
    return nullptr;
}

// The blocker patterns of one square with their attack sets, and a reusable table for
// testing candidates (an epoch per attempt saves refilling it).
class Square {
public:
    Square(int sq, bool rook) : mask(rays(sq, rook, true, 0)) {
        int n = std::popcount(mask);
        for (U64 i = 0; i < (U64(1) << n); i++) {
            U64 p = createPattern(i, mask);
            patterns.push_back(p);
            attacks.push_back(rays(sq, rook, false, p));
        }
    }

    bool satisfies(U64 magic, int width) {
        if (table.size() < (size_t(1) << width)) {
            table.assign(size_t(1) << width, 0);
            epochOf.assign(size_t(1) << width, 0);
        }
        epoch++;
        for (size_t k = 0; k < patterns.size(); k++) {
            U64 index = (patterns[k] * magic) >> (64 - width);
            if (epochOf[index] != epoch) {
                epochOf[index] = epoch;
                table[index] = attacks[k];
            } else if (table[index] != attacks[k]) {
                return false;
            }
        }
        return true;
    }

    const U64 mask;

private:
    std::vector<U64> patterns, attacks, table;
    std::vector<uint32_t> epochOf;
    uint32_t epoch = 0;
};

class Rng {  // xorshift64*
public:
    explicit Rng(U64 seed) : s(seed) {}
    U64 next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1DULL;
    }
    U64 sparse() { return next() & next() & next(); }

private:
    U64 s;
};

const char* squareName(int sq) {
    static char names[64][3];
    names[sq][0] = char('a' + (sq & 7));
    names[sq][1] = char('1' + (sq >> 3));
    return names[sq];
}

template <size_t NF, size_t NE>
bool build(bool rook, const Fixed (&fixed)[NF], const Fixed (&examples)[NE], Rng& rng, int widths[64],
           U64 magics[64]) {
    const char* kind = rook ? "rook" : "bishop";
    bool ok = true;
    for (int sq = 0; sq < 64; sq++) {
        Square s(sq, rook);
        const int n = std::popcount(s.mask);
        if (const Fixed* f = find(fixed, sq)) {
            widths[sq] = n - 1;
            magics[sq] = f->magic;
            if (!s.satisfies(f->magic, n - 1)) {
                std::fprintf(stderr, "%s %s: listed multiplier fails at width %d\n", kind, squareName(sq),
                             n - 1);
                ok = false;
            }
            continue;
        }
        widths[sq] = n;
        const Fixed* e = find(examples, sq);
        if (e && s.satisfies(e->magic, n)) {
            magics[sq] = e->magic;
            std::fprintf(stderr, "%s %s: example multiplier kept\n", kind, squareName(sq));
            continue;
        }
        for (long tries = 1;; tries++) {
            U64 m = rng.sparse();
            // Cheap filter: the top byte of the hashed mask needs enough bits to spread patterns.
            if (std::popcount((s.mask * m) & 0xFF00000000000000ULL) < 6) continue;
            if (s.satisfies(m, n)) {
                magics[sq] = m;
                std::fprintf(stderr, "%s %s: found after %ld candidates\n", kind, squareName(sq), tries);
                break;
            }
        }
    }
    return ok;
}

void printWidths(const char* name, const int w[64]) {
    std::printf("const int BITBOARD::%s[64] = {\n", name);
    for (int rank = 0; rank < 8; rank++) {
        std::printf("   ");
        for (int file = 0; file < 8; file++) std::printf(" %2d,", w[8 * rank + file]);
        std::printf("  // rank %d\n", rank + 1);
    }
    std::printf("};\n\n");
}

void printMagics(const char* name, const U64 m[64]) {
    std::printf("const U64 BITBOARD::%s[64] = {\n", name);
    for (int sq = 0; sq < 64; sq += 4) {
        std::printf("   ");
        for (int k = 0; k < 4; k++) std::printf(" 0x%016llXULL,", static_cast<unsigned long long>(m[sq + k]));
        std::printf("  // %s..%s\n", squareName(sq), squareName(sq + 3));
    }
    std::printf("};\n\n");
}

}  // namespace

int main() {
    Rng rng(kSeed);
    int rBits[64], bBits[64];
    U64 rMagics[64], bMagics[64];
    bool ok = build(true, rookFixed, rookExamples, rng, rBits, rMagics);
    ok = build(false, bishopFixed, bishopExamples, rng, bBits, bMagics) && ok;

    long rTotal = 0, bTotal = 0;
    for (int sq = 0; sq < 64; sq++) {
        rTotal += 1L << rBits[sq];
        bTotal += 1L << bBits[sq];
    }
    std::printf(
        "// Generated by orvane-magicgen (seed 0x%llX). Table sizes: rook %ld, bishop %ld entries.\n\n",
        static_cast<unsigned long long>(kSeed), rTotal, bTotal);
    printWidths("rBits", rBits);
    printWidths("bBits", bBits);
    printMagics("rMagics", rMagics);
    printMagics("bMagics", bMagics);
    return ok ? 0 : 1;
}
