// Leaf count of the legal-move tree, the standard check of a move generator.
#pragma once

#include <cstdint>

#include "movegen.h"

namespace orvane {

// Depth 0 counts 1; depth 1 counts the legal moves; deeper, each legal move is made in
// turn with one shared undo record and the counts of the children are added up.
inline uint64_t perft(MOVEGEN& mg, POSITION& pos, int depth) {
    if (depth <= 0) return 1;
    MoveList* list = mg.getMoveListObj();
    mg.legalMoves(pos, *list);
    uint64_t n = 0;
    if (depth == 1) {
        n = static_cast<uint64_t>(list->size);
    } else {
        UNDOINFO undo;
        for (int i = 0; i < list->size; i++) {
            const MOVE m = list->m[i];
            pos.makeMove(m, undo);
            n += perft(mg, pos, depth - 1);
            pos.unMakeMove(m, undo);
        }
    }
    mg.returnMoveList(list);
    return n;
}

}  // namespace orvane
