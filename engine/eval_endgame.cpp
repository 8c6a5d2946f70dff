// Endgame knowledge: drawn and won endings recognised by material, which keep, scale or
// replace the score of the earlier terms.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "evaluate.h"

namespace orvane {

using P = PIECE;

namespace {

constexpr U64 bit(int sq) { return U64(1) << sq; }

// 7 - |r + c - 7|: 0 in the a1 and h8 corners, 7 on the a8-h1 diagonal.
constexpr int distToH1A8(int r, int c) { return 7 - std::abs(r + c - 7); }

constexpr U64 cornerA8 = 0x0303000000000000ULL;  // a7, b7, a8, b8
constexpr U64 cornerH8 = 0xC0C0000000000000ULL;  // g7, h7, g8, h8
constexpr U64 cornerA1 = 0x0000000000000303ULL;  // a1, b1, a2, b2
constexpr U64 cornerH1 = 0x000000000000C0C0ULL;  // g1, h1, g2, h2

constexpr int sqOf(U64 set) { return std::countr_zero(set); }

// The rules look at endings of at most this much material on the board.
constexpr int ENDGAME_MATERIAL = 6 * psqt::rV;
// Against a side without pawns, more than a minor piece ahead wins: the score gains
// WINNING_EDGE_BONUS. Drawn endings that still lean keep a fiftieth (DRAWISH_DIVISOR):
// two knights alone, a side ahead with less than a rook, queen against a held pawn.
constexpr int WINNING_EDGE = 400;
constexpr int WINNING_EDGE_BONUS = 300;
constexpr int DRAWISH_DIVISOR = 50;
// Bishop and knight: a tenth of the score, the two pieces and the bonus, and per step the
// defending king is nearer the corner of the bishop's colour.
constexpr int BN_SCORE_DIVISOR = 10;
constexpr int BN_CORNER_STEP = 10;
// A side ahead without pawns, with a rook or more but at most a minor piece more, keeps
// an eighth of its score.
constexpr int NO_PAWNS_DIVISOR = 8;
// King and queen against king and pawn: per square between the White king and the pawn.
constexpr int KQKP_KING_DISTANCE = 20;

}  // namespace

// Rules are tried until one handles the position. The rules for a side without pawns
// against material (king and pawn, two knights, bishop and knight, a big material edge)
// come before the rules for the side ahead on the score, so that an ending and its
// colour-mirrored twin are judged by the same rule.
int EVALUATE::endGameEval(const POSITION& pos, int score) const {
    const int wM = pos.wMtrl, bM = pos.bMtrl;
    if (wM + bM > ENDGAME_MATERIAL) return score;
    const int wP = pos.wMtrlPawns, bP = pos.bMtrlPawns;
    const int wN = wM - wP, bN = bM - bP;
    if (wP + bP == 0 && wN < psqt::rV && bN < psqt::rV) return 0;

    const U64* bbs = pos.pieceTypeBB;
    // King and queen against king and pawn.
    if (wM == psqt::qV && bM == psqt::pV && std::popcount(bbs[P::WQUEEN]) == 1)
        return evalKQKP(pos.wKingSq, sqOf(bbs[P::WQUEEN]), pos.bKingSq, sqOf(bbs[P::BPAWN]));
    if (bM == psqt::qV && wM == psqt::pV && std::popcount(bbs[P::BQUEEN]) == 1)
        return -evalKQKP(63 - pos.bKingSq, 63 - sqOf(bbs[P::BQUEEN]), 63 - pos.wKingSq,
                         63 - sqOf(bbs[P::WPAWN]));

    // Black has no pawns: White's winning material.
    if (bP == 0) {
        if (wN - bN > WINNING_EDGE) {
            const U64 wKnights = bbs[P::WKNIGHT], wBishops = bbs[P::WBISHOP];
            if (std::popcount(wKnights) == 2 && wN == 2 * psqt::nV && bN == 0) return score / DRAWISH_DIVISOR;
            if (std::popcount(wKnights) == 1 && std::popcount(wBishops) == 1 && wN == psqt::nV + psqt::bV &&
                bN == 0) {
                // Drive the defending king to a corner of the bishop's colour.
                const int x = getX(pos.bKingSq), y = getY(pos.bKingSq);
                score = score / BN_SCORE_DIVISOR + psqt::nV + psqt::bV + WINNING_EDGE_BONUS;
                if (wBishops & BITBOARD::maskDarkSq)
                    return score + BN_CORNER_STEP * (7 - distToH1A8(7 - y, 7 - x));
                return score + BN_CORNER_STEP * (7 - distToH1A8(7 - y, x));
            }
            return score + WINNING_EDGE_BONUS;
        }
        if (wN + bN == 0 && wP == psqt::pV)
            return kpkEval(pos.wKingSq, pos.bKingSq, sqOf(bbs[P::WPAWN]), pos.whiteMove);
    }
    // White has no pawns: the same for Black.
    if (wP == 0) {
        if (bN - wN > WINNING_EDGE) {
            const U64 bKnights = bbs[P::BKNIGHT], bBishops = bbs[P::BBISHOP];
            if (std::popcount(bKnights) == 2 && bN == 2 * psqt::nV && wN == 0) return score / DRAWISH_DIVISOR;
            if (std::popcount(bKnights) == 1 && std::popcount(bBishops) == 1 && bN == psqt::nV + psqt::bV &&
                wN == 0) {
                const int x = getX(pos.wKingSq), y = getY(pos.wKingSq);
                score = score / BN_SCORE_DIVISOR - (psqt::nV + psqt::bV + WINNING_EDGE_BONUS);
                if (bBishops & BITBOARD::maskDarkSq)
                    return score - BN_CORNER_STEP * (7 - distToH1A8(7 - y, 7 - x));
                return score - BN_CORNER_STEP * (7 - distToH1A8(7 - y, x));
            }
            return score - WINNING_EDGE_BONUS;
        }
        if (wN + bN == 0 && bP == psqt::pV)
            return -kpkEval(63 - pos.bKingSq, 63 - pos.wKingSq, 63 - sqOf(bbs[P::BPAWN]), !pos.whiteMove);
    }

    if (score > 0) {
        // White ahead without pawns and with at most a minor piece more cannot win.
        if (wP == 0 && wN <= bN + WINNING_EDGE) {
            if (wN < psqt::rV) return -bM / DRAWISH_DIVISOR;
            return score / NO_PAWNS_DIVISOR;
        }
        // Rook pawns and bishops that do not control the promotion square: the defending
        // king in the corner holds the draw.
        if ((bbs[P::WQUEEN] | bbs[P::WROOK] | bbs[P::WKNIGHT]) == 0) {
            const U64 pawns = bbs[P::WPAWN], bishops = bbs[P::WBISHOP], bKing = bit(pos.bKingSq);
            if ((pawns & ~BITBOARD::maskFile[0]) == 0 && (bishops & BITBOARD::maskLightSq) == 0 &&
                (bKing & cornerA8))
                return 0;
            if ((pawns & ~BITBOARD::maskFile[7]) == 0 && (bishops & BITBOARD::maskDarkSq) == 0 &&
                (bKing & cornerH8))
                return 0;
        }
    } else if (score < 0) {
        if (bP == 0 && bN <= wN + WINNING_EDGE) {
            if (bN < psqt::rV) return wM / DRAWISH_DIVISOR;
            return score / NO_PAWNS_DIVISOR;
        }
        if ((bbs[P::BQUEEN] | bbs[P::BROOK] | bbs[P::BKNIGHT]) == 0) {
            const U64 pawns = bbs[P::BPAWN], bishops = bbs[P::BBISHOP], wKing = bit(pos.wKingSq);
            if ((pawns & ~BITBOARD::maskFile[0]) == 0 && (bishops & BITBOARD::maskDarkSq) == 0 &&
                (wKing & cornerA1))
                return 0;
            if ((pawns & ~BITBOARD::maskFile[7]) == 0 && (bishops & BITBOARD::maskLightSq) == 0 &&
                (wKing & cornerH1))
                return 0;
        }
    }
    return score;
}

// King and queen against king and pawn: a win unless the pawn is about to promote on a
// rook or bishop file with its king beside it and the White king too far away.
int EVALUATE::evalKQKP(int wKing, int wQueen, int bKing, int bPawn) {
    (void)wQueen;
    bool canWin = false;
    if (getY(bKing) > 1) {
        canWin = true;
    } else if (std::abs(getX(bPawn) - getX(bKing)) > 2) {
        canWin = true;
    } else {
        switch (bPawn) {
            case 8:
                canWin = (bit(wKing) & 0x0000000F1F1F1F1FULL) != 0;
                break;  // a2
            case 10:
                canWin = (bit(wKing) & 0x00000000071F1F1FULL) != 0;
                break;  // c2
            case 13:
                canWin = (bit(wKing) & 0x00000000E0F8F8F8ULL) != 0;
                break;  // f2
            case 15:
                canWin = (bit(wKing) & 0x000000F0F8F8F8F8ULL) != 0;
                break;  // h2
            default:
                canWin = true;
                break;
        }
    }
    const int dist = std::max(std::abs(getX(wKing) - getX(bPawn)), std::abs(getY(wKing) - getY(bPawn)));
    const int score = psqt::qV - psqt::pV - KQKP_KING_DISTANCE * dist;
    return canWin ? score : score / DRAWISH_DIVISOR;
}

// King and pawn against king from the win/draw table; a win is worth a queen less a
// quarter pawn per rank still to go.
int EVALUATE::kpkEval(int wKing, int bKing, int wPawn, bool whiteMove) const {
    if (!kpk.whiteWins(wKing, bKing, wPawn, whiteMove)) return 0;
    return psqt::qV - psqt::pV / 4 * (7 - getY(wPawn));
}

}  // namespace orvane
