// The recursive core: negaScout, a fail-soft principal variation search, and quiesce.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "search.h"

namespace orvane {

namespace {
using P = PIECE;
constexpr int value(int piece) { return psqt::pieceValue[piece]; }
constexpr int MATE_LIMIT = SEARCH::MATE0 / 2;  // beyond this a score is a mate score
constexpr int PLY = SEARCH::plyScale;          // one ply in depth units

constexpr double STATS_INTERVAL_MILLIS = 5000;  // the statistics line at most this often
// Null move: the depth beyond which it is reduced by more, the two reductions, and the depth
// below which a threat it reveals sends a reduced parent move back to full depth.
constexpr int NULL_MOVE_DEEP = 6 * PLY;
constexpr int NULL_MOVE_R_DEEP = 4 * PLY;
constexpr int NULL_MOVE_R = 3 * PLY;
constexpr int THREAT_MAX_DEPTH = 5 * PLY;
constexpr int RAZOR_MAX_DEPTH = 4 * PLY;  // razoring below this depth
constexpr int RAZOR_MARGIN = 250;
constexpr int FUTILITY_MAX_DEPTH = 5 * PLY;  // futility pruning below this depth
// Internal iterative deepening: beyond this depth, and with a null window only beyond the
// second; its depth is depth * 3 / 8 with a null window, else IID_REDUCTION less.
constexpr int IID_MIN_DEPTH = 4 * PLY;
constexpr int IID_NULL_WINDOW_MIN_DEPTH = 8 * PLY;
constexpr int IID_REDUCTION = 2 * PLY;
constexpr int EVEN_EXCHANGE = 50;    // material differences below this make an exchange even
constexpr int REDUCIBLE_BELOW = 53;  // ordering scores below the killers' may be reduced
constexpr int LMR_MIN_DEPTH = 3 * PLY;
// Quiescence: checks are generated, and a child's check is known, in the first plies only;
// the delta test's margin; the moves picked best first.
constexpr int QUIESCE_CHECK_PLIES = 3;
constexpr int DELTA_MARGIN = 200;
constexpr int QUIESCE_SORTED_MOVES = 8;

// The full-strength search's pruning and reductions, by depth in units and centipawns.
// Reverse futility: below this depth a node whose evaluation beats beta by the margin per
// ply is cut off.
constexpr int RFP_MAX_DEPTH = 6 * PLY;
constexpr int RFP_MARGIN = 85;
// Null move: its reduction grows by a ply per NULL_MOVE_EVAL_STEP of evaluation above beta,
// at most NULL_MOVE_EVAL_PLIES of them, and by a third of the depth.
constexpr int NULL_MOVE_EVAL_STEP = 200;
constexpr int NULL_MOVE_EVAL_PLIES = 3;
// Late move pruning: below this depth, the quiet moves after the first
// LMP_BASE + plies^2 are not searched.
constexpr int LMP_MAX_DEPTH = 4 * PLY;
constexpr int LMP_BASE = 3;
// Static exchange pruning below these depths: captures losing more than the capture margin
// per ply, quiet moves losing more than the quiet margin per ply squared.
constexpr int SEE_PRUNE_MAX_DEPTH = 6 * PLY;
constexpr int SEE_CAPTURE_MARGIN = 100;
constexpr int SEE_QUIET_MARGIN = 40;
// Late move reductions from a table of depth and move number, from the LMR_FIRST_MOVE-th
// move on; one ply less at a node on the principal variation.
constexpr int LMR_FIRST_MOVE = 2;
constexpr double LMR_TABLE_BASE = 0.75;
constexpr double LMR_TABLE_DIVISOR = 2.25;
// Internal iterative reduction: a node this deep without a hash move is searched a ply less.
constexpr int IIR_MIN_DEPTH = 4 * PLY;
// Singular extension: from this depth, a hash move stored at most SE_DEPTH_MARGIN shallower
// as a lower bound or exact score is extended a ply when no other move, searched to half the
// depth, reaches its score less SE_MARGIN per ply.
constexpr int SE_MIN_DEPTH = 8 * PLY;
constexpr int SE_DEPTH_MARGIN = 3 * PLY;
constexpr int SE_MARGIN = 2;

// The reduction in depth units for a move number (from 1) at a depth in plies, both up to 63.
const auto LMR_TABLE = [] {
    std::array<std::array<int8_t, 64>, 64> t{};
    for (int d = 1; d < 64; d++)
        for (int n = 1; n < 64; n++)
            t[d][n] = static_cast<int8_t>(
                std::lround(PLY * (LMR_TABLE_BASE + std::log(d) * std::log(n) / LMR_TABLE_DIVISOR)));
    return t;
}();
// The full-strength reduction of the move at moveIndex (from 0), leaving at least 2 plies.
int tableReduction(int depth, int moveIndex, bool pvNode) {
    const int r = LMR_TABLE[std::min(depth / PLY, 63)][std::min(moveIndex + 1, 63)] - (pvNode ? PLY : 0);
    return std::clamp(r, 0, depth - 2 * PLY);
}
// A move list of the generator's pool, handed back when the handle goes out of scope: on
// every way out of the function that took it.
class PooledMoveList {
public:
    explicit PooledMoveList(MOVEGEN& mg) : mg(mg), list(mg.getMoveListObj()) {}
    ~PooledMoveList() { mg.returnMoveList(list); }
    PooledMoveList(const PooledMoveList&) = delete;
    PooledMoveList& operator=(const PooledMoveList&) = delete;
    MoveList& operator*() const { return *list; }
    MoveList* operator->() const { return list; }

private:
    MOVEGEN& mg;
    MoveList* list;
};

}  // namespace

// A line that reaches the last per-ply record ends there with the static evaluation, so no
// deeper record, killer slot or key slot is ever addressed. An illegal last move is still
// recognised.
int SEARCH::cutOffLine(int ply) {
    if (mg.canTakeKing(pos)) return MATE0 - ply;
    return ev.evalPos(pos);
}

// The stop request only ends the root loop between root moves; the hard stop, when one is
// set, unwinds the tree from the node that sees it: every caller sees aborted after the call
// and returns at once, storing nothing. Both tree functions count towards the check.
bool SEARCH::limitsReached() {
    if (--nodesToGo <= 0) {
        nodesToGo = nodesBetweenTimeCheck;
        const double now = rtime();
        const double limit = searchNeedMoreTime ? maxTimeMillis : minTimeMillis;
        if ((limit >= 0 && now - tStart >= limit) || (maxNodes >= 0 && totalNodes >= maxNodes))
            StopSearch = true;
        if (now - tLastStats >= STATS_INTERVAL_MILLIS) notifyStats();
        if (hardStopDue(now)) aborted = StopSearch = true;
        // A hard node limit is met exactly: the next check comes no later than at it.
        if (hardNodes >= 0 && hardNodes - totalNodes < nodesToGo)
            nodesToGo = static_cast<int>(std::max<long long>(1, hardNodes - totalNodes));
    }
    return aborted;
}

int SEARCH::nullMoveReduction(int depth, int evalScore, int beta) const {
    if (!fullStrength) return depth > NULL_MOVE_DEEP ? NULL_MOVE_R_DEEP : NULL_MOVE_R;
    return NULL_MOVE_R + depth / 3 +
           PLY * std::min(NULL_MOVE_EVAL_PLIES, (evalScore - beta) / NULL_MOVE_EVAL_STEP);
}

bool SEARCH::singularMove(const MOVE& hashMove, int hashScore, int hashDepth, int hashType, int ply,
                          int depth, int recaptureSquare, bool inCheck) {
    if (depth < SE_MIN_DEPTH || hashDepth < depth - SE_DEPTH_MARGIN ||
        (hashType != TTEntry::T_GE && hashType != TTEntry::T_EXACT) || std::abs(hashScore) > MATE_LIMIT)
        return false;
    SearchTreeInfo& sti = searchTreeInfo[ply];
    const int singularBeta = hashScore - SE_MARGIN * (depth / PLY);
    const MOVE storedHashMove = sti.hashMove;
    sti.excluded = hashMove;
    const int score = negaScout(singularBeta - 1, singularBeta, ply, depth / 2, recaptureSquare, inCheck);
    sti.excluded = MOVE();
    sti.hashMove = storedHashMove;
    return score < singularBeta;
}

bool SEARCH::latePruned(const MOVE& m, int moveIndex, int depth, int victim, int knownSee) {
    const int plies = depth / PLY;
    if (victim == P::EMPTY) {
        if (depth < LMP_MAX_DEPTH && moveIndex >= LMP_BASE + plies * plies && !passedPawnPush(pos, m))
            return true;
        return SEE(m) < -SEE_QUIET_MARGIN * plies * plies;
    }
    if (value(victim) >= value(pos.getPiece(m.from))) return false;
    const int see = knownSee != UNKNOWN_SCORE ? knownSee : SEE(m);
    return see < -SEE_CAPTURE_MARGIN * plies;
}

int SEARCH::negaScout(int alpha, int beta, int ply, int depth, int recaptureSquare, bool inCheck) {
    // Periodic check of the clock and the limits.
    if (limitsReached()) return 0;

    // Node count and the position's key.
    nodes++;
    totalNodes++;
    if (ply > selDepth) selDepth = ply;
    const uint32_t key = pos.historyHash();

    // 50-move rule; a mate on the last move still counts.
    if (canClaimDraw50(pos)) {
        if (mg.canTakeKing(pos)) return MATE0 - ply;
        if (inCheck) {
            PooledMoveList list(mg);
            mg.pseudoLegalMoves(pos, *list);
            mg.removeIllegal(pos, *list);
            if (list->size == 0) return -(MATE0 - (ply + 1));
        }
        return 0;
    }

    // Repetition.
    if (canClaimDrawRep(pos, posHashList->data(), posHashListSize, posHashFirstNew)) return 0;

    if (ply >= MAX_PLY - 1) return cutOffLine(ply);

    SearchTreeInfo& sti = searchTreeInfo[ply];
    const bool pvNode = beta > alpha + 1;
    // The search of this node without its hash move (see the singular extension): its result
    // is not this node's and is not stored, nor is a stored one taken.
    const bool excludedSearch = !sti.excluded.isEmpty();

    // Transposition table: a cut-off, or the hash move and the stored evaluation.
    int evalScore = UNKNOWN_SCORE;
    bool haveHashMove = false;
    int hashScore = 0, hashDepth = -1, hashType = TTEntry::T_EMPTY;
    {
        const TTEntry& e = tt->probe(key);
        if (e.Stype != TTEntry::T_EMPTY) {
            const int score = hashScore = e.getScore(ply);
            evalScore = e.evalScore;
            const int d = hashDepth = e.getDepth();
            hashType = e.Stype;
            if (beta == alpha + 1 && !excludedSearch && (d >= depth || d >= (MATE0 - std::abs(score)) * 2) &&
                (e.Stype == TTEntry::T_EXACT || (e.Stype == TTEntry::T_GE && score >= beta) ||
                 (e.Stype == TTEntry::T_LE && score <= alpha)))
                return score;
            e.getMove(sti.hashMove);
            haveHashMove = true;
        }
    }

    // Check extension.
    const int posExtend = inCheck ? plyScale : 0;

    // Horizon: the quiescence search's root is this node.
    if (depth + posExtend <= 0) {
        qNodes--;
        totalNodes--;
        q0Eval = evalScore;
        const int score = quiesce(alpha, beta, ply, 0, inCheck);
        if (aborted) return 0;
        const int type = score <= alpha ? TTEntry::T_LE : score >= beta ? TTEntry::T_GE : TTEntry::T_EXACT;
        emptyMove.score = score;
        tt->insert(key, emptyMove, type, ply, depth, q0Eval);
        return score;
    }

    // No move searched from this ply yet.
    sti.currentMove = emptyMove;

    // Reverse futility (full strength): far enough above beta that no move will fall below it.
    if (fullStrength && !pvNode && !inCheck && !excludedSearch && depth < RFP_MAX_DEPTH &&
        std::abs(beta) <= MATE_LIMIT) {
        if (evalScore == UNKNOWN_SCORE) evalScore = ev.evalPos(pos);
        if (evalScore - RFP_MARGIN * (depth / PLY) >= beta && !mg.canTakeKing(pos)) return evalScore;
    }

    // Null move, with detection of a threat against a reduced move.
    if (nullMoveWindow(ply, depth, beta, inCheck) && !excludedSearch) {
        if (mg.canTakeKing(pos)) return MATE0 - ply;
        const bool white = pos.whiteMove;
        if (fullStrength && evalScore == UNKNOWN_SCORE) evalScore = ev.evalPos(pos);
        if (nullMoveMaterial() && (!fullStrength || evalScore >= beta)) {
            const int R = nullMoveReduction(depth, evalScore, beta);
            pos.setWhiteMove(!white);
            const int epSquare = pos.getEpSquare();
            pos.setEpSquare(-1);
            searchTreeInfo[ply + 1].allowNullMove = false;
            int score = -negaScout(-beta, -(beta - 1), ply + 1, depth - R, -1, false);
            searchTreeInfo[ply + 1].allowNullMove = true;
            pos.setEpSquare(epSquare);
            pos.setWhiteMove(white);
            if (aborted) return 0;
            if (score >= beta) {
                if (score > MATE_LIMIT) score = beta;  // no mate claim from a null move
                emptyMove.score = score;
                tt->insert(key, emptyMove, TTEntry::T_GE, ply, depth, evalScore);
                return score;
            }
            if (ply > 0 && searchTreeInfo[ply - 1].lmr > 0 && depth < THREAT_MAX_DEPTH) {
                const MOVE& m1 = searchTreeInfo[ply - 1].currentMove;
                const MOVE& m2 = searchTreeInfo[ply + 1].bestMove;
                if (m1.from != m1.to && (m1.to == m2.from || m1.from == m2.to ||
                                         (bb.squaresBetween[m2.from][m2.to] & (U64(1) << m1.from)) != 0))
                    return alpha;  // the parent searches the reduced move again at full depth
            }
        }
    }

    // Razoring.
    if (std::abs(alpha) <= MATE_LIMIT && depth < RAZOR_MAX_DEPTH && beta == alpha + 1) {
        if (evalScore == UNKNOWN_SCORE) evalScore = ev.evalPos(pos);
        if (evalScore < beta - RAZOR_MARGIN) {
            qNodes--;
            totalNodes--;
            q0Eval = evalScore;
            const int score = quiesce(alpha - RAZOR_MARGIN, beta - RAZOR_MARGIN, ply, 0, inCheck);
            if (aborted) return 0;
            if (score <= alpha - RAZOR_MARGIN) return score;
        }
    }

    // Futility pruning.
    bool prune = false;
    int futilityScore = alpha;
    if (!inCheck && depth < FUTILITY_MAX_DEPTH && std::abs(alpha) <= MATE_LIMIT &&
        std::abs(beta) <= MATE_LIMIT) {
        if (evalScore == UNKNOWN_SCORE) evalScore = ev.evalPos(pos);
        futilityScore = evalScore + futilityMargin(depth);
        prune = futilityScore <= alpha;
    }

    // Internal iterative deepening for a node without a hash move; at full strength such a
    // node is searched a ply less instead.
    if (fullStrength) {
        if (depth >= IIR_MIN_DEPTH && !excludedSearch && (!haveHashMove || sti.hashMove.isEmpty()))
            depth -= PLY;
    } else if (depth > IID_MIN_DEPTH && (!haveHashMove || sti.hashMove.isEmpty())) {
        const bool nullWindow = beta == alpha + 1;
        if (!nullWindow || depth > IID_NULL_WINDOW_MIN_DEPTH) {
            const int d = nullWindow ? depth * 3 / 8 : depth - IID_REDUCTION;
            negaScout(alpha, beta, ply, d, -1, inCheck);
            if (aborted) return 0;
            const TTEntry& e = tt->probe(key);
            if (e.Stype != TTEntry::T_EMPTY) {
                e.getMove(sti.hashMove);
                haveHashMove = true;
            }
        }
    }

    // Moves: the hash move first, the rest scored when they are reached.
    PooledMoveList list(mg);
    if (inCheck)
        mg.checkEvasions(pos, *list);
    else
        mg.pseudoLegalMoves(pos, *list);
    const bool hashSelected = haveHashMove && selectHashMove(*list, sti.hashMove);
    bool scored = false;
    if (!hashSelected) {
        scoreMoveList(*list, ply, 0);
        scored = true;
    }

    // Singular extension (full strength): the hash move is extended when every other move,
    // searched to half the depth, stays below its stored score by a margin.
    const bool singular =
        fullStrength && hashSelected && !excludedSearch && ply > 0 &&
        singularMove(list->m[0], hashScore, hashDepth, hashType, ply, depth, recaptureSquare, inCheck);
    if (aborted) return 0;

    // Move loop state.
    UNDOINFO& ui = sti.undoInfo;
    bool haveLegal = false;
    const int illegal = -(MATE0 - (ply + 1));
    int b = beta;
    int best = illegal;
    int bestIndex = -1;
    int reducedCount = 0;
    const int enemyKing = pos.whiteMove ? P::BKING : P::WKING;

    // The move loop. A move's table entries are fetched from the key it will give as soon as it
    // is picked. From the second move on, the next move is picked before this one is
    // searched, so that its entries have the whole search of this one to arrive: the order is
    // the same, as picking reads only the scores of the moves not yet searched, which stay as
    // they were scored.
    int picked = -1;  // moves 0..picked stand in their final order
    auto pick = [&](int j) {
        if (j > 0 || !hashSelected) selectBest(*list, j);
        picked = j;
        tt->prefetch(pos.keyAfter(list->m[j]));
    };
    for (int i = 0; i < list->size; i++) {
        if (i == 1 && !scored) {
            scoreMoveList(*list, ply, 1);
            scored = true;
        }
        if (i > picked) pick(i);
        if (scored && i > 0 && i + 1 < list->size) pick(i + 1);
        MOVE& m = list->m[i];
        const int victim = pos.getPiece(m.to);
        if (victim == enemyKing) return MATE0 - ply;
        if (excludedSearch && m.equalsMove(sti.excluded)) continue;
        const bool capture = victim != P::EMPTY;
        const bool promotion = m.promoteTo != P::EMPTY;
        int childRecapture = -1;
        bool seeKnown = false;
        int see = 0;
        if (capture && std::abs(value(victim) - value(pos.getPiece(m.from))) < EVEN_EXCHANGE) {
            see = SEE(m);
            seeKnown = true;
            if (std::abs(see) < EVEN_EXCHANGE) childRecapture = m.to;  // an even exchange
        }

        // Singular, recapture and pawn-ending extensions.
        int moveExtend = singular && i == 0 ? PLY : 0;
        if (posExtend == 0 && moveExtend == 0) {
            if (m.to == recaptureSquare) {
                if (!seeKnown) see = SEE(m);
                if (see > value(victim) - EVEN_EXCHANGE) moveExtend = PLY;
            }
            if (moveExtend == 0 && capture && pos.wMtrlPawns + pos.bMtrlPawns > psqt::pV) {
                const bool white = pos.whiteMove;
                if (mtrlNonPawn(white) == 0 && mtrlNonPawn(!white) == value(victim)) moveExtend = plyScale;
            }
        }

        const bool reducible = m.score < REDUCIBLE_BELOW && (!capture || m.score < 0) && !promotion;
        const bool checks = mg.givesCheck(pos, m);
        int score;
        // Late move and static exchange pruning (full strength).
        if (fullStrength && !pvNode && !inCheck && haveLegal && best > -MATE_LIMIT && !checks && !promotion &&
            depth < SEE_PRUNE_MAX_DEPTH && latePruned(m, i, depth, victim, seeKnown ? see : UNKNOWN_SCORE))
            continue;
        if (prune && reducible && haveLegal && !checks && !passedPawnPush(pos, m)) {
            score = futilityScore;  // not searched
        } else {
            const int extend = posExtend > moveExtend ? posExtend : moveExtend;
            int lmr = 0;
            if (depth >= LMR_MIN_DEPTH && reducible && extend == 0 && !checks && !passedPawnPush(pos, m)) {
                if (!fullStrength)
                    lmr = lmrReduction(depth, ++reducedCount);
                else if (i >= LMR_FIRST_MOVE)
                    lmr = tableReduction(depth, i, pvNode);
            }
            (*posHashList)[posHashListSize++] = pos.zobristHash();
            pos.makeMove(m, ui);
            sti.currentMove = m;
            int newDepth = depth - plyScale + extend - lmr;
            sti.lmr = lmr;
            score = -negaScout(-b, -alpha, ply + 1, newDepth, childRecapture, checks);
            if ((lmr > 0 && score > alpha) ||
                (score > alpha && score < beta && b != beta && score != illegal)) {
                sti.lmr = 0;
                newDepth += lmr;
                score = -negaScout(-beta, -alpha, ply + 1, newDepth, childRecapture, checks);
            }
            posHashListSize--;
            pos.unMakeMove(m, ui);
            if (aborted) return 0;
        }
        m.score = score;
        if (score != illegal) haveLegal = true;
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            bestIndex = i;
            sti.bestMove.from = m.from;
            sti.bestMove.to = m.to;
            sti.bestMove.promoteTo = m.promoteTo;
        }
        if (alpha >= beta) {
            // Cut-off: a quiet move becomes a killer, and the quiet moves tried before it failed.
            if (pos.getPiece(m.to) == P::EMPTY) {
                kt.addKiller(ply, m);
                ht.addSuccess(pos, m, depth / plyScale);
                for (int j = i - 1; j >= 0; j--)
                    if (pos.getPiece(list->m[j].to) == P::EMPTY)
                        ht.addFail(pos, list->m[j], depth / plyScale);
            }
            if (!excludedSearch) tt->insert(key, m, TTEntry::T_GE, ply, depth, evalScore);
            return alpha;
        }
        b = alpha + 1;
    }

