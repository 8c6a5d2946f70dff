// The draw claim that names a move, of Main: when the move the user has just chosen on the board
// would reach the third repetition or the fifty-move mark, the board offers two plates, "Play"
// with the move's SAN and "Claim draw". Play makes the move as usual; the claim asks for a
// second tap like the other game actions and then ends the game through the game's own
// "draw rep <move>" or "draw 50 <move>", the move itself not played. A tap anywhere else drops
// the move with its selection.
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;

namespace {

constexpr const char* claimText = "Claim draw";
constexpr const char* confirmText = confirmTapText;
constexpr double plateGap = 20;

bool holds(const GraphicPtr& g, platform::Point at) {
    return g && at.x >= g->x() && at.y >= g->y() && at.x < g->x() + g->width() && at.y < g->y() + g->height();
}

}  // namespace

std::string Main::claimWithMove(const std::string& move) {
    GAME* g = Game();
    if (!g) return "";
    const std::optional<MOVE> m = reg_->TextIO.stringToMove(g->pos, move);
    if (!m) return "";
    // Judged by the game's own rules for the claim, without playing the move.
    if (g->claimHolds(true, m)) return "draw rep " + move;
    // Past the mark already, the draw button claims on the position itself; only the move that
    // reaches the mark offers the choice.
    if (g->pos.halfMoveClock < 100 && g->claimHolds(false, m)) return "draw 50 " + move;
    return "";
}

bool Main::offerDrawClaim(const std::string& move) {
    closeDrawClaim();
    if (!gameActionsAvailable()) return false;
    const std::string command = claimWithMove(move);
    if (command.empty()) return false;
    GAME& g = *Game();
    POSITION pos = g.pos;
    const std::optional<MOVE> m = reg_->TextIO.stringToMove(pos, move);
    if (!m) return false;
    claimMove = move;
    claimCommand = command;
    claimConfirm_ = false;

    // The target stays marked; the plates stand across a line between two ranks, on neither
    // the moving piece's row nor its target's (two rows rule out at most two of the three).
    board_.ShowEffectedCell(move);
    int column = 0;
    int fromRow = 0;
    int toRow = 0;
    board_.squareCell(move.substr(0, 2), column, fromRow);
    board_.squareCell(move.substr(2, 2), column, toRow);
    int line = 4;
    for (const int candidate : {4, 2, 6}) {
        line = candidate;
        const auto covered = [&](int row) { return row == candidate - 1 || row == candidate; };
        if (!covered(fromRow) && !covered(toRow)) break;
    }
    claimCover = platform_.createRect(4000, 4000, 0xffffff);
    claimCover->setPosition(-2000, -2000);
    claimCover->setAlpha(0);
    guiContainer->addChild(claimCover);
    claimPlayBtn = platform_.createGraphic("claimChoiceMc");
    claimDrawBtn = platform_.createGraphic("claimChoiceMc");
    const double w = claimPlayBtn->width();
    const double h = claimPlayBtn->height();
    const double left = boardLeft + (8 * cell - 2 * w - plateGap) / 2;
    const double top = boardTop + line * cell - h / 2;
    claimPlayBtn->setPosition(left, top);
    claimDrawBtn->setPosition(left + w + plateGap, top);
    claimPlayBtn->setText("Play " + reg_->TextIO.moveToString(pos, *m));
    claimDrawBtn->setText(claimText);
    guiContainer->addChild(claimPlayBtn);
    guiContainer->addChild(claimDrawBtn);
    return true;
}

void Main::closeDrawClaim() {
    for (GraphicPtr* g : {&claimCover, &claimPlayBtn, &claimDrawBtn}) {
        if (*g) (*g)->removeFromParent();
        g->reset();
    }
    claimMove.clear();
    claimCommand.clear();
    claimConfirm_ = false;
}

void Main::drawClaimTap(platform::Point local) {
    const std::string move = claimMove;
    if (holds(claimPlayBtn, local)) {
        closeDrawClaim();
        moveTo() = move;
        return;
    }
    if (holds(claimDrawBtn, local)) {
        if (!claimConfirm_) {
            claimConfirm_ = true;
            claimDrawBtn->setText(confirmText);
            return;
        }
        const std::string command = claimCommand;
        closeDrawClaim();
        // Asked again: the claim is made only while it holds, so that it never turns into the
        // game's draw offer with the move played.
        if (!gameActionsAvailable() || claimWithMove(move) != command) {
            board_.removeEffected();
            board_.ShowCursor("");
            return;
        }
        Game()->processString(command);
        moveTo() = "";
        board_.removeEffected();
        board_.ShowCursor("");
        endedByAction();
        return;
    }
    // Elsewhere: the move is dropped with its selection.
    closeDrawClaim();
    board_.removeEffected();
    board_.ShowCursor("");
}

}  // namespace orvane::app
