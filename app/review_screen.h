// The review screen: a game gone through by the engine (GAME_REVIEW), shown over the whole
// screen with a board of its own, the evaluation graph (White's winning chance), the moves
// around the one shown with their marks, both sides' accuracy and counts, and the buttons
// back, forward, "Try again", "Copy game" and close.
//
// The review's searches run away from the main loop (the platform's ReviewWork), one position a
// request, the next asked for as each answer comes; the screen stays live and the positions
// already judged can be stepped through meanwhile. Closing the screen stops the search under
// way and drops its answer; opening it again goes on from the next position. The review and the place shown
// are kept in the stored values ("review") beside the game, and come back at the next launch,
// open again when the screen was open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "review.h"

namespace orvane {
class GAME;
}

namespace orvane::app {

class Main;

class ReviewScreen {
public:
    static constexpr const char* storeKey = "review";

    explicit ReviewScreen(Main& main);
    ~ReviewScreen();
    ReviewScreen(const ReviewScreen&) = delete;
    ReviewScreen& operator=(const ReviewScreen&) = delete;

    // Opens the review of the game in play (its moves up to the one shown), going on with the
    // review of the same game when there is one; false (with a notice) for a game without moves.
    bool open();
    void close();
    bool isOpen() const { return root_ != nullptr; }
    // Asks for the next position's judgement when the review is open, not complete and none is
    // under way; the main loop calls it every tick.
    void tick();
    // A position's judgement is under way.
    bool judging() const { return judging_; }
    // Shows the position after `ply` moves (0: the start), clamped to the game.
    void goTo(int ply);
    int ply() const { return ply_; }
    // "Try again" at the move shown: the position before it becomes a new game against the
    // computer, the user on the side that made it. False when the move shown has no mark.
    bool tryAgain();
    // The screen's new layout after the screen has turned or changed size (nothing when the
    // size is the one laid out for).
    void relayout(bool always = false);

    // The review of the game, null before one has been asked for.
    const GAME_REVIEW* review() const { return review_.get(); }
    // The review when it is of the game's played moves, else null.
    const GAME_REVIEW* reviewOf(const GAME& game) const;
    // The move shown, when it is a reviewed one.
    std::optional<MoveReview> shownMove() const;

    // Stored form: written when it has changed, read once at launch (reopening the screen
    // when it was open). A text that does not read is dropped with a log line.
    void save();
    void restore();
    std::string storeText() const;

    // The graphics a player taps (for the tests): a move cell by its move number (the cells
    // of the moves in view only), the graph and the buttons.
    platform::GraphicPtr moveCell(int moveIndex) const;
    platform::GraphicPtr graph() const { return graph_; }
    platform::GraphicPtr button(const std::string& name) const;
    platform::GraphicPtr progressFill() const { return progressFill_; }
    std::string noteText() const;
    std::string summaryText(bool white) const;

private:
    struct Layout;
    void build();
    void refresh();
    void drawBoard();
    void drawGraph();
    void drawMoves();
    void drawTexts();
    void buttonTap(const std::string& name);
    void graphTouch(platform::Point local);
    void copyGame();
    bool startReview(const std::string& fen, const std::vector<MOVE>& moves);
    void judgeNext();
    void stopJudging();

    Main& main_;
    std::unique_ptr<GAME_REVIEW> review_;
    std::string fen_;  // the reviewed game's start position
    int ply_ = 0;
    bool dirty_ = false;
    bool judging_ = false;
    bool failed_ = false;           // a judgement that did not read: the review goes no further
    std::uint64_t generation_ = 0;  // of review_, so that an answer for an earlier review is dropped
    std::string lastStored_;

    platform::GraphicPtr root_;  // on the stage while open
    platform::GraphicPtr cover_;
    platform::GraphicPtr panel_;
    platform::GraphicPtr boardLayer_;
    platform::GraphicPtr graph_;
    platform::GraphicPtr graphBars_;
    platform::GraphicPtr progressTrack_;
    platform::GraphicPtr progressFill_;
    platform::GraphicPtr movesLayer_;
    platform::GraphicPtr summary_[2];
    platform::GraphicPtr note_;
    std::vector<platform::GraphicPtr> buttons_;
    std::vector<std::pair<int, platform::GraphicPtr>> cells_;
    std::unique_ptr<Layout> layout_;
    platform::Size laidOutFor_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane::app
