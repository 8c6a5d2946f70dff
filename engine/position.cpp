/*
 * Plays and takes back moves on the board, and recounts the derived fields to check them. makeMove
 * and unMakeMove go through the header's primitives, so bitboards, sums and keys follow the
 * squares, while the caller's UNDOINFO carries what the move alone cannot restore. The SEE pair
 * changes only placement and side to move, so keys and sums match the board again only after those
 * moves are taken back. Moves must be undone in reverse order, each by the counterpart of the call
 * that made it.
 */
#include "position.h"

#include <bit>
#include <cassert>

#include "bitboard.h"

namespace orvane {

using P = PIECE;

// Any square other than the four corners maps to 0, which leaves the mask alone.
void POSITION::removeCastleRights(int sq) {
    const int right = sq == 0    ? A1_CASTLE
                      : sq == 7  ? H1_CASTLE
                      : sq == 56 ? A8_CASTLE
                      : sq == 63 ? H8_CASTLE
                                 : 0;
    if (castleMask & right) setCastleMask(castleMask & ~right);
}

void POSITION::makeMove(const MOVE& move, UNDOINFO& undo) {
    const bool wtm = whiteMove;
    const int from = move.from, to = move.to;
    const int p = squares[from];
    const int c = squares[to];

    // Must be saved before the first change below, since the en-passant square is cleared right
    // after.
    undo.capturedPiece = c;
    undo.castleMask = castleMask;
    undo.epSquare = epSquare;
    undo.halfMoveClock = halfMoveClock;

    // The old square outlives the reset because a pawn landing on it is how an en passant capture
    // is recognised below.
    const int oldEp = epSquare;
    setEpSquare(-1);

    // Every derived field (keys, sums, bitboards) is a function of the placement, rights,
    // en-passant square and side alone, so a right is only touched when it changes.
    auto clearOwnCastleBits = [&]() {
        // With all rights set (15), a white king move leaves 12, Black's two bits.
        const int m = castleMask & (wtm ? ~(A1_CASTLE | H1_CASTLE) : ~(A8_CASTLE | H8_CASTLE));
        if (m != castleMask) setCastleMask(m);
    };

    if (c != P::EMPTY || isPawn(p)) {
        halfMoveClock = 0;
        if (p == P::WPAWN) {
            // For e2-e4, from is 12 and to is 28, so 27 and 29 are inspected and 20 becomes the
            // en-passant square. The file tests keep a neighbour from wrapping round to another
            // rank.
            if (to - from == 16) {
                // The en-passant square is set only when an enemy pawn stands ready beside.
                if (((to & 7) != 0 && squares[to - 1] == P::BPAWN) ||
                    ((to & 7) != 7 && squares[to + 1] == P::BPAWN))
                    setEpSquare(from + 8);
            } else if (to == oldEp) {
                // The captured pawn stands one rank behind the landing square, which itself was
                // empty, so c does not record it.
                setPiece(to - 8, P::EMPTY);
            }
        } else if (p == P::BPAWN) {
            if (to - from == -16) {
                if (((to & 7) != 0 && squares[to - 1] == P::WPAWN) ||
                    ((to & 7) != 7 && squares[to + 1] == P::WPAWN))
                    setEpSquare(from - 8);
            } else if (to == oldEp) {
                setPiece(to + 8, P::EMPTY);
            }
        }
        if (p == P::WKING || p == P::BKING) clearOwnCastleBits();
        setPiece(from, P::EMPTY);
        // setPiece also takes the previous occupant out of material, sums and keys, so a capture
        // needs no separate removal.
        setPiece(to, move.promoteTo != P::EMPTY ? move.promoteTo : p);
    } else {
        halfMoveClock++;
        if (p == P::WKING || p == P::BKING) {
            // A king step of two files marks castling. From e1 (4) to g1 (6) the rook goes 7 to 5;
            // to c1 (2) it goes 0 to 3.
            if (to == from + 2)
                movePieceNotPawn(from + 3, from + 1);
            else if (to == from - 2)
                movePieceNotPawn(from - 4, from - 1);
            clearOwnCastleBits();
        }
        // The branch guarantees an empty target, which movePieceNotPawn needs because it toggles
        // bits without removing an occupant.
        movePieceNotPawn(from, to);
    }
    if (!wtm) fullMoveCounter++;

    const int ownRook = wtm ? P::WROOK : P::BROOK;
    const int oppRook = wtm ? P::BROOK : P::WROOK;
    // A right is lost both when the rook leaves its corner and when it is captured there; one rook
    // taking another can do both.
    if (((BITBOARD::maskCorners >> from) & 1) && p == ownRook) removeCastleRights(from);
    if (((BITBOARD::maskCorners >> to) & 1) && c == oppRook) removeCastleRights(to);

    hashKey ^= hash->whiteHashKey;
    whiteMove = !wtm;
    // Every incremental field equals its value computed from scratch. O(64) per move, so it
    // runs only where assertions are compiled in (the sanitizer build), never in Release.
    assert(consistencyError().empty());
}

// Side to move is flipped back first, so that wtm again means the side that made the move.
void POSITION::unMakeMove(const MOVE& move, const UNDOINFO& undo) {
    hashKey ^= hash->whiteHashKey;
    whiteMove = !whiteMove;
    const bool wtm = whiteMove;
    const int from = move.from, to = move.to;
    const int c = undo.capturedPiece;
    const int onTo = squares[to];
    // A promoted piece turns back into a pawn of the mover's colour.
    const int p = move.promoteTo != P::EMPTY ? (wtm ? P::WPAWN : P::BPAWN) : onTo;

    // The derived fields follow from the placement, rights, en-passant square and side
    // alone, so the placement is put back by the shortest way.
    if (c == P::EMPTY && p == onTo && !isPawn(p)) {
        movePieceNotPawn(to, from);
        if (p == (wtm ? P::WKING : P::BKING)) {
            if (to == from + 2)
                movePieceNotPawn(from + 1, from + 3);
            else if (to == from - 2)
                movePieceNotPawn(from - 1, from - 4);
        }
    } else {
        // When a king made the capture, putting it back on from also resets the stored king
        // square.
        setPiece(to, c);
        setPiece(from, p);
    }
    if (castleMask != undo.castleMask) setCastleMask(undo.castleMask);
    // Has to precede the en passant test below, which compares to with the restored square.
    setEpSquare(undo.epSquare);
    halfMoveClock = undo.halfMoveClock;
    if (!wtm) fullMoveCounter--;
    // capturedPiece is EMPTY after an en passant capture, so the pawn is put back here. Other
    // pieces landing on this square took nothing that way.
    if (to == epSquare) {
        if (p == P::WPAWN)
            setPiece(to - 8, P::BPAWN);
        else if (p == P::BPAWN)
            setPiece(to + 8, P::WPAWN);
    }
    assert(consistencyError().empty());
}

// Fills only capturedPiece in the undo record. Castling rights, clocks and epSquare stay as they
// were, and promoteTo is not read, so a promoting pawn remains a pawn on the target.
void POSITION::makeSEEMove(const MOVE& move, UNDOINFO& undo) {
    const int from = move.from, to = move.to;
    const int p = squares[from];
    undo.capturedPiece = squares[to];
    if (p == P::WKING || p == P::BKING) {
        if (to == from + 2) {
            setSEEPiece(from + 1, squares[from + 3]);
            setSEEPiece(from + 3, P::EMPTY);
        } else if (to == from - 2) {
            setSEEPiece(from - 1, squares[from - 4]);
            setSEEPiece(from - 4, P::EMPTY);
        }
    }
    // epSquare is left unchanged, which lets unMakeSEEMove repeat this same test.
    if (to == epSquare) {
        if (p == P::WPAWN)
            setSEEPiece(to - 8, P::EMPTY);
        else if (p == P::BPAWN)
            setSEEPiece(to + 8, P::EMPTY);
    }
    setSEEPiece(from, P::EMPTY);
    setSEEPiece(to, p);
    whiteMove = !whiteMove;
}

void POSITION::unMakeSEEMove(const MOVE& move, const UNDOINFO& undo) {
    whiteMove = !whiteMove;
    const bool wtm = whiteMove;
    const int from = move.from, to = move.to;
    // Read before to is overwritten with the captured piece.
    const int p = squares[to];
    setSEEPiece(from, p);
    setSEEPiece(to, undo.capturedPiece);
    if (p == (wtm ? P::WKING : P::BKING)) {
        if (to == from + 2) {
            setSEEPiece(from + 3, squares[from + 1]);
            setSEEPiece(from + 1, P::EMPTY);
        } else if (to == from - 2) {
            setSEEPiece(from - 4, squares[from - 1]);
            setSEEPiece(from - 1, P::EMPTY);
        }
    }
    if (to == epSquare) {
        if (p == P::WPAWN)
            setSEEPiece(to - 8, P::BPAWN);
        else if (p == P::BPAWN)
            setSEEPiece(to + 8, P::WPAWN);
    }
}

uint32_t POSITION::computeHashKey() const {
    uint32_t k = 0;
    for (int sq = 0; sq < 64; sq++)
        if (squares[sq] != P::EMPTY) k ^= hash->psHashKeys[squares[sq]][sq] ^ hash->psHashKeys[P::EMPTY][sq];
    if (!whiteMove) k ^= hash->whiteHashKey;
    k ^= hash->castleHashKeys[castleMask] ^ hash->castleHashKeys[0];
    // Only the file enters the key: squares 20 and 44 both use index 5, and index 0 means none.
    k ^= hash->epHashKeys[epIndex(epSquare)] ^ hash->epHashKeys[0];
    return k;
}

uint32_t POSITION::computePawnHashKey() const {
    uint32_t k = 0;
    for (int sq = 0; sq < 64; sq++)
        if (isPawn(squares[sq])) k ^= hash->psHashKeys[squares[sq]][sq];
    return k;
}

std::string POSITION::consistencyError() const {
    U64 bb[13] = {};
    U64 w = 0, b = 0;
    // Both totals start one king value below zero, as the fields themselves do.
    int wm = -psqt::kV, bm = -psqt::kV, wp = 0, bp = 0;
    int ps1[13] = {}, ps2[13] = {};
    for (int sq = 0; sq < 64; sq++) {
        const int p = squares[sq];
        // Rejects bad codes before they are used as array indexes.
        if (p < 0 || p > 12) return "squares";
        if (p == P::EMPTY) continue;
        bb[p] |= U64(1) << sq;
        (PIECE::isWhite(p) ? w : b) |= U64(1) << sq;
        (PIECE::isWhite(p) ? wm : bm) += psqt::pieceValue[p];
        if (p == P::WPAWN) wp += psqt::pV;
        if (p == P::BPAWN) bp += psqt::pV;
        ps1[p] += psqt::psTab1[p][sq];
        ps2[p] += psqt::psTab2[p][sq];
    }
    // Slot 0 is skipped because setPiece touches the EMPTY bitboard while movePieceNotPawn does
    // not, so its content depends on the path taken.
    for (int p = 1; p < 13; p++)
        if (bb[p] != pieceTypeBB[p]) return "pieceTypeBB[" + std::to_string(p) + "]";
    if (w != whiteBB) return "whiteBB";
    if (b != blackBB) return "blackBB";
    if (wm != wMtrl) return "wMtrl";
    if (bm != bMtrl) return "bMtrl";
    if (wp != wMtrlPawns) return "wMtrlPawns";
    if (bp != bMtrlPawns) return "bMtrlPawns";
    // Slot 0 is included here; the loop above skips empty squares, so its sums must be 0.
    for (int p = 0; p < 13; p++)
        if (ps1[p] != psScore1[p] || ps2[p] != psScore2[p]) return "psScore[" + std::to_string(p) + "]";
    // Compared only when there is exactly one such king. With none, the field keeps its last
    // value; with several, it holds the one placed last.
    if (bb[P::WKING] && std::countr_zero(bb[P::WKING]) != wKingSq && std::popcount(bb[P::WKING]) == 1)
        return "wKingSq";
    if (bb[P::BKING] && std::countr_zero(bb[P::BKING]) != bKingSq && std::popcount(bb[P::BKING]) == 1)
        return "bKingSq";
    if (computeHashKey() != hashKey) return "hashKey";
    if (computePawnHashKey() != pHashKey) return "pHashKey";
    return "";
}

// The hash table pointer is not compared, though the keys derived from it are.
bool POSITION::operator==(const POSITION& o) const {
    if (whiteMove != o.whiteMove || castleMask != o.castleMask || epSquare != o.epSquare ||
        halfMoveClock != o.halfMoveClock || fullMoveCounter != o.fullMoveCounter || hashKey != o.hashKey ||
        pHashKey != o.pHashKey || wKingSq != o.wKingSq || bKingSq != o.bKingSq || wMtrl != o.wMtrl ||
        bMtrl != o.bMtrl || wMtrlPawns != o.wMtrlPawns || bMtrlPawns != o.bMtrlPawns ||
        whiteBB != o.whiteBB || blackBB != o.blackBB)
        return false;
    for (int sq = 0; sq < 64; sq++)
        if (squares[sq] != o.squares[sq]) return false;
    for (int p = 1; p < 13; p++)
        if (pieceTypeBB[p] != o.pieceTypeBB[p]) return false;
    for (int p = 0; p < 13; p++)
        if (psScore1[p] != o.psScore1[p] || psScore2[p] != o.psScore2[p]) return false;
    return true;
}

}  // namespace orvane
