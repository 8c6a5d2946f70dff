#include "kpkgen.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace orvane::kpkgen {

namespace {

constexpr uint64_t bit(int sq) { return uint64_t{1} << sq; }
constexpr int fileOf(int sq) { return sq & 7; }
constexpr int rankOf(int sq) { return sq >> 3; }

constexpr std::array<uint64_t, 64> makeKingAttacks() {
    std::array<uint64_t, 64> t{};
    for (int sq = 0; sq < 64; sq++) {
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                int x = fileOf(sq) + dx, y = rankOf(sq) + dy;
                if ((dx != 0 || dy != 0) && x >= 0 && x < 8 && y >= 0 && y < 8) t[sq] |= bit(8 * y + x);
            }
        }
    }
    return t;
}
constexpr std::array<uint64_t, 64> kingAttacks = makeKingAttacks();

// Squares a White pawn on sq attacks (sq on ranks 2..7).
constexpr uint64_t pawnAttacks(int sq) {
    uint64_t a = 0;
    if (fileOf(sq) > 0) a |= bit(sq + 7);
    if (fileOf(sq) < 7) a |= bit(sq + 9);
    return a;
}

// Squares a rook (straight) or queen (straight and diagonal) on sq attacks; every ray
// stops at, and includes, the first occupied square.
uint64_t sliderAttacks(int sq, uint64_t occupied, bool diagonals) {
    static constexpr int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    uint64_t a = 0;
    for (int d = 0; d < (diagonals ? 8 : 4); d++) {
        int x = fileOf(sq) + dirs[d][0], y = rankOf(sq) + dirs[d][1];
        while (x >= 0 && x < 8 && y >= 0 && y < 8) {
            int to = 8 * y + x;
            a |= bit(to);
            if (occupied & bit(to)) break;
            x += dirs[d][0];
            y += dirs[d][1];
        }
    }
    return a;
}

// Black to move against White's king and a new queen or rook on sq, which the Black king
// cannot take. King and queen, and king and rook, win against the bare king from every
// such position except stalemate.
bool stalemated(int wKing, int bKing, int sq, bool queen) {
    if (sliderAttacks(sq, bit(wKing) | bit(bKing), queen) & bit(bKing)) return false;
    // With the Black king gone from its square, lines through that square open up.
    uint64_t covered = kingAttacks[wKing] | sliderAttacks(sq, bit(wKing), queen) | bit(sq);
    return (kingAttacks[bKing] & ~covered) == 0;
}

// The pawn has just promoted on sq, Black to move. A piece the Black king can take
// unprotected is lost; otherwise the queen wins unless it stalemates, and then the rook
// (the same square, fewer lines) may still win.
bool promotionWins(int wKing, int bKing, int sq) {
    if ((kingAttacks[bKing] & bit(sq)) && !(kingAttacks[wKing] & bit(sq))) return false;
    return !stalemated(wKing, bKing, sq, true) || !stalemated(wKing, bKing, sq, false);
}

struct Squares {
    int wKing, bKing, wPawn;
    bool whiteMove;
};

// Inverse of positionIndex for the stored (unmirrored) half.
Squares decode(int index) {
    Squares s;
    s.wPawn = index % 48 + 8;
    index /= 48;
    s.bKing = index % 64;
    index /= 64;
    s.wKing = 8 * ((index % 32) / 4) + index % 4;
    s.whiteMove = index < 32;
    return s;
}

bool legal(const Squares& s) {
    if (s.wKing == s.bKing || s.wKing == s.wPawn || s.bKing == s.wPawn) return false;
    if (kingAttacks[s.wKing] & bit(s.bKing)) return false;
    // With White to move, Black may not stand in check.
    return !(s.whiteMove && (pawnAttacks(s.wPawn) & bit(s.bKing)));
}

class Solver {
public:
    Solver() : win_(positionCount, 0) {}

