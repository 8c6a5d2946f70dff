// The board's marks that a selection leaves alone, as Main gives them to the board view: the
// two squares of the last move and the square of a king in check; and the slide and the sound
// of a move shown for the first time.
#include "main_controller.h"

namespace orvane::app {

void Main::showBoardMarks() {
    GAME* g = Game();
    if (!g || !board_.drawn()) return;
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
    board_.showMarks(from, to, reg_->MoveGen.inCheck(g->pos) ? g->pos.getKingSq(g->pos.whiteMove) : -1);
}

}  // namespace orvane::app
