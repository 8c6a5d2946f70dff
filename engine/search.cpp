// Search set-up, iterative deepening at the root and the diagnostic lines.
#include "search.h"

#include <algorithm>
#include <memory>
#include <string>

namespace orvane {

namespace {
// The aspiration window: this far on either side of the last iteration's score; a first
// fail high widens it by the second, any later one opens it.
constexpr int ASPIRATION_HALF_WIDTH = 20;
constexpr int FAIL_HIGH_WIDENING = 40;
constexpr int WINDOW_OPEN = 64000;
// At full strength a window widens step by step on either side, each step this many times
// the one before, from the first widening on.
constexpr int WIDENING_GROWTH = 2;
// Root moves from this index on, in iterations from this depth on, are reduced when quiet.
constexpr int ROOT_LMR_FIRST_MOVE = 3;
constexpr int ROOT_LMR_MIN_DEPTH = 3;
// Scaled time, from iteration SCALE_MIN_DEPTH on: CHANGE_BASE plus CHANGE_WEIGHT per change
// of the best move (a change counts half as much with each later iteration), times one more
// for each DROP_PER_DOUBLING centipawns the score fell in the last iteration (at most
// DROP_MAX_FACTOR), times the share factor; the product kept within SCALE_MIN..SCALE_MAX.
constexpr int SCALE_MIN_DEPTH = 4;
constexpr double CHANGE_WEIGHT = 0.7;
constexpr double CHANGE_BASE = 0.8;
constexpr double DROP_PER_DOUBLING = 160;
constexpr double DROP_MAX_FACTOR = 1.75;
constexpr double SCALE_MIN = 0.35;
constexpr double SCALE_MAX = 2.5;

// The factor for the best move's share of the iteration's nodes: below 1 when it stands
// out, above when the others took a good part of the effort.
double shareFactor(double share) { return std::clamp(1.6 - share, 0.6, 1.2); }
}  // namespace

SEARCH::SEARCH(MOVEGEN& moveGen, EVALUATE& evaluate, const TEXTIO& textIO, const KILLERTABLE& killers,
               const HISTORY& history, const LOG& log, Clock clock)
    : pos(textIO.readFEN(TEXTIO::startPosFEN).pos.value()),
      kt(killers.clone()),
      ht(history.clone()),
      mg(moveGen),
      ev(evaluate),
      textIO(textIO),
      bb(moveGen.bitboards()),
      log(log),
      clock(std::move(clock)) {
    ownHashList.assign(MAX_PLY + 2, 0);
    posHashList = &ownHashList;
}

SearchResult SEARCH::run(const SearchParts& parts, const POSITION& pos, const std::vector<uint32_t>& history,
                         MoveList& moves, TRANSP_TABLE& tt, const SearchLimits& limits,
                         const SearchListener& listener) {
    auto search = std::make_unique<SEARCH>(parts);
    search->ownHashList = history;
    search->Search(pos, search->ownHashList, static_cast<int>(history.size()), tt);
    search->scoreMoveList(moves, 0, 0);
    if (limits.bestFirst)
        std::stable_sort(moves.m, moves.m + moves.size,
                         [](const MOVE& a, const MOVE& b) { return a.score > b.score; });
    search->timeLimit(limits.minTimeMillis, limits.maxTimeMillis);
    search->hardStop(limits.stopFlag, limits.hardTimeMillis, limits.hardNodes);
    search->nodesBetweenTimeCheck = limits.checkInterval;
    search->newIterationMillis = limits.newIterationMillis;
    search->scaleTime = limits.scaleTime;
    search->fullStrength = limits.fullStrength;
    search->helper = limits.helper;
    search->listener = listener;
    if (listener.running) listener.running(search.get());
    SearchResult r;
    r.best = search->iterativeDeepening(moves, limits.maxDepth, limits.maxNodes, limits.verbose);
    if (listener.running) listener.running(nullptr);
    r.nodes = search->totalNodes;
    r.selDepth = search->selDepth;
    r.millis = search->rtime() - search->tStart;
    r.aborted = search->aborted;
    return r;
}

void SEARCH::Search(const POSITION& p, std::vector<uint32_t>& list, int listSize, TRANSP_TABLE& table) {
    pos = p;
    // Room for one key per ply of the longest line behind the game's keys.
    if (list.size() < static_cast<size_t>(listSize) + MAX_PLY + 2)
        list.resize(static_cast<size_t>(listSize) + MAX_PLY + 2);
    posHashList = &list;
    posHashListSize = posHashFirstNew = listSize;
    tt = &table;
    nodes = qNodes = totalNodes = 0;
    selDepth = 0;
    for (SearchTreeInfo& s : searchTreeInfo) s = SearchTreeInfo{};
    std::fill(std::begin(captures), std::end(captures), 0);
    StopSearch = false;
    aborted = false;
}

MOVE SEARCH::iterativeDeepening(MoveList& moves, int maxDepth, int maxNodesLimit, bool verboseOutput) {
    // Set-up: the clock, the root list and the limits.
    tStart = tLastStats = rtime();
    totalNodes = 0;
    if (moves.size == 0) return MOVE();  // nothing to choose from: no move
    std::vector<MoveInfo> root;
    root.reserve(static_cast<size_t>(moves.size));
    for (int i = 0; i < moves.size; i++) root.push_back(MoveInfo{&moves.m[i], 0});
    maxNodes = maxNodesLimit;
    nodesToGo = 0;
    verbose = verboseOutput;
    int prevScore = 0;
    MOVE* bestMove = root[0].move;
    for (SearchTreeInfo& s : searchTreeInfo) s.allowNullMove = true;
    SearchTreeInfo& rootInfo = searchTreeInfo[0];
    UNDOINFO& ui = rootInfo.undoInfo;

    // Searches m from the root with the key appended; returns the score from the root's side.
    auto searchRootMove = [&](MOVE& m, int alpha, int beta, int depthUnits, bool checks) {
        (*posHashList)[posHashListSize++] = pos.zobristHash();
        pos.makeMove(m, ui);
        const int score = -negaScout(-beta, -alpha, 1, depthUnits, -1, checks);
        posHashListSize--;
        pos.unMakeMove(m, ui);
        return score;
    };

    // What the scaled time looks at: the soft limits as given, the best move and the score of
    // the last iteration, and the decaying count of best-move changes.
    const double baseSoft = minTimeMillis, baseIteration = newIterationMillis;
    const MOVE* lastBest = nullptr;
    int lastIterationScore = 0;
    double changes = 0;

    // Iterative deepening: one iteration per depth, an aspiration window around the last score.
    for (int depth = 1; !StopSearch; depth++) {
        if (depth > 1 && newIterationMillis >= 0 && rtime() - tStart >= newIterationMillis) break;
        if (helperSkips(depth)) continue;
        nodes = qNodes = 0;
        log.line("Depth:" + std::to_string(depth));
        int alpha = depth > 1 ? std::max(prevScore - ASPIRATION_HALF_WIDTH, -MATE0) : -MATE0;
        int bestScore = -MATE0;
        bool needMoreTime = false;
        for (int i = 0; i < static_cast<int>(root.size()); i++) {
            // The root move, searched with a reduction when it is late and quiet.
            MOVE& m = *root[i].move;
            if (listener.rootMove) listener.rootMove(depth, m, i + 1);
            searchNeedMoreTime = i > 0;
            nodes = qNodes = 0;
            (*posHashList)[posHashListSize++] = pos.zobristHash();
            const bool checks = mg.givesCheck(pos, m);
            int beta = depth == 1 ? MATE0
                       : i == 0   ? std::min(prevScore + ASPIRATION_HALF_WIDTH, MATE0)
                                  : alpha + 1;
            const int reduce = depth >= ROOT_LMR_MIN_DEPTH && i >= ROOT_LMR_FIRST_MOVE &&
                                       pos.getPiece(m.to) == PIECE::EMPTY && m.promoteTo == PIECE::EMPTY &&
                                       !checks && !passedPawnPush(pos, m)
                                   ? 1
                                   : 0;
            pos.makeMove(m, ui);
            rootInfo.currentMove = m;
            rootInfo.lmr = plyScale * reduce;
            int score = -negaScout(-beta, -alpha, 1, (depth - reduce - 1) * plyScale, -1, checks);
            if (reduce == 1 && score > alpha && !aborted) {
                rootInfo.lmr = 0;
                score = -negaScout(-beta, -alpha, 1, (depth - 1) * plyScale, -1, checks);
            }
            int moveNodes = nodes + qNodes;
            posHashListSize--;
            pos.unMakeMove(m, ui);
            if (aborted) break;  // nothing of this move's unfinished tree counts
            const int type = score <= alpha  ? TTEntry::T_LE
                             : score >= beta ? TTEntry::T_GE
                                             : TTEntry::T_EXACT;
            m.score = score;
            tt->insert(pos.historyHash(), m, type, 0, depth, UNKNOWN_SCORE);

            if (score >= beta) {
                // Fail high: widen the window above.
                int d = FAIL_HIGH_WIDENING;
                // A window that reaches MATE0 cannot widen further: no score reaches it.
                while (score >= beta && beta < MATE0 && !StopSearch) {
                    beta = std::min(score + d, MATE0);
                    d = fullStrength ? d * WIDENING_GROWTH : WINDOW_OPEN;
                    if (i != 0) needMoreTime = true;
                    bestMove = &m;
                    if (verbose) notifyPV(depth, score, false, true, m);
                    nodes = qNodes = 0;
                    score = searchRootMove(m, score, beta, (depth - 1) * plyScale, checks);
                    moveNodes += nodes + qNodes;
                }
                if (aborted) break;  // m stays the best move, with the score it failed high with
            } else if (i == 0 && score <= alpha) {
                // Fail low of the first move: open the window below (at full strength step by
                // step).
                int d = FAIL_HIGH_WIDENING;
                while (score <= alpha && alpha > -MATE0 && !StopSearch) {
                    alpha = std::max(score - (fullStrength ? d : WINDOW_OPEN), -MATE0);
                    d *= WIDENING_GROWTH;
                    needMoreTime = true;
                    searchNeedMoreTime = true;
                    if (verbose) notifyPV(depth, score, true, false, m);
                    nodes = qNodes = 0;
                    score = searchRootMove(m, alpha, score, (depth - 1) * plyScale, checks);
                    moveNodes += nodes + qNodes;
                }
                if (aborted) break;
            }
            // The score and the best move: a move that raised alpha goes to the front.
            if (verbose && depth > 1 && (score > alpha || i == 0)) notifyPV(depth, score, false, false, m);
            m.score = score;
            root[i].nodes = moveNodes;
            bestScore = std::max(bestScore, score);
            if (depth > 1 && (score > alpha || i == 0)) {
                alpha = score;
                std::rotate(root.begin(), root.begin() + i, root.begin() + i + 1);
                bestMove = root[0].move;
            }
            if (depth == 1) {
                std::stable_sort(root.begin(), root.end(), SortByScore);
                bestMove = root[0].move;
                if (verbose) notifyPV(1, bestMove->score, false, false, *bestMove);
            }
            // Time, between root moves only.
            if (maxTimeMillis >= 0) {
                const double elapsed = rtime() - tStart;
                if (elapsed >= maxTimeMillis) {
                    log.line("timeout");
                    StopSearch = true;
                    break;
                }
                if (depth > 1 && elapsed >= (needMoreTime ? maxTimeMillis : minTimeMillis)) {
                    StopSearch = true;
                    break;
                }
            }
            // The hard stop between root moves: every move searched so far counts.
            if (hardStopSet() && hardStopDue(rtime())) {
                StopSearch = true;
                break;
            }
            // Node, depth and mate limits; the other root moves in the order of their subtrees' sizes.
            if (maxNodes >= 0 && totalNodes >= maxNodes) StopSearch = true;
            if (depth > maxDepth) StopSearch = true;
            if (depth >= MATE0 - std::abs(bestScore)) break;
            prevScore = bestScore;
            if (depth > 1) std::stable_sort(root.begin() + 1, root.end(), SortByNodes);
        }
        if (scaleTime && !StopSearch) {
            changes /= 2;
            if (lastBest && lastBest != bestMove) changes += 1;
            if (depth >= SCALE_MIN_DEPTH) {
                double all = 0;
                for (const MoveInfo& r : root) all += r.nodes;
                const double share = all > 0 ? root[0].nodes / all : 1;
                const double drop = std::max(0, lastIterationScore - bestMove->score);
                const double scale = (CHANGE_BASE + CHANGE_WEIGHT * changes) *
                                     std::min(DROP_MAX_FACTOR, 1 + drop / DROP_PER_DOUBLING) *
                                     shareFactor(share);
                scaleTimeLimits(baseSoft, baseIteration, std::clamp(scale, SCALE_MIN, SCALE_MAX));
            }
            lastBest = bestMove;
            lastIterationScore = bestMove->score;
        }
    }
    // Closing statistics.
    notifyStats();
    return *bestMove;
}

bool SEARCH::helperSkips(int depth) const {
    // Helper h runs in blocks of `block` iterations, searching one block and skipping the
    // next, shifted by `phase`: blocks of 1, 2, 3, ... for successive pairs of helpers, the
    // two of a pair out of step, so that every depth has some helpers on it and others ahead.
    if (helper <= 0 || depth <= 2) return false;
    const int block = 1 + (helper - 1) / 2 % 3;
    const int phase = (helper - 1) % 2 * block;
    return (depth + phase) / block % 2 == 1;
}

void SEARCH::scaleTimeLimits(double baseSoft, double baseIteration, double scale) {
    if (baseSoft >= 0) {
        minTimeMillis = baseSoft * scale;
        if (maxTimeMillis >= 0) minTimeMillis = std::min(minTimeMillis, maxTimeMillis);
    }
    if (baseIteration >= 0) {
        newIterationMillis = baseIteration * scale;
        if (minTimeMillis >= 0) newIterationMillis = std::min(newIterationMillis, minTimeMillis);
    }
}

namespace {
int npsOf(int totalNodes, double elapsedMillis) {
    if (elapsedMillis <= 0) return 0;
    return static_cast<int>(static_cast<double>(totalNodes) / (elapsedMillis / 1000.0));
}
}  // namespace

void SEARCH::notifyStats() {
    const double now = rtime();
    const double elapsed = now - tStart;
    if (log.enabled()) {
        log.line("nodes:" + std::to_string(totalNodes) +
                 " nps:" + std::to_string(npsOf(totalNodes, elapsed)) +
                 " time:" + std::to_string(static_cast<long long>(elapsed / 1000.0)));
    }
    tLastStats = now;
}

void SEARCH::notifyPV(int depth, int score, bool upperBound, bool lowerBound, const MOVE& m) {
    if (!verbose) return;
    if (listener.line) {
        SearchLine l;
        l.depth = depth;
        l.score = score;
        l.upperBound = upperBound;
        l.lowerBound = lowerBound;
        l.move = m;
        l.pv = tt->extractPVMoves(pos, m);
        l.selDepth = selDepth;
        l.nodes = totalNodes;
        l.millis = rtime() - tStart;
        listener.line(l);
    }
    if (!log.enabled()) return;
    bool mate = false;
    if (score > MATE0 / 2) {
        mate = true;
        score = (MATE0 - score) / 2;
    } else if (score < -MATE0 / 2) {
        mate = true;
        score = -((MATE0 + score - 1) / 2);
    }
    const double elapsed = rtime() - tStart;
    std::string line = "depth:" + std::to_string(depth) + " score:" + std::to_string(score) +
                       " time:" + std::to_string(static_cast<long long>(elapsed / 1000.0)) +
                       " nodes:" + std::to_string(totalNodes) +
                       " nps:" + std::to_string(npsOf(totalNodes, elapsed)) + " mate:" + (mate ? "1" : "0") +
                       " ";
    POSITION p = pos;
    UNDOINFO undo;
    for (const MOVE& pv : tt->extractPVMoves(pos, m)) {
        line += textIO.moveToString(p, pv) + "(" + std::to_string(pv.score) + ") ";
        p.makeMove(pv, undo);
    }
    log.line(line);
}

}  // namespace orvane
