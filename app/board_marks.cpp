// The board's marks of Main that a selection leaves alone: the two squares of the last move,
// the square of a king in check, and the file letters and rank digits along the board's edge,
// which follow the board's turn. They lie above the squares and below everything else.
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;

void Main::placeMark(GraphicPtr& mark, const char* kind, int sq) {
    int column = 0;
    int row = 0;
    if (sq < 0 || !squareCell(TEXTIO::squareToString(sq), column, row)) {
        if (mark) mark->setVisible(false);
        return;
    }
    if (!mark) {
        mark = platform_.createGraphic(kind);
        mark->setSize(cell, cell);
        guiContainer->addChildAt(mark, guiContainer->childIndex(*boardGrid) + 1);
    }
    mark->setPosition(boardLeft + cell * column, boardTop + cell * row);
    mark->setVisible(true);
}

void Main::showBoardMarks() {
    GAME* g = Game();
    if (!g || squares.empty()) return;
    int from = -1;
    int to = -1;
    if (g->currentMove > 0 && g->currentMove <= static_cast<int>(g->moveList.size())) {
        const MOVE& m = g->moveList[static_cast<size_t>(g->currentMove - 1)];
        from = m.from;
        to = m.to;
    }
    // A move shown for the first time slides and sounds: a check, a capture or a plain move. A
    // mate or a stalemate has its own end instead of a sound; undo and redraws jump and are silent.
    if (g != soundGame_ || g->currentMove < soundMoves_) soundMoves_ = g->currentMove;
    soundGame_ = g;
    if (g->currentMove > soundMoves_) {
        // The pieces slide when the picture before showed the position before the move.
        if (g->currentMove == soundMoves_ + 1) slideLastMove();
        soundMoves_ = g->currentMove;
        const int state = g->getGameState();
        const bool ends = state == GAMESTATE::WHITE_MATE || state == GAMESTATE::BLACK_MATE ||
                          state == GAMESTATE::WHITE_STALEMATE || state == GAMESTATE::BLACK_STALEMATE;
        if (!ends && !match_.isPuzzleGameMatch()) {
            const UNDOINFO& ui = g->uiInfoList[static_cast<size_t>(g->currentMove - 1)];
            services_.audio->playSound(reg_->MoveGen.inCheck(g->pos)      ? "CHECK"
                                       : ui.capturedPiece != PIECE::EMPTY ? "CAPTURE"
                                                                          : "MOVE");
        }
    }
    placeMark(lastMoveFrom, "lastMoveMc", from);
    placeMark(lastMoveTo, "lastMoveMc", to);
    placeMark(checkMark, "checkMc", reg_->MoveGen.inCheck(g->pos) ? g->pos.getKingSq(g->pos.whiteMove) : -1);

    // Letters in the bottom row's corners, digits in the left column's, as the board is turned.
    if (coordinates.empty()) {
        for (int i = 0; i < 16; i++) {
            GraphicPtr c = platform_.createGraphic("coordMc");
            guiContainer->addChildAt(c, guiContainer->childIndex(*boardGrid) + 1);
            coordinates.push_back(c);
        }
    }
    for (int i = 0; i < 8; i++) {
        const GraphicPtr& file = coordinates[static_cast<size_t>(i)];
        const GraphicPtr& rank = coordinates[static_cast<size_t>(8 + i)];
        file->setText(std::string(1, static_cast<char>(boardTurned() ? 'h' - i : 'a' + i)));
        file->setPosition(boardLeft + cell * i + cell - file->width(), boardTop + cell * 8 - file->height());
        rank->setText(std::string(1, static_cast<char>(boardTurned() ? '1' + i : '8' - i)));
        rank->setPosition(boardLeft, boardTop + cell * i);
    }
}

}  // namespace orvane::app
