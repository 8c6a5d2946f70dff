// Static evaluation in centipawns for the side to move.
#pragma once

#include <cstdint>

#include "bitboard.h"
#include "position.h"

namespace orvane {

class EVALUATE {
public:
    explicit EVALUATE(const BITBOARD& bb);

    void initAll();    // piece-square tables are compile-time constants; builds castleFactor
    void ClearHash();  // empties the pawn and king-safety caches
    int evalPos(const POSITION& pos);
    static int interpolate(int x, int x1, int y1, int x2, int y2);

private:
    const BITBOARD& bb;
};

}  // namespace orvane
