/*
 * Generates moves for the side to move, filters them for legality and tells whether a move gives
 * check. Each public generator empties the list and passes it to a template built once per colour,
 * which takes its piece codes, shifts and rows from Side. The generated moves are pseudo-legal:
 * they may leave the mover's king attacked until removeIllegal compacts the list in place. If a
 * generated move would take the opponent's king, the list is cut down to that capture and
 * generation stops. The legality filters may play moves on the caller's position, but they take
 * them back before returning.
 */
#include "movegen.h"

#include <bit>

namespace orvane {

using P = PIECE;
using BB = BITBOARD;

namespace {

// The word must not be empty: countr_zero(0) is 64, which is no square.
inline int lsb(U64 w) { return std::countr_zero(w); }

// Appends from -> t for every target, ascending. A target on the opponent's king drops
// everything appended so far and leaves that single capture; true tells the caller to stop.
inline bool addMovesByMask(MoveList& list, int from, U64 targets, U64 oppKing) {
    // A king that can be taken means the side that just moved left it attacked, so no other move
    // matters.
    if (targets & oppKing) {
        list.size = 0;
        list.add(from, lsb(targets & oppKing), P::EMPTY);
        return true;
    }
    while (targets) {
        list.add(from, lsb(targets), P::EMPTY);
        // Clears the lowest set bit: 0110 & 0101 leaves 0100. The other loops over bitboards step
        // the same way.
        targets &= targets - 1;
    }
    return false;
}

// Pawn moves whose origin is target + delta; promotions first (Q, N[, R, B]), then the rest.
inline bool addPawnMovesByMask(MoveList& list, U64 targets, int delta, bool allPromotions, U64 oppKing) {
    if (!targets) return false;
    if (targets & oppKing) {
        const int k = lsb(targets & oppKing);
        list.size = 0;
        // The king capture carries no promotion piece, even on the last row, because it is only a
        // signal that the position is illegal.
        list.add(k + delta, k, P::EMPTY);
        return true;
    }
    U64 promo = targets & BB::maskRow1Row8;
    while (promo) {
        const int t = lsb(promo);
        promo &= promo - 1;
        // Only a white pawn can reach squares 56 and up, so the target itself tells which colour
        // of piece to promote to.
        if (t >= 56) {
            list.add(t + delta, t, P::WQUEEN);
            list.add(t + delta, t, P::WKNIGHT);
            // The capture generators leave out rook and bishop, whose moves a queen also has. The
            // knight stays because it reaches squares a queen cannot.
            if (allPromotions) {
                list.add(t + delta, t, P::WROOK);
                list.add(t + delta, t, P::WBISHOP);
            }
        } else {
            list.add(t + delta, t, P::BQUEEN);
            list.add(t + delta, t, P::BKNIGHT);
            if (allPromotions) {
                list.add(t + delta, t, P::BROOK);
                list.add(t + delta, t, P::BBISHOP);
            }
        }
    }
    U64 rest = targets & ~BB::maskRow1Row8;
    while (rest) {
        const int t = lsb(rest);
        rest &= rest - 1;
        list.add(t + delta, t, P::EMPTY);
    }
    return false;
}

// Needs neither a king test nor a promotion case: the targets are empty squares in the middle of
// the board.
inline void addPawnDoubleMovesByMask(MoveList& list, U64 targets, int delta) {
    while (targets) {
        const int t = lsb(targets);
        targets &= targets - 1;
        list.add(t + delta, t, P::EMPTY);
    }
}

// Colour-dependent constants of the generators.
template <bool W>
struct Side {
    // The step constants below lead from a target back to its origin, so they have the opposite
    // sign of the shifts in the functions. White's e4 (28) capturing toward the a-file lands on 28
    // + 7 = 35 (d5), and 35 + capA = 35 - 7 = 28 again.
    static constexpr int K = W ? P::WKING : P::BKING, Q = W ? P::WQUEEN : P::BQUEEN,
                         R = W ? P::WROOK : P::BROOK, B = W ? P::WBISHOP : P::BBISHOP,
                         N = W ? P::WKNIGHT : P::BKNIGHT, PAWN = W ? P::WPAWN : P::BPAWN;
    static constexpr int oK = W ? P::BKING : P::WKING, oQ = W ? P::BQUEEN : P::WQUEEN,
                         oR = W ? P::BROOK : P::WROOK, oB = W ? P::BBISHOP : P::WBISHOP,
                         oN = W ? P::BKNIGHT : P::WKNIGHT, oPAWN = W ? P::BPAWN : P::WPAWN;
    static constexpr int push = W ? -8 : 8;  // origin = target + delta
    static constexpr int dbl = W ? -16 : 16;
    static constexpr int capA = W ? -7 : 9;  // capture toward the a-file
    static constexpr int capH = W ? -9 : 7;  // capture toward the h-file
    // A pawn that stands here after a single step started on its home row, which is what entitles
    // it to a second step.
    static constexpr U64 row3 = W ? BB::maskRow3 : BB::maskRow6;
    static constexpr U64 row7 = W ? BB::maskRow7 : BB::maskRow2;
    static constexpr U64 row8 = W ? BB::maskRow8 : BB::maskRow1;
    static U64 single(U64 p, U64 empty) { return (W ? p << 8 : p >> 8) & empty; }
    // Takes the result of single, not the pawns, so the square being crossed is already known to
    // be empty. For White, e2 (12) gives 20 and then 28.
    static U64 doubles(U64 s, U64 empty) { return (W ? (s & row3) << 8 : (s & row3) >> 8) & empty; }
    // The file mask drops captures that wrap around the board edge: a white pawn on a4 (24)
    // shifted by 7 lands on 31, which is h4, and the mask removes the h-file. towardH removes the
    // a-file for the same reason.
    static U64 towardA(U64 p) { return (W ? p << 7 : p >> 9) & BB::maskAToGFiles; }
    static U64 towardH(U64 p) { return (W ? p << 9 : p >> 7) & BB::maskBToHFiles; }
};

// Where a piece of code Pc on sq attacks with the given occupancy.
template <int Pc>
inline U64 pieceAttacks(const BITBOARD& bb, int sq, U64 occ) {
    // Turns a black code into its white counterpart, so one set of branches serves both colours.
    // This relies on the black codes following the white ones in the same order, WPAWN apart.
    // Pawns have no branch because they are generated by whole-board shifts.
    constexpr int type = Pc > P::WPAWN ? Pc - P::WPAWN : Pc;
    if constexpr (type == P::WQUEEN) return bb.rookAttacks(sq, occ) | bb.bishopAttacks(sq, occ);
    if constexpr (type == P::WROOK) return bb.rookAttacks(sq, occ);
    if constexpr (type == P::WBISHOP) return bb.bishopAttacks(sq, occ);
    if constexpr (type == P::WKNIGHT) return bb.knightAttacks[sq];
    if constexpr (type == P::WKING) return bb.kingAttacks[sq];
}

// The moves of every piece of code Pc, squares ascending, each to the attacked squares that
// targets(sq) keeps. True when a king capture ended the list.
template <int Pc, typename Targets>
inline bool addPieceMoves(const BITBOARD& bb, const POSITION& pos, MoveList& list, U64 occ, U64 oppKing,
                          Targets targets) {
    // The origin is handed to targets because, in the generator of captures and checks, the
    // allowed squares depend on where the piece stands.
    for (U64 s = pos.pieceTypeBB[Pc]; s; s &= s - 1) {
        const int sq = lsb(s);
        if (addMovesByMask(list, sq, pieceAttacks<Pc>(bb, sq, occ) & targets(sq), oppKing)) return true;
    }
    return false;
}

}  // namespace

// Hands out a list that the caller owns until it goes back through returnMoveList. A list from the
// pool has its size reset but keeps its old entries, so only those below size mean anything.
MoveList* MOVEGEN::getMoveListObj() {
    if (pool.empty()) return new MoveList();
    MoveList* l = pool.back().release();
    pool.pop_back();
    l->size = 0;
    return l;
}

// Takes ownership back, so the caller must not use the list afterwards or return it a second time.
// Null is ignored.
void MOVEGEN::returnMoveList(MoveList* list) {
    if (list) pool.emplace_back(list);
}

void MOVEGEN::pseudoLegalMoves(const POSITION& pos, MoveList& list) const {
    list.size = 0;
    if (pos.whiteMove)
        genAll<true>(pos, list);
    else
        genAll<false>(pos, list);
}
// Meant for a side that is in check. Without a checker the target set holds just the opponent's
// king, so little more than king steps and en passant would come out.
void MOVEGEN::checkEvasions(const POSITION& pos, MoveList& list) const {
    list.size = 0;
    if (pos.whiteMove)
        genEvasions<true>(pos, list);
    else
        genEvasions<false>(pos, list);
}
void MOVEGEN::pseudoLegalCapturesAndChecks(const POSITION& pos, MoveList& list) const {
    list.size = 0;
    if (pos.whiteMove)
        genCapturesAndChecks<true>(pos, list);
    else
        genCapturesAndChecks<false>(pos, list);
}
void MOVEGEN::pseudoLegalCaptures(const POSITION& pos, MoveList& list) const {
    list.size = 0;
    if (pos.whiteMove)
        genCaptures<true>(pos, list);
    else
        genCaptures<false>(pos, list);
}

// King side then queen side; the path must be empty and neither the king's square nor the
// square it crosses attacked. The destination is left to the legality test.
template <bool W>
void MOVEGEN::addCastling(const POSITION& pos, MoveList& list) const {
    const int k0 = W ? 4 : 60;
    // The recorded king square and the board must agree that the king is at home, e1 (4) or e8
    // (60).
    if (pos.getKingSq(W) != k0 || pos.squares[k0] != Side<W>::K) return;
    const U64 occ = pos.occupied();
    const int hBit = W ? POSITION::H1_CASTLE : POSITION::H8_CASTLE;
    const int aBit = W ? POSITION::A1_CASTLE : POSITION::A8_CASTLE;
    // Bits 5 and 6 are f1 and g1; the queen-side path 0x0E is b1, c1 and d1. The b-file square
    // must be empty for the rook to pass but may be attacked, so the conditions below do not test
    // it.
    const U64 hPath = W ? 0x60ULL : 0x6000000000000000ULL;
    const U64 aPath = W ? 0x0EULL : 0x0E00000000000000ULL;
    // sqAttacked looks for attackers from the side not to move, so W must be the side to move. The
    // public entry points ensure this by choosing the template from whiteMove.
    if ((pos.castleMask & hBit) && !(occ & hPath) && pos.squares[k0 + 3] == Side<W>::R &&
        !sqAttacked(pos, k0) && !sqAttacked(pos, k0 + 1))
        list.add(k0, k0 + 2, P::EMPTY);
    if ((pos.castleMask & aBit) && !(occ & aPath) && pos.squares[k0 - 4] == Side<W>::R &&
        !sqAttacked(pos, k0) && !sqAttacked(pos, k0 - 1))
        list.add(k0, k0 - 2, P::EMPTY);
}

// Piece moves come first, then pawn steps and pawn captures. Any stage may find the king capture
// and end the generation, which also discards castling moves added before it.
template <bool W>
void MOVEGEN::genAll(const POSITION& pos, MoveList& list) const {
    using S = Side<W>;
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    const U64 opp = W ? pos.blackBB : pos.whiteBB;
    const U64 occ = own | opp, empty = ~occ;
    const U64 oppKing = pos.pieceTypeBB[S::oK];

    const auto notOwn = [own](int) { return ~own; };
    if (addPieceMoves<S::Q>(bb, pos, list, occ, oppKing, notOwn) ||
        addPieceMoves<S::R>(bb, pos, list, occ, oppKing, notOwn) ||
        addPieceMoves<S::B>(bb, pos, list, occ, oppKing, notOwn) ||
        addPieceMoves<S::K>(bb, pos, list, occ, oppKing, notOwn))
        return;
    addCastling<W>(pos, list);
    if (addPieceMoves<S::N>(bb, pos, list, occ, oppKing, notOwn)) return;
    const U64 pawns = pos.pieceTypeBB[S::PAWN];
    // A negative epSquare means there is none, and shifting by it would be undefined. The square
    // is added to the capture targets by hand because it is empty and so not part of opp.
    const U64 ep = pos.epSquare >= 0 ? U64(1) << pos.epSquare : 0;
    const U64 c = opp | ep;
    const U64 single = S::single(pawns, empty);
    if (addPawnMovesByMask(list, single, S::push, true, oppKing)) return;
    addPawnDoubleMovesByMask(list, S::doubles(single, empty), S::dbl);
    if (addPawnMovesByMask(list, S::towardA(pawns) & c, S::capA, true, oppKing)) return;
    if (addPawnMovesByMask(list, S::towardH(pawns) & c, S::capH, true, oppKing)) return;
}

// Finds the pieces giving check and then restricts every piece but the king to squares that answer
// it. Pins and the safety of the king's new square are left to removeIllegal.
template <bool W>
void MOVEGEN::genEvasions(const POSITION& pos, MoveList& list) const {
    using S = Side<W>;
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    const U64 opp = W ? pos.blackBB : pos.whiteBB;
    const U64 occ = own | opp, empty = ~occ;
    const U64 oppKing = pos.pieceTypeBB[S::oK];
    const int k = pos.getKingSq(W);

    // Looks outward from the king: a knight that attacks k stands where a knight on k would
    // attack. Pawns are not symmetric, so the king's own colour table gives the squares from which
    // enemy pawns attack it.
    U64 checkers = (pos.pieceTypeBB[S::oN] & bb.knightAttacks[k]) |
                   (pos.pieceTypeBB[S::oPAWN] & (W ? bb.wPawnAttacks[k] : bb.bPawnAttacks[k]));
    const U64 rq = pos.pieceTypeBB[S::oR] | pos.pieceTypeBB[S::oQ];
    const U64 bq = pos.pieceTypeBB[S::oB] | pos.pieceTypeBB[S::oQ];
    if (rq) checkers |= rq & bb.rookAttacks(k, occ);
    if (bq) checkers |= bq & bb.bishopAttacks(k, occ);
    U64 targets = 0;
    // With one checker, the targets are its square and the squares between: a rook on e8 checking
    // a king on e1 gives e2 to e8. With two checkers the set stays empty, since no single capture
    // or block answers both and only the king can move.
    if (checkers && !(checkers & (checkers - 1))) targets = checkers | bb.squaresBetween[k][lsb(checkers)];
    // Keeps the opponent's king a target even in double check, so a king capture is still found.
    targets |= oppKing;

    // The king steps anywhere; the others capture the checker or block its line.
    const auto blocking = [own, targets](int) { return ~own & targets; };
    const auto notOwn = [own](int) { return ~own; };
    if (addPieceMoves<S::Q>(bb, pos, list, occ, oppKing, blocking) ||
        addPieceMoves<S::R>(bb, pos, list, occ, oppKing, blocking) ||
        addPieceMoves<S::B>(bb, pos, list, occ, oppKing, blocking) ||
        addPieceMoves<S::K>(bb, pos, list, occ, oppKing, notOwn) ||
        addPieceMoves<S::N>(bb, pos, list, occ, oppKing, blocking))
        return;
    const U64 pawns = pos.pieceTypeBB[S::PAWN];
    const U64 ep = pos.epSquare >= 0 ? U64(1) << pos.epSquare : 0;
    // The en-passant square bypasses the target filter because the captured pawn stands elsewhere:
    // a pawn that gave check with its double step can be removed although the capture lands
    // outside targets. removeIllegal decides whether it helps.
    const U64 c = (opp & targets) | ep;
    // Left unfiltered, because a double step can block a check even when the square it crosses
    // does not.
    const U64 single = S::single(pawns, empty);
    if (addPawnMovesByMask(list, single & targets, S::push, true, oppKing)) return;
    addPawnDoubleMovesByMask(list, S::doubles(single, empty) & targets, S::dbl);
    if (addPawnMovesByMask(list, S::towardA(pawns) & c, S::capA, true, oppKing)) return;
    if (addPawnMovesByMask(list, S::towardH(pawns) & c, S::capH, true, oppKing)) return;
}

// Lists captures, promotions and moves that may give check, for use in a search that skips other
// quiet moves. The list can also hold quiet moves that give no check, so callers that care must
// ask givesCheck.
template <bool W>
void MOVEGEN::genCapturesAndChecks(const POSITION& pos, MoveList& list) const {
    using S = Side<W>;
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    const U64 opp = W ? pos.blackBB : pos.whiteBB;
    const U64 occ = own | opp, empty = ~occ;
    const U64 oppKing = pos.pieceTypeBB[S::oK];
    const int k = pos.getKingSq(!W);

    // Seen from the enemy king, these are the squares from which a rook or a bishop would give
    // check at once, up to and including the first piece on each line.
    const U64 rookLines = bb.rookAttacks(k, occ);
    const U64 bishopLines = bb.bishopAttacks(k, occ);
    U64 uncover = 0;
    // Removing the first piece on each line lets the second lookup see one piece further. If an
    // own rook or queen stands there, the piece in front may uncover a check. With Black's king on
    // e8, a white knight on e5 and a rook on e1, taking e5 away reveals the rook. All four lines
    // are then marked together, not just the one that matters, so the set is generous.
    if (bb.rookAttacks(k, occ & ~rookLines) & (pos.pieceTypeBB[S::R] | pos.pieceTypeBB[S::Q]))
        uncover |= rookLines;
    if (bb.bishopAttacks(k, occ & ~bishopLines) & (pos.pieceTypeBB[S::B] | pos.pieceTypeBB[S::Q]))
        uncover |= bishopLines;
    const U64 queenChecks = rookLines | bishopLines;

    // A piece that uncovers a check on moving may go anywhere; the others capture or check.
    const auto uncovers = [uncover](int sq) { return ((uncover >> sq) & 1) != 0; };
    const auto queen = [=](int sq) { return uncovers(sq) ? ~own : ~own & (opp | queenChecks); };
    const auto rook = [=](int sq) { return uncovers(sq) ? ~own : ~own & (opp | rookLines); };
    const auto bishop = [=](int sq) { return uncovers(sq) ? ~own : ~own & (opp | bishopLines); };
    // A king cannot give check itself, so unless it uncovers a line it only captures.
    const auto king = [=](int sq) { return uncovers(sq) ? ~own : opp; };
    const U64 knightChecks = bb.knightAttacks[k];
    const auto knight = [=](int sq) { return uncovers(sq) ? ~own : ~own & (opp | knightChecks); };
    if (addPieceMoves<S::Q>(bb, pos, list, occ, oppKing, queen) ||
        addPieceMoves<S::R>(bb, pos, list, occ, oppKing, rook) ||
        addPieceMoves<S::B>(bb, pos, list, occ, oppKing, bishop) ||
        addPieceMoves<S::K>(bb, pos, list, occ, oppKing, king))
        return;
    // Castling is added whether or not the rook will give check.
    addCastling<W>(pos, list);
    if (addPieceMoves<S::N>(bb, pos, list, occ, oppKing, knight)) return;
    const U64 pawns = pos.pieceTypeBB[S::PAWN];
    const U64 ep = pos.epSquare >= 0 ? U64(1) << pos.epSquare : 0;
    const U64 c = opp | ep;
    if (addPawnMovesByMask(list, S::towardA(pawns) & c, S::capA, false, oppKing)) return;
    if (addPawnMovesByMask(list, S::towardH(pawns) & c, S::capH, false, oppKing)) return;

    // These pawns may step forward freely: those on a marked line may uncover a check, and those
    // on the row before the last promote.
    const U64 special = pawns & (uncover | S::row7);
    const U64 s1 = S::single(special, empty);
    if (addPawnMovesByMask(list, s1, S::push, false, oppKing)) return;
    addPawnDoubleMovesByMask(list, S::doubles(s1, empty), S::dbl);

    // A white pawn checks from the squares a black pawn on the king's square would attack, hence
    // the table of the other colour.
    const U64 checkSquares = W ? bb.bPawnAttacks[k] : bb.wPawnAttacks[k];
    // Excludes the pawns handled above, so no step is listed twice.
    const U64 s2 = S::single(pawns & ~(uncover | S::row7), empty);
    if (addPawnMovesByMask(list, s2 & checkSquares, S::push, false, oppKing)) return;
    // Only the destination has to give check; the square crossed just has to be empty, so the
    // unfiltered s2 is used.
    addPawnDoubleMovesByMask(list, S::doubles(s2, empty) & checkSquares, S::dbl);
}

// Lists captures and promotions only. Quiet checks and castling are left out, and promotions are
// limited to queen and knight.
template <bool W>
void MOVEGEN::genCaptures(const POSITION& pos, MoveList& list) const {
    using S = Side<W>;
    const U64 own = W ? pos.whiteBB : pos.blackBB;
    const U64 opp = W ? pos.blackBB : pos.whiteBB;
    const U64 occ = own | opp, empty = ~occ;
    const U64 oppKing = pos.pieceTypeBB[S::oK];

    const auto captures = [opp](int) { return opp; };
    if (addPieceMoves<S::Q>(bb, pos, list, occ, oppKing, captures) ||
        addPieceMoves<S::R>(bb, pos, list, occ, oppKing, captures) ||
        addPieceMoves<S::B>(bb, pos, list, occ, oppKing, captures) ||
        addPieceMoves<S::N>(bb, pos, list, occ, oppKing, captures) ||
        addPieceMoves<S::K>(bb, pos, list, occ, oppKing, captures))
        return;
    const U64 pawns = pos.pieceTypeBB[S::PAWN];
    // Steps onto the last row are the one kind of non-capture kept here, since a promotion changes
    // material as a capture does.
    if (addPawnMovesByMask(list, S::single(pawns, empty) & S::row8, S::push, false, oppKing)) return;
    const U64 ep = pos.epSquare >= 0 ? U64(1) << pos.epSquare : 0;
    const U64 c = opp | ep;
    if (addPawnMovesByMask(list, S::towardA(pawns) & c, S::capA, false, oppKing)) return;
    if (addPawnMovesByMask(list, S::towardH(pawns) & c, S::capH, false, oppKing)) return;
}

// Tells whether the side not to move attacks sq. Each test looks outward from sq with the attack
// pattern of one piece type and checks whether an enemy piece of that type is there. The plain
// table reads come before the slider lookups, which depend on occupancy.
bool MOVEGEN::sqAttacked(const POSITION& pos, int sq) const {
    const U64 occ = pos.occupied();
    if (pos.whiteMove) {
        if (bb.knightAttacks[sq] & pos.pieceTypeBB[P::BKNIGHT]) return true;
        if (bb.kingAttacks[sq] & pos.pieceTypeBB[P::BKING]) return true;
        if (bb.wPawnAttacks[sq] & pos.pieceTypeBB[P::BPAWN]) return true;
        if (bb.bishopAttacks(sq, occ) & (pos.pieceTypeBB[P::BBISHOP] | pos.pieceTypeBB[P::BQUEEN]))
            return true;
        if (bb.rookAttacks(sq, occ) & (pos.pieceTypeBB[P::BROOK] | pos.pieceTypeBB[P::BQUEEN])) return true;
    } else {
        if (bb.knightAttacks[sq] & pos.pieceTypeBB[P::WKNIGHT]) return true;
        if (bb.kingAttacks[sq] & pos.pieceTypeBB[P::WKING]) return true;
        if (bb.bPawnAttacks[sq] & pos.pieceTypeBB[P::WPAWN]) return true;
        if (bb.bishopAttacks(sq, occ) & (pos.pieceTypeBB[P::WBISHOP] | pos.pieceTypeBB[P::WQUEEN]))
            return true;
        if (bb.rookAttacks(sq, occ) & (pos.pieceTypeBB[P::WROOK] | pos.pieceTypeBB[P::WQUEEN])) return true;
    }
    return false;
}

// Whether pieces of colour W attack sq with the given occupancy, ignoring pieces on the
// squares of `removed`.
template <bool W>
bool MOVEGEN::attackedBy(const POSITION& pos, int sq, U64 occ, U64 removed) const {
    using S = Side<W>;
    // Drops a piece that is about to be captured from the attackers. Occupancy is a separate
    // argument, so the caller can also lift the moving king off the board.
    const U64 keep = ~removed;
    if (bb.knightAttacks[sq] & pos.pieceTypeBB[S::N] & keep) return true;
    if (bb.kingAttacks[sq] & pos.pieceTypeBB[S::K] & keep) return true;
    if ((W ? bb.bPawnAttacks[sq] : bb.wPawnAttacks[sq]) & pos.pieceTypeBB[S::PAWN] & keep) return true;
    if (bb.bishopAttacks(sq, occ) & (pos.pieceTypeBB[S::B] | pos.pieceTypeBB[S::Q]) & keep) return true;
    if (bb.rookAttacks(sq, occ) & (pos.pieceTypeBB[S::R] | pos.pieceTypeBB[S::Q]) & keep) return true;
    return false;
}

// Tells whether the side that has just moved left its king attacked. The turn is flipped so that
// inCheck examines that side and then flipped back, which is why the position cannot be const.
bool MOVEGEN::canTakeKing(POSITION& pos) const {
    pos.setWhiteMove(!pos.whiteMove);
    const bool r = inCheck(pos);
    pos.setWhiteMove(!pos.whiteMove);
    return r;
}

// The slow filter, which plays each move and looks for a check. It needs no knowledge of pins or
// checkers and so works even where removeIllegal cannot rely on the king's square.
void MOVEGEN::removeIllegalByMakeMove(POSITION& pos, MoveList& list) const {
    UNDOINFO undo;
    int w = 0;
    for (int i = 0; i < list.size; i++) {
        const MOVE m = list.m[i];
        pos.makeMove(m, undo);
        // makeMove passes the turn to the opponent, so it is flipped back to ask about the mover's
        // king. The second flip must come before unMakeMove, which expects the position as
        // makeMove left it.
        pos.setWhiteMove(!pos.whiteMove);
        // w never exceeds i, so writing in place overwrites no unread move and keeps the order.
        // The last field of each kept move is reset to 0.
        if (!inCheck(pos)) list.m[w++] = MOVE(m.from, m.to, m.promoteTo, 0);
        pos.setWhiteMove(!pos.whiteMove);
        pos.unMakeMove(m, undo);
    }
    list.size = w;
}

// Works out checkers and pins once, then judges most moves by bit tests instead of playing them.
// Only en passant is still played out.
void MOVEGEN::removeIllegal(POSITION& pos, MoveList& list) const {
    const bool us = pos.whiteMove;
    const int k = pos.getKingSq(us);
    // Everything below is measured from the king's square, so without a king there the slow filter
    // takes over.
    if (k < 0 || pos.squares[k] != (us ? P::WKING : P::BKING)) {
        removeIllegalByMakeMove(pos, list);
        return;
    }
    const U64 own = us ? pos.whiteBB : pos.blackBB;
    const U64 opp = us ? pos.blackBB : pos.whiteBB;
    const U64 occ = own | opp;
    const int oQ = us ? P::BQUEEN : P::WQUEEN, oR = us ? P::BROOK : P::WROOK,
              oB = us ? P::BBISHOP : P::WBISHOP;
    const int ownKing = us ? P::WKING : P::BKING, ownPawn = us ? P::WPAWN : P::BPAWN;

    U64 checkers =
        (bb.knightAttacks[k] & pos.pieceTypeBB[us ? P::BKNIGHT : P::WKNIGHT]) |
        ((us ? bb.wPawnAttacks[k] : bb.bPawnAttacks[k]) & pos.pieceTypeBB[us ? P::BPAWN : P::WPAWN]) |
        (bb.rookAttacks(k, occ) & (pos.pieceTypeBB[oR] | pos.pieceTypeBB[oQ])) |
        (bb.bishopAttacks(k, occ) & (pos.pieceTypeBB[oB] | pos.pieceTypeBB[oQ])) |
        (bb.kingAttacks[k] & pos.pieceTypeBB[us ? P::BKING : P::WKING]);
    // The squares where a piece other than the king may land: all of them when there is no check,
    // the checker and the squares between for one checker, and none for two.
    U64 blockMask = ~U64(0);
    if (checkers)
        blockMask = (checkers & (checkers - 1)) ? 0 : checkers | bb.squaresBetween[k][lsb(checkers)];

    U64 pinned = 0;
    // Using only the enemy pieces as occupancy makes the lines pass through own pieces, which
    // finds sliders that would hit the king if those were gone.
    U64 snipers = (bb.rookAttacks(k, opp) & (pos.pieceTypeBB[oR] | pos.pieceTypeBB[oQ])) |
                  (bb.bishopAttacks(k, opp) & (pos.pieceTypeBB[oB] | pos.pieceTypeBB[oQ]));
    for (; snipers; snipers &= snipers - 1) {
        // Exactly one own piece in between is pinned. With none the slider is already a checker,
        // and with two either may leave. King e1, own bishop e2 and enemy rook e8 leave just e2 in
        // the set, so the bishop is pinned.
        const U64 between = bb.squaresBetween[k][lsb(snipers)] & occ;
        if (between && !(between & (between - 1)) && (between & own)) pinned |= between;
    }

    UNDOINFO undo;
    int w = 0;
    for (int i = 0; i < list.size; i++) {
        const MOVE m = list.m[i];
        const int p = pos.squares[m.from];
        bool legal;
        if (p == ownKing) {
            // An ordinary king step changes the square number by 1, 7, 8 or 9, so a difference of
            // 2 can only be castling.
            if (m.to - m.from == 2 || m.from - m.to == 2) {
                // The rook lands between the king's origin and destination, so the lines to
                // the destination are blocked by own pieces before and after the move alike.
                legal = !sqAttacked(pos, m.to);
            } else {
                // The king must not shield its own destination. Stepping from e4 to e3 away from a
                // rook on e8 would look legal if e4 still counted as occupied.
                const U64 o = occ & ~(U64(1) << m.from);
                legal = us ? !attackedBy<false>(pos, m.to, o, U64(1) << m.to)
                           : !attackedBy<true>(pos, m.to, o, U64(1) << m.to);
            }
        } else if (p == ownPawn && m.to == pos.epSquare) {
            // En passant takes two pawns off the same row, which the pin test cannot see. With the
            // king on a5, own pawn b5, enemy pawn c5 and enemy rook h5, neither pawn counts as
            // pinned, yet the capture exposes the king.
            pos.makeMove(m, undo);
            pos.setWhiteMove(!pos.whiteMove);
            legal = !inCheck(pos);
            pos.setWhiteMove(!pos.whiteMove);
            pos.unMakeMove(m, undo);
        } else if (checkers) {
            // A pinned piece cannot answer a check: it must stay on its pin line, which meets the
            // line of the check only at the king.
            legal = !((pinned >> m.from) & 1) && ((blockMask >> m.to) & 1);
        } else if ((pinned >> m.from) & 1) {
            // A pinned piece may only move along the line through its king.
            legal = BITBOARD::getDirection(k, m.from) == BITBOARD::getDirection(k, m.to);
        } else {
            legal = true;
        }
        if (legal) list.m[w++] = MOVE(m.from, m.to, m.promoteTo, 0);
    }
    list.size = w;
}

// Walks by adding step to the square number, with no check for the side edges: from h4 (31) a step
// of 1 goes on to a5 (32). It therefore suits only walks toward a piece known to lie on that line.
int MOVEGEN::nextPiece(const POSITION& pos, int sq, int step) const {
    // A step of 0 would never leave the square and could loop forever.
    if (step == 0) return P::EMPTY;
    for (;;) {
        sq += step;
        if (sq < 0 || sq > 63) return P::EMPTY;  // callers walk toward a king; this never triggers for them
        if (pos.squares[sq] != P::EMPTY) return pos.squares[sq];
    }
}

// Walks by file and row, so it stops at the side edges too: from h4 a step of 1 makes x = 8 and
// returns EMPTY. Needed for walks away from the king, where nothing guarantees a piece before the
// edge.
int MOVEGEN::nextPieceSafe(const POSITION& pos, int sq, int step) const {
    int dx, dy;
    switch (step) {
        case 1:
            dx = 1, dy = 0;
            break;
        case 9:
            dx = 1, dy = 1;
            break;
        case 8:
            dx = 0, dy = 1;
            break;
        case 7:
            dx = -1, dy = 1;
            break;
        case -1:
            dx = -1, dy = 0;
            break;
        case -9:
            dx = -1, dy = -1;
            break;
        case -8:
            dx = 0, dy = -1;
            break;
        case -7:
            dx = 1, dy = -1;
            break;
        default:
            return P::EMPTY;
    }
    int x = getX(sq), y = getY(sq);
    for (;;) {
        x += dx;
        y += dy;
        if (x < 0 || x > 7 || y < 0 || y > 7) return P::EMPTY;
        const int p = pos.squares[getSquare(x, y)];
        if (p != P::EMPTY) return p;
    }
}

namespace {
inline bool isLineStep(int d) { return d == 8 || d == -8 || d == 1 || d == -1; }
inline bool isDiagStep(int d) { return d == 9 || d == 7 || d == -9 || d == -7; }
}  // namespace

// Must be called before the move is made: pos still shows the mover on its origin square, and each
// numbered step below allows for that. Returns at the first kind of check found.
bool MOVEGEN::givesCheck(const POSITION& pos, const MOVE& m) const {
    const bool w = pos.whiteMove;
    const int k = pos.getKingSq(!w);
    const int K = w ? P::BKING : P::WKING;
    const int ownQ = w ? P::WQUEEN : P::BQUEEN, ownR = w ? P::WROOK : P::BROOK,
              ownB = w ? P::WBISHOP : P::BBISHOP;
    // Uses the piece that will stand on the destination, so a promotion counts as its new piece.
    // Mapping it to the white code lets one set of comparisons serve both colours.
    const int p = PIECE::makeWhite(m.promoteTo != P::EMPTY ? m.promoteTo : pos.squares[m.from]);
    const int d1 = BITBOARD::getDirection(m.to, k);
    const int d2 = BITBOARD::getDirection(m.from, k);

    // 1. Direct check from the destination.
    if (isLineStep(d1)) {
        if ((p == P::WQUEEN || p == P::WROOK) && nextPiece(pos, m.to, d1) == K) return true;
    } else if (isDiagStep(d1)) {
        if (p == P::WQUEEN || p == P::WBISHOP) {
            if (nextPiece(pos, m.to, d1) == K) return true;
        } else if (p == P::WPAWN) {
            // Pawns attack only forward, so the king must lie one diagonal step ahead: up the
            // board for White, down for Black.
            if ((w ? d1 > 0 : d1 < 0) && pos.squares[m.to + d1] == K) return true;
        }
    } else if (d1 != 0 && p == P::WKNIGHT) {
        // A direction that is neither straight nor diagonal but still nonzero is taken as a
        // knight's jump to the king.
        return true;
    }
    // 2. Discovered check through the origin.
    if (d2 != 0 && d2 != d1 && nextPiece(pos, m.from, d2) == K) {
        const int q = nextPieceSafe(pos, m.from, -d2);
        if (isLineStep(d2) && (q == ownQ || q == ownR)) return true;
        if (isDiagStep(d2) && (q == ownQ || q == ownB)) return true;
    }
    // 3. A promotion moving along the line to the king, which its own origin hid from step 1.
    if (m.promoteTo != P::EMPTY && d1 != 0 && d1 == d2) {
        // With a white pawn going from e7 to e8 and Black's king on e5, the walk from e8 stops at
        // the pawn still shown on e7. Starting from e7 instead finds the king.
        if (isLineStep(d1) && (p == P::WQUEEN || p == P::WROOK) && nextPiece(pos, m.from, d1) == K)
            return true;
        if (isDiagStep(d1) && (p == P::WQUEEN || p == P::WBISHOP) && nextPiece(pos, m.from, d1) == K)
            return true;
    }
    // 4. Castling: the rook's check.
    if (p == P::WKING) {
        const int up = w ? 8 : -8;
        if (m.to - m.from == 2) {
            // The rook lands on the square next to the king's origin. It can check along the back
            // row, through the square the king has left, or up the file from its new square. The
            // queen side below mirrors this.
            if (nextPieceSafe(pos, m.from, -1) == K || nextPieceSafe(pos, m.from + 1, up) == K) return true;
        } else if (m.to - m.from == -2) {
            if (nextPieceSafe(pos, m.from, 1) == K || nextPieceSafe(pos, m.from - 1, up) == K) return true;
        }
    }
    // 5. En passant: the captured pawn leaves a line too.
    if (p == P::WPAWN && pos.squares[m.to] == P::EMPTY && getX(m.to) != getX(m.from)) {
        // The captured pawn stands on the origin's row and the destination's file: e5 takes d6
        // goes from 36 to 43, so c = 36 + (3 - 4) = 35, which is d5.
        const int c = m.from + (getX(m.to) - getX(m.from));
        const int d3 = BITBOARD::getDirection(c, k);
        // Straight up and down needs no case here, because the capturing pawn lands on the file
        // that the captured one leaves and keeps it blocked.
        if (isDiagStep(d3)) {
            const int q = nextPieceSafe(pos, c, -d3);
            if (nextPiece(pos, c, d3) == K && (q == ownQ || q == ownB)) return true;
        } else if (d3 == 1) {
            // Along the row both pawns vanish together, so they are treated as one gap: the walk
            // to the king starts at the pawn nearer to it, and the search for an own rook or queen
            // starts at the other. With a king on h5 and pawns on d5 and e5, these are e5 and d5.
            const int q = nextPieceSafe(pos, c < m.from ? c : m.from, -1);
            if (nextPiece(pos, c > m.from ? c : m.from, 1) == K && (q == ownQ || q == ownR)) return true;
        } else if (d3 == -1) {
            const int q = nextPieceSafe(pos, c > m.from ? c : m.from, 1);
            if (nextPiece(pos, c < m.from ? c : m.from, -1) == K && (q == ownQ || q == ownR)) return true;
        }
    }
    return false;
}

}  // namespace orvane
