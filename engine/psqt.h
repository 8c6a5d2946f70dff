// Piece values and piece-square tables. The tables are written as White sees the board
// (rank 8 in the first row, files a..h left to right); Black's value on square s is
// White's on 63 - s.
#pragma once

#include <array>

#include "piece.h"

namespace orvane {

namespace psqt {

// Builds, at compile time, the piece values and the two sets of square tables, psTab1 and psTab2,
// each indexed first by piece code and then by square. White's tables are typed as diagrams and
// pass through fromDiagram into square order; reversed then derives Black's from those, so a
// change to a White diagram reaches both sides. Black's values and tables keep White's sign, so
// code that wants a balance has to subtract them itself.
constexpr int pV = 100, nV = 400, bV = 400, rV = 600, qV = 1200, kV = 9900;

// Slot 0 is the empty square; 1 to 6 are White's king, queen, rook, bishop, knight and pawn, and 7
// to 12 Black's in the same order, so entry i + 6 equals entry i. psTab1 and psTab2 rely on this
// order too.
constexpr std::array<int, 13> pieceValue = {0, kV, qV, rV, bV, nV, pV, kV, qV, rV, bV, nV, pV};

using Table = std::array<int, 64>;

// Diagram rows run rank 8 .. rank 1; the result is indexed by square (a1 = 0).
constexpr Table fromDiagram(const Table& d) {
    Table t{};
    // Flips the ranks and keeps the files: e4 is square 28, rank index 3 and file 4, so it reads
    // d[(7 - 3) * 8 + 4] = d[36].
    for (int sq = 0; sq < 64; sq++) t[sq] = d[(7 - (sq >> 3)) * 8 + (sq & 7)];
    return t;
}
constexpr Table reversed(const Table& w) {
    Table t{};
    // 63 - sq turns the board by 180 degrees, which mirrors the files as well: Black's e7 (52)
    // reads White's d2 (11), not e2. The result is the same only while every diagram is symmetric
    // from left to right, so keep both halves equal when tuning.
    for (int sq = 0; sq < 64; sq++) t[sq] = w[63 - sq];
    return t;
}

// clang-format off
constexpr Table kt1w = fromDiagram({
    -22, -35, -40, -40, -40, -40, -35, -22,
    -22, -35, -40, -40, -40, -40, -35, -22,
    -25, -35, -40, -45, -45, -40, -35, -25,
    -15, -30, -35, -40, -40, -35, -30, -15,
    -10, -15, -20, -25, -25, -20, -15, -10,
      4,  -2,  -5, -15, -15,  -5,  -2,   4,
     16,  14,   7,  -3,  -3,   7,  14,  16,
     24,  24,   9,   0,   0,   9,  24,  24});
// Opposite in shape to kt1w: a king on e4 gets 48 here but -25 there, and one on g1 gets 8 against
// 24.
constexpr Table kt2w = fromDiagram({
      0,   8,  16,  24,  24,  16,   8,   0,
      8,  16,  24,  32,  32,  24,  16,   8,
     16,  24,  32,  40,  40,  32,  24,  16,
     24,  32,  40,  48,  48,  40,  32,  24,
     24,  32,  40,  48,  48,  40,  32,  24,
     16,  24,  32,  40,  40,  32,  24,  16,
      8,  16,  24,  32,  32,  24,  16,   8,
      0,   8,  16,  24,  24,  16,   8,   0});
// The first and last rows stay 0 because no pawn can stand there. Advancing e2 to e4 gains 31,
// from -15 to 16.
constexpr Table pt1w = fromDiagram({
      0,   0,   0,   0,   0,   0,   0,   0,
      8,  16,  24,  32,  32,  24,  16,   8,
      3,  12,  20,  28,  28,  20,  12,   3,
     -5,   4,  10,  20,  20,  10,   4,  -5,
     -6,   4,   5,  16,  16,   5,   4,  -6,
     -6,   4,   2,   5,   5,   2,   4,  -6,
     -6,   4,   4, -15, -15,   4,   4,  -6,
      0,   0,   0,   0,   0,   0,   0,   0});
constexpr Table pt2w = fromDiagram({
      0,   0,   0,   0,   0,   0,   0,   0,
     25,  40,  45,  45,  45,  45,  40,  25,
     17,  32,  35,  35,  35,  35,  32,  17,
      5,  24,  24,  24,  24,  24,  24,   5,
     -9,  11,  11,  11,  11,  11,  11,  -9,
    -17,   3,   3,   3,   3,   3,   3, -17,
    -20,   0,   0,   0,   0,   0,   0, -20,
      0,   0,   0,   0,   0,   0,   0,   0});
constexpr Table nt1w = fromDiagram({
    -53, -42, -32, -21, -21, -32, -42, -53,
    -42, -32, -10,   0,   0, -10, -32, -42,
    -21,   5,  10,  16,  16,  10,   5, -21,
    -18,   0,  10,  21,  21,  10,   0, -18,
    -18,   0,   3,  21,  21,   3,   0, -18,
    -21, -10,   0,   0,   0,   0, -10, -21,
    -42, -32, -10,   0,   0, -10, -32, -42,
    -53, -42, -32, -21, -21, -32, -42, -53});
constexpr Table nt2w = fromDiagram({
    -56, -44, -34, -22, -22, -34, -44, -56,
    -44, -34, -10,   0,   0, -10, -34, -44,
    -22,   5,  10,  17,  17,  10,   5, -22,
    -19,   0,  10,  22,  22,  10,   0, -19,
    -19,   0,   3,  22,  22,   3,   0, -19,
    -22, -10,   0,   0,   0,   0, -10, -22,
    -44, -34, -10,   0,   0, -10, -34, -44,
    -56, -44, -34, -22, -22, -34, -44, -56});
constexpr Table bt1w = fromDiagram({
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   4,   2,   2,   2,   2,   4,   0,
      0,   2,   4,   4,   4,   4,   2,   0,
      0,   2,   4,   4,   4,   4,   2,   0,
      0,   2,   4,   4,   4,   4,   2,   0,
      0,   3,   4,   4,   4,   4,   3,   0,
      0,   4,   2,   2,   2,   2,   4,   0,
      0,   0,  -2,   0,   0,  -2,   0,   0});
constexpr Table qt1w = fromDiagram({
    -10,  -5,   0,   0,   0,   0,  -5, -10,
     -5,   0,   5,   5,   5,   5,   0,  -5,
      0,   5,   5,   6,   6,   5,   5,   0,
      0,   5,   6,   6,   6,   6,   5,   0,
      0,   5,   6,   6,   6,   6,   5,   0,
      0,   5,   5,   6,   6,   5,   5,   0,
     -5,   0,   5,   5,   5,   5,   0,  -5,
    -10,  -5,   0,   0,   0,   0,  -5, -10});
constexpr Table rt1w = fromDiagram({
      0,   3,   5,   5,   5,   5,   3,   0,
     15,  20,  20,  20,  20,  20,  20,  15,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
     -2,   0,   0,   0,   0,   0,   0,  -2,
     -2,   0,   0,   2,   2,   0,   0,  -2,
     -3,   2,   5,   5,   5,   5,   2,  -3,
      0,   3,   5,   5,   5,   5,   3,   0});
// clang-format on

constexpr Table e0{};
constexpr Table kt1b = reversed(kt1w), kt2b = reversed(kt2w), pt1b = reversed(pt1w), pt2b = reversed(pt2w);
constexpr Table nt1b = reversed(nt1w), nt2b = reversed(nt2w), bt1b = reversed(bt1w), qt1b = reversed(qt1w);
constexpr Table rt1b = reversed(rt1w);

// Queen, rook and bishop tables are the same in both sets, so only kings, knights and pawns make
// the two differ. The zero table e0 lets an empty square be looked up without adding anything.
constexpr std::array<Table, 13> psTab1 = {e0,   kt1w, qt1w, rt1w, bt1w, nt1w, pt1w,
                                          kt1b, qt1b, rt1b, bt1b, nt1b, pt1b};
constexpr std::array<Table, 13> psTab2 = {e0,   kt2w, qt1w, rt1w, bt1w, nt2w, pt2w,
                                          kt2b, qt1b, rt1b, bt1b, nt2b, pt2b};

}  // namespace psqt

}  // namespace orvane
