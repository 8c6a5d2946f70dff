// Piece codes, squares, moves and move lists.
#pragma once

#include <cassert>
#include <cstdint>

namespace orvane {

// Piece codes. A black code is its white counterpart plus 6; the order within a colour
// (king, queen, rook, bishop, knight, pawn) is relied on arithmetically.
class PIECE {
public:
    static constexpr int EMPTY = 0;
    static constexpr int WKING = 1, WQUEEN = 2, WROOK = 3, WBISHOP = 4, WKNIGHT = 5, WPAWN = 6;
    static constexpr int BKING = 7, BQUEEN = 8, BROOK = 9, BBISHOP = 10, BKNIGHT = 11, BPAWN = 12;
    static constexpr int nPieceTypes = 13;

    // EMPTY counts as white; callers rely on this only where EMPTY contributes nothing.
    static constexpr bool isWhite(int p) { return p < BKING; }
    static constexpr int makeWhite(int p) { return p >= BKING ? p - 6 : p; }
};

// A move. from = to = 0 without promotion stands for "no move".
struct MOVE {
    int from = 0;
    int to = 0;
    int promoteTo = PIECE::EMPTY;
    int score = 0;

    constexpr MOVE() = default;
    constexpr MOVE(int f, int t, int p, int s = 0) : from(f), to(t), promoteTo(p), score(s) {}

    constexpr bool equalsMove(const MOVE& o) const {
        return from == o.from && to == o.to && promoteTo == o.promoteTo;
    }
    constexpr bool isEmpty() const { return from == to; }
    // Packed form used by the transposition table, the killer slots and the book:
    // bits 0..5 from, 6..11 to, 12..15 promoteTo.
    constexpr uint32_t packed() const { return static_cast<uint32_t>(from + (to << 6) + (promoteTo << 12)); }
};

// A move list of fixed capacity. Only entries 0..size-1 belong to the list.
// The capacity bounds the moves of any placement a FEN can describe: a side has at most
// about 27 targets per piece and a square can be reached by at most ~20 pieces, which
// stays far below 1024 even with all promotion choices.
struct MoveList {
    static constexpr int CAPACITY = 1024;
    int size = 0;
    MOVE m[CAPACITY];

    void clear() { size = 0; }
    void add(int from, int to, int promoteTo) {
        assert(size < CAPACITY);
        m[size++] = MOVE(from, to, promoteTo, 0);
    }
    const MOVE* begin() const { return m; }
    const MOVE* end() const { return m + size; }
    MOVE* begin() { return m; }
    MOVE* end() { return m + size; }
};

// Square helpers: square = 8 * rank + file, a1 = 0, h8 = 63, -1 for none.
constexpr int getSquare(int x, int y) { return 8 * y + x; }
constexpr int getX(int sq) { return sq & 7; }
constexpr int getY(int sq) { return sq >> 3; }
constexpr bool darkSquare(int x, int y) { return (x & 1) == (y & 1); }

}  // namespace orvane
