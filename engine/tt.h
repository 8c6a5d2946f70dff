// Transposition table: search results by position key, two candidate slots per key,
// generations so that new results push out old ones, and the principal variation read back.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "log.h"
#include "movegen.h"
#include "piece.h"
#include "position.h"
#include "sparse_table.h"
#include "textio.h"

namespace orvane {

// A field of type V kept as its bits XOR FLIP, so that all-zero bytes read as the value
// whose bits are FLIP: a slot is then fresh when its memory is all zero. Reads and writes
// see the plain value.
template <class V, class Rep, Rep FLIP>
class FlippedField {
public:
    constexpr FlippedField() = default;
    constexpr FlippedField(int v) : bits(static_cast<Rep>(static_cast<Rep>(static_cast<V>(v)) ^ FLIP)) {}
    constexpr operator int() const { return static_cast<V>(static_cast<Rep>(bits ^ FLIP)); }

private:
    Rep bits = 0;
};

// One stored result, 16 bytes. depthSlot packs the depth (bits 0..14, in the search's depth
// units) and the candidate slot holding the entry (bit 15). check ties the entry's second
// half to its first (see TTSlot). move is the packed move: bits
// 0..5 from, 6..11 to, 12..15 promoteTo; 0 when none. The narrow fields hold every value the
// search stores (scores and evaluations lie within +-32767); the generation keeps its low
// 16 bits, far more searches than one table serves.
class TTEntry {
public:
    static constexpr int T_EXACT = 0;  // score is exact
    static constexpr int T_GE = 1;     // score is a lower bound
    static constexpr int T_LE = 2;     // score is an upper bound
    static constexpr int T_EMPTY = 3;  // the entry holds nothing
    // Scores beyond this bound are mate scores and are stored as a distance from the node.
    static constexpr int MATE_BOUND = 31000;

    uint32_t key = 0;
    uint16_t move = 0;
    int16_t score = 0;
    uint16_t depthSlot = 0;
    uint16_t generation = 0;
    FlippedField<uint8_t, uint8_t, T_EMPTY> Stype;                // T_EMPTY when fresh
    uint8_t check = 0;                                            // set by TTSlot::store
    FlippedField<int16_t, uint16_t, uint16_t(0x8001)> evalScore;  // -32767 when fresh

    void getMove(MOVE& m) const {
        m.from = static_cast<int>(move & 63);
        m.to = static_cast<int>((move >> 6) & 63);
        m.promoteTo = static_cast<int>((move >> 12) & 15);
    }
    void setMove(const MOVE& m) { move = static_cast<uint16_t>(m.packed()); }

    int getScore(int ply) const {
        if (score > MATE_BOUND) return score - ply;
        if (score < -MATE_BOUND) return score + ply;
        return score;
    }
    void setScore(int s, int ply) {
        if (s > MATE_BOUND)
            s += ply;
        else if (s < -MATE_BOUND)
            s -= ply;
        score = static_cast<int16_t>(s < -32767 ? -32767 : s > 32767 ? 32767 : s);
    }

    int getDepth() const { return static_cast<int>(depthSlot & 0x7FFF); }
    void setDepth(int d) {
        depthSlot = static_cast<uint16_t>((depthSlot & 0x8000u) | (static_cast<uint32_t>(d) & 0x7FFF));
    }
    int getHashSlot() const { return static_cast<int>(depthSlot >> 15); }
    void setHashSlot(int s) {
        depthSlot = static_cast<uint16_t>((depthSlot & 0x7FFF) | (static_cast<uint32_t>(s) << 15));
    }

    // Current generation first, then exact over bounds, then depth.
    bool betterThan(const TTEntry& other, int currentGeneration) const {
        const uint16_t g = static_cast<uint16_t>(currentGeneration);
        if ((generation == g) != (other.generation == g)) return generation == g;
        if ((Stype == T_EXACT) != (other.Stype == T_EXACT)) return Stype == T_EXACT;
        if (getDepth() != other.getDepth()) return getDepth() > other.getDepth();
        return false;
    }
    // Worth moving to its other slot rather than losing it: written by this search and
    // either exact or deeper than three plies.
    bool valuable(int currentGeneration) const {
        return generation == static_cast<uint16_t>(currentGeneration) && (Stype == T_EXACT || getDepth() > 6);
    }
};

static_assert(sizeof(TTEntry) == 16);

// Where an entry lives in the table: two 64-bit words, read and written one at a time as
// relaxed atomics, so that searches on several threads may share the table. A reader can
// then see the halves of two different writes; the check byte in the second half is a hash
// of the first (key, move and score), and an entry whose check does not match reads as
// fresh. All-zero words are the fresh entry.
struct alignas(16) TTSlot {
    uint64_t word[2];

