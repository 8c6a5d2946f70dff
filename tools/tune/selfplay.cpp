#include "selfplay.h"

#include <algorithm>
#include <cstdlib>

#include "registry.h"

namespace orvane {

namespace {

constexpr int MATE_LIMIT = SEARCH::MATE0 / 2;
constexpr int TT_BITS = 18;

bool isCapture(const POSITION& pos, const MOVE& m) {
    if (pos.squares[m.to] != PIECE::EMPTY) return true;
    const int p = pos.squares[m.from];
    return (p == PIECE::WPAWN || p == PIECE::BPAWN) && getX(m.from) != getX(m.to);
}

// Neither side can mate: no pawns and at most a minor piece each.
bool deadDraw(const POSITION& pos) {
    return pos.wMtrlPawns + pos.bMtrlPawns == 0 && pos.wMtrl <= psqt::bV && pos.bMtrl <= psqt::bV;
}

int repetitions(const std::vector<uint32_t>& history, uint32_t key) {
    return static_cast<int>(std::count(history.begin(), history.end(), key));
}

}  // namespace

std::string resultTag(double result) { return result > 0.75 ? "1.0" : result < 0.25 ? "0.0" : "0.5"; }

SelfPlayGame playSelfPlayGame(Registry& reg, const SelfPlayOptions& options, uint64_t seed) {
    SeededRandom rnd(seed);
    EVALUATE ev(reg.BitBoard, reg.Kpk, reg.blocks, *options.weights);
    ev.initAll();
    const SearchParts parts{reg.MoveGen, ev, reg.TextIO, reg.KillerTable, reg.History, reg.log, reg.clock};
    TRANSP_TABLE tt = reg.TranspositionTable.clone();
    tt.setSizeBits(TT_BITS);
    reg.KillerTable.Init1();

    SelfPlayGame game;
    std::vector<LabelledPosition> quiet;
    POSITION pos = *reg.TextIO.readFEN(TEXTIO::startPosFEN).pos;
    std::vector<uint32_t> history;
    MoveList moves;
    UNDOINFO undo;
    const int span = options.maxRandomPlies - options.minRandomPlies + 1;
    const int randomPlies =
        options.minRandomPlies + static_cast<int>(rnd.next() % static_cast<uint64_t>(span));
    int winStreak = 0, drawStreak = 0;  // winStreak: plies White (>0) or Black (<0) has been far ahead
    double result = 0.5;
    bool decided = false;
    for (int ply = 0; ply < options.maxPlies && !decided; ply++) {
        reg.MoveGen.legalMoves(pos, moves);
        const bool inCheck = reg.MoveGen.inCheck(pos);
        if (moves.size == 0) {
            result = inCheck ? (pos.whiteMove ? 0.0 : 1.0) : 0.5;
            break;
        }
        if (SEARCH::canClaimDraw50(pos) || repetitions(history, pos.zobristHash()) >= 2 || deadDraw(pos))
            break;
        MOVE best;
        if (ply < randomPlies) {
            best = moves.m[rnd.next() % static_cast<uint64_t>(moves.size)];
        } else {
            tt.nextGeneration();
            SearchLimits limits;
            limits.maxDepth = COMP_PLAYER::FULL_STRENGTH_DEPTH;
            limits.maxNodes = options.nodes;
            limits.hardNodes = 3LL * options.nodes;
            limits.fullStrength = true;
            limits.bestFirst = true;
            best = SEARCH::run(parts, pos, history, moves, tt, limits).best;
            const int score = best.score;
            const int white = pos.whiteMove ? score : -score;
            if (std::abs(white) >= options.adjudicateWin)
                winStreak = (white > 0) == (winStreak > 0) && winStreak != 0
                                ? winStreak + (white > 0 ? 1 : -1)
                                : (white > 0 ? 1 : -1);
            else
                winStreak = 0;
            drawStreak = ply >= options.adjudicateDrawAfter && std::abs(score) <= options.drawScore
                             ? drawStreak + 1
                             : 0;
            if (!inCheck && best.promoteTo == PIECE::EMPTY && !isCapture(pos, best) &&
                std::abs(score) < MATE_LIMIT)
                quiet.push_back({reg.TextIO.toFEN(pos), 0.5});
            if (std::abs(winStreak) >= options.adjudicatePlies) {
                result = winStreak > 0 ? 1.0 : 0.0;
                decided = true;
            } else if (drawStreak >= options.drawPlies) {
                decided = true;
            }
        }
        history.push_back(pos.zobristHash());
        pos.makeMove(best, undo);
        reg.TextIO.fixupEPSquare(pos);
        game.plies = ply + 1;
    }
    game.result = result;
    for (LabelledPosition& p : quiet) p.result = result;
    game.positions = std::move(quiet);
    return game;
}

}  // namespace orvane
