#include "evaluate.h"

namespace orvane {

// Placeholder until the full evaluation lands: material only.
EVALUATE::EVALUATE(const BITBOARD& bb) : bb(bb) {}
void EVALUATE::initAll() {}
void EVALUATE::ClearHash() {}
int EVALUATE::evalPos(const POSITION& pos) {
    const int s = pos.wMtrl - pos.bMtrl;
    return pos.whiteMove ? s : -s;
}
int EVALUATE::interpolate(int x, int x1, int y1, int x2, int y2) {
    if (x > x2) return y2;
    if (x < x1) return y1;
    return static_cast<int>(
        (static_cast<long long>(x - x1) * (y2 - y1) + static_cast<long long>(y1) * (x2 - x1)) / (x2 - x1));
}

}  // namespace orvane
