// The game actions of Main, unfolded with undo and help from the options button: resign, and a
// draw button that offers a draw, accepts one the other person offered, or claims one when the
// position allows it (threefold repetition, fifty moves). Each acts on a second tap; the first
// only asks for it. They go through the game's own "resign" and "draw ..." commands.
#include "main_controller.h"

namespace orvane::app {

namespace {

const char* const resignText = "Resign";
const char* const confirmText = confirmTapText;

}  // namespace

std::string Main::drawCommand() {
    GAME* g = Game();
    if (!g) return "";
    if (g->claimHolds(true, std::nullopt)) return "draw rep";
    if (g->claimHolds(false, std::nullopt)) return "draw 50";
    if (g->haveDrawOffer()) return "draw accept";
    return "draw offer ";
}

bool Main::gameActionsAvailable() {
    GAME* g = Game();
    if (!g || match_.isPuzzleGameMatch() || !boardInput_ || g->getGameState() != GAMESTATE::ALIVE)
        return false;
    const PLAYER* p = g->pos.whiteMove ? g->whitePlayer.get() : g->blackPlayer.get();
    return p->isHumanPlayer();
}

std::string Main::actionText(const std::string& name) {
    if (pendingAction_ == name) return confirmText;
    if (name == "resign_BTN") return resignText;
    const std::string draw = drawCommand();
    return draw == "draw accept"            ? "Accept draw"
           : draw.starts_with("draw offer") ? "Offer draw"
                                            : "Claim draw";
}

bool Main::resignAvailableWhileThinking() {
    GAME* g = Game();
    return g && computerThinking() && !match_.isPuzzleGameMatch() && g->getGameState() == GAMESTATE::ALIVE;
}

void Main::gameActionSelect(const std::string& name) {
    // While the computer thinks the user may still resign.
    const bool resignWhileThinking = name == "resign_BTN" && resignAvailableWhileThinking();
    if (!gameActionsAvailable() && !resignWhileThinking) {
        closeGameOptions();
        return;
    }
    if (pendingAction_ != name) {
        // The first tap asks for a second one; the options stay out for it.
        pendingAction_ = name;
        keepOptionsOutForASecondTap();
        return;
    }
    GAME& g = *Game();
    const std::string command = name == "resign_BTN" ? std::string("resign") : drawCommand();
    closeGameOptions();
    if (resignWhileThinking) {
        stopThinking();
        // "resign" gives up for the side to move, which is the computer's now.
        g.resignState = g.pos.whiteMove ? GAMESTATE::RESIGN_BLACK : GAMESTATE::RESIGN_WHITE;
    } else {
        g.processString(command);
    }
    moveTo() = "";
    board_.removeEffected();
    board_.ShowCursor("");
    if (g.getGameState() != GAMESTATE::ALIVE) {
        endedByAction();
    } else if (command.starts_with("draw offer")) {
        services_.messages->notice("Draw offered with your next move");
    }
}

void Main::endedByAction() {
    services_.clocks->stopPlayer();
    services_.clocks->stopOpponent();
    displayAllPosition();
    updateList();
    services_.messages->gameOver(Game()->getGameStateString());
}

bool Main::answerDrawOffer() {
    GAME& g = *Game();
    // Declined, the offer is answered by the computer's move, which carries none.
    if (!g.haveDrawOffer()) return false;
    // The computer takes the draw when it is not ahead, as it claims draws only then.
    if (reg_->Evaluate.evalPos(g.pos) > 0) {
        services_.messages->notice("Draw offer declined");
        return false;
    }
    g.processString("draw accept");
    endedByAction();
    return true;
}

}  // namespace orvane::app
