// Game review: every position of a game judged by the full-strength search under a fixed node
// budget, and each move classed by how much of the mover's winning chance it gave away.
//
// The analyser runs one position per step on an engine of its own (a registry with a fixed seed,
// its caches bounded), so it can live on a worker thread beside the game, so a caller with a screen shows
// progress between steps and can stop in the middle of one; each position is searched from the state of a new
// game (cleared table, killers and evaluation caches), so a position's result depends only on
// the game and the budget: the same on every machine, and a review resumed from its stored
// form ends as an uninterrupted one does.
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

#include "book.h"
#include "pgn.h"
#include "position.h"
#include "tt.h"

namespace orvane {

class Registry;

// The winning chance of the side to move, 0..100, from a search score in centipawns; mate
// scores give 0 or 100.
double winChance(int score, double scale);

// A move's accuracy, 0..100, from the drop of the mover's winning chance.
double moveAccuracy(double drop);

enum class MoveClass { Good, Book, Forced, Inaccuracy, Mistake, Blunder };

// The search's judgement of one position of the game.
struct PositionEval {
    int score = 0;           // for the side to move; mate scores near SEARCH::MATE0
    MOVE best;               // the empty move where there is no legal move
    std::vector<MOVE> line;  // the engine's line, starting with best
    int nodes = 0;           // 0 where nothing was searched (no legal move)
};

// One move of the game as the review sees it.
struct MoveReview {
    MOVE move;
    std::string san;
    bool white = true;  // the mover
    MoveClass kind = MoveClass::Good;
    double winBefore = 50;  // the mover's winning chance before the move ...
    double winAfter = 50;   // ... and after it
    double drop = 0;        // winBefore - winAfter, 0 when the move is the engine's own choice
    double accuracy = 100;
    bool counted = true;  // book and forced moves do not count towards accuracy
    // The engine's move in the position before, and its line, in SAN (empty when the move
    // played is the engine's choice).
    std::vector<std::string> betterLine;
};

struct SideSummary {
    double accuracy = 100;  // 100 for a side without counted moves
    int moves = 0;          // counted moves
    int inaccuracies = 0, mistakes = 0, blunders = 0;
};

struct ReviewSettings {
    // Nodes per position: about 60 ms a position natively, so a game of 41 moves (82
    // positions) takes some 5 s here and 9 s in Chromium, under the 15 s asked of a browser.
    static constexpr int DEFAULT_NODES = 60000;
    // The logistic scale of winChance for this engine's centipawns, fitted to the results of
    // its own games (tools/review_bench/fit_scale.mjs: 136 games of orvane-uci against itself
    // at eight difficulties, 16988 positions judged by the review at 60000 nodes).
    static constexpr double DEFAULT_WIN_SCALE = 0.004138;
    static constexpr double INACCURACY = 10, MISTAKE = 20, BLUNDER = 30;
    // Plies of the better line kept for each move.
    static constexpr int LINE_PLIES = 8;

    int nodesPerPosition = DEFAULT_NODES;
    double winScale = DEFAULT_WIN_SCALE;
};

class GAME_REVIEW {
public:
    // The seed of the review's own registry: the table's keys, and so the searches' trees, are
    // the same in every review, whatever registry the game was played with.
    static constexpr uint64_t REGISTRY_SEED = 1;

    // A review of the game of moves from the position of startFEN; nothing is searched yet.
    // None, with the reason in error, when the FEN does not read or a move is not legal
    // where it is played.
    static std::unique_ptr<GAME_REVIEW> make(std::string_view startFEN, const std::vector<MOVE>& moves,
                                             ReviewSettings settings = {}, std::string* error = nullptr);
    // The same with the moves as text (coordinate moves or SAN).
    static std::unique_ptr<GAME_REVIEW> makeFromText(std::string_view startFEN,
                                                     const std::vector<std::string>& moves,
                                                     ReviewSettings settings = {},
                                                     std::string* error = nullptr);
    static std::unique_ptr<GAME_REVIEW> make(const PgnGame& game, ReviewSettings settings = {},
                                             std::string* error = nullptr);
    ~GAME_REVIEW();

    // Judges the next position. False when all are judged or when stop read true during the
    // search; a stopped position is left unjudged and the next step searches it again.
    bool step(const std::atomic<bool>* stop = nullptr);
    // The judgement of the position after ply moves, without keeping it; none when stop read
    // true during the search. The same as step gives for that position.
    std::optional<PositionEval> judge(int ply, const std::atomic<bool>* stop = nullptr);
    // A judgement made elsewhere (by another review of the same game and budget), as the line
    // store writes for it, kept as the next position's; the reason when it does not read or
    // does not fit that position, and nothing is kept then.
    std::optional<std::string> addEvaluation(std::string_view line);
    // One judged position as store writes it.
    static std::string evaluationText(const PositionEval& e);
    // Steps until complete or stopped; progress(done, total) after each position, and
    // returning false from it also stops.
    bool run(const std::function<bool(int done, int total)>& progress = {},
             const std::atomic<bool>* stop = nullptr);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    int positionsDone() const { return static_cast<int>(evals_.size()); }
    bool complete() const { return positionsDone() == positionCount(); }

