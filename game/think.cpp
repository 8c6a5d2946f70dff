#include "think.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    reg = std::make_unique<Registry>([this] { return clock(); }, [this] { return draws(); });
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

namespace orvane {

namespace {

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The lines of a text, each "name value" (value possibly empty), checked against the names
// expected in their order.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : rest(text) {}

    // The value of the next line, which must be named name.
    std::optional<std::string_view> next(std::string_view name) {
        if (failed()) return {};
        if (rest.empty()) return fail("no line \"" + std::string(name) + "\"");
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.starts_with(name) || (line.size() > name.size() && line[name.size()] != ' '))
            return fail("expected \"" + std::string(name) + "\", found \"" + std::string(line.substr(0, 40)) +
                        "\"");
        line.remove_prefix(std::min(line.size(), name.size() + 1));
        return line;
    }
    std::optional<long long> integer(std::string_view name, long long lo, long long hi) {
        const std::optional<std::string_view> v = next(name);
        if (!v) return {};
        long long x = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), x);
        if (ec != std::errc() || end != v->data() + v->size() || x < lo || x > hi)
            return failNumber(name, *v);
        return x;
    }
    std::optional<uint64_t> unsignedInteger(std::string_view name) {
        const std::optional<std::string_view> v = next(name);
        if (!v) return {};
        uint64_t x = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), x);
        if (ec != std::errc() || end != v->data() + v->size()) return failNumber(name, *v);
        return x;
    }
    std::optional<double> real(std::string_view name) {
        const std::optional<std::string_view> v = next(name);
        if (!v) return {};
        const std::string s(*v);
        char* end = nullptr;
        const double x = s.empty() ? 0 : std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(x)) return failNumber(name, *v);
        return x;
    }
    std::optional<bool> flag(std::string_view name) {
        const std::optional<long long> v = integer(name, 0, 1);
        if (!v) return {};
        return *v == 1;
    }
    // Nothing may follow the last field.
    bool finish() {
        if (!failed() && !rest.empty()) fail("text after the last line");
        return !failed();
    }
    bool failed() const { return !error.empty(); }
    std::string error;

private:
    std::nullopt_t fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return std::nullopt;
    }
    std::nullopt_t failNumber(std::string_view name, std::string_view v) {
        std::string why = "\"";
        why.append(name).append("\" is not a fitting number: \"").append(v.substr(0, 40)).append("\"");
        return fail(std::move(why));
    }
    std::string_view rest;
};

}  // namespace

std::string toText(const ThinkRequest& r) {
    std::string t = "fen " + r.startFen + "\nmoves";
    for (const std::string& m : r.moves) t += " " + m;
    t += "\nmaxDepth " + std::to_string(r.maxDepth);
    t += "\nmaxNodes " + std::to_string(r.maxNodes);
    t += "\nfullStrength " + std::to_string(r.fullStrength ? 1 : 0);
    t += "\nminTime " + number(r.minTimeMillis);
    t += "\nmaxTime " + number(r.maxTimeMillis);
    t += "\nbook " + std::to_string(r.bookEnabled ? 1 : 0);
    t += "\nrandom " + std::to_string(r.randomMode ? 1 : 0);
    t += "\nsession " + std::to_string(r.session);
    t += "\nseed " + std::to_string(r.seed);
    return t;
}

std::string toText(const ThinkAnswer& a) {
    std::string error = a.error;
    std::replace(error.begin(), error.end(), '\n', ' ');
    return "command " + a.command + "\nnodes " + std::to_string(a.nodes) + "\ncancelled " +
           std::to_string(a.cancelled ? 1 : 0) + "\nerror " + error;
}

ThinkRequestText requestFromText(std::string_view text) {
    FieldReader f(text);
    ThinkRequest r;
    if (const auto v = f.next("fen")) r.startFen = *v;
    if (const auto v = f.next("moves")) {
        std::string_view rest = *v;
        while (!rest.empty()) {
            const size_t blank = rest.find(' ');
            const std::string_view m = rest.substr(0, blank);
            if (!m.empty()) r.moves.emplace_back(m);
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
    }
    const auto maxDepth = f.integer("maxDepth", INT_MIN, INT_MAX);
    const auto maxNodes = f.integer("maxNodes", INT_MIN, INT_MAX);
    const auto fullStrength = f.flag("fullStrength");
    const auto minTime = f.real("minTime");
    const auto maxTime = f.real("maxTime");
    const auto book = f.flag("book");
    const auto random = f.flag("random");
    const auto session = f.unsignedInteger("session");
    const auto seed = f.unsignedInteger("seed");
    if (!f.finish()) return {{}, f.error};
    r.maxDepth = static_cast<int>(*maxDepth);
    r.maxNodes = static_cast<int>(*maxNodes);
    r.fullStrength = *fullStrength;
    r.minTimeMillis = *minTime;
    r.maxTimeMillis = *maxTime;
    r.bookEnabled = *book;
    r.randomMode = *random;
    r.session = *session;
    r.seed = *seed;
    return {std::move(r), ""};
}

ThinkAnswerText answerFromText(std::string_view text) {
    FieldReader f(text);
    ThinkAnswer a;
    if (const auto v = f.next("command")) a.command = *v;
    const auto nodes = f.integer("nodes", 0, INT_MAX);
    const auto cancelled = f.flag("cancelled");
    if (const auto v = f.next("error")) a.error = *v;
    if (!f.finish()) return {{}, f.error};
    a.nodes = static_cast<int>(*nodes);
    a.cancelled = *cancelled;
    return {std::move(a), ""};
}

}  // namespace orvane
