// Static exchange evaluation and move ordering.
#include <algorithm>
#include <utility>

#include "search.h"

namespace orvane {

namespace {
using P = PIECE;
constexpr int value(int piece) { return psqt::pieceValue[piece]; }

// The captures on sq after the first, cheapest attacker first, on the occupancy occ;
// captures[0] holds the first victim. onSq is the value of the piece standing on sq and
// white the side to capture next.
int exchange(const POSITION& pos, const BITBOARD& bb, int* captures, int sq, U64 occ, int onSq, bool white) {
    int n = 1;
    const U64 wAttPawn = bb.bPawnAttacks[sq] & pos.pieceTypeBB[P::WPAWN];
    const U64 bAttPawn = bb.wPawnAttacks[sq] & pos.pieceTypeBB[P::BPAWN];
    const U64 knights = bb.knightAttacks[sq];
    const U64 kings = bb.kingAttacks[sq];
    while (true) {
        U64 atk;
        int atkValue;
        const int o = white ? 0 : 6;
        if ((atk = (white ? wAttPawn : bAttPawn) & occ)) {
            atkValue = psqt::pV;
        } else if ((atk = knights & pos.pieceTypeBB[P::WKNIGHT + o] & occ)) {
            atkValue = psqt::nV;
        } else {
            // The rook lines only when no bishop takes: their table is the larger one.
            const U64 bd = bb.bishopAttacks(sq, occ) & occ;
            U64 rd = 0;
            if ((atk = bd & pos.pieceTypeBB[P::WBISHOP + o])) {
                atkValue = psqt::bV;
            } else if ((atk = (rd = bb.rookAttacks(sq, occ) & occ) & pos.pieceTypeBB[P::WROOK + o])) {
                atkValue = psqt::rV;
            } else if ((atk = (bd | rd) & pos.pieceTypeBB[P::WQUEEN + o])) {
                atkValue = psqt::qV;
            } else if ((atk = kings & pos.pieceTypeBB[P::WKING + o] & occ)) {
                atkValue = psqt::kV;
            } else {
                break;
            }
        }
        captures[n++] = onSq;
        if (onSq == psqt::kV) break;
        onSq = atkValue;
        occ &= ~(atk & (0 - atk));
        white = !white;
    }
    int s = 0;
    for (int i = n - 1; i > 0; i--) s = std::max(0, captures[i] - s);
    return captures[0] - s;
}

}  // namespace

int SEARCH::SEE(const MOVE& m) {
    const int sq = m.to;
    const int from = m.from;
    const int mover = pos.getPiece(from);
    const bool epCapture = sq == pos.getEpSquare();
    if (epCapture) {
        captures[0] = psqt::pV;
    } else {
        captures[0] = value(pos.getPiece(sq));
        if (captures[0] == psqt::kV) return psqt::kV;
    }
    // Castling moves the rook as well: played out on the board.
    if ((mover == P::WKING || mover == P::BKING) && (sq == from + 2 || sq == from - 2)) {
        pos.makeSEEMove(m, seeUi);
        const int s = exchange(pos, bb, captures, sq, pos.whiteBB | pos.blackBB, value(pos.getPiece(sq)),
                               pos.whiteMove);
        pos.unMakeSEEMove(m, seeUi);
        return s;
    }
    // Any other move is not played: the exchange runs on the occupancy after it, where the
    // mover has left its square for sq and an en-passant victim has left the board. Squares
    // that hold no piece after the move are masked by occ, and no set of attackers of sq
    // contains sq itself, so the placement before the move gives the same attackers.
    U64 occ = (pos.whiteBB | pos.blackBB | (U64(1) << sq)) & ~(U64(1) << from);
    if (epCapture) {
        if (mover == P::WPAWN)
            occ &= ~(U64(1) << (sq - 8));
        else if (mover == P::BPAWN)
            occ &= ~(U64(1) << (sq + 8));
    }
    return exchange(pos, bb, captures, sq, occ, value(mover), !pos.whiteMove);
}

bool SEARCH::negSEE(const MOVE& m) {
    if (value(pos.getPiece(m.to)) >= value(pos.getPiece(m.from))) return false;
    return SEE(m) < 0;
}

void SEARCH::scoreMoveList(MoveList& list, int ply, int startIndex) {
    for (int i = startIndex; i < list.size; i++) {
        MOVE& m = list.m[i];
        int s = 0;
        if (pos.getPiece(m.to) != P::EMPTY || m.promoteTo != P::EMPTY) s = SEE(m);
        const int k = kt.getKillerScore(ply, m);
        if (k > 0)
            s += k + 50;
        else
            s += ht.getHistScore(pos, m);
        m.score = s;
    }
}

void SEARCH::scoreMoveListMvvLva(MoveList& list) const {
    for (int i = 0; i < list.size; i++) {
        MOVE& m = list.m[i];
        m.score = 10000 * value(pos.getPiece(m.to)) - value(pos.getPiece(m.from));
    }
}

void SEARCH::selectBest(MoveList& list, int i) {
    int best = i;
    int bestScore = list.m[i].score;
    for (int j = i + 1; j < list.size; j++) {
        if (list.m[j].score > bestScore) {
            best = j;
            bestScore = list.m[j].score;
        }
    }
    if (best != i) std::swap(list.m[i], list.m[best]);
}

bool SEARCH::selectHashMove(MoveList& list, const MOVE& hashMove) {
    // The empty move (from = to) matches no generated move.
    for (int i = 0; i < list.size; i++) {
        if (list.m[i].equalsMove(hashMove)) {
            std::swap(list.m[i], list.m[0]);
            list.m[0].score = 10000;
            return true;
        }
    }
    return false;
}

bool SEARCH::passedPawnPush(const POSITION& p, const MOVE& m) const {
    const int piece = p.getPiece(m.from);
    if (p.whiteMove) {
        if (piece != P::WPAWN) return false;
        if (bb.wPawnBlockerMask[m.to] & p.pieceTypeBB[P::BPAWN]) return false;
        return m.to >= 40;
    }
    if (piece != P::BPAWN) return false;
    if (bb.bPawnBlockerMask[m.to] & p.pieceTypeBB[P::WPAWN]) return false;
    return m.to <= 23;
}

bool SEARCH::canClaimDrawRep(const POSITION& p, const uint32_t* list, int size, int firstNew) {
    int count = 0;
    const uint32_t key = p.zobristHash();
    // No position before the last capture or pawn move can come again: the half-move clock
    // counts the plies back to the first one that can, list[size - halfMoveClock].
    const int oldest = std::max(0, size - p.halfMoveClock);
    for (int i = size - 4; i >= oldest; i -= 2) {
        if (list[i] == key) {
            count++;
            if (i >= firstNew) {
                count++;
                break;
            }
        }
    }
    return count >= 2;
}

}  // namespace orvane
