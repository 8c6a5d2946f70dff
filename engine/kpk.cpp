#include "kpk.h"

namespace orvane {

const uint8_t KPK::BitBase[KPK::length] = {
#include "../data/kpk/kpk_bitbase.inc"
};

bool KPK::whiteWins(int wKing, int bKing, int wPawn, bool whiteMove) {
    if ((wKing & 7) >= 4) {
        wKing ^= 7;
        bKing ^= 7;
        wPawn ^= 7;
    }
    const int index =
        (((whiteMove ? 0 : 1) * 32 + 4 * (wKing >> 3) + (wKing & 7)) * 64 + bKing) * 48 + (wPawn - 8);
    // Read unsigned, a square outside the board lands beyond the table, never before it.
    const unsigned entry = static_cast<unsigned>(index) / 8;
    if (entry >= static_cast<unsigned>(length)) return true;
    return (BitBase[entry] >> (index & 7)) & 1;
}

}  // namespace orvane
