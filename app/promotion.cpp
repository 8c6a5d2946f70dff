// The promotion choice on the board view: a pawn reaching the last rank offers the four pieces it may
// become on the squares of its file, the queen on the promotion square and the others after it
// towards the middle of the board. Nothing is played until one is chosen; a tap anywhere else
// on the board drops the move (Main's promotionTap).
#include "board_view.h"
#include "kinds.h"
#include "looks.h"
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;

namespace {

constexpr const char* promotionLetters = "qrbn";

// The square of the i-th piece of the choice for a move to target (white promotes on rank 8).
std::string choiceSquare(std::string_view target, int i) {
    const int rank = target[1] - '0';
    const int step = rank == 8 ? -1 : 1;
    return {target[0], static_cast<char>('0' + rank + step * i)};
}

}  // namespace

void BoardView::offerPromotion(const std::string& move) {
    closePromotion();
    const std::string target = move.substr(2, 2);
    const bool white = target[1] == '8';
    promotionMove = move;
    // An invisible cover over the whole game layer takes the taps beside the board, so that
    // they drop the move too; the board's touch handler sees them as taps off the squares.
    promotionCover = platform_.createRect(4000, 4000, 0xffffff);
    promotionCover->setPosition(-2000, -2000);
    promotionCover->setAlpha(0);
    layer_->addChild(promotionCover);
    for (int i = 0; i < 4; i++) {
        int column = 0;
        int row = 0;
        if (!squareCell(choiceSquare(target, i), column, row)) continue;
        const double x = boardLeft + cell * column;
        const double y = boardTop + cell * row;
        GraphicPtr backdrop = platform_.createGraphic("promotionMc");
        backdrop->setPosition(x, y);
        backdrop->setSize(cell, cell);
        layer_->addChild(backdrop);
        promotionArray.push_back(backdrop);
        GraphicPtr piece =
            platform_.createGraphic(pieceKind(std::string(white ? "w" : "b") + promotionLetters[i]));
        piece->setPosition(x, y);
        piece->setStateLabel(pieceLook(pieceType).name);
        layer_->addChild(piece);
        promotionArray.push_back(piece);
    }
}

void BoardView::closePromotion() {
    for (const GraphicPtr& g : promotionArray) g->removeFromParent();
    promotionArray.clear();
    if (promotionCover) promotionCover->removeFromParent();
    promotionCover.reset();
    promotionMove.clear();
}

std::string BoardView::promotionChoice(const std::string& tapped) const {
    for (int i = 0; i < 4; i++)
        if (!tapped.empty() && choiceSquare(promotionMove.substr(2, 2), i) == tapped)
            return promotionMove + promotionLetters[i];
    return "";
}

void Main::promotionTap(const std::string& tapped) {
    const std::string chosen = board_.promotionChoice(tapped);
    board_.closePromotion();
    if (!chosen.empty()) {
        moveTo() = chosen;
        return;
    }
    // Elsewhere: the move is dropped with its selection.
    board_.removeEffected();
    board_.ShowCursor("");
}

}  // namespace orvane::app
