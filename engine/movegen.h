// Pseudo-legal move generators in a fixed order, and the attack, check and legality tests.
#pragma once

#include <memory>
#include <vector>

#include "bitboard.h"
#include "piece.h"
#include "position.h"

namespace orvane {

class MOVEGEN {
public:
    explicit MOVEGEN(const BITBOARD& bb) : bb(bb) {}

    // Each generator fills the given list with the moves of this call only. A list that
    // holds a capture of the opponent's king holds exactly that one move.
    void pseudoLegalMoves(const POSITION& pos, MoveList& list) const;
    void checkEvasions(const POSITION& pos, MoveList& list) const;
    void pseudoLegalCapturesAndChecks(const POSITION& pos, MoveList& list) const;
    void pseudoLegalCaptures(const POSITION& pos, MoveList& list) const;

    // Value forms for callers outside the hot paths.
    MoveList pseudoLegalMoves(const POSITION& pos) const {
        MoveList l;
        pseudoLegalMoves(pos, l);
        return l;
    }
    MoveList checkEvasions(const POSITION& pos) const {
        MoveList l;
        checkEvasions(pos, l);
        return l;
    }
    MoveList pseudoLegalCapturesAndChecks(const POSITION& pos) const {
        MoveList l;
        pseudoLegalCapturesAndChecks(pos, l);
        return l;
    }
    MoveList pseudoLegalCaptures(const POSITION& pos) const {
        MoveList l;
        pseudoLegalCaptures(pos, l);
        return l;
    }
    // The legal moves: pseudoLegalMoves followed by removeIllegal.
    void legalMoves(POSITION& pos, MoveList& list) const {
        pseudoLegalMoves(pos, list);
        removeIllegal(pos, list);
    }
    MoveList legalMoves(POSITION& pos) const {
        MoveList l;
        legalMoves(pos, l);
        return l;
    }

    // Recycled lists: after warm-up no list is allocated. A list handed out is empty.
    MoveList* getMoveListObj();
    void returnMoveList(MoveList* list);

    bool sqAttacked(const POSITION& pos, int sq) const;
    bool inCheck(const POSITION& pos) const { return sqAttacked(pos, pos.getKingSq(pos.whiteMove)); }
    bool canTakeKing(POSITION& pos) const;
    bool givesCheck(const POSITION& pos, const MOVE& m) const;
    // Removes every move that leaves the mover's king attacked; survivors keep their order
    // and get score 0. Only king moves, moves of pinned pieces, en passant and moves in
    // check are examined further; the others cannot expose the king.
    void removeIllegal(POSITION& pos, MoveList& list) const;
    // The same filter by making and unmaking every move: the reference definition.
    void removeIllegalByMakeMove(POSITION& pos, MoveList& list) const;

    int nextPiece(const POSITION& pos, int sq, int step) const;
    int nextPieceSafe(const POSITION& pos, int sq, int step) const;

    const BITBOARD& bitboards() const { return bb; }

private:
    template <bool W>
    void genAll(const POSITION& pos, MoveList& list) const;
    template <bool W>
    void genEvasions(const POSITION& pos, MoveList& list) const;
    template <bool W>
    void genCapturesAndChecks(const POSITION& pos, MoveList& list) const;
    template <bool W>
    void genCaptures(const POSITION& pos, MoveList& list) const;
    template <bool W>
    void addCastling(const POSITION& pos, MoveList& list) const;
    template <bool W>
    bool attackedBy(const POSITION& pos, int sq, U64 occ, U64 removed) const;

    const BITBOARD& bb;
    std::vector<std::unique_ptr<MoveList>> pool;
};

}  // namespace orvane
