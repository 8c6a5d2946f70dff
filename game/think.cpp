#include "think.h"

#include <utility>

#include "comp_player.h"
#include "game.h"
#include "registry.h"

namespace orvane {

std::shared_ptr<const ThinkTables> ThinkTables::of(const Registry& reg) {
    auto t = std::make_shared<ThinkTables>();
    t->hash = reg.Hash;
    t->bookMap = reg.Book.bookMap;
    t->numBookMoves = reg.Book.numBookMoves;
    return t;
}

ThinkRequest thinkRequest(const GAME& game, const COMP_PLAYER& player, const TEXTIO& textIO, uint64_t seed) {
    ThinkRequest r;
    r.startFen = textIO.toFEN(game.startPosition());
    r.moves.reserve(game.currentMove);
    for (int i = 0; i < game.currentMove; i++) r.moves.push_back(TEXTIO::moveToUCIString(game.moveList[i]));
    r.maxDepth = player.maxDepth;
    r.maxNodes = player.maxNodes;
    r.fullStrength = player.fullStrength;
    r.minTimeMillis = player.minTimeMillis;
    r.maxTimeMillis = player.maxTimeMillis;
    r.bookEnabled = player.bookEnabled;
    r.randomMode = player.randomMode;
    r.session = player.session;
    r.seed = seed;
    return r;
}

THINKER::THINKER(uint64_t tableSeed) : tableSeed(tableSeed), draws(tableSeed) {}
THINKER::~THINKER() = default;

void THINKER::build(const ThinkRequest& request) {
    if (reg && (!request.tables || request.tables == tablesUsed)) return;
    player.reset();
    reg = std::make_unique<Registry>(steadyMillis, [this] { return draws(); });
    draws = SeededRandom(tableSeed);
    const ThinkTables* t = request.tables.get();
    // The keys before any position exists, the book instead of drawing one of its own.
    reg->stage1();
    if (t) {
        reg->Hash = t->hash;
        reg->Position.Init1();
    }
    reg->stage2();
    if (t) {
        reg->Book.bookMap = t->bookMap;
        reg->Book.numBookMoves = t->numBookMoves;
    } else {
        reg->stage3();
    }
    tablesUsed = request.tables;
}

ThinkAnswer THINKER::answer(const ThinkRequest& request, const std::atomic<bool>* stop) {
    build(request);
    ThinkAnswer a;
    FenResult start = reg->TextIO.readFEN(request.startFen);
    if (!start) {
        a.error = "start position: " + start.error;
        return a;
    }
    POSITION pos = *start.pos;
    // The keys of the positions before each move, as the game keeps them: each move is followed
    // by the same en-passant fix-up the game makes, so the keys are the game's own.
    std::vector<uint32_t> history;
    history.reserve(request.moves.size() + 1);
    for (const std::string& text : request.moves) {
        const std::optional<MOVE> m = reg->TextIO.stringToMove(pos, text);
        if (!m) {
            a.error = "move " + std::to_string(history.size() + 1) + " \"" + text + "\" is not legal";
            return a;
        }
        history.push_back(pos.zobristHash());
        UNDOINFO ui;
        pos.makeMove(*m, ui);
        reg->TextIO.fixupEPSquare(pos);
    }

    // A player that starts from nothing where the asking one did (made for a new game or its
    // table cleared): made as the game makes its players and cleared as a new game clears them.
    if (!player || request.session != session || request.fullStrength != playerFullStrength) {
        reg->difficulty = request.fullStrength ? COMP_PLAYER::FULL_STRENGTH : 0;
        player.reset(static_cast<COMP_PLAYER*>(reg->ComputerPlayer.clone().release()));
        player->clearTT();
        session = request.session;
        playerFullStrength = request.fullStrength;
    }
    player->maxDepth = request.maxDepth;
    player->maxNodes = request.maxNodes;
    player->minTimeMillis = request.minTimeMillis;
    player->maxTimeMillis = request.maxTimeMillis;
    player->bookEnabled = request.bookEnabled;
    player->randomMode = request.randomMode;
    player->stopFlag = stop;
    draws = SeededRandom(request.seed);

    a.command = player->answer(pos, history);
    a.nodes = player->lastSearchNodes;
    a.cancelled = stop && stop->load();
    player->stopFlag = nullptr;
    return a;
}

THINK_WORKER::THINK_WORKER(uint64_t tableSeed) : thinker(tableSeed), thread([this] { run(); }) {}

THINK_WORKER::~THINK_WORKER() {
    {
        std::lock_guard lock(mutex);
        quit = true;
        pending.reset();
        pendingDone = {};
        stop = true;
    }
    wake.notify_all();
    thread.join();
}

uint64_t THINK_WORKER::submit(ThinkRequest request, Done done) {
    std::lock_guard lock(mutex);
    if (runningNumber) stop = true;
    pending = std::move(request);
    pendingDone = std::move(done);
    pendingNumber = ++lastNumber;
    wake.notify_all();
    return pendingNumber;
}

void THINK_WORKER::cancel() {
    std::lock_guard lock(mutex);
    pending.reset();
    pendingDone = {};
    if (runningNumber) stop = true;
}

bool THINK_WORKER::idle() const {
    std::lock_guard lock(mutex);
    return !pending && runningNumber == 0;
}

void THINK_WORKER::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || pending.has_value(); });
        if (quit) return;
        ThinkRequest request = std::move(*pending);
        pending.reset();
        Done done = std::move(pendingDone);
        pendingDone = {};
        runningNumber = pendingNumber;
        stop = false;
        lock.unlock();
        const ThinkAnswer a = thinker.answer(request, &stop);
        lock.lock();
        // Handed over under the lock: once cancel or submit has returned, the stopped request's
        // answer can no longer arrive.
        const bool stopped = stop.load();
        runningNumber = 0;
        if (!stopped && done) done(a);
    }
}

}  // namespace orvane