    const POSITION& startPosition() const { return positions_.front(); }
    // The position after ply moves, 0 <= ply <= gameMoves().size().
    const POSITION& position(int ply) const { return positions_[static_cast<std::size_t>(ply)]; }
    const std::vector<MOVE>& gameMoves() const { return moves_; }
    const ReviewSettings& settings() const { return settings_; }
    // The judged positions, from the start, positionsDone() of them.
    const std::vector<PositionEval>& evaluations() const { return evals_; }
    // White's winning chance in each judged position.
    std::vector<double> whiteWinChances() const;
    // The moves whose positions before and after are judged, in order.
    std::vector<MoveReview> moves() const;
    SideSummary summary(bool white) const;

    // The judged positions as text (stored beside the game), and a review made from it again.
    // restore refuses, with the reason, a text made for another game or budget, or one that
    // does not read; nothing of it is taken then.
    std::string store() const;
    std::optional<std::string> restore(std::string_view text);

    // The game as PGN with the review's marks: an [%eval] comment after each judged move, the
    // class as $6 / $2 / $4 and the better move's line as a variation.
    std::string annotatedPGN(std::string_view result, const PgnTags& tags) const;

private:
    std::optional<std::string> readEvaluation(std::size_t ply, std::string_view line, PositionEval& e) const;
    GAME_REVIEW(std::unique_ptr<Registry> reg, const POSITION& start, std::vector<MOVE> moves,
                ReviewSettings settings);
    bool isBookMove(int ply) const;

    std::unique_ptr<Registry> ownRegistry;
    Registry& reg;
    // Every line of the opening book: the player's book skips lines at random, and a move
    // from any of them is a book move.
    Random noSkipping = [] { return 0.0; };
    BOOK book;
    ReviewSettings settings_;
    std::vector<MOVE> moves_;
    std::vector<POSITION> positions_;  // before each move, then the last
    std::vector<uint32_t> keys_;       // their keys
    std::vector<PositionEval> evals_;
    TRANSP_TABLE tt;
};

// One position of a game to judge away from the screen (on a thread, in a web worker): the game
// as text, the budget and the place of the position. The answer carries the judgement as the
// line GAME_REVIEW::store writes for it, for GAME_REVIEW::addEvaluation.
struct ReviewRequest {
    std::string startFen;
    std::vector<std::string> moves;  // the whole game, coordinate moves
    int nodesPerPosition = ReviewSettings::DEFAULT_NODES;
    int ply = 0;  // the position after ply moves
};

struct ReviewAnswer {
    int ply = 0;
    std::string evaluation;  // empty when the request did not read (then error says why)
    std::string error;
};

ReviewRequest reviewRequest(std::string_view startFen, const std::vector<MOVE>& moves, int nodesPerPosition,
                            int ply);

// Requests and answers as text, one "name value" line a field in a fixed order; reading takes
// the whole text or refuses it with the reason.
std::string toText(const ReviewRequest& request);
std::string toText(const ReviewAnswer& answer);
struct ReviewRequestText {
    std::optional<ReviewRequest> request;
    std::string error;
};
ReviewRequestText reviewRequestFromText(std::string_view text);
struct ReviewAnswerText {
    std::optional<ReviewAnswer> answer;
    std::string error;
};
ReviewAnswerText reviewAnswerFromText(std::string_view text);

// Answers review requests one at a time, keeping the review of the last game asked about (so a
// game's positions asked one after another share its setup). Each position is searched from
// the state of a new game, so the answer is the one the screen's own review would give.
class REVIEW_JUDGE {
public:
    // stop, once it reads true, ends the search; the answer is then empty (no evaluation, no
    // error).
    ReviewAnswer answer(const ReviewRequest& request, const std::atomic<bool>* stop = nullptr);

private:
    std::unique_ptr<GAME_REVIEW> review;
    std::string gameKey;
};

// A REVIEW_JUDGE on a thread of its own. submit hands over a request (stopping the one that
// runs, if any); done runs on the worker thread with the answer, never for a request that was
// stopped. The destructor stops the work and joins the thread.
class REVIEW_WORKER {
public:
    using Done = std::function<void(const ReviewAnswer&)>;

    REVIEW_WORKER();
    ~REVIEW_WORKER();
    REVIEW_WORKER(const REVIEW_WORKER&) = delete;
    REVIEW_WORKER& operator=(const REVIEW_WORKER&) = delete;

    // The number of the request, never 0.
    uint64_t submit(ReviewRequest request, Done done);
    // Stops the request that runs or waits; its done is not called.
    void cancel();

private:
    void run();

    REVIEW_JUDGE judge;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<ReviewRequest> pending;
    Done pendingDone;
    uint64_t lastNumber = 0;
    bool running = false;
    std::atomic<bool> stop{false};
    bool quit = false;
    std::thread thread;
};

}  // namespace orvane
