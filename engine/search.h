// Principal variation search with quiescence, static exchange evaluation and move
// ordering, and iterative deepening under time, node and depth limits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "bitboard.h"
#include "evaluate.h"
#include "killer_history.h"
#include "log.h"
#include "movegen.h"
#include "piece.h"
#include "position.h"
#include "services.h"
#include "textio.h"
#include "tt.h"

namespace orvane {

class SEARCH;

// One record per ply of the current search path.
struct SearchTreeInfo {
    bool allowNullMove = true;
    int lmr = 0;  // reduction in depth units of the move being searched from this ply
    UNDOINFO undoInfo;
    MOVE hashMove;
    MOVE bestMove;     // from, to and promotion of the last move that raised alpha here
    MOVE currentMove;  // the move being searched; the empty move during a null-move search
    // The move left out by the search of this node that tests whether its hash move is
    // singular; the empty move otherwise.
    MOVE excluded;
};

// One root move with the node count its subtree took in the latest iteration. move points
// into the caller's list, so the scores the search gives reach that list.
struct MoveInfo {
    MOVE* move = nullptr;
    int nodes = 0;
};

// The limits of one search. The soft ones end it between root moves (the node limit once the
// iteration in progress is done); the hard ones cut the tree where it stands, and the answer
// is the best move of the root moves searched to their end.
struct SearchLimits {
    int maxDepth = 0;                             // the deepest iteration searched is maxDepth + 1
    int maxNodes = -1;                            // soft; negative: none
    double minTimeMillis = -1;                    // soft, from depth 2 on; negative: none
    double maxTimeMillis = -1;                    // soft, also when more time is needed; negative: none
    const std::atomic<bool>* stopFlag = nullptr;  // hard: once it reads true
    double hardTimeMillis = -1;                   // hard; negative: none
    long long hardNodes = -1;                     // hard; negative: none
    // When set (not negative), no iteration after the first is begun once this many ms have
    // passed since the start: a front end under a clock keeps the time an iteration that
    // cannot end in time would take.
    double newIterationMillis = -1;
    int checkInterval = 5000;  // nodes between two looks at the clock and the limits
    bool verbose = false;      // progress lines in the log, and the listener's lines
    bool bestFirst = false;    // root moves in the order of their ordering scores, not the list's
    // minTimeMillis and newIterationMillis are the times of a move of ordinary difficulty:
    // after each iteration both are scaled up while the best move changes or the score
    // drops, and down while one move takes nearly all the nodes; the soft limit never past
    // maxTimeMillis.
    bool scaleTime = false;
    // The full-strength search: more pruning and reductions than the levels' search, which
    // stays as it is with this off.
    bool fullStrength = false;
    // A helper search of several on one table (from 1; 0: the main or only search). Helpers
    // skip some iterations, each its own pattern, so that at any time some of them search
    // deeper than the main search and leave their results in the table for it.
    int helper = 0;
};

// A progress report: a new best line at depth, or a bound on it.
struct SearchLine {
    int depth = 0;
    int score = 0;
    bool upperBound = false, lowerBound = false;
    MOVE move;
    std::vector<MOVE> pv;  // from the table, starting with move
    int selDepth = 0;      // the deepest ply reached so far
    int nodes = 0;
    double millis = 0;  // since the search started
};

// What the caller hears while a search runs; every part optional.
struct SearchListener {
    std::function<void(const SearchLine&)> line;  // only for a verbose search
    // Before each root move is searched, with its number in the root list (from 1).
    std::function<void(int depth, const MOVE& m, int number)> rootMove;
    // The search that now runs, and nullptr when it has ended (for new time limits meanwhile).
    std::function<void(SEARCH*)> running;
};

struct SearchResult {
    MOVE best;  // one of the root moves, with its search score; the empty move when none
    int nodes = 0;
    int selDepth = 0;
    double millis = 0;
    bool aborted = false;  // a hard limit cut a root move's tree
};

// The engine parts a search works with.
struct SearchParts {
    MOVEGEN& moveGen;
    EVALUATE& evaluate;
    const TEXTIO& textIO;
    const KILLERTABLE& killers;  // the search shares its entries
    const HISTORY& history;      // the search counts on a copy
    const LOG& log;
    Clock clock;
};

class SEARCH {
public:
    static constexpr int MATE0 = 32000;
    static constexpr int UNKNOWN_SCORE = -32767;
    static constexpr int plyScale = 2;
    // Plies that have a record; a line that reaches the last one is cut off there.
    static constexpr int MAX_PLY = 200;
    // The most nodes one quiescence search, from the horizon node where it starts, takes;
    // far beyond what ordinary positions need (their largest take about 2000).
    static constexpr int QUIESCE_NODE_BUDGET = 20000;

