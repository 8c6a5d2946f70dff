#include "tt.h"

#include <algorithm>

namespace orvane {

void TRANSP_TABLE::insert(uint32_t key, const MOVE& move, int type, int ply, int depth, int evalScore) {
    if (depth < 0) depth = 0;
    // The entries are read once, changed as copies and written back whole.
    TTSlot* s0 = &table.at(h0(key));
    TTSlot* dst = s0;
    TTEntry e = s0->load();
    int slot = 0;
    if (e.key != key) {
        dst = &table.at(h1(key));
        e = dst->load();
        slot = 1;
        if (countStats) stores++;
    }
    if (e.key != key) {
        // Neither slot holds the position: replace the worse one (h1 on a tie), and move
        // a valuable victim to its own other slot when it beats what is there.
        const TTEntry e0 = s0->load();
        if (e.betterThan(e0, generation)) {
            e = e0;
            dst = s0;
            slot = 0;
            if (countStats) stores++;
        }
        if (e.valuable(generation)) {
            // The victim's hash slot tells which function placed it, so the other function gives
            // its second home. The flag is flipped on a copy that moves there, which keeps a later
            // displacement working.
            TTSlot& other = table.at(e.getHashSlot() == 0 ? h1(e.key) : h0(e.key));
            if (e.betterThan(other.load(), generation)) {
                TTEntry moved = e;
                moved.setHashSlot(1 - e.getHashSlot());
                other.store(moved);
            }
        }
    }
    // A deeper result of the same kind stays unless the new bound is tighter.
    if (e.key == key && e.getDepth() > depth && e.Stype == type) {
        // A stored exact result of depth 8 survives a new exact one of depth 5. A stored T_GE of
        // 30 at depth 8 gives way to a T_GE of 50 at depth 5, since the higher lower bound says
        // more.
        if (type == TTEntry::T_EXACT) return;
        if (type == TTEntry::T_GE && move.score <= e.score) return;
        if (type == TTEntry::T_LE && move.score >= e.score) return;
    }
    // An empty move never erases the move stored for the same position.
    if (e.key != key || move.from != move.to) e.setMove(move);
    // Set only after the test above, which needs the old key to know whether the stored move
    // belongs to this position.
    e.key = key;
    e.setScore(move.score, ply);
    e.setDepth(depth);
    e.generation = static_cast<uint16_t>(generation);
    e.Stype = static_cast<uint8_t>(type);
    e.setHashSlot(slot);
    e.evalScore = static_cast<int16_t>(evalScore < -32767 ? -32767 : evalScore > 32767 ? 32767 : evalScore);
    dst->store(e);
}

// Returns a copy, so later writes to the table do not change it. A miss gives a default entry,
// which callers recognise by T_EMPTY.
TTEntry TRANSP_TABLE::probe(uint32_t key) {
    const TTEntry e0 = table.at(h0(key)).load();
    if (e0.key == key) {
        if (countStats) hits++;
        return e0;
    }
    const TTEntry e1 = table.at(h1(key)).load();
    if (e1.key == key) {
        if (countStats) hits++;
        return e1;
    }
    return TTEntry{};
}

void TRANSP_TABLE::clearTable() {
    table.clear();
    if (allPages) table.makeAllPages();
    stores = 0;
    hits = 0;
}

void TRANSP_TABLE::setSizeBits(int bits) {
    limitSizeBits(bits);
    allPages = true;
    table.makeAllPages();
}

void TRANSP_TABLE::limitSizeBits(int bits) {
    table.limitBits(bits < 10 ? 10 : bits);
    allPages = false;
    clearTable();
}

// Estimates the fill in thousandths from the first 1000 slots, or all of them in a smaller table.
// Slots that find does not return count as unused.
int TRANSP_TABLE::hashfull() const {
    const uint32_t n = std::min<uint32_t>(1000, table.capacity());
    const uint16_t g = static_cast<uint16_t>(generation);
    int used = 0;
    for (uint32_t i = 0; i < n; i++) {
        const TTSlot* slot = table.find(i);
        if (slot == nullptr) continue;
        const TTEntry e = slot->load();
        if (e.Stype != TTEntry::T_EMPTY && e.generation == g) used++;
    }
    return static_cast<int>(used * 1000 / n);
}

bool TRANSP_TABLE::isLegal(POSITION& pos, const MOVE& m) const {
    // The list is borrowed from the move generator and must go back, so the search ends by its
    // loop condition and not by an early return.
    MoveList* list = mg.getMoveListObj();
    mg.legalMoves(pos, *list);
    bool found = false;
    for (int i = 0; i < list->size && !found; i++) found = list->m[i].equalsMove(m);
    mg.returnMoveList(list);
    return found;
}

// The first move is made without a test, so it must be legal in pos. Each move is added before the
// repetition test, so the one that closes a cycle is still part of the result.
std::vector<MOVE> TRANSP_TABLE::extractPVMoves(const POSITION& pos, const MOVE& firstMove) {
    POSITION p = pos;
    MOVE cur = firstMove;
    std::vector<MOVE> result;
    std::vector<uint32_t> seen;
    UNDOINFO undo;
    while (true) {
        result.push_back(cur);
        p.makeMove(cur, undo);
        if (std::find(seen.begin(), seen.end(), p.zobristHash()) != seen.end()) break;
        seen.push_back(p.zobristHash());
        const TTEntry e = probe(p.historyHash());
        if (e.Stype == TTEntry::T_EMPTY) break;
        MOVE next;
        e.getMove(next);
        // Different positions can share a 32-bit key, so the stored move may not fit this one.
        if (!isLegal(p, next)) break;
        cur = next;
    }
    return result;
}

std::string TRANSP_TABLE::extractPV(const POSITION& pos) {
    POSITION p = pos;
    std::string text;
    std::vector<uint32_t> seen;
    bool repeated = false;
    bool first = true;
    UNDOINFO undo;
    TTEntry e = probe(p.historyHash());
    while (e.Stype != TTEntry::T_EMPTY) {
        const char* mark = e.Stype == TTEntry::T_LE ? "<" : e.Stype == TTEntry::T_GE ? ">" : "";
        MOVE m;
        e.getMove(m);
        if (!isLegal(p, m)) break;
        // The flag is acted on one round late, so the move that led to the repetition is printed
        // and the line stops after it.
        if (repeated) break;
        if (!first) text += ' ';
        first = false;
        text += mark;
        // The notation needs the position before the move, so this comes ahead of makeMove.
        text += textIO.moveToString(p, m);
        p.makeMove(m, undo);
        repeated = std::find(seen.begin(), seen.end(), p.zobristHash()) != seen.end();
        seen.push_back(p.zobristHash());
        e = probe(p.historyHash());
    }
    return text;
}

void TRANSP_TABLE::printStats() const {
    log.line("Hash stats stores: " + std::to_string(stores) + ", hits: " + std::to_string(hits));
}

}  // namespace orvane
