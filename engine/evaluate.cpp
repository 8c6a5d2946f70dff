// The evaluation core: the order of the terms, the castling table, and the piece-square,
// trade and castling terms. The pawn term is in eval_pawns.cpp, the rook,
// bishop, threat and king-safety terms in eval_pieces.cpp, the endgame rules in
// eval_endgame.cpp.
#include "evaluate.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace orvane {

using P = PIECE;

namespace {

// The material over which the tables blend their middle-game and endgame values: the
// opponent's pieces for kings and pawns, its whole material for knights.
constexpr int KING_PAWN_PHASE_END = 600, KING_PAWN_PHASE_MID = 3200;
constexpr int KNIGHT_PHASE_END = 1200, KNIGHT_PHASE_MID = 3800;
// A queen's attack on a square of the enemy king zone counts as this many.
constexpr int QUEEN_KING_ZONE_HITS = 2;
// A rook's table bonus is full from this many enemy pawns on.
constexpr int ROOK_TABLE_FULL_PAWNS = 6;
// The trade term's reach: the lead's pawns up to which it shrinks, the material behind up
// to which it grows.
constexpr int TRADE_PAWNS_REACH = 600, TRADE_MATERIAL_REACH = 4000;

}  // namespace

const KPK EVALUATE::kpkTable{};

EVALUATE::EVALUATE(const BITBOARD& bb, const KPK& kpk, BlockSource blocks, const EvalWeights& weights)
    : bb(bb), kpk(kpk), weights(weights), pawnHash(blocks), kingSafetyHash(blocks) {
#ifdef __EMSCRIPTEN__
    // WebAssembly's memory only grows, and a phone's browser gives a page little of it.
    limitCaches(BOUNDED_PAWN_CACHE_BITS, BOUNDED_KING_SAFETY_CACHE_BITS);
#endif
}

void EVALUATE::initAll() { GenCastleFactor(256); }

void EVALUATE::ClearHash() {
    pawnHash.clear();
    kingSafetyHash.clear();
    lastPawnSlot = nullptr;
    lastKingSafetySlot = nullptr;
}

void EVALUATE::limitCaches(int pawnBits, int kingSafetyBits) {
    pawnHash.limitBits(pawnBits);
    kingSafetyHash.limitBits(kingSafetyBits);
    ClearHash();
}

// Pattern bits: 0 and 7 are the castling rights on the a- and h-side, 1..3 and 5..6 the
// occupied squares b..d and f..g of the back rank. The factor is 1024 divided by the
// number of moves the quicker castling still needs (two, plus one per piece in the way);
// without a right it is 10, which rounds every bonus the castling term can give to 0.
void EVALUATE::GenCastleFactor(int n) {
    for (int m = 0; m < n && m < 256; m++) {
        const int hk = (m & 0x80) ? 2 + std::popcount(static_cast<unsigned>(m & 0x60)) : 100;
        const int ha = (m & 0x01) ? 2 + std::popcount(static_cast<unsigned>(m & 0x0E)) : 100;
        castleFactor[m] = 1024 / std::min(ha, hk);
    }
}

int EVALUATE::evalPos(const POSITION& pos) { return evalAll<false>(pos, nullptr); }

EvalBreakdown EVALUATE::evalBreakdown(const POSITION& pos) {
    EvalBreakdown terms;
    terms.score = evalAll<true>(pos, &terms);
    return terms;
}

