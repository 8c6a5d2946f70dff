// Precomputed square sets: masks, leaper and pawn attacks, sliding attacks by
// multiply-and-shift lookup, squares between, directions.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include "log.h"
#include "piece.h"

namespace orvane {

using U64 = uint64_t;

class BITBOARD {
public:
    explicit BITBOARD(const LOG& log);

    static constexpr U64 maskAToGFiles = 0x7F7F7F7F7F7F7F7FULL;
    static constexpr U64 maskBToHFiles = 0xFEFEFEFEFEFEFEFEULL;
    static constexpr U64 maskAToFFiles = 0x3F3F3F3F3F3F3F3FULL;
    static constexpr U64 maskCToHFiles = 0xFCFCFCFCFCFCFCFCULL;
    static constexpr U64 maskFile[8] = {0x0101010101010101ULL,      0x0101010101010101ULL << 1,
                                        0x0101010101010101ULL << 2, 0x0101010101010101ULL << 3,
                                        0x0101010101010101ULL << 4, 0x0101010101010101ULL << 5,
                                        0x0101010101010101ULL << 6, 0x0101010101010101ULL << 7};
    static constexpr U64 maskRow1 = 0x00000000000000FFULL;
    static constexpr U64 maskRow2 = 0x000000000000FF00ULL;
    static constexpr U64 maskRow3 = 0x0000000000FF0000ULL;
    static constexpr U64 maskRow4 = 0x00000000FF000000ULL;
    static constexpr U64 maskRow5 = 0x000000FF00000000ULL;
    static constexpr U64 maskRow6 = 0x0000FF0000000000ULL;
    static constexpr U64 maskRow7 = 0x00FF000000000000ULL;
    static constexpr U64 maskRow8 = 0xFF00000000000000ULL;
    static constexpr U64 maskRow1Row8 = 0xFF000000000000FFULL;
    // The squares darkSquare calls dark (a1 among them), and the others.
    static constexpr U64 maskDarkSq = [] {
        U64 m = 0;
        for (int sq = 0; sq < 64; sq++)
            if (darkSquare(sq & 7, sq >> 3)) m |= U64(1) << sq;
        return m;
    }();
    static constexpr U64 maskLightSq = ~maskDarkSq;
    static constexpr U64 maskCorners = 0x8100000000000081ULL;

    // Index widths and multipliers of the sliding-attack tables (bitboard.cpp).
    static const int rBits[64];
    static const int bBits[64];
    static const U64 rMagics[64];
    static const U64 bMagics[64];

    U64 kingAttacks[64] = {};
    U64 knightAttacks[64] = {};
    U64 wPawnAttacks[64] = {};
    U64 bPawnAttacks[64] = {};
    U64 wPawnBlockerMask[64] = {};
    U64 bPawnBlockerMask[64] = {};
    U64 rMasks[64] = {};
    U64 bMasks[64] = {};
    U64* rTables[64] = {};  // 2^rBits[sq] entries each, inside one block of storage
    U64* bTables[64] = {};
    U64 squaresBetween[64][64] = {};

    bool InitWas1 = false;
    bool InitWas2 = false;

    void Init1();  // leapers, pawn tables, rook tables of squares 0..31
    void Init2();  // rook tables of squares 32..63, bishop tables, squaresBetween

    // One and, one multiplication, one shift and one table read.
    U64 rookAttacks(int sq, U64 occupied) const {
        return rTables[sq][((occupied & rMasks[sq]) * rMagics[sq]) >> (64 - rBits[sq])];
    }
    U64 bishopAttacks(int sq, U64 occupied) const {
        return bTables[sq][((occupied & bMasks[sq]) * bMagics[sq]) >> (64 - bBits[sq])];
    }

    // Step from one square toward another along a line or a knight jump; 0 otherwise.
    static int getDirection(int from, int to) { return dirTable[to + (to | 7) - from - (from | 7) + 119]; }

    // The squares that the given pawns of colour W attack.
    template <bool W>
    static constexpr U64 pawnAttacks(U64 pawns) {
        return W ? ((pawns & maskAToGFiles) << 9) | ((pawns & maskBToHFiles) << 7)
                 : ((pawns & maskBToHFiles) >> 9) | ((pawns & maskAToGFiles) >> 7);
    }
    static void southFill(U64& w) {
        w |= w >> 8;
        w |= w >> 16;
        w |= w >> 32;
    }
    static void northFill(U64& w) {
        w |= w << 8;
        w |= w << 16;
        w |= w << 32;
    }

    static const signed char dirTable[239];

private:
    const LOG& log;
    std::unique_ptr<U64[]> rStorage;  // 89,600 entries
    std::unique_ptr<U64[]> bStorage;  // 4,800 entries
};

}  // namespace orvane