    TTEntry load() const {
        uint64_t w[2] = {atomic(0).load(std::memory_order_relaxed),
                         atomic(1).load(std::memory_order_relaxed)};
        TTEntry e;
        std::memcpy(&e, w, sizeof e);
        if (e.check != checkOf(w[0])) return TTEntry{};
        return e;
    }
    void store(TTEntry e) {
        uint64_t w[2];
        std::memcpy(w, &e, sizeof e);
        e.check = checkOf(w[0]);
        std::memcpy(w, &e, sizeof e);
        atomic(0).store(w[0], std::memory_order_relaxed);
        atomic(1).store(w[1], std::memory_order_relaxed);
    }

private:
    static uint8_t checkOf(uint64_t first) {
        return static_cast<uint8_t>((first * 0x9E3779B97F4A7C15ULL) >> 56);
    }
#if defined(__cpp_lib_atomic_ref)
    std::atomic_ref<uint64_t> atomic(int i) const {
        return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word[i]));
    }
#else
    // A standard library without atomic_ref (the WebAssembly build's): the same relaxed
    // accesses through the compiler's atomic built-ins.
    struct Relaxed {
        uint64_t& w;
        uint64_t load(std::memory_order) const { return __atomic_load_n(&w, __ATOMIC_RELAXED); }
        void store(uint64_t v, std::memory_order) const { __atomic_store_n(&w, v, __ATOMIC_RELAXED); }
    };
    Relaxed atomic(int i) const { return {const_cast<uint64_t&>(word[i])}; }
#endif
};

static_assert(sizeof(TTSlot) == sizeof(TTEntry) && std::is_trivially_copyable_v<TTSlot>);

class TRANSP_TABLE {
public:
#ifdef __EMSCRIPTEN__
    // WebAssembly's memory only grows, and a phone's browser gives a page little of it: at
    // most 2^20 pages (64 MB of slots and 4 MB of page owners, beside the 16 MB directory).
    // A game's searches fill that only in long games; from then on the oldest pages go.
    static constexpr uint32_t PAGE_LIMIT = uint32_t(1) << 20;
#else
    static constexpr uint32_t PAGE_LIMIT = 0;  // none
#endif

private:
    // Pages of four slots, one cache line: the slots a search uses lie close together
    // however the keys spread (tens of MB for a search of a million nodes, behind a 16 MB
    // directory), where large pages would spread them over the whole table.
    using Table = SparseTable<TTSlot, 24, 2, PAGE_LIMIT>;

public:
    // The table takes its blocks from blocks; its clones share them.
    TRANSP_TABLE(MOVEGEN& moveGen, const TEXTIO& textIO, const LOG& log, BlockSource blocks = {})
        : mg(moveGen), textIO(textIO), log(log), table(blocks) {}
    TRANSP_TABLE(TRANSP_TABLE&&) = default;

    int generation = 0;
    int stores = 0;
    int hits = 0;

    static uint32_t h0(uint32_t key) { return key & 0xFFFFFF; }
    static uint32_t h1(uint32_t key) { return (key >> 1) & 0xFFFFFF; }

    // move.score carries the score to store.
    void insert(uint32_t key, const MOVE& move, int type, int ply, int depth, int evalScore);
    // A copy of the entry holding key, or a fresh (empty) entry.
    TTEntry probe(uint32_t key);
    // Starts loading the directory entries of key's candidate slots, for a probe soon after.
    void prefetch(uint32_t key) const {
        table.prefetchEntry(h0(key));
        table.prefetchEntry(h1(key));
    }
    void nextGeneration() { generation++; }
    void clearTable();
    // Keeps the table to 2^bits slots of 16 bytes (bits clamped to 10..24) that all exist
    // from now on, also after clearTable: its memory is then fixed, and no probe or insert
    // changes the table's page directory. Empties the table.
    void setSizeBits(int bits);
    // Keeps the table to 2^bits slots (bits clamped to 10..24) whose pages come into being as
    // the searches first touch them, as in a table without a bound: nothing is made now, and the
    // memory grows with use up to the bound. Empties the table.
    void limitSizeBits(int bits);
    uint32_t slotCount() const { return table.capacity(); }
    // Per mille of the first thousand slots holding an entry of the current generation.
    int hashfull() const;
    std::vector<MOVE> extractPVMoves(const POSITION& pos, const MOVE& firstMove);
    std::string extractPV(const POSITION& pos);
    void printStats() const;
    // A new, empty table; it and this one pass their released memory on to each other.
    TRANSP_TABLE clone() const { return TRANSP_TABLE(mg, textIO, log, table.sibling()); }

    // Direct slot access for inspection (tests, statistics); creates the slot's page.
    TTEntry slot(uint32_t index) { return table.at(index).load(); }
    void setSlot(uint32_t index, const TTEntry& e) { table.at(index).store(e); }
    // Several searches at once will use the table: the statistics are no longer counted (a
    // shared counter would be a race, and slow). The table must have all its pages made
    // (setSizeBits) before the searches start.
    void shareBetweenThreads() { countStats = false; }
    size_t bytesInUse() const { return table.bytesInUse(); }

private:
    TRANSP_TABLE(MOVEGEN& moveGen, const TEXTIO& textIO, const LOG& log, Table&& t)
        : mg(moveGen), textIO(textIO), log(log), table(std::move(t)) {}
    bool isLegal(POSITION& pos, const MOVE& m) const;

    MOVEGEN& mg;
    const TEXTIO& textIO;
    const LOG& log;
    Table table;
    bool allPages = false;  // every slot exists, and is made again after a clear
    bool countStats = true;
};

}  // namespace orvane