    // The one way to search a position: the root moves (legal moves of pos) scored for
    // ordering, then iterative deepening under the limits, on tt as it stands (a new game
    // move starts a new generation of it first). history holds the keys of the positions
    // before pos, oldest first. The moves carry their search scores afterwards.
    static SearchResult run(const SearchParts& parts, const POSITION& pos,
                            const std::vector<uint32_t>& history, MoveList& moves, TRANSP_TABLE& tt,
                            const SearchLimits& limits, const SearchListener& listener = {});

    // The steps of run, for the tests that look inside a search.
    SEARCH(MOVEGEN& moveGen, EVALUATE& evaluate, const TEXTIO& textIO, const KILLERTABLE& killers,
           const HISTORY& history, const LOG& log, Clock clock);
    explicit SEARCH(const SearchParts& p)
        : SEARCH(p.moveGen, p.evaluate, p.textIO, p.killers, p.history, p.log, p.clock) {}

    // posHashList holds the keys of the game's positions before this one (posHashListSize
    // of them, oldest first); the search appends behind them and removes what it appended.
    // The list is grown, if needed, so that a full-length line fits.
    void Search(const POSITION& pos, std::vector<uint32_t>& posHashList, int posHashListSize,
                TRANSP_TABLE& tt);
    void timeLimit(double minTimeMillis, double maxTimeMillis) {
        this->minTimeMillis = minTimeMillis;
        this->maxTimeMillis = maxTimeMillis;
    }
    // An optional hard stop for callers that must answer in time (an engine front end). It is
    // checked at the periodic node check: once the flag reads true, the deadline (ms since the
    // start of iterativeDeepening) has passed or hardNodes nodes have been searched, the tree
    // unwinds at once without storing anything of the unfinished subtree, and
    // iterativeDeepening answers with the best move of the last root move searched to the end.
    // All unset by default: the search then stops only between root moves.
    void hardStop(const std::atomic<bool>* flag, double deadlineMillis = -1, long long maxNodes = -1) {
        abortFlag = flag;
        hardDeadlineMillis = deadlineMillis;
        hardNodes = maxNodes;
    }
    bool hardStopSet() const { return abortFlag || hardDeadlineMillis >= 0 || hardNodes >= 0; }
    // Whether the search was cut off inside a root move's tree.
    bool wasAborted() const { return aborted; }
    void setCheckInterval(int nodes) { nodesBetweenTimeCheck = nodes; }
    void iterationTimeLimit(double millis) { newIterationMillis = millis; }
    void listen(SearchListener l) { listener = std::move(l); }

    // moves: the legal root moves, already scored. The result is one of them, carrying its
    // search score; the empty move when the list is empty.
    MOVE iterativeDeepening(MoveList& moves, int maxDepth, int maxNodes, bool verbose);

    int negaScout(int alpha, int beta, int ply, int depth, int recaptureSquare, bool inCheck);
    // Parts of negaScout. The null move's reduction in depth units.
    int nullMoveReduction(int depth, int evalScore, int beta) const;
    // Whether the hash move of the node at ply, stored deep enough as a lower bound or exact
    // score, is singular: every other move, searched to half the depth, stays below its stored
    // score less a margin a ply.
    bool singularMove(const MOVE& hashMove, int hashScore, int hashDepth, int hashType, int ply, int depth,
                      int recaptureSquare, bool inCheck);
    // Whether a move at full strength is left out by late move or static exchange pruning;
    // knownSee is its exchange value when already worked out, UNKNOWN_SCORE otherwise.
    bool latePruned(const MOVE& m, int moveIndex, int depth, int victim, int knownSee);
    int quiesce(int alpha, int beta, int ply, int depth, bool inCheck);

    // Static exchange evaluation and move ordering.
    int SEE(const MOVE& m);
    bool negSEE(const MOVE& m);
    void scoreMoveList(MoveList& list, int ply, int startIndex);
    void scoreMoveListMvvLva(MoveList& list) const;
    static void selectBest(MoveList& list, int i);
    static bool selectHashMove(MoveList& list, const MOVE& hashMove);

    static bool canClaimDraw50(const POSITION& pos) { return pos.halfMoveClock >= 100; }
    static bool canClaimDrawRep(const POSITION& pos, const uint32_t* list, int size, int firstNew);
    static bool canClaimDrawRep(const POSITION& pos, const std::vector<uint32_t>& list, int size,
                                int firstNew) {
        return canClaimDrawRep(pos, list.data(), size, firstNew);
    }
    bool passedPawnPush(const POSITION& pos, const MOVE& m) const;

