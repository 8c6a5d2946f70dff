// Stepping through the game in play, the back and forward option buttons of Main: back takes
// back one move and forward plays the next one of the line again, so any position of the game
// can be shown and the moves taken back with undo can be replayed. While a position stepped back
// to is shown against the computer, the computer waits; a move the user makes there replaces
// the moves after it, and so it asks first: the same move made again plays on. Undo is a take
// back, not a look back: a move after it plays at once, as it always has.
#include "main_controller.h"

namespace orvane::app {

namespace {

const char* const playOnQuestion = "Play on from here? The later moves go: make the move again";

bool twoPeople(const GAME& g) { return g.whitePlayer->isHumanPlayer() && g.blackPlayer->isHumanPlayer(); }

}  // namespace

bool Main::movesAhead() const {
    const GAME* g = reg_ ? reg_->Game.get() : nullptr;
    return g && g->currentMove < static_cast<int>(g->moveList.size());
}

bool Main::canStep(int plies) {
    const GAME* g = Game();
    if (!g || match_.isPuzzleGameMatch()) return false;
    return plies < 0 ? g->currentMove > 0 : movesAhead();
}

bool Main::reviewing() const { return reviewing_ && movesAhead(); }

bool Main::waitsInReview() {
    const GAME* g = Game();
    return g && reviewing() && !twoPeople(*g) && match_.reverse() == g->pos.whiteMove;
}

void Main::stepThrough(int plies) {
    if (!canStep(plies)) return;
    GAME& g = *Game();
    // A computer move not shown yet is taken back or shown with the others, a think under way is
    // dropped; the user's clock runs.
    const bool thinking = stopThinking();
    if (dropPendingShows() || thinking) {
        setBoardInput(true);
        services_.clocks->stopOpponent();
        services_.clocks->startPlayer();
    }
    g.processString(plies < 0 ? "undo" : "redo");
    // Each step hands the turn over with the players. The think had no move of the computer's
    // to take back: the user's move alone goes, and the user's player stands to move again.
    if (thinking && plies < 0 && !twoPeople(g)) g.processString("swap");
    reviewing_ = true;
    playOnAsked_.clear();
    moveTo() = "";
    board_.removeEffected();
    // The position shown again is no new end of the game: its game-over flow has run.
    gameOverShown_ = true;
    displayAllPosition();
    board_.ShowMovedTo(g.currentMove > 0 ? TEXTIO::squareToString(g.moveList[g.currentMove - 1].to) : "");
    updateList();
    mess = false;
    // The options stay out for the next step, with what is offered now.
    options_.unfold();
    keepOptionsOutForASecondTap();
}

bool Main::confirmPlayOn(const std::string& command) {
    if (!reviewing() || playOnAsked_ == command) {
        playOnAsked_.clear();
        reviewing_ = false;
        return true;
    }
    playOnAsked_ = command;
    board_.removeEffected();
    board_.ShowCursor("");
    services_.messages->notice(playOnQuestion);
    return false;
}

}  // namespace orvane::app
