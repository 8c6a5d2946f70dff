// The promotion choice of Main: a pawn reaching the last rank offers the four pieces it may
// become on the squares of its file, the queen on the promotion square and the others after it
// towards the middle of the board. Nothing is played until one is chosen; a tap anywhere else
// on the board drops the move.
#include "kinds.h"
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

void Main::offerPromotion(const std::string& move) {
    closePromotion();
    const std::string target = move.substr(2, 2);
    const bool white = target[1] == '8';
    promotionMove = move;
    // An invisible cover over the whole game layer takes the taps beside the board, so that
    // they drop the move too; the board's touch handler sees them as taps off the squares.
    promotionCover = platform_.createRect(4000, 4000, 0xffffff);
    promotionCover->setPosition(-2000, -2000);
    promotionCover->setAlpha(0);
    guiContainer->addChild(promotionCover);
    for (int i = 0; i < 4; i++) {
        int column = 0;
        int row = 0;
        if (!board_.squareCell(choiceSquare(target, i), column, row)) continue;
        const double x = boardLeft + cell * column;
        const double y = boardTop + cell * row;
        GraphicPtr backdrop = platform_.createGraphic("promotionMc");
        backdrop->setPosition(x, y);
        backdrop->setSize(cell, cell);
        guiContainer->addChild(backdrop);
        promotionArray.push_back(backdrop);
        GraphicPtr piece =
            platform_.createGraphic(pieceKind(std::string(white ? "w" : "b") + promotionLetters[i]));
        piece->setPosition(x, y);
        piece->setStateLabel(pieceLook(board_.look()).name);
        guiContainer->addChild(piece);
        promotionArray.push_back(piece);
    }
}

void Main::closePromotion() {
    for (const GraphicPtr& g : promotionArray) g->removeFromParent();
    promotionArray.clear();
    if (promotionCover) promotionCover->removeFromParent();
    promotionCover.reset();
    promotionMove.clear();
}

void Main::promotionTap(const std::string& tapped) {
    const std::string move = promotionMove;
    closePromotion();
    for (int i = 0; i < 4; i++) {
        if (!tapped.empty() && choiceSquare(move.substr(2, 2), i) == tapped) {
            moveTo() = move + promotionLetters[i];
            return;
        }
    }
    // Elsewhere: the move is dropped with its selection.
    board_.removeEffected();
    board_.ShowCursor("");
}

}  // namespace orvane::app
