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
constexpr int A1 = 0, B1 = 1, C1 = 2, F1 = 5, G1 = 6, H1 = 7;
constexpr int A8 = 56, B8 = 57, C8 = 58, F8 = 61, G8 = 62, H8 = 63;
constexpr U64 trappedBishopSquares = 0x0081000000008100ULL;  // a2, h2, a7, h7

// Sum of pieceValue over the pieces (no kings) of one colour in the set.
int valueOf(const POSITION& pos, U64 set, bool white) {
    const int first = white ? P::WQUEEN : P::BQUEEN;
    int sum = 0;
    for (int p = first; p < first + 5; p++)
        sum += psqt::pieceValue[p] * std::popcount(set & pos.pieceTypeBB[p]);
    return sum;
}

}  // namespace

// Open and half-open files, mobility, and two rooks on the seventh against a king on the
// eighth.
int EVALUATE::rookBonus(const POSITION& pos) {
    const U64 occ = pos.occupied();
    const U64 wP = pos.pieceTypeBB[P::WPAWN], bP = pos.pieceTypeBB[P::BPAWN];
    int score = 0;

    const U64 wRooks = pos.pieceTypeBB[P::WROOK];
    for (U64 m = wRooks; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 file = BITBOARD::maskFile[getX(sq)];
        if ((wP & file) == 0) score += (bP & file) == 0 ? 25 : 12;
        const U64 atk = bb.rookAttacks(sq, occ);
        wAttacksBB |= atk;
        score += rookMobScore[std::popcount(atk & ~pos.whiteBB)];
        bKingAttacks += std::popcount(atk & bKingZone);
    }
    if (std::popcount(wRooks & BITBOARD::maskRow7) >= 2 && (bit(pos.bKingSq) & BITBOARD::maskRow8))
        score += 20;

    const U64 bRooks = pos.pieceTypeBB[P::BROOK];
    for (U64 m = bRooks; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 file = BITBOARD::maskFile[getX(sq)];
        if ((bP & file) == 0) score -= (wP & file) == 0 ? 25 : 12;
        const U64 atk = bb.rookAttacks(sq, occ);
        bAttacksBB |= atk;
        score -= rookMobScore[std::popcount(atk & ~pos.blackBB)];
        wKingAttacks += std::popcount(atk & wKingZone);
    }
    if (std::popcount(bRooks & BITBOARD::maskRow2) >= 2 && (bit(pos.wKingSq) & BITBOARD::maskRow1))
        score -= 20;
    return score;
}

// Mobility, the bishop pair, the drawish pull of opposite-coloured bishops, and bishops
// shut in on a7/h7 (a2/h2) by two enemy pawns.
int EVALUATE::bishopEval(const POSITION& pos, int scoreSoFar) {
    const U64 wB = pos.pieceTypeBB[P::WBISHOP], bB = pos.pieceTypeBB[P::BBISHOP];
    if ((wB | bB) == 0) return 0;
    const U64 occ = pos.occupied();
    int score = 0;

    for (U64 m = wB; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 atk = bb.bishopAttacks(sq, occ);
        wAttacksBB |= atk;
        score += bishMobScore[std::popcount(atk & ~pos.whiteBB)];
        bKingAttacks += std::popcount(atk & bKingZone);
    }
    for (U64 m = bB; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const U64 atk = bb.bishopAttacks(sq, occ);
        bAttacksBB |= atk;
        score -= bishMobScore[std::popcount(atk & ~pos.blackBB)];
        wKingAttacks += std::popcount(atk & wKingZone);
    }

    const bool wDark = (wB & BITBOARD::maskDarkSq) != 0, wLight = (wB & BITBOARD::maskLightSq) != 0;
    const bool bDark = (bB & BITBOARD::maskDarkSq) != 0, bLight = (bB & BITBOARD::maskLightSq) != 0;
    if (wDark && wLight) score += 20 + 3 * (8 - std::popcount(pos.pieceTypeBB[P::WPAWN]));
    if (bDark && bLight) score -= 20 + 3 * (8 - std::popcount(pos.pieceTypeBB[P::BPAWN]));

    const int wNonPawn = pos.wMtrl - pos.wMtrlPawns, bNonPawn = pos.bMtrl - pos.bMtrlPawns;
    if (wDark != wLight && bDark != bLight && wDark != bDark && wNonPawn == bNonPawn) {
        const int half = (scoreSoFar + score) / 2;
        score -= interpolate(wNonPawn + bNonPawn, 800, half, 4400, 0);
    }

    if ((wB | bB) & trappedBishopSquares) {
        const U64 wP = pos.pieceTypeBB[P::WPAWN], bP = pos.pieceTypeBB[P::BPAWN];
        constexpr int trapped = psqt::pV * 3 / 2;
        if ((wB & bit(48)) && (bP & bit(41)) && (bP & bit(50))) score -= trapped;  // a7; b6, c7
        if ((wB & bit(55)) && (bP & bit(46)) && (bP & bit(53)))                    // h7; g6, f7
            score -= pos.pieceTypeBB[P::WQUEEN] ? psqt::pV : trapped;
        if ((bB & bit(8)) && (wP & bit(17)) && (wP & bit(10))) score += trapped;  // a2; b3, c2
        if ((bB & bit(15)) && (wP & bit(22)) && (wP & bit(13)))                   // h2; g3, f2
            score += pos.pieceTypeBB[P::BQUEEN] ? psqt::pV : trapped;
    }
    return score;
}

