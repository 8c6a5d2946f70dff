// The computer player's answer worked out away from the game that asks for it: a request holds
// what the player needs (the game's line as text, the player's settings, a seed for its random
// draws), a THINKER answers it on registry tables of its own, and a THINK_WORKER does that on a
// thread of its own. Requests of one player carry its session, so the thinker's player keeps
// its table from one move to the next exactly as the player in the game does, and a thinker
// built on the game registry's tables plays the moves that player would play.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "book.h"
#include "hash.h"

namespace orvane {

class COMP_PLAYER;
class GAME;
class Registry;

// The tables of a registry that come from its random source: the Zobrist keys and the book
// (whose lines are skipped at random when it is built). A thinker with these plays as the
// registry's own players would.
struct ThinkTables {
    HASH hash;
    std::unordered_map<uint32_t, std::vector<BookEntry>> bookMap;
    int numBookMoves = -1;

    static std::shared_ptr<const ThinkTables> of(const Registry& reg);
};

struct ThinkRequest {
    std::string startFen;            // the position the game's line starts from
    std::vector<std::string> moves;  // the line played since, coordinate moves, up to the position to answer
    // The player's settings, as its Init1, useBook and timeLimit left them.
    int maxDepth = 0;
    int maxNodes = 0;
    bool fullStrength = false;
    double minTimeMillis = 0;
    double maxTimeMillis = 0;
    bool bookEnabled = true;
    bool randomMode = false;
    uint64_t session = 0;  // COMP_PLAYER::session of the player asking
    uint64_t seed = 0;     // the player's random draws (book choice, random mode) come from it
    // The tables to answer with; none: the thinker's own (drawn from its seed).
    std::shared_ptr<const ThinkTables> tables;
};

struct ThinkAnswer {
    std::string command;  // a coordinate move, a draw claim, or "swap" without a legal move
    int nodes = 0;        // of the search, 0 when the answer needed none
    bool cancelled = false;
    std::string error;  // the request did not read (then command is "")
};

// Requests and answers as text, for a thinker in another process or module (a web worker):
// one "name value" line per field, in a fixed order; the tables do not travel. Reading takes
// the whole text or refuses it with the reason.
std::string toText(const ThinkRequest& request);
std::string toText(const ThinkAnswer& answer);
struct ThinkRequestText {
    std::optional<ThinkRequest> request;
    std::string error;
};
ThinkRequestText requestFromText(std::string_view text);
struct ThinkAnswerText {
    std::optional<ThinkAnswer> answer;
    std::string error;
};
ThinkAnswerText answerFromText(std::string_view text);

// The request for the player's next move in the game (the player's position is the game's).
ThinkRequest thinkRequest(const GAME& game, const COMP_PLAYER& player, const TEXTIO& textIO, uint64_t seed);

// Answers requests one at a time on registry tables of its own, made at the first request
// (from the request's tables, or from tableSeed when it has none) on the thread that asks.
class THINKER {
public:
    explicit THINKER(uint64_t tableSeed = 1);
    ~THINKER();
    THINKER(const THINKER&) = delete;
    THINKER& operator=(const THINKER&) = delete;

    // stop, once it reads true, ends the search at its next look at the limits; the answer is
    // then marked cancelled.
    ThinkAnswer answer(const ThinkRequest& request, const std::atomic<bool>* stop = nullptr);

    // The clock of the searches' time limits (the real one by default), and the player of the
    // present session, none before the first request: for tests that count time in nodes.
    void setClock(Clock c) { clock = std::move(c); }
    const COMP_PLAYER* currentPlayer() const { return player.get(); }

private:
    void build(const ThinkRequest& request);

    uint64_t tableSeed;
    SeededRandom draws;
    Clock clock = steadyMillis;
    std::unique_ptr<Registry> reg;
    std::shared_ptr<const ThinkTables> tablesUsed;
    std::unique_ptr<COMP_PLAYER> player;
    uint64_t session = 0;
    bool playerFullStrength = false;
};

// A THINKER on a thread of its own. submit hands over a request (stopping the one that runs, if
// any); done runs on the worker thread with the answer, never for a request that was stopped.
// The destructor stops the work and joins the thread.
class THINK_WORKER {
public:
    using Done = std::function<void(const ThinkAnswer&)>;

    explicit THINK_WORKER(uint64_t tableSeed = 1);
    ~THINK_WORKER();
    THINK_WORKER(const THINK_WORKER&) = delete;
    THINK_WORKER& operator=(const THINK_WORKER&) = delete;

    // The number of the request, never 0.
    uint64_t submit(ThinkRequest request, Done done);
    // Stops the request that runs or waits; its done is not called.
    void cancel();
    // No request waits or runs.
    bool idle() const;

private:
    void run();

    THINKER thinker;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<ThinkRequest> pending;
    Done pendingDone;
    uint64_t pendingNumber = 0;
    uint64_t lastNumber = 0;
    uint64_t runningNumber = 0;  // 0 while nothing runs
    std::atomic<bool> stop{false};
    bool quit = false;
    std::thread thread;
};

}  // namespace orvane
