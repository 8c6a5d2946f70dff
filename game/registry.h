// The registry: one instance of every engine component, constructed in a fixed order,
// with the clock, the random source and the diagnostic log injected. No globals: two
// registries can live side by side.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bitboard.h"
#include "book.h"
#include "comp_player.h"
#include "evaluate.h"
#include "game.h"
#include "gamestate.h"
#include "hash.h"
#include "int64.h"
#include "killer_history.h"
#include "log.h"
#include "movegen.h"
#include "piece.h"
#include "player.h"
#include "position.h"
#include "search.h"
#include "services.h"
#include "textio.h"
#include "tt.h"

namespace orvane {

class Registry {
public:
    // blocks is where the engine's large caches take their memory.
    Registry(Clock clock, Random random, BlockSource blocks = {})
        : clock(std::move(clock)), random(std::move(random)), blocks(blocks) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    LOG log;
    Clock clock;
    Random random;
    BlockSource blocks;
    ShellState shell;             // the pending move moveTo, written by the board input
    uint64_t playerSessions = 0;  // the last COMP_PLAYER::session given out
    int difficulty = 60;  // strength of the next computer player made (0..199, or COMP_PLAYER::FULL_STRENGTH)
    // The computer players' tables at the levels: 0 for the template's full 2^24 slots, else
    // 2^playerTableBits slots (see boundForDevice).
    int playerTableBits = 0;

    INT64 LL{log};
    KPK Kpk;
    PIECE Piece;
    HASH Hash;
    POSITION Position{Hash};
    BITBOARD BitBoard{log};
    EVALUATE Evaluate{BitBoard, Kpk, blocks};  // the levels' evaluation
    // The full-strength player's: its own weights, so its own caches.
    EVALUATE FullStrengthEvaluate{BitBoard, Kpk, blocks, fullStrengthEvalWeights};
    MOVEGEN MoveGen{BitBoard};
    TEXTIO TextIO{Position, MoveGen, log};
    KILLERTABLE KillerTable;
    HISTORY History;
    TRANSP_TABLE TranspositionTable{MoveGen, TextIO, log, blocks};  // a template: players search with clones
    HUMAN_PLAYER HumanPlayer{shell};    // a prototype: each game plays with clones
    COMP_PLAYER ComputerPlayer{*this};  // a prototype: each game plays with clones
    BOOK Book{TextIO, MoveGen, random, log};
    GAMESTATE GameState;
    std::unique_ptr<GAME> Game;  // the current game; replaced, never reset, by a new game

    // Replaces the current game by a new one between the two players.
    GAME& newGame(std::unique_ptr<PLAYER> white, std::unique_ptr<PLAYER> black) {
        Game = std::make_unique<GAME>(TextIO, MoveGen, Evaluate, clock);
        Game->CreaGame(std::move(white), std::move(black));
        return *Game;
    }
    // The same with players made by make(white) once the new game exists, so that a
    // computer player belongs to the game it plays in.
    GAME& newGame(const std::function<std::unique_ptr<PLAYER>(bool white)>& make) {
        Game = std::make_unique<GAME>(TextIO, MoveGen, Evaluate, clock);
        auto white = make(true);
        auto black = make(false);
        Game->CreaGame(std::move(white), std::move(black));
        return *Game;
    }

    // The staged start-up; each stage is cheap enough for one timer tick.
    void stage1() {
        Position.Init1();
        Hash.initHash(random);
        BitBoard.Init1();
    }
    void stage2() {
        BitBoard.Init2();
        Evaluate.initAll();
        FullStrengthEvaluate.initAll();
        KillerTable.Init1();
        History.creaHistory();
        ComputerPlayer.Init1();
    }
    void stage3() { Book.initBook(false); }
    bool stage1Done() const { return BitBoard.InitWas1; }
    // An app on a device keeps its caches bounded from game to game: the levels' tables at
    // 2^22 slots (64 MB, the engine front end's default hash, under which the levels' strengths
    // were measured; the full 2^24 slots grow to 256 MB within a few games) and the evaluation's
    // caches at their bounded size, which gives the same scores.
    static constexpr int DEVICE_PLAYER_TABLE_BITS = 22;
    void boundForDevice() {
        playerTableBits = DEVICE_PLAYER_TABLE_BITS;
        limitEvaluationCaches(EVALUATE::BOUNDED_PAWN_CACHE_BITS, EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS);
    }
    bool stage2Done() const { return BitBoard.InitWas2; }
    bool stage3Done() const { return Book.numBookMoves >= 0; }
    // What a search works with (SEARCH::run): a level's or the full-strength player's.
    EVALUATE& evaluation(bool fullStrength) { return fullStrength ? FullStrengthEvaluate : Evaluate; }
    SearchParts searchParts(bool fullStrength = false) {
        return {MoveGen, evaluation(fullStrength), TextIO, KillerTable, History, log, clock};
    }
    void clearEvaluationCaches() {
        Evaluate.ClearHash();
        FullStrengthEvaluate.ClearHash();
    }
    void limitEvaluationCaches(int pawnBits, int kingSafetyBits) {
        Evaluate.limitCaches(pawnBits, kingSafetyBits);
        FullStrengthEvaluate.limitCaches(pawnBits, kingSafetyBits);
    }
    void initAll() {
        stage1();
        stage2();
        stage3();
    }
};

// One search of pos from the state of a new game: a fresh table, cleared killers and
// evaluation caches, so that its nodes do not depend on what was searched before.
// maxDepth and maxNodes as iterativeDeepening takes them; fullStrength picks the
// full-strength search. Without a legal move nothing is searched.
struct FreshSearch {
    bool searched = false;
    MOVE best;
    int nodes = 0;
};
inline FreshSearch searchFromNewGame(Registry& reg, const POSITION& pos, int maxDepth, int maxNodes,
                                     bool fullStrength = false) {
    TRANSP_TABLE tt = reg.TranspositionTable.clone();
    reg.KillerTable.Init1();
    reg.clearEvaluationCaches();
    tt.nextGeneration();
    MoveList moves;
    POSITION p = pos;
    reg.MoveGen.legalMoves(p, moves);
    if (moves.size == 0) return {};
    SearchLimits limits;
    limits.maxDepth = maxDepth;
    limits.maxNodes = maxNodes;
    limits.fullStrength = fullStrength;
    const SearchResult r = SEARCH::run(reg.searchParts(fullStrength), pos, {}, moves, tt, limits);
    return {true, r.best, r.nodes};
}

// A fully built registry with a seeded random source and the real clock (tools and tests).
inline std::unique_ptr<Registry> makeRegistry(uint64_t seed = 1, BlockSource blocks = {}) {
    auto rnd = std::make_shared<SeededRandom>(seed);
    auto r = std::make_unique<Registry>(
        steadyMillis, [rnd]() { return (*rnd)(); }, blocks);
    r->initAll();
    return r;
}

}  // namespace orvane