// The terms in their binding order: the rook and bishop terms add to the attack sets and
// king-zone counters that the queens started, the threat and king-safety terms read them.
template <bool withTerms>
int EVALUATE::evalAll(const POSITION& pos, EvalBreakdown* terms) {
    assert(pos.wKingSq >= 0 && pos.bKingSq >= 0);  // exactly one king each, as FEN reading ensures
    int score = pos.wMtrl - pos.bMtrl + materialAdjustment(pos);
    if constexpr (withTerms) terms->material = score;
    // The two cached terms come later; their slots are fetched while the first terms run,
    // unless the last evaluation read them.
    const uint32_t pawnKey = pos.pawnZobristHash(), kingSafetyKey = pawnKey ^ pos.kingZobristHash();
    if (!holds(lastPawnSlot, pawnKey)) pawnHash.prefetch(pawnKey);
    if (!holds(lastKingSafetySlot, kingSafetyKey)) kingSafetyHash.prefetch(kingSafetyKey);

    wKingAttacks = bKingAttacks = 0;
    const U64 wk = bb.kingAttacks[pos.wKingSq];
    const U64 bk = bb.kingAttacks[pos.bKingSq];
    wKingZone = wk | (wk << 8);
    bKingZone = bk | (bk >> 8);
    wAttacksBB = bAttacksBB = 0;

    auto add = [&](int value, int EvalBreakdown::*field) {
        score += value;
        if constexpr (withTerms) terms->*field = value;
    };
    add(pieceSquareEval(pos), &EvalBreakdown::pieceSquare);
    add(pawnBonus(pos), &EvalBreakdown::pawn);
    add(tradeBonus(pos), &EvalBreakdown::trade);
    add(castleBonus(pos), &EvalBreakdown::castle);
    add(rookBonus(pos), &EvalBreakdown::rook);
    add(bishopEval(pos, score), &EvalBreakdown::bishop);
    add(threatBonus(pos), &EvalBreakdown::threat);
    add(kingSafety(pos), &EvalBreakdown::kingSafety);

    const int beforeEndGame = score;
    score = endGameEval(pos, score);
    if constexpr (withTerms) terms->endGame = score - beforeEndGame;

    // Whatever the material (a board of queens sums to far more), the score stays below the
    // range read as mate scores (16000 and beyond), with room for the margins the search adds
    // to it (a queen captured and another promoted: 2600).
    constexpr int limit = 13000;
    score = std::clamp(score, -limit, limit);
    return pos.whiteMove ? score : -score;
}

// The set's correction of the piece values, and its bonus for the side to move (before the
// endgame rules, so that a drawn ending stays exactly 0).
int EVALUATE::materialAdjustment(const POSITION& pos) const {
    int score = pos.whiteMove ? weights.tempo : -weights.tempo;
    for (int i = 0; i < 5; i++)
        score += weights.materialAdjust[i] * (std::popcount(pos.pieceTypeBB[P::WQUEEN + i]) -
                                              std::popcount(pos.pieceTypeBB[P::BQUEEN + i]));
    return score;
}

// Kings and pawns blend their middle-game and endgame tables by the opponent's pieces
// (600 to 3200), knights by the opponent's whole material (1200 to 3800). Queens add
// their mobility and their hits on the enemy king zone; a rook's table bonus fades with
// the opponent's pawns.
int EVALUATE::pieceSquareEval(const POSITION& pos) {
    const int* ps1 = pos.psScore1;
    const int* ps2 = pos.psScore2;
    const int wMtrl = pos.wMtrl, bMtrl = pos.bMtrl;
    const int wNonPawn = wMtrl - pos.wMtrlPawns, bNonPawn = bMtrl - pos.bMtrlPawns;
    int score = 0;

    constexpr int kpEnd = KING_PAWN_PHASE_END, kpMid = KING_PAWN_PHASE_MID;
    score += interpolate(bNonPawn, kpEnd, ps2[P::WKING], kpMid, ps1[P::WKING]);
    score -= interpolate(wNonPawn, kpEnd, ps2[P::BKING], kpMid, ps1[P::BKING]);

    if (ps1[P::WPAWN] != 0 || ps2[P::WPAWN] != 0)
        score += interpolate(bNonPawn, kpEnd, ps2[P::WPAWN], kpMid, ps1[P::WPAWN]);
    if (ps1[P::BPAWN] != 0 || ps2[P::BPAWN] != 0)
        score -= interpolate(wNonPawn, kpEnd, ps2[P::BPAWN], kpMid, ps1[P::BPAWN]);

    constexpr int nEnd = KNIGHT_PHASE_END, nMid = KNIGHT_PHASE_MID;
    if (ps1[P::WKNIGHT] != 0 || ps2[P::WKNIGHT] != 0)
        score += interpolate(bMtrl, nEnd, ps2[P::WKNIGHT], nMid, ps1[P::WKNIGHT]);
    if (ps1[P::BKNIGHT] != 0 || ps2[P::BKNIGHT] != 0)
        score -= interpolate(wMtrl, nEnd, ps2[P::BKNIGHT], nMid, ps1[P::BKNIGHT]);

    score += ps1[P::WBISHOP] - ps1[P::BBISHOP];

    const U64 occ = pos.occupied();
    score += ps1[P::WQUEEN];
    for (U64 m = pos.pieceTypeBB[P::WQUEEN]; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 atk = bb.rookAttacks(sq, occ) | bb.bishopAttacks(sq, occ);
        wAttacksBB |= atk;
        score += weights.queenMobility[std::popcount(atk & ~pos.whiteBB)];
        bKingAttacks += QUEEN_KING_ZONE_HITS * std::popcount(atk & bKingZone);
    }
    score -= ps1[P::BQUEEN];
    for (U64 m = pos.pieceTypeBB[P::BQUEEN]; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 atk = bb.rookAttacks(sq, occ) | bb.bishopAttacks(sq, occ);
        bAttacksBB |= atk;
        score -= weights.queenMobility[std::popcount(atk & ~pos.blackBB)];
        wKingAttacks += QUEEN_KING_ZONE_HITS * std::popcount(atk & wKingZone);
    }

    constexpr int full = ROOK_TABLE_FULL_PAWNS;
    if (ps1[P::WROOK] != 0) score += ps1[P::WROOK] * std::min(pos.bMtrlPawns / psqt::pV, full) / full;
    if (ps1[P::BROOK] != 0) score -= ps1[P::BROOK] * std::min(pos.wMtrlPawns / psqt::pV, full) / full;
    return score;
}

