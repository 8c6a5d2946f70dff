// The engine behind the Universal Chess Interface: reads one command line at a time and
// answers through a line sink. A search runs on a thread of its own, so stop, isready and
// quit are answered while it runs (from any thread: UciSession gives them from its reader); the engine's
// objects (registry, table, position) are touched by the search thread while it searches and by the caller's
// thread otherwise.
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
#include <vector>

#include "registry.h"
#include "strength.h"
#include "time_control.h"

namespace orvane {

class UciEngine {
public:
    using Output = std::function<void(std::string_view line)>;

    static constexpr int DEFAULT_HASH_MB = 64;

    explicit UciEngine(Output out);
    ~UciEngine();
    UciEngine(const UciEngine&) = delete;
    UciEngine& operator=(const UciEngine&) = delete;

    // Handles one line of input; false after quit.
    bool command(std::string_view line);
    // End of input: a search under limits runs to its end, an infinite one is stopped; its
    // bestmove is written before this returns.
    void finish();
    // Whether line must wait for the running search: a command that changes the engine's
    // state, while a search under limits (not go infinite or ponder) has not answered yet.
    // Such a line is best held back until searchRunning() turns false, reading on meanwhile
    // for stop, isready and quit; given to command at once, it stops the search first.
    bool waitsForSearch(std::string_view line);
    bool searchRunning();
    // Returns once no search runs (at once when none does).
    void waitForSearchEnd();
    // A line of its own to the GUI: "info string text".
    void info(std::string_view text) const;

private:
    struct GoParams {
        ClockState clock;
        int depth = -1;
        long long nodes = -1;
        bool infinite = false;
        bool ponder = false;
        std::vector<std::string> searchMoves;
    };
    struct Job {
        explicit Job(const POSITION& p) : pos(p) {}
        POSITION pos;
        std::vector<uint32_t> hashList;
        MoveList moves;
        int maxDepth = 0;
        int maxNodes = -1;
        long long hardNodes = -1;
        MoveTime time;
        bool appLimits = false;  // the computer player's limits (Difficulty 0..199)
        bool strong = false;     // the full-strength search
        int lines = 1;           // the best moves to report (MultiPV)
    };
    // What a search has done so far, for its info lines.
    struct Progress {
        double tStart = 0;
        long long nodesBefore = 0;    // nodes of the searches before the running one
        int movesBefore = 0;          // root moves taken out of the running search's list
        bool helpersRunning = false;  // their nodes count too
    };

    void uci();
    void newGame();
    void clearHash();
    void setOption(const std::vector<std::string>& args);
    void position(const std::vector<std::string>& args);
    void go(const std::vector<std::string>& args);
    void stop();
    void ponderHit();
    void joinSearch();
    // A command that changes the engine's state ends a running search first (its bestmove
    // comes before the command takes effect).
    void stopAndJoin();
    void runSearch(Job job);
    // Threads: the helpers search the same root as the main search, on their own positions,
    // caches, killers and history, sharing the transposition table, until it is done.
    void startHelpers(const Job& job);
    long long stopHelpers();  // their nodes
    void setThreads(int n);
    MOVE searchLines(Job& job, Progress& run, const SearchListener& listener);
    // The moves of pv in coordinates, each after a space; m alone when pv is empty.
    static std::string pvText(const std::vector<MOVE>& pv, const MOVE& m);
    // The figures of the go command so far, the running search's runningNodes included.
    std::string statsText(const Progress& run, long long runningNodes) const;
    void send(std::string_view line) const;
    MoveTime timeFor(const GoParams& p) const;
    // Full strength, not a level: the stronger search and its clock rule. UCI_LimitStrength
    // keeps the calibrated search even where it picks the full-strength card's Elo.
    bool strongSearch() const { return !limitStrength && difficulty < 0; }

    Output out;
    mutable std::mutex outMutex;
    std::unique_ptr<Registry> reg;
    std::optional<TRANSP_TABLE> tt;
    POSITION pos;
    std::vector<uint32_t> hashList;  // keys of the positions before pos, oldest first

    bool ownBook = true;
    int difficulty = -1;
    int moveOverhead = 30;
    int hashMB = DEFAULT_HASH_MB;
    int multiPV = 1;
    bool limitStrength = false;
    const std::vector<Strength> strengths = playableStrengths();
    int uciElo = 0;  // the strongest level's until set
    struct Helper {
        std::unique_ptr<Registry> reg;
        std::thread thread;
        long long nodes = 0;                  // of its last search, read once it has ended
        std::atomic<long long> liveNodes{0};  // its nodes so far, as of its last root move
    };
    std::vector<std::unique_ptr<Helper>> helpers;  // Threads - 1 of them
    std::atomic<bool> helperStop{false};

    // The running search. stopFlag is its hard stop; holdBestMove keeps the answer back
    // until stop or ponderhit (go infinite, go ponder), as the protocol wants.
    std::thread worker;
    std::thread watchdog;
    std::atomic<bool> stopFlag{false};
    std::mutex stateMutex;
    std::condition_variable stateChanged;
    bool searching = false;
    bool holdBestMove = false;
    bool pondering = false;
    GoParams ponderParams;
};

}  // namespace orvane