    Table run() {
        std::vector<int> open;
        open.reserve(positionCount);
        // Pawn squares from the 7th rank down: pawn moves only lead upwards, so most
        // positions meet successors that are already settled within the same sweep.
        for (int wp = 55; wp >= 8; wp--) {
            for (int side = 0; side < 2; side++) {
                for (int k = 0; k < 32 * 64; k++) {
                    int index = (side * 32 * 64 + k) * 48 + (wp - 8);
                    if (legal(decode(index))) open.push_back(index);
                }
            }
        }
        // Values only ever change from draw to win, so the sweeps reach the least fixed
        // point: a position is won exactly when White can force a win in finitely many
        // moves. A position stays open until it is won.
        bool changed = true;
        while (changed) {
            changed = false;
            size_t kept = 0;
            for (int index : open) {
                Squares s = decode(index);
                if (s.whiteMove ? whiteWins(s) : blackLoses(s)) {
                    win_[index] = 1;
                    changed = true;
                } else {
                    open[kept++] = index;
                }
            }
            open.resize(kept);
        }
        Table t{};
        for (int i = 0; i < positionCount; i++) t[i / 8] |= static_cast<uint8_t>(win_[i] << (i % 8));
        return t;
    }

private:
    bool won(int wKing, int bKing, int wPawn, bool whiteMove) const {
        return win_[positionIndex(wKing, bKing, wPawn, whiteMove)] != 0;
    }

    bool whiteWins(const Squares& s) const {
        const int wk = s.wKing, bk = s.bKing, wp = s.wPawn;
        const int push = wp + 8;
        if (push != wk && push != bk) {
            if (push >= 56) {
                if (promotionWins(wk, bk, push)) return true;
            } else {
                if (won(wk, bk, push, false)) return true;
                const int jump = wp + 16;
                if (rankOf(wp) == 1 && jump != wk && jump != bk && won(wk, bk, jump, false)) return true;
            }
        }
        // The pawn guards nothing the White king could not enter, so only the Black
        // king's reach and the pawn's own square are barred.
        uint64_t targets = kingAttacks[wk] & ~kingAttacks[bk] & ~bit(wp);
        while (targets) {
            int to = std::countr_zero(targets);
            targets &= targets - 1;
            if (won(to, bk, wp, false)) return true;
        }
        return false;
    }

    bool blackLoses(const Squares& s) const {
        const int wk = s.wKing, bk = s.bKing, wp = s.wPawn;
        uint64_t targets = kingAttacks[bk] & ~kingAttacks[wk] & ~pawnAttacks(wp);
        if (targets & bit(wp)) return false;                    // takes the undefended pawn
        if (!targets) return (pawnAttacks(wp) & bit(bk)) != 0;  // mate, or stalemate
        while (targets) {
            int to = std::countr_zero(targets);
            targets &= targets - 1;
            if (!won(wk, to, wp, true)) return false;
        }
        return true;
    }

    std::vector<uint8_t> win_;  // one byte per index while solving
};

}  // namespace

int positionIndex(int wKing, int bKing, int wPawn, bool whiteMove) {
    if (fileOf(wKing) >= 4) {
        wKing ^= 7;
        bKing ^= 7;
        wPawn ^= 7;
    }
    return (((whiteMove ? 0 : 1) * 32 + 4 * rankOf(wKing) + fileOf(wKing)) * 64 + bKing) * 48 + (wPawn - 8);
}

Table generate() { return Solver().run(); }

int countWins(const Table& table) {
    int n = 0;
    for (uint8_t b : table) n += std::popcount(b);
    return n;
}

std::string toIncludeSource(const Table& table) {
    std::string out =
        "// Generated by orvane-kpkgen (tools/kpkgen): king and pawn against king, 1 bit per "
        "position, 1 = White wins.\n";
    out.reserve(out.size() + table.size() * 6);
    char buf[8];
    for (size_t i = 0; i < table.size(); i++) {
        std::snprintf(buf, sizeof buf, "0x%02x,", table[i]);
        out += buf;
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    if (table.size() % 16 != 0) out += '\n';
    return out;
}

}  // namespace orvane::kpkgen