// The side ahead in material loses up to 30 % of its lead when it has few pawns left, and
// gains up to 30 % as the other side's material goes down: trade pieces, keep pawns.
int EVALUATE::tradeBonus(const POSITION& pos) const {
    const int wM = pos.wMtrl, bM = pos.bMtrl;
    const int d = wM - bM;
    const int pawnsAhead = d > 0 ? pos.wMtrlPawns : pos.bMtrlPawns;
    const int mtrlBehind = d > 0 ? bM : wM;
    return interpolate(pawnsAhead, 0, -weights.tradeFewPawnsPercent * d / 100, TRADE_PAWNS_REACH, 0) +
           interpolate(mtrlBehind, 0, weights.tradeLowMaterialPercent * d / 100, TRADE_MATERIAL_REACH, 0);
}

// A share of what castling short would gain (king and rook table values), by how soon a
// side can still castle. Each side's gain is weighed by the opponent's pieces, as the king
// tables are: a king that faces few pieces has little to win by castling.
int EVALUATE::castleBonus(const POSITION& pos) const {
    if (pos.castleMask == 0) return 0;
    const int kingGainEnd = weights.castleKingGainEnd, kingGainMid = weights.castleKingGainMid;
    const int rookGain = weights.castleRookGain;
    constexpr int kpEnd = KING_PAWN_PHASE_END, kpMid = KING_PAWN_PHASE_MID;
    const int wNonPawn = pos.wMtrl - pos.wMtrlPawns, bNonPawn = pos.bMtrl - pos.bMtrlPawns;
    const int vW = interpolate(bNonPawn, kpEnd, kingGainEnd, kpMid, kingGainMid) + rookGain;
    const int vB = interpolate(wNonPawn, kpEnd, kingGainEnd, kpMid, kingGainMid) + rookGain;

    const U64 occ = pos.occupied();
    constexpr int pathBits = 0x6E;  // b, c, d, f, g
    int score = 0;
    if (vW > 0) {
        const int pattern =
            static_cast<int>(occ & pathBits) | (pos.a1Castle() ? 0x01 : 0) | (pos.h1Castle() ? 0x80 : 0);
        score += (vW * castleFactor[pattern]) >> 10;
    }
    if (vB > 0) {
        const int pattern = static_cast<int>((occ >> 56) & pathBits) | (pos.a8Castle() ? 0x01 : 0) |
                            (pos.h8Castle() ? 0x80 : 0);
        score -= (vB * castleFactor[pattern]) >> 10;
    }
    return score;
}

}  // namespace orvane
