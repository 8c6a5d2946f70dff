// Move-ordering memories of the search: the last two quiet cut-off moves per ply, and per
// piece and destination square how often a quiet move cut off or was searched in vain.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "piece.h"
#include "position.h"

namespace orvane {

// One ply's killers, as packed moves (0 = none): move0 the most recent, move1 the one before.
struct KTEntry {
    uint32_t move0 = 0;
    uint32_t move1 = 0;
};

class KILLERTABLE {
public:
    static constexpr int PLIES = 200;

    KILLERTABLE() : ktList(std::make_shared<std::array<KTEntry, PLIES>>()) {}

    // Fresh entries for every ply. The entries are reset in place, so clones see it too.
    void Init1() { ktList->fill(KTEntry{}); }
    // A table that shares this one's entries: killers written through either are seen by both.
    KILLERTABLE clone() const { return KILLERTABLE(ktList); }

    void addKiller(int ply, const MOVE& m) {
        if (ply < 0 || ply >= PLIES) return;
        const uint32_t p = m.packed();
        KTEntry& e = (*ktList)[ply];
        if (p != e.move0) {
            e.move1 = e.move0;
            e.move0 = p;
        }
    }

    // 4 and 3 for the ply's own killers, 2 and 1 for those two plies nearer the root, else 0.
    int getKillerScore(int ply, const MOVE& m) const {
        const uint32_t p = m.packed();
        if (ply >= 0 && ply < PLIES) {
            const KTEntry& e = (*ktList)[ply];
            if (p == e.move0) return 4;
            if (p == e.move1) return 3;
        }
        const int q = ply - 2;
        if (q >= 0 && q < PLIES) {
            const KTEntry& e = (*ktList)[q];
            if (p == e.move0) return 2;
            if (p == e.move1) return 1;
        }
        return 0;
    }

    const KTEntry& entry(int ply) const { return (*ktList)[ply]; }

private:
    explicit KILLERTABLE(std::shared_ptr<std::array<KTEntry, PLIES>> list) : ktList(std::move(list)) {}
    std::shared_ptr<std::array<KTEntry, PLIES>> ktList;
};

class HISTORY {
public:
    HISTORY() { creaHistory(); }

    void creaHistory() {
        for (int p = 0; p < PIECE::nPieceTypes; p++)
            for (int sq = 0; sq < 64; sq++) {
                countSuccess[p][sq] = 0;
                countFail[p][sq] = 0;
                score[p][sq] = -1;
            }
    }
    HISTORY clone() const { return *this; }

    // The piece is the one on the move's origin square before the move is made.
    void addSuccess(const POSITION& pos, const MOVE& m, int depth) {
        const int p = pos.getPiece(m.from);
        int v = countSuccess[p][m.to] + depth;
        if (v > 1000) {
            v /= 2;
            countFail[p][m.to] /= 2;
        }
        countSuccess[p][m.to] = v;
        score[p][m.to] = -1;
    }
    void addFail(const POSITION& pos, const MOVE& m, int depth) {
        const int p = pos.getPiece(m.from);
        countFail[p][m.to] += depth;
        score[p][m.to] = -1;
    }
    // 0..49: the share of cut-offs among the searches of this piece to this square.
    int getHistScore(const POSITION& pos, const MOVE& m) {
        const int p = pos.getPiece(m.from);
        int& cached = score[p][m.to];
        if (cached >= 0) return cached;
        const int s = countSuccess[p][m.to];
        const int f = countFail[p][m.to];
        const int v = s + f > 0 ? s * 49 / (s + f) : 0;
        cached = v;
        return v;
    }

    int countSuccess[PIECE::nPieceTypes][64];
    int countFail[PIECE::nPieceTypes][64];
    int score[PIECE::nPieceTypes][64];
};

}  // namespace orvane
