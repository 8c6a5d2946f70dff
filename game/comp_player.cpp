#include "comp_player.h"

#include <algorithm>
#include <cmath>

#include "game.h"
#include "registry.h"

namespace orvane {

COMP_PLAYER::Limits COMP_PLAYER::limitsFor(int difficulty) {
    // d / 40 to the nearest integer, halves up
    return {(difficulty + 20) / 40, difficulty * 500};
}

SearchLimits COMP_PLAYER::fullStrengthLimits() {
    SearchLimits limits;
    limits.maxDepth = FULL_STRENGTH_DEPTH;
    limits.checkInterval = FULL_STRENGTH_CHECK_INTERVAL;
    limits.bestFirst = true;
    limits.fullStrength = true;
    return limits;
}

COMP_PLAYER::COMP_PLAYER(Registry& registry) : reg(registry) {}
COMP_PLAYER::~COMP_PLAYER() = default;

void COMP_PLAYER::Init1() {
    fullStrength = reg.difficulty == FULL_STRENGTH;
    if (fullStrength) {
        maxDepth = FULL_STRENGTH_DEPTH;
        maxNodes = -1;
        minTimeMillis = maxTimeMillis = FULL_STRENGTH_MILLIS;
    } else {
        const Limits l = limitsFor(reg.difficulty);
        maxDepth = l.maxDepth;
        maxNodes = l.maxNodes;
    }
    tt.emplace(reg.TranspositionTable.clone());
    if (fullStrength) {
        tt->limitSizeBits(FULL_STRENGTH_TT_BITS);
        reg.FullStrengthEvaluate.limitCaches(EVALUATE::BOUNDED_PAWN_CACHE_BITS,
                                             EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS);
    } else if (reg.playerTableBits > 0) {
        tt->limitSizeBits(reg.playerTableBits);
    }
    game = reg.Game.get();
    session = ++reg.playerSessions;
}

std::unique_ptr<PLAYER> COMP_PLAYER::clone() const {
    auto p = std::make_unique<COMP_PLAYER>(reg);
    p->Init1();
    return p;
}

void COMP_PLAYER::timeLimit(int minTime, int maxTime, bool random) {
    if (random) minTime = maxTime = 0;
    minTimeMillis = minTime;
    maxTimeMillis = maxTime;
    randomMode = random;
    if (currentSearch) {
        currentSearch->timeLimit(minTimeMillis, maxTimeMillis);
        if (!random) currentSearch->hardStop(nullptr, maxTimeMillis > 0 ? maxTimeMillis : -1);
    }
}

void COMP_PLAYER::clearTT() {
    session = ++reg.playerSessions;
    if (tt) tt->clearTable();
    // What else a search leaves behind: the killer slots shared by every search and the
    // evaluation's caches. A new game starts from none of it, so that the same position
    // searched in two new games gives the same tree.
    reg.KillerTable.Init1();
    reg.clearEvaluationCaches();
}

std::string COMP_PLAYER::getCommand(const POSITION& position) {
    // The keys of the positions played before this one, oldest first. Entries of hist from
    // currentMove on belong to the redo line of taken-back moves and were never reached.
    std::vector<uint32_t> posHashList;
    if (game) {
        const size_t played = std::min(game->hist.size(), static_cast<size_t>(game->currentMove));
        posHashList.reserve(played + 1);
        for (size_t i = 0; i < played; ++i) posHashList.push_back(game->hist[i].zobristHash());
    }
    return answer(position, posHashList);
}

std::string COMP_PLAYER::answer(const POSITION& position, const std::vector<uint32_t>& history) {
    if (!tt) tt.emplace(reg.TranspositionTable.clone());
    POSITION pos = position;
    std::vector<uint32_t> posHashList = history;
    const int posHashListSize = static_cast<int>(posHashList.size());

    tt->nextGeneration();
    MoveList moves;
    reg.MoveGen.pseudoLegalMoves(pos, moves);
    reg.MoveGen.removeIllegal(pos, moves);

    lastSearchNodes = 0;
    if (moves.size == 0) return "swap";
    if (bookEnabled) {
        if (const std::optional<MOVE> bm = reg.Book.getBookMove(pos)) {
            reg.log.line(reg.Book.getAllBookMoves(pos));
            return TEXTIO::moveToUCIString(*bm);
        }
    }

    MOVE best;
    std::vector<uint32_t> claimList = posHashList;
    if (moves.size == 1 && canClaimDraw(pos, claimList, posHashListSize, moves.m[0]).empty()) {
        best = moves.m[0];
        best.score = 0;
    } else {
        SearchLimits limits = fullStrength ? fullStrengthLimits() : SearchLimits{};
        limits.maxDepth = randomMode ? 1 : maxDepth;
        limits.maxNodes = maxNodes;
        limits.minTimeMillis = minTimeMillis;
        limits.maxTimeMillis = maxTimeMillis;
        // The larger time is also a hard limit: a root move's tree that has not ended by
        // then is cut off where it stands.
        if (!randomMode && maxTimeMillis > 0) limits.hardTimeMillis = maxTimeMillis;
        limits.verbose = verbose;
        limits.stopFlag = stopFlag;
        SearchListener listener;
        listener.running = [this](SEARCH* s) { currentSearch = s; };
        const SearchResult r =
            SEARCH::run(reg.searchParts(fullStrength), pos, posHashList, moves, *tt, limits, listener);
        best = randomMode ? semiRandomMove(r.best, moves) : r.best;
        if (!randomMode) lastSearchNodes = r.nodes;
    }
    tt->printStats();

    std::string answer = TEXTIO::moveToUCIString(best);
    if (best.score <= 0) {
        std::string claim = canClaimDraw(pos, posHashList, posHashListSize, best);
        if (!claim.empty()) answer = std::move(claim);
    }
    return answer;
}

std::string COMP_PLAYER::canClaimDraw(POSITION& pos, std::vector<uint32_t>& posHashList, int count,
                                      const MOVE& move) {
    if (SEARCH::canClaimDraw50(pos)) return "draw 50";
    if (SEARCH::canClaimDrawRep(pos, posHashList, count, count)) return "draw rep";

    const std::string moveText = TEXTIO::moveToUCIString(move);
    if (static_cast<int>(posHashList.size()) <= count) posHashList.resize(count + 1);
    posHashList[count] = pos.zobristHash();
    count++;
    UNDOINFO ui;
    pos.makeMove(move, ui);
    std::string claim;
    if (SEARCH::canClaimDraw50(pos)) {
        claim = "draw 50 " + moveText;
    } else if (SEARCH::canClaimDrawRep(pos, posHashList, count, count)) {
        claim = "draw rep " + moveText;
    }
    pos.unMakeMove(move, ui);
    return claim;
}

int COMP_PLAYER::moveProbWeight(int score, int bestScore) {
    const double d = (bestScore - score) / 100.0;
    return static_cast<int>(std::ceil(100.0 * std::exp(-d * d / 2)));
}

MOVE COMP_PLAYER::semiRandomMove(const MOVE& best, const MoveList& moves) {
    const int b = best.score;
    long long sum = 0;
    for (int i = 0; i < moves.size; i++) sum += moveProbWeight(moves.m[i].score, b);
    long long r = static_cast<long long>(reg.random() * static_cast<double>(sum));
    for (int i = 0; i < moves.size; i++) {
        const int w = moveProbWeight(moves.m[i].score, b);
        if (r < w) return moves.m[i];
        r -= w;
    }
    return moves.m[moves.size - 1];
}

}  // namespace orvane
