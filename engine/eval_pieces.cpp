// Rook, bishop, threat and king-safety terms. The rook and bishop terms extend the attack
// sets and king-zone counters that the queens started in the piece-square term; the
// threat term then consumes the attack sets and the king-safety term reads the counters.
#include <algorithm>
#include <bit>

#include "evaluate.h"

namespace orvane {

using P = PIECE;

namespace {

constexpr U64 bit(int sq) { return U64(1) << sq; }
// White's squares; rel<W> gives Black's.
constexpr int A1 = 0, B1 = 1, C1 = 2, F1 = 5, G1 = 6, H1 = 7;
constexpr int A7 = 48, H7 = 55, B6 = 41, C7 = 50, G6 = 46, F7 = 53;
constexpr U64 trappedBishopSquares = 0x0081000000008100ULL;  // a2, h2, a7, h7

// The bishop pair's bonus grows with each own pawn gone from the eight.
constexpr int PAWNS_AT_START = 8;
// The threat term's attacked value grows by its square over a queen's value.
constexpr long long THREAT_QUADRATIC_VALUE = 1200;
// The shelter counts from this value, which cancels between the two kings.
constexpr int SHELTER_BASE = 9;
// King safety: none up to this average of pieces per side, full weight from the second.
constexpr int KING_SAFETY_PIECES_NONE = 1000, KING_SAFETY_PIECES_FULL = 4000;
// The opposite-coloured bishops' pull toward a draw: half the score with this much
// material besides pawns on the board, none from the second on.
constexpr int OPPOSITE_BISHOPS_FULL = 800, OPPOSITE_BISHOPS_NONE = 4400;
// The king's file groups in which a file without pawns counts openFileFlank (a, b, c and
// f, g, h) and openFileCentre (d and e).
constexpr U64 FLANK_FILES = 0xE7, CENTRE_FILES = 0x18;

// Sum of pieceValue over the pieces (no kings) of one colour in the set.
int valueOf(const POSITION& pos, U64 set, bool white) {
    const int first = white ? P::WQUEEN : P::BQUEEN;
    int sum = 0;
    for (int p = first; p < first + 5; p++)
        sum += psqt::pieceValue[p] * std::popcount(set & pos.pieceTypeBB[p]);
    return sum;
}

// Colour W's pieces of one kind and the other side's, by relative square: sq for White,
// the square mirrored across the middle for Black.
template <bool W>
constexpr int rel(int sq) {
    return W ? sq : sq ^ 56;
}

// Colour W's rooks on open and half-open files, their mobility, and two of them on the
// seventh against a king on the eighth; positive when good for W. Adds the rooks' attacks
// to W's attack set and counts the squares they hit in the enemy king zone.
template <bool W>
int rookTerm(const EvalWeights& w, const BITBOARD& bb, const POSITION& pos, U64 occ, U64& attacks,
             int& kingZoneHits, U64 kingZone) {
    const U64 ownP = pos.pieceTypeBB[W ? P::WPAWN : P::BPAWN],
              oppP = pos.pieceTypeBB[W ? P::BPAWN : P::WPAWN];
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    const U64 rooks = pos.pieceTypeBB[W ? P::WROOK : P::BROOK];
    int score = 0;
    for (U64 m = rooks; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 file = BITBOARD::maskFile[getX(sq)];
        if ((ownP & file) == 0) score += (oppP & file) == 0 ? w.rookOpenFile : w.rookHalfOpenFile;
        const U64 atk = bb.rookAttacks(sq, occ);
        attacks |= atk;
        score += w.rookMobility[std::popcount(atk & ~own)];
        kingZoneHits += std::popcount(atk & kingZone);
    }
    const U64 seventh = W ? BITBOARD::maskRow7 : BITBOARD::maskRow2;
    const U64 eighth = W ? BITBOARD::maskRow8 : BITBOARD::maskRow1;
    if (std::popcount(rooks & seventh) >= 2 && (bit(W ? pos.bKingSq : pos.wKingSq) & eighth))
        score += w.rooksOnSeventh;
    return score;
}

// Colour W's bishop mobility and the bishop pair; positive when good for W. Adds the
// bishops' attacks to W's attack set and counts the squares they hit in the enemy king zone.
template <bool W>
int bishopTerm(const EvalWeights& w, const BITBOARD& bb, const POSITION& pos, U64 occ, U64& attacks,
               int& kingZoneHits, U64 kingZone) {
    const U64 bishops = pos.pieceTypeBB[W ? P::WBISHOP : P::BBISHOP];
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    int score = 0;
    for (U64 m = bishops; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 atk = bb.bishopAttacks(sq, occ);
        attacks |= atk;
        score += w.bishopMobility[std::popcount(atk & ~own)];
        kingZoneHits += std::popcount(atk & kingZone);
    }
    if ((bishops & BITBOARD::maskDarkSq) && (bishops & BITBOARD::maskLightSq))
        score +=
            w.bishopPair + w.bishopPairPerMissingPawn *
                               (PAWNS_AT_START - std::popcount(pos.pieceTypeBB[W ? P::WPAWN : P::BPAWN]));
    return score;
}

// The penalty of colour W's bishops shut in on its a7 or h7 by two enemy pawns (b6 and c7,
// g6 and f7); on h7 it is smaller while W has a queen.
template <bool W>
int trappedBishopPenalty(const EvalWeights& w, const POSITION& pos) {
    const U64 bishops = pos.pieceTypeBB[W ? P::WBISHOP : P::BBISHOP];
    const U64 oppP = pos.pieceTypeBB[W ? P::BPAWN : P::WPAWN];
    int penalty = 0;
    if ((bishops & bit(rel<W>(A7))) && (oppP & bit(rel<W>(B6))) && (oppP & bit(rel<W>(C7))))
        penalty += w.trappedBishop;
    if ((bishops & bit(rel<W>(H7))) && (oppP & bit(rel<W>(G6))) && (oppP & bit(rel<W>(F7))))
        penalty += pos.pieceTypeBB[W ? P::WQUEEN : P::BQUEEN] ? w.trappedBishopWithQueen : w.trappedBishop;
    return penalty;
}

// Colour W's attack set cut to the enemy knights, bishops, rooks and queens once W's
// knights have added theirs, then W's pawn attacks, which hit anything.
template <bool W>
U64 threatSet(const BITBOARD& bb, const POSITION& pos, U64 attacks) {
    for (U64 m = pos.pieceTypeBB[W ? P::WKNIGHT : P::BKNIGHT]; m != 0; m &= m - 1)
        attacks |= bb.knightAttacks[std::countr_zero(m)];
    const int o = W ? P::BQUEEN : P::WQUEEN;  // the enemy's queen, rook, bishop, knight follow
    attacks &= pos.pieceTypeBB[o + 3] | pos.pieceTypeBB[o + 2] | pos.pieceTypeBB[o + 1] | pos.pieceTypeBB[o];
    return attacks | BITBOARD::pawnAttacks<W>(pos.pieceTypeBB[W ? P::WPAWN : P::BPAWN]);
}

// Colour W's king on f1/g1 (b1/c1) with its rook beside it toward the corner and both
// pawns in front still home on the g and h (a and b) files.
template <bool W>
bool kingShutIn(const POSITION& pos) {
    const int k = W ? pos.wKingSq : pos.bKingSq;
    if (W ? k >= 8 : k < 56) return false;
    const U64 rooks = pos.pieceTypeBB[W ? P::WROOK : P::BROOK];
    const U64 pawns = pos.pieceTypeBB[W ? P::WPAWN : P::BPAWN];
    const U64 fileA = BITBOARD::maskFile[0], fileB = BITBOARD::maskFile[1];
    const U64 fileG = BITBOARD::maskFile[6], fileH = BITBOARD::maskFile[7];
    if ((k == rel<W>(F1) || k == rel<W>(G1)) && (rooks & (bit(rel<W>(G1)) | bit(rel<W>(H1)))) &&
        (pawns & fileG) && (pawns & fileH))
        return true;
    return (k == rel<W>(B1) || k == rel<W>(C1)) && (rooks & (bit(rel<W>(A1)) | bit(rel<W>(B1)))) &&
           (pawns & fileA) && (pawns & fileB);
}

// Colour W's pawn shelter: own pawns on the two ranks in front of a king on its first two
// ranks, enemy pawns storming it, capped, and the pawnless files around it (penalty).
template <bool W, typename FilePenalty>
int shelterTerm(const EvalWeights& w, const POSITION& pos, FilePenalty filePenalty) {
    const U64 ownP = pos.pieceTypeBB[W ? P::WPAWN : P::BPAWN],
              oppP = pos.pieceTypeBB[W ? P::BPAWN : P::WPAWN];
    const int k = W ? pos.wKingSq : pos.bKingSq;
    int shelter = 0, penalty = 0;
    if (W ? k < 16 : k >= 48) {
        const U64 files = ((U64(7) << getX(k)) >> 1) & 0xFF;
        const auto ahead = [](U64 z) { return W ? z << 8 : z >> 8; };
        U64 z = W ? files << 8 : files << 48;
        shelter += w.shelterNear * std::popcount(ownP & z);
        shelter -= w.stormNear * std::popcount(oppP & (z | ahead(z)));
        z = ahead(z);
        shelter += w.shelterFar * std::popcount(ownP & z);
        z = ahead(z);
        shelter -= w.stormFar * std::popcount(oppP & z);
        penalty = filePenalty(files);
        shelter = std::min(shelter, w.shelterCap);
    }
    return w.shelterScale * (shelter - SHELTER_BASE) - penalty;
}

}  // namespace

// Open and half-open files, mobility, and two rooks on the seventh against a king on the
// eighth.
int EVALUATE::rookBonus(const POSITION& pos) {
    const U64 occ = pos.occupied();
    return rookTerm<true>(weights, bb, pos, occ, wAttacksBB, bKingAttacks, bKingZone) -
           rookTerm<false>(weights, bb, pos, occ, bAttacksBB, wKingAttacks, wKingZone);
}

// Mobility, the bishop pair, the drawish pull of opposite-coloured bishops, and bishops
// shut in on a7/h7 (a2/h2) by two enemy pawns.
int EVALUATE::bishopEval(const POSITION& pos, int scoreSoFar) {
    const U64 wB = pos.pieceTypeBB[P::WBISHOP], bB = pos.pieceTypeBB[P::BBISHOP];
    if ((wB | bB) == 0) return 0;
    const U64 occ = pos.occupied();
    int score = bishopTerm<true>(weights, bb, pos, occ, wAttacksBB, bKingAttacks, bKingZone) -
                bishopTerm<false>(weights, bb, pos, occ, bAttacksBB, wKingAttacks, wKingZone);

    const bool wDark = (wB & BITBOARD::maskDarkSq) != 0, wLight = (wB & BITBOARD::maskLightSq) != 0;
    const bool bDark = (bB & BITBOARD::maskDarkSq) != 0, bLight = (bB & BITBOARD::maskLightSq) != 0;
    const int wNonPawn = pos.wMtrl - pos.wMtrlPawns, bNonPawn = pos.bMtrl - pos.bMtrlPawns;
    if (wDark != wLight && bDark != bLight && wDark != bDark && wNonPawn == bNonPawn) {
        const int half = (scoreSoFar + score) / 2;
        score -= interpolate(wNonPawn + bNonPawn, OPPOSITE_BISHOPS_FULL, half, OPPOSITE_BISHOPS_NONE, 0);
    }

    if ((wB | bB) & trappedBishopSquares)
        score -= trappedBishopPenalty<true>(weights, pos) - trappedBishopPenalty<false>(weights, pos);
    return score;
}

// Pieces attacked by enemy pieces (queens, rooks, bishops, knights hit only pieces;
// pawns hit anything but the king). The value under attack counts more than linearly.
int EVALUATE::threatBonus(const POSITION& pos) {
    wAttacksBB = threatSet<true>(bb, pos, wAttacksBB);
    bAttacksBB = threatSet<false>(bb, pos, bAttacksBB);

    const long long w = valueOf(pos, wAttacksBB, false);
    const long long b = valueOf(pos, bAttacksBB, true);
    if (w == 0 && b == 0) return 0;
    // (w + w^2/Q - b - b^2/Q) / threatDivisor with one truncation toward zero at the end,
    // so that the two colours are treated alike.
    constexpr long long q = THREAT_QUADRATIC_VALUE;
    return static_cast<int>((q * (w - b) + w * w - b * b) / (q * weights.threatDivisor));
}

// The pawn shelter, a king shut in with its rook, and the pieces aimed at each king zone,
// all weighed by the pieces left: nothing at an average of a rook and a bishop per side.
int EVALUATE::kingSafety(const POSITION& pos) {
    const int m = (pos.wMtrl - pos.wMtrlPawns + pos.bMtrl - pos.bMtrlPawns) / 2;
    if (m <= KING_SAFETY_PIECES_NONE) return 0;
    int s = kingSafetyKPPart(pos);

    if (kingShutIn<true>(pos)) s -= weights.kingShutIn;
    if (kingShutIn<false>(pos)) s += weights.kingShutIn;

    s += weights.kingZoneAttack * (bKingAttacks - wKingAttacks);
    return interpolate(m, KING_SAFETY_PIECES_NONE, 0, KING_SAFETY_PIECES_FULL, s);
}

// Own pawns in front of the king, enemy pawns storming it, and files next to it without
// pawns; cached by the pawn key XOR the king key.
int EVALUATE::kingSafetyKPPart(const POSITION& pos) {
    const uint32_t key = pos.pawnZobristHash() ^ pos.kingZobristHash();
    if (holds(lastKingSafetySlot, key)) return lastKingSafetySlot->score;
    KingSafetyHashData& entry = kingSafetyHash.at(key);
    lastKingSafetySlot = &entry;
    if (entry.key == key) return entry.score;

    const U64 wP = pos.pieceTypeBB[P::WPAWN], bP = pos.pieceTypeBB[P::BPAWN];
    U64 wFiles = wP, bFiles = bP;
    BITBOARD::southFill(wFiles);
    BITBOARD::southFill(bFiles);
    wFiles &= 0xFF;
    bFiles &= 0xFF;
    // Files without pawns of one colour among the king's file and its neighbours.
    auto filePenalty = [&](U64 kingFiles) {
        const U64 noW = kingFiles & ~wFiles, noB = kingFiles & ~bFiles;
        return weights.openFileFlank * (std::popcount(noW & FLANK_FILES) + std::popcount(noB & FLANK_FILES)) +
               weights.openFileCentre *
                   (std::popcount(noW & CENTRE_FILES) + std::popcount(noB & CENTRE_FILES));
    };
    const int kp =
        shelterTerm<true>(weights, pos, filePenalty) - shelterTerm<false>(weights, pos, filePenalty);

    entry.key = key;
    entry.score = kp;
    return kp;
}

}  // namespace orvane
