// Pawn structure: the parts that depend on the pawns alone are computed once per structure
// and cached by the pawn key; the passed-pawn scaling and the race against the defending
// king depend on the pieces and kings and are added on every call.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "evaluate.h"

namespace orvane {

using P = PIECE;

namespace {

constexpr U64 rank1 = 0xFFULL;

U64 filesOf(U64 pawns) {
    BITBOARD::southFill(pawns);
    return pawns & rank1;
}

// The whole files of an 8-bit file set.
U64 fileFill(U64 files) {
    BITBOARD::northFill(files);
    return files;
}

}  // namespace

int EVALUATE::pawnBonus(const POSITION& pos) {
    const uint32_t key = pos.pawnZobristHash();
    if (!holds(lastPawnSlot, key)) {
        lastPawnSlot = &pawnHash.at(key);
        if (lastPawnSlot->key != key) computePawnHashData(pos, *lastPawnSlot);
    }
    const PawnHashData& entry = *lastPawnSlot;

    const int wNonPawn = pos.wMtrl - pos.wMtrlPawns, bNonPawn = pos.bMtrl - pos.bMtrlPawns;
    int score = entry.score;
    // A passed pawn is worth twice as much once the opponent's pieces are gone.
    score += interpolate(bNonPawn, 0, 2 * entry.passedBonusW, 1800, entry.passedBonusW);
    score -= interpolate(wNonPawn, 0, 2 * entry.passedBonusB, 1800, entry.passedBonusB);

    // The race against the defending king: the farther it is from the promotion square, the
    // better; a pawn outside its square cannot be caught when no piece can help.
    if (entry.passedPawnsW != 0 && bNonPawn < 1800) {
        const int kx = getX(pos.bKingSq), ky = getY(pos.bKingSq);
        for (U64 m = entry.passedPawnsW; m != 0; m &= m - 1) {
            const int sq = std::countr_zero(m);
            const int x = getX(sq), y = getY(sq);
            const int pawnDist = std::min(5, 7 - y);
            int kingDist = std::max(std::abs(kx - x), std::abs(ky - 7));
            int s = 4 * kingDist;
            if (kingDist > pawnDist) s += (kingDist - pawnDist) * (kingDist - pawnDist);
            score += interpolate(bNonPawn, 0, s, 1800, 0);
            if (!pos.whiteMove) kingDist--;
            if (pawnDist < kingDist && bNonPawn == 0) score += 500;
        }
    }
    if (entry.passedPawnsB != 0 && wNonPawn < 1800) {
        const int kx = getX(pos.wKingSq), ky = getY(pos.wKingSq);
        for (U64 m = entry.passedPawnsB; m != 0; m &= m - 1) {
            const int sq = std::countr_zero(m);
            const int x = getX(sq), y = getY(sq);
            const int pawnDist = std::min(5, y);
            int kingDist = std::max(std::abs(kx - x), std::abs(ky));
            int s = 4 * kingDist;
            if (kingDist > pawnDist) s += (kingDist - pawnDist) * (kingDist - pawnDist);
            score -= interpolate(wNonPawn, 0, s, 1800, 0);
            if (pos.whiteMove) kingDist--;
            if (pawnDist < kingDist && wNonPawn == 0) score -= 500;
        }
    }
    return score;
}

void EVALUATE::computePawnHashData(const POSITION& pos, PawnHashData& entry) const {
    const U64 wP = pos.pieceTypeBB[P::WPAWN];
    const U64 bP = pos.pieceTypeBB[P::BPAWN];
    const U64 wAtt = ((wP & BITBOARD::maskAToGFiles) << 9) | ((wP & BITBOARD::maskBToHFiles) << 7);
    const U64 bAtt = ((bP & BITBOARD::maskBToHFiles) >> 9) | ((bP & BITBOARD::maskAToGFiles) >> 7);
    const U64 fw = filesOf(wP), fb = filesOf(bP);

    // Doubled pawns, files with pawns side by side, and files without a neighbour.
    const int doubledW = std::popcount(wP) - std::popcount(fw);
    const int doubledB = std::popcount(bP) - std::popcount(fb);
    const int adjacentW = std::popcount(fw & (fw >> 1));
    const int adjacentB = std::popcount(fb & (fb >> 1));
    const int isolatedW = std::popcount(fw & ~((fw << 1) | (fw >> 1)));
    const int isolatedB = std::popcount(fb & ~((fb << 1) | (fb >> 1)));
    int score = -25 * (doubledW - doubledB) - 15 * (adjacentW - adjacentB) - 15 * (isolatedW - isolatedB);

    // Backward pawns: the stop square is free and watched by an enemy pawn, no own pawn on a
    // neighbouring file stands level or lower to support the advance, an own pawn one rank
    // higher on a neighbouring file has left it behind, and no enemy pawn shares the file.
    const U64 free = ~(wP | bP);
    {
        U64 lowerSupportW = wAtt;
        BITBOARD::northFill(lowerSupportW);
        const U64 aheadNeighbourW =
            ((wP & BITBOARD::maskBToHFiles) >> 9) | ((wP & BITBOARD::maskAToGFiles) >> 7);
        const U64 backwardW = wP & ((free & bAtt) >> 8) & ~lowerSupportW & aheadNeighbourW & ~fileFill(fb);
        U64 lowerSupportB = bAtt;
        BITBOARD::southFill(lowerSupportB);
        const U64 aheadNeighbourB =
            ((bP & BITBOARD::maskAToGFiles) << 9) | ((bP & BITBOARD::maskBToHFiles) << 7);
        const U64 backwardB = bP & ((free & wAtt) << 8) & ~lowerSupportB & aheadNeighbourB & ~fileFill(fw);
        score -= 15 * (std::popcount(backwardW) - std::popcount(backwardB));
    }

    // Passed pawns: nothing on the file ahead is an enemy pawn, attacked by one, or an own
    // pawn (of doubled pawns only the front one can be passed).
    U64 blockW = bP | bAtt | (wP >> 8);
    BITBOARD::southFill(blockW);
    U64 blockB = wP | wAtt | (bP << 8);
    BITBOARD::northFill(blockB);
    const U64 passedW = wP & ~blockW;
    const U64 passedB = bP & ~blockB;

    int bonusW = 15 * std::popcount(passedW & wAtt);
    for (U64 m = passedW; m != 0; m &= m - 1) bonusW += ppBonus[getY(std::countr_zero(m))];
    int bonusB = 15 * std::popcount(passedB & bAtt);
    for (U64 m = passedB; m != 0; m &= m - 1) bonusB += ppBonus[7 - getY(std::countr_zero(m))];

    entry.key = pos.pawnZobristHash();
    entry.score = score;
    entry.passedBonusW = bonusW;
    entry.passedBonusB = bonusB;
    entry.passedPawnsW = passedW;
    entry.passedPawnsB = passedB;
}

}  // namespace orvane