    // No legal move: stalemate (a mate is the illegal score); otherwise the result is stored.
    // Without its hash move a node may have no other: then that move is singular.
    if (excludedSearch) return haveLegal ? best : alpha;
    if (!haveLegal && !inCheck) return 0;  // stalemate
    if (bestIndex >= 0) {
        tt->insert(key, list->m[bestIndex], TTEntry::T_EXACT, ply, depth, evalScore);
    } else {
        emptyMove.score = best;
        tt->insert(key, emptyMove, TTEntry::T_LE, ply, depth, evalScore);
    }
    return best;  // with no legal move in check, the mated score of this ply
}

int SEARCH::quiesce(int alpha, int beta, int ply, int depth, bool inCheck) {
    // The limits, as in negaScout; and the node budget of the quiescence search that
    // starts at this horizon node.
    if (limitsReached()) return 0;
    if (depth == 0) quiesceNodesEnd = totalNodes + QUIESCE_NODE_BUDGET;
    qNodes++;
    totalNodes++;
    if (ply > selDepth) selDepth = ply;
    if (ply >= MAX_PLY - 1) return cutOffLine(ply);

    // Stand pat; none in check.
    int score;
    if (inCheck) {
        score = -(MATE0 - (ply + 1));
    } else if (depth == 0 && q0Eval != UNKNOWN_SCORE) {
        score = q0Eval;
    } else {
        score = ev.evalPos(pos);
        if (depth == 0) q0Eval = score;
    }
    // Cut-off on the stand-pat score (a king capture scores as one).
    if (score >= beta) {
        if (depth == 0 && score < MATE0 - ply && mg.canTakeKing(pos)) score = MATE0 - ply;
        return score;
    }

    // The stand-pat score is the floor; checks are tried in the first plies only.
    const int standPat = score;
    if (score > alpha) alpha = score;
    int best = score;
    const bool withChecks = depth > -QUIESCE_CHECK_PLIES;

    // Moves: evasions in check, else captures (and checks in the first plies), by victim and attacker.
    PooledMoveList list(mg);
    if (inCheck)
        mg.checkEvasions(pos, *list);
    else if (withChecks)
        mg.pseudoLegalCapturesAndChecks(pos, *list);
    else
        mg.pseudoLegalCaptures(pos, *list);
    scoreMoveListMvvLva(*list);
    UNDOINFO& ui = searchTreeInfo[ply].undoInfo;
    const int enemyKing = pos.whiteMove ? P::BKING : P::WKING;
    const bool checksBelow = depth - 1 >= -QUIESCE_CHECK_PLIES;

    // The move loop: losing captures, and captures that cannot reach alpha, are skipped.
    for (int i = 0; i < list->size; i++) {
        // Past the budget no further move is tried here or above: each node answers with the
        // best it has found, so that no position's captures and checks grow without bound.
        if (totalNodes >= quiesceNodesEnd) break;
        if (i < QUIESCE_SORTED_MOVES) selectBest(*list, i);
        const MOVE& m = list->m[i];
        const int victim = pos.getPiece(m.to);
        if (victim == enemyKing) return MATE0 - ply;
        int gc = -1;  // givesCheck, computed once when needed
        if (!inCheck) {
            if (victim == P::EMPTY && m.promoteTo == P::EMPTY) {
                if (!withChecks) continue;
                gc = mg.givesCheck(pos, m);
                if (!gc) continue;
                if (negSEE(m)) continue;
            } else {
                if (negSEE(m)) continue;
                const int vv = value(victim);
                const int optimistic = standPat + vv + value(m.promoteTo) + DELTA_MARGIN;
                if (optimistic < alpha && pos.wMtrlPawns > 0 && pos.bMtrlPawns > 0 &&
                    mtrlNonPawn(true) > vv && mtrlNonPawn(false) > vv) {
                    bool keep = false;
                    if (checksBelow) {
                        gc = mg.givesCheck(pos, m);
                        keep = gc;
                    }
                    if (!keep) {
                        if (optimistic > best) best = optimistic;
                        continue;
                    }
                }
            }
        }
        bool childInCheck = false;
        if (checksBelow) {
            if (gc < 0) gc = mg.givesCheck(pos, m);
            childInCheck = gc;
        }
        pos.makeMove(m, ui);
        score = -quiesce(-beta, -alpha, ply + 1, depth - 1, childInCheck);
        pos.unMakeMove(m, ui);
        if (aborted) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) return alpha;
            }
        }
    }
    return best;
}

}  // namespace orvane