// Pieces attacked by enemy pieces (queens, rooks, bishops, knights hit only pieces;
// pawns hit anything but the king). The value under attack counts more than linearly.
int EVALUATE::threatBonus(const POSITION& pos) {
    const U64 wP = pos.pieceTypeBB[P::WPAWN], bP = pos.pieceTypeBB[P::BPAWN];

    for (U64 m = pos.pieceTypeBB[P::WKNIGHT]; m != 0; m &= m - 1)
        wAttacksBB |= bb.knightAttacks[std::countr_zero(m)];
    wAttacksBB &= pos.pieceTypeBB[P::BKNIGHT] | pos.pieceTypeBB[P::BBISHOP] | pos.pieceTypeBB[P::BROOK] |
                  pos.pieceTypeBB[P::BQUEEN];
    wAttacksBB |= ((wP & BITBOARD::maskAToGFiles) << 9) | ((wP & BITBOARD::maskBToHFiles) << 7);

    for (U64 m = pos.pieceTypeBB[P::BKNIGHT]; m != 0; m &= m - 1)
        bAttacksBB |= bb.knightAttacks[std::countr_zero(m)];
    bAttacksBB &= pos.pieceTypeBB[P::WKNIGHT] | pos.pieceTypeBB[P::WBISHOP] | pos.pieceTypeBB[P::WROOK] |
                  pos.pieceTypeBB[P::WQUEEN];
    bAttacksBB |= ((bP & BITBOARD::maskBToHFiles) >> 9) | ((bP & BITBOARD::maskAToGFiles) >> 7);

    const long long w = valueOf(pos, wAttacksBB, false);
    const long long b = valueOf(pos, bAttacksBB, true);
    if (w == 0 && b == 0) return 0;
    // (w + w^2/1200 - b - b^2/1200) / 64 with one truncation toward zero at the end, so
    // that the two colours are treated alike.
    return static_cast<int>((1200 * (w - b) + w * w - b * b) / (1200 * 64));
}

// The pawn shelter, a king shut in with its rook, and the pieces aimed at each king zone,
// all weighed by the pieces left: nothing at an average of a rook and a bishop per side.
int EVALUATE::kingSafety(const POSITION& pos) {
    const int m = (pos.wMtrl - pos.wMtrlPawns + pos.bMtrl - pos.bMtrlPawns) / 2;
    if (m <= 1000) return 0;
    int s = kingSafetyKPPart(pos);

    const U64 wR = pos.pieceTypeBB[P::WROOK], bR = pos.pieceTypeBB[P::BROOK];
    const U64 wP = pos.pieceTypeBB[P::WPAWN], bP = pos.pieceTypeBB[P::BPAWN];
    const U64 fileA = BITBOARD::maskFile[0], fileB = BITBOARD::maskFile[1];
    const U64 fileG = BITBOARD::maskFile[6], fileH = BITBOARD::maskFile[7];
    const int wk = pos.wKingSq, bk = pos.bKingSq;
    if (wk < 8) {
        if ((wk == F1 || wk == G1) && (wR & (bit(G1) | bit(H1))) && (wP & fileG) && (wP & fileH))
            s -= 90;
        else if ((wk == B1 || wk == C1) && (wR & (bit(A1) | bit(B1))) && (wP & fileA) && (wP & fileB))
            s -= 90;
    }
    if (bk >= 56) {
        if ((bk == F8 || bk == G8) && (bR & (bit(G8) | bit(H8))) && (bP & fileG) && (bP & fileH))
            s += 90;
        else if ((bk == B8 || bk == C8) && (bR & (bit(A8) | bit(B8))) && (bP & fileA) && (bP & fileB))
            s += 90;
    }

    s += 4 * (bKingAttacks - wKingAttacks);
    return interpolate(m, 1000, 0, 4000, s);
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
        return 25 * (std::popcount(noW & 0xE7) + std::popcount(noB & 0xE7)) +
               10 * (std::popcount(noW & 0x18) + std::popcount(noB & 0x18));
    };
    auto kingFiles = [](int sq) { return ((U64(7) << getX(sq)) >> 1) & 0xFF; };

    int kp;
    {
        int shelter = 0, penalty = 0;
        if (pos.wKingSq < 16) {
            const U64 files = kingFiles(pos.wKingSq);
            U64 z = files << 8;
            shelter += 3 * std::popcount(wP & z);
            shelter -= 2 * std::popcount(bP & (z | (z << 8)));
            z <<= 8;
            shelter += 2 * std::popcount(wP & z);
            z <<= 8;
            shelter -= std::popcount(bP & z);
            penalty = filePenalty(files);
            shelter = std::min(shelter, 8);
        }
        kp = 15 * (shelter - 9) - penalty;
    }
    {
        int shelter = 0, penalty = 0;
        if (pos.bKingSq >= 48) {
            const U64 files = kingFiles(pos.bKingSq);
            U64 z = files << 48;
            shelter += 3 * std::popcount(bP & z);
            shelter -= 2 * std::popcount(wP & (z | (z >> 8)));
            z >>= 8;
            shelter += 2 * std::popcount(bP & z);
            z >>= 8;
            shelter -= std::popcount(wP & z);
            penalty = filePenalty(files);
            shelter = std::min(shelter, 8);
        }
        kp -= 15 * (shelter - 9) - penalty;
    }

    entry.key = key;
    entry.score = kp;
    return kp;
}

}  // namespace orvane
