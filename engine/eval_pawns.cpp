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

// Passed pawns race the defending king while the defender has less than this besides pawns.
constexpr int PASSED_RACE_MATERIAL = 1800;
// A passed pawn is counted as at most this many moves from promotion.
constexpr int PASSED_MAX_DISTANCE = 5;

U64 filesOf(U64 pawns) {
    BITBOARD::southFill(pawns);
    return pawns & rank1;
}

// The whole files of an 8-bit file set.
U64 fileFill(U64 files) {
    BITBOARD::northFill(files);
    return files;
}

// Steps and fills toward colour W's promotion rank (forward) or its own first rank (back).
template <bool W>
constexpr U64 forward(U64 w) {
    return W ? w << 8 : w >> 8;
}
template <bool W>
constexpr U64 back(U64 w) {
    return W ? w >> 8 : w << 8;
}
template <bool W>
U64 forwardFill(U64 w) {
    if constexpr (W)
        BITBOARD::northFill(w);
    else
        BITBOARD::southFill(w);
    return w;
}
template <bool W>
U64 backFill(U64 w) {
    return forwardFill<!W>(w);
}

// The race of colour W's passed pawns against the defending king, and their bonus, which
// doubles as the defender's pieces go: positive when good for W.
template <bool W>
int passedPawnTerm(const EvalWeights& w, const POSITION& pos, U64 passed, int bonus, int defenderNonPawn) {
    constexpr int race = PASSED_RACE_MATERIAL;
    int score = EVALUATE::interpolate(defenderNonPawn, 0, 2 * bonus, race, bonus);
    if (passed == 0 || defenderNonPawn >= race) return score;
    // Ranks counted from W's side, so the promotion rank is 7 for both colours.
    const int kingSq = W ? pos.bKingSq : pos.wKingSq;
    const int kx = getX(kingSq), ky = W ? getY(kingSq) : 7 - getY(kingSq);
    for (U64 m = passed; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const int x = getX(sq), y = W ? getY(sq) : 7 - getY(sq);
        const int pawnDist = std::min(PASSED_MAX_DISTANCE, 7 - y);
        int kingDist = std::max(std::abs(kx - x), std::abs(ky - 7));
        int s = w.passedKingDistance * kingDist;
        if (kingDist > pawnDist) s += (kingDist - pawnDist) * (kingDist - pawnDist);
        score += EVALUATE::interpolate(defenderNonPawn, 0, s, race, 0);
        // The defender moves first when it is its turn.
        if (pos.whiteMove != W) kingDist--;
        if (pawnDist < kingDist && defenderNonPawn == 0) score += w.passedUnstoppable;
    }
    return score;
}

// Colour W's share of a pawn structure: the doubled, adjacent-file, isolated and backward
// terms (positive when good for W), the passed pawns and their rank and protection bonus.
struct PawnSide {
    int score = 0;
    int passedBonus = 0;
    U64 passed = 0;
};

template <bool W>
PawnSide pawnSide(const EvalWeights& w, U64 own, U64 opp) {
    const U64 ownAtt = BITBOARD::pawnAttacks<W>(own), oppAtt = BITBOARD::pawnAttacks<!W>(opp);
    const U64 files = filesOf(own);
    PawnSide r;

    // Doubled pawns, files with pawns side by side, and files without a neighbour.
    const int doubled = std::popcount(own) - std::popcount(files);
    const int adjacent = std::popcount(files & (files >> 1));
    const int isolated = std::popcount(files & ~((files << 1) | (files >> 1)));
    r.score = -w.doubledPawn * doubled - w.adjacentFilePawns * adjacent - w.isolatedPawn * isolated;

    // Backward pawns: the stop square is free and watched by an enemy pawn, no own pawn on a
    // neighbouring file stands level or lower to support the advance, an own pawn one rank
    // higher on a neighbouring file has left it behind, and no enemy pawn shares the file.
    const U64 free = ~(own | opp);
    const U64 lowerSupport = forwardFill<W>(ownAtt);
    const U64 aheadNeighbour = BITBOARD::pawnAttacks<!W>(own);
    const U64 backward =
        own & back<W>(free & oppAtt) & ~lowerSupport & aheadNeighbour & ~fileFill(filesOf(opp));
    r.score -= w.backwardPawn * std::popcount(backward);

    // Passed pawns: nothing on the file ahead is an enemy pawn, attacked by one, or an own
    // pawn (of doubled pawns only the front one can be passed).
    const U64 block = backFill<W>(opp | oppAtt | back<W>(own));
    r.passed = own & ~block;
    r.passedBonus = w.passedProtected * std::popcount(r.passed & ownAtt);
    for (U64 m = r.passed; m != 0; m &= m - 1) {
        const int y = getY(std::countr_zero(m));
        r.passedBonus += w.passedRank[(W ? y : 7 - y) - 1];
    }
    return r;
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
    return entry.score +
           passedPawnTerm<true>(weights, pos, entry.passedPawnsW, entry.passedBonusW, bNonPawn) -
           passedPawnTerm<false>(weights, pos, entry.passedPawnsB, entry.passedBonusB, wNonPawn);
}

void EVALUATE::computePawnHashData(const POSITION& pos, PawnHashData& entry) const {
    const U64 wP = pos.pieceTypeBB[P::WPAWN];
    const U64 bP = pos.pieceTypeBB[P::BPAWN];
    const PawnSide w = pawnSide<true>(weights, wP, bP), b = pawnSide<false>(weights, bP, wP);
    entry.key = pos.pawnZobristHash();
    entry.score = w.score - b.score;
    entry.passedBonusW = w.passedBonus;
    entry.passedBonusB = b.passedBonus;
    entry.passedPawnsW = w.passed;
    entry.passedPawnsB = b.passed;
}

}  // namespace orvane