    // Whether a null move may be tried at this node: deep enough, not in check, not right
    // after another null move, no mate bound; and a side with pawns and a piece besides,
    // where zugzwang is rare.
    bool nullMoveWindow(int ply, int depth, int beta, bool inCheck) const {
        return depth >= NULL_MOVE_MIN_DEPTH && !inCheck && searchTreeInfo[ply].allowNullMove &&
               (beta < 0 ? -beta : beta) <= MATE0 / 2;
    }
    bool nullMoveMaterial() const {
        const bool white = pos.whiteMove;
        return (white ? pos.wMtrlPawns : pos.bMtrlPawns) > 0 && mtrlNonPawn(white) > 0;
    }
    static constexpr int NULL_MOVE_MIN_DEPTH = 3 * plyScale;
    // Pruning and reduction sizes, by the depth in units: the futility margin per ply left
    // (one ply or less, two, three, more), and the late move reduction, one ply for the first
    // LMR_GENTLE_MOVES moves reduced at a node and for nodes up to LMR_DEEP, else two.
    static constexpr int FUTILITY_MARGINS[] = {125, 250, 375, 500};
    static constexpr int LMR_GENTLE_MOVES = 3;
    static constexpr int LMR_DEEP = 3 * plyScale;
    static int futilityMargin(int depth) {
        const int plies = (depth + plyScale - 1) / plyScale;
        return FUTILITY_MARGINS[plies <= 1 ? 0 : plies >= 4 ? 3 : plies - 1];
    }
    static int lmrReduction(int depth, int reducedCount) {
        return reducedCount > LMR_GENTLE_MOVES && depth > LMR_DEEP ? 2 * plyScale : plyScale;
    }

    double rtime() const { return clock(); }
    static bool SortByScore(const MoveInfo& a, const MoveInfo& b) { return a.move->score > b.move->score; }
    static bool SortByNodes(const MoveInfo& a, const MoveInfo& b) { return a.nodes > b.nodes; }
    void notifyPV(int depth, int score, bool upperBound, bool lowerBound, const MOVE& m);
    void notifyStats();

    // What the tests look at and set up.
    const POSITION& position() const { return pos; }
    int nodeCount() const { return totalNodes; }
    bool stopRequested() const { return StopSearch; }
    KILLERTABLE& killers() { return kt; }
    HISTORY& history() { return ht; }
    SearchTreeInfo& treeInfo(int ply) { return searchTreeInfo[ply]; }
    int keyCount() const { return posHashListSize; }  // the game's keys and the search path's
    // Keys from this index on count as added by the search (a repetition of them is a draw).
    void setFirstNewKey(int index) { posHashFirstNew = index; }

private:
    int cutOffLine(int ply);
    // Whether a helper search leaves out this iteration.
    bool helperSkips(int depth) const;
    // The soft limits for the next iteration from how the one just ended went.
    void scaleTimeLimits(double baseSoft, double baseIteration, double scale);
    // The periodic check of the clock and the limits; true once the tree must unwind.
    bool limitsReached();
    bool hardStopDue(double now) const {
        return (abortFlag && abortFlag->load(std::memory_order_relaxed)) ||
               (hardDeadlineMillis >= 0 && now - tStart >= hardDeadlineMillis) ||
               (hardNodes >= 0 && totalNodes >= hardNodes);
    }
    int mtrlNonPawn(bool white) const {
        return white ? pos.wMtrl - pos.wMtrlPawns : pos.bMtrl - pos.bMtrlPawns;
    }

    POSITION pos;
    TRANSP_TABLE* tt = nullptr;
    std::vector<uint32_t>* posHashList = nullptr;
    int posHashListSize = 0;
    int posHashFirstNew = 0;
    KILLERTABLE kt;
    HISTORY ht;
    SearchTreeInfo searchTreeInfo[MAX_PLY];
    MOVE emptyMove{0, 0, PIECE::EMPTY, 0};
    int q0Eval = UNKNOWN_SCORE;
    int nodes = 0, qNodes = 0, totalNodes = 0;
    int selDepth = 0;  // the deepest ply reached since Search
    int nodesToGo = 0;
    int nodesBetweenTimeCheck = 5000;
    double tStart = 0, tLastStats = 0;
    double minTimeMillis = -1, maxTimeMillis = -1;
    double newIterationMillis = -1;
    bool scaleTime = false;
    bool fullStrength = false;
    int helper = 0;
    bool searchNeedMoreTime = false;
    int maxNodes = -1;
    bool verbose = false;
    bool StopSearch = false;
    int captures[64] = {};
    UNDOINFO seeUi;
    SearchListener listener;

    const std::atomic<bool>* abortFlag = nullptr;
    double hardDeadlineMillis = -1;
    long long hardNodes = -1;
    bool aborted = false;     // set once by the hard stop; every call then returns unwinding
    int quiesceNodesEnd = 0;  // totalNodes at which the current quiescence search stops trying moves

    MOVEGEN& mg;
    EVALUATE& ev;
    const TEXTIO& textIO;
    const BITBOARD& bb;
    const LOG& log;
    Clock clock;
    std::vector<uint32_t> ownHashList;  // used until Search is given a list
};

}  // namespace orvane
