// King and pawn against king: a win/draw bit per position, generated in advance by
// tools/kpkgen and compiled in.
#pragma once

#include <cstdint>

namespace orvane {

class KPK {
public:
    static constexpr int length = 24576;

    // Bit b of BitBase[k] is 1 when position 8k + b is a win for White, 0 when it is a
    // draw or cannot occur. White is the side with the pawn; positions with White's king
    // on files e..h are stored mirrored (square XOR 7), so the index is
    //   ((s * 32 + 4 * rank(wKing) + file(wKing)) * 64 + bKing) * 48 + (wPawn - 8)
    // with s = 0 for White to move and 1 for Black to move.
    static const uint8_t BitBase[length];

    // True when White, with king on wKing and pawn on wPawn (ranks 2..7), wins against the
    // Black king on bKing. An index beyond the table counts as a win.
    static bool whiteWins(int wKing, int bKing, int wPawn, bool whiteMove);
};

}  // namespace orvane
