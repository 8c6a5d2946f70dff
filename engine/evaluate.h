// Static evaluation in centipawns for the side to move.
//
// evalPos adds a fixed sequence of terms, each from White's point of view, and turns the
// sign for Black at the end. The terms share a small work state (king zones, attack sets,
// king-zone attack counters) that is rebuilt at the start of every call, so evalPos is
// not reentrant. Two caches keyed by parts of the position survive between calls: the
// pawn-structure table and the pawn-shelter table. Their slots come into being when first
// addressed and are released by ClearHash; once a slot exists, a call allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "bitboard.h"
#include "eval_weights.h"
#include "kpk.h"
#include "position.h"
#include "sparse_table.h"

namespace orvane {

// One cached pawn structure. A fresh slot is all zero, which is also the correct entry for
// the board without pawns (pawn key 0).
struct PawnHashData {
    uint32_t key = 0;      // full pawn key of the structure stored here
    int score = 0;         // doubled, adjacent-file, isolated and backward terms, White minus Black
    int passedBonusW = 0;  // White's passed-pawn rank and protection bonuses
    int passedBonusB = 0;
    U64 passedPawnsW = 0;
    U64 passedPawnsB = 0;
};

// One cached pawn-shelter value, keyed by the pawn key XOR the king key.
struct KingSafetyHashData {
    uint32_t key = 0;
    int score = 0;  // White minus Black
};

// The terms of one evaluation from White's point of view; their sum, with the sign of the
// side to move, is evalPos. endGame is the change made by the endgame rules (which may
// scale or replace everything before them).
struct EvalBreakdown {
    int material = 0;
    int pieceSquare = 0;
    int pawn = 0;
    int trade = 0;
    int castle = 0;
    int rook = 0;
    int bishop = 0;
    int threat = 0;
    int kingSafety = 0;
    int endGame = 0;
    int score = 0;  // the result of evalPos: for the side to move
};

class EVALUATE {
public:
    // The pawn and king-safety caches take their blocks from blocks. weights must outlive
    // the instance; whoever changes the set it refers to clears the caches (ClearHash)
    // before the next evaluation, since their entries hold weighted terms.
    EVALUATE(const BITBOARD& bb, const KPK& kpk, BlockSource blocks = {},
             const EvalWeights& weights = defaultEvalWeights);
    explicit EVALUATE(const BITBOARD& bb) : EVALUATE(bb, kpkTable) {}

    void initAll();    // piece-square tables are compile-time constants; builds castleFactor
    void ClearHash();  // empties the pawn and king-safety caches
    // Keeps the two caches to 2^pawnBits and 2^kingSafetyBits slots from now on (a bound on
    // their memory for a long-running front end); what they hold is cleared. An evaluation
    // gives the same score with any bound.
    void limitCaches(int pawnBits, int kingSafetyBits);
    // The bound for an engine that runs for a whole match, or wherever memory is scarce:
    // 2^16 pawn structures (2 MB) and 2^16 pawn shelters (512 kB), far more than one search
    // meets. A WebAssembly build has its caches bounded so from the start.
    static constexpr int BOUNDED_PAWN_CACHE_BITS = 16;
    static constexpr int BOUNDED_KING_SAFETY_CACHE_BITS = 16;
    int evalPos(const POSITION& pos);
    EvalBreakdown evalBreakdown(const POSITION& pos);
    // Linear in x between (x1, y1) and (x2, y2), constant outside. The quotient keeps its
    // fraction until y1 has been added: the single truncation toward zero comes last.
    static int interpolate(int x, int x1, int y1, int x2, int y2) {
        if (x > x2) return y2;
        if (x < x1) return y1;
        const long long span = x2 - x1;
        return static_cast<int>((static_cast<long long>(x - x1) * (y2 - y1) + y1 * span) / span);
    }

    // Pieces of the evaluation that do not depend on the per-call work state.
    int endGameEval(const POSITION& pos, int score) const;
    static int evalKQKP(int wKing, int wQueen, int bKing, int bPawn);
    int kpkEval(int wKing, int bKing, int wPawn, bool whiteMove) const;
    void computePawnHashData(const POSITION& pos, PawnHashData& entry) const;
    int getCastleFactor(int pattern) const { return castleFactor[pattern & 255]; }
    const EvalWeights& evalWeights() const { return weights; }

    // Memory held by the two caches (for tests and statistics).
    size_t pawnHashPages() const { return pawnHash.pagesInUse(); }
    size_t kingSafetyHashPages() const { return kingSafetyHash.pagesInUse(); }
    size_t hashBytesInUse() const { return pawnHash.bytesInUse() + kingSafetyHash.bytesInUse(); }

private:
    template <bool withTerms>
    int evalAll(const POSITION& pos, EvalBreakdown* terms);

    void GenCastleFactor(int n);
    int materialAdjustment(const POSITION& pos) const;
    int pieceSquareEval(const POSITION& pos);
    int pawnBonus(const POSITION& pos);
    int tradeBonus(const POSITION& pos) const;
    int castleBonus(const POSITION& pos) const;
    int rookBonus(const POSITION& pos);
    int bishopEval(const POSITION& pos, int scoreSoFar);
    int threatBonus(const POSITION& pos);
    int kingSafety(const POSITION& pos);
    int kingSafetyKPPart(const POSITION& pos);

    static const KPK kpkTable;

    const BITBOARD& bb;
    const KPK& kpk;
    const EvalWeights& weights;
    std::array<int, 256> castleFactor{};

    // Keys spread evenly, so a search touches about one page per distinct structure: pages
    // of 512 bytes (16 pawn slots, 64 shelter slots) keep the memory near what is used and
    // the directories (4 MB and 1 MB) small.
    SparseTable<PawnHashData, 24, 4> pawnHash;
    SparseTable<KingSafetyHashData, 24, 6> kingSafetyHash;
    // The slots the last evaluation read, or nullptr. Siblings in the search mostly share
    // their pawns and kings, and a slot that holds a key is the one the table gives for
    // it, so the next evaluation can take it without a table read. Reset by ClearHash.
    PawnHashData* lastPawnSlot = nullptr;
    KingSafetyHashData* lastKingSafetySlot = nullptr;
    template <class Slot>
    static bool holds(const Slot* slot, uint32_t key) {
        return slot != nullptr && slot->key == key;
    }

    // Work state of one evaluation.
    U64 wKingZone = 0, bKingZone = 0;
    int wKingAttacks = 0, bKingAttacks = 0;
    U64 wAttacksBB = 0, bAttacksBB = 0;
};

}  // namespace orvane
