// Retrograde analysis of king and pawn against king.
//
// The table covers every placement of White's king, Black's king and White's pawn with
// either side to move, in the layout the engine's KPK lookup reads:
//
//   index = ((s * 32 + 4 * rank(wKing) + file(wKing)) * 64 + bKing) * 48 + (wPawn - 8)
//
// s is 0 with White to move and 1 with Black to move. White's king stands on files a..d;
// a position with White's king on files e..h is stored as its mirror image (every square
// XOR 7). Bit b of byte k is the value of index 8k + b: 1 when White wins, 0 when the
// position is drawn. Positions that cannot occur (two pieces on one square, kings
// adjacent, Black in check with White to move) hold 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvane::kpkgen {

constexpr int positionCount = 2 * 32 * 64 * 48;
constexpr int tableLength = positionCount / 8;

using Table = std::array<uint8_t, tableLength>;

// Index of a position in the table; mirrors the squares first when White's king is on
// files e..h. Squares: a1 = 0, h1 = 7, a8 = 56; the pawn stands on ranks 2..7.
int positionIndex(int wKing, int bKing, int wPawn, bool whiteMove);

// Computes the whole table: the least fixed point of "White to move wins if some move
// wins; Black to move loses if every move loses", seeded by safe promotions and mates.
Table generate();

// Number of positions marked as won.
int countWins(const Table& table);

// The table as the body of a C++ array initializer: a one-line comment naming this tool,
// then the bytes as comma-separated hex values, 16 to a line.
std::string toIncludeSource(const Table& table);

}  // namespace orvane::kpkgen
