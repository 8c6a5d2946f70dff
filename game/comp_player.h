// The computer opponent: plays from the opening book while the book knows the position,
// otherwise searches within limits derived from one strength number, the difficulty, and
// claims a draw when it is not ahead and the rules allow one. Beside the difficulties 0..199
// there is the full-strength player, FULL_STRENGTH, which searches without depth or node
// limits for about a second a move, with the stronger search (SearchLimits::fullStrength).
//
// The clock: the app's clocks only count the time each side has used; no side can run out,
// so there is nothing to budget against. The computer therefore thinks for fixed times: the
// levels are bounded by their depth and node limits within DEFAULT_MIN/MAX_TIME_MILLIS, the
// full-strength player takes FULL_STRENGTH_MILLIS a move, so that a person's wait is the same
// on every move. Under a real clock (orvane-uci) the rule of time_control.h applies: the
// levels keep their limits and only shorten them to fit the clock, full strength spends a
// thirtieth of what is left and most of the increment, scaled by its search.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player.h"
#include "position.h"
#include "tt.h"

namespace orvane {

class GAME;
class Registry;
class SEARCH;
struct MoveList;
struct SearchLimits;

class COMP_PLAYER : public PLAYER {
public:
    // The search limits that a difficulty (0..199) gives.
    struct Limits {
        int maxDepth;
        int maxNodes;
    };
    static Limits limitsFor(int difficulty);

    // The difficulty of the full-strength player, and its search: as deep as its time allows,
    // FULL_STRENGTH_MILLIS a move, root moves best-ordered first and the clock looked at
    // every FULL_STRENGTH_CHECK_INTERVAL nodes (the engine front end's search under a time).
    static constexpr int FULL_STRENGTH = -1;
    static constexpr double FULL_STRENGTH_MILLIS = 1000;
    static constexpr int FULL_STRENGTH_DEPTH = 98;
    static constexpr int FULL_STRENGTH_CHECK_INTERVAL = 1000;
    // Its caches are bounded: a table of 2^21 slots (32 MB, made as the searches touch it)
    // and evaluation caches of 2^16 slots. A second a move stores well under a million
    // entries, which the table holds; the unbounded caches would grow to hundreds of MB
    // within a game, and a table of 64 MB beside the app's own memory takes a phone's app
    // past 150 MB (tests/app/qt_play_probe.cpp --games 10 measures it).
    static constexpr int FULL_STRENGTH_TT_BITS = 21;
    // The full-strength search without its clock or budget: the player adds its times, the
    // game review a node budget. Every search that plays or judges at full strength starts here.
    static SearchLimits fullStrengthLimits();

    // The registry's prototype; Init1 (stage 2 of the start-up) gives it its limits.
    explicit COMP_PLAYER(Registry& registry);
    ~COMP_PLAYER() override;

    std::unique_ptr<PLAYER> clone() const override;
    std::string getCommand(const POSITION& pos) override;
    // The command for pos in a game that passed through the positions with the keys in
    // history (oldest first, pos itself not among them); getCommand with the game's keys.
    std::string answer(const POSITION& pos, const std::vector<uint32_t>& history);
    bool isHumanPlayer() const override { return false; }
    void useBook(bool on) override { bookEnabled = on; }
    void timeLimit(int minTimeMillis, int maxTimeMillis, bool randomMode) override;
    void clearTT() override;

    // Limits (and, at full strength, times) from the registry's difficulty, a new empty
    // table, and the game that is current now (the one this player belongs to).
    void Init1();

    // The draw claim available now or after the move, "" if none. Appends the position's
    // key at index count of the list (growing it when needed); the position is unchanged.
    std::string canClaimDraw(POSITION& pos, std::vector<uint32_t>& posHashList, int count, const MOVE& move);

    // 100·e^(−d²/2) rounded up, d = (best − score) / 100 pawns.
    static int moveProbWeight(int score, int bestScore);

    // The times of a computer player: it stops after the root move during which the first
    // has passed (from depth 2 on, unless more time is needed), and at the second at the latest.
    static constexpr double DEFAULT_MIN_TIME_MILLIS = 8000;
    static constexpr double DEFAULT_MAX_TIME_MILLIS = 10000;

    double minTimeMillis = DEFAULT_MIN_TIME_MILLIS;
    double maxTimeMillis = DEFAULT_MAX_TIME_MILLIS;
    int maxDepth = 5;
    int maxNodes = 100000;  // negative: none
    bool fullStrength = false;
    bool verbose = false;
    // A stop from outside the game (a front end's interrupt): once it reads true the search
    // unwinds at its next look at the limits and the answer is its best move so far.
    const std::atomic<bool>* stopFlag = nullptr;
    std::optional<TRANSP_TABLE> tt;
    bool bookEnabled = true;
    bool randomMode = false;
    SEARCH* currentSearch = nullptr;
    int lastSearchNodes = 0;  // nodes of the latest search, 0 when the answer needed none
    // A new number whenever this player starts from nothing (made, or its table cleared): a
    // copy of the player elsewhere starts afresh at the same points and so plays alike.
    uint64_t session = 0;

private:
    // In random mode: a move drawn by the weights of the scores of a depth-1 search (best
    // is its answer, moves its root moves with their scores).
    MOVE semiRandomMove(const MOVE& best, const MoveList& moves);

    Registry& reg;
    GAME* game = nullptr;
};

}  // namespace orvane
