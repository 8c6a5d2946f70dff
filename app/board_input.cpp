// The board input of Main: the redraw of the board view, the piece-set button, the flip of the
// board, the touch input that prepares the user's move, the move list and the board-side
// controls.
#include <algorithm>
#include <cmath>

#include "board_pieces.h"
#include "kinds.h"
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;

// A setting of the build (app/CMakeLists.txt).
std::string moreGamesUrl() { return ORVANE_MORE_GAMES_URL; }

void Main::SetUpBoard(const POSITION& pos) {
    board_.endSlide();        // a slide of the picture that was ends where it was going
    board_.closePromotion();  // a choice offered on the board that was is no longer open
    closeDrawClaim();
    board_.SetUpBoard(pos);
}

void Main::swapPieces() {
    board_.setLook(nextLook(board_.look()));
    showPieceLook();
    if (!Game()) return;  // before the first game there is nothing to redraw
    displayAllPosition();
    board_.ShowCursor("");
    updateList();
}

void Main::showPieceLook() {
    if (!pieceSwapMC) return;
    pieceSwapMC->setState(board_.look() + 1);
    pieceSwapMC->setText(pieceLook(board_.look()).caption);
}

void Main::onMouseDown(platform::Point local) {
    if (!boardInput_ || !Game() || waitsInReview()) return;
    const std::string tapped = board_.squareAt(local);
    const bool onBoard = !tapped.empty();
    if (promotionOpen()) {
        promotionTap(tapped);
        return;
    }
    if (drawClaimOpen()) {
        drawClaimTap(local);
        return;
    }
    if (!onBoard) return;

    POSITION pos = Game()->pos;
    MoveList moves;
    reg_->MoveGen.pseudoLegalMoves(pos, moves);
    reg_->MoveGen.removeIllegal(pos, moves);

    moveTo() = "";
    const std::string& cursorAt = board_.cursorSquare();
    for (int i = 0; i < moves.size; i++) {
        const std::string u = TEXTIO::moveToUCIString(moves.m[i]);
        if (!cursorAt.empty() && u == cursorAt + tapped + (u.size() > 4 ? "q" : "")) {
            board_.removeEffected();
            // A promotion waits for the user's choice of piece.
            if (u.size() > 4) {
                board_.offerPromotion(u.substr(0, 4));
            } else if (!offerDrawClaim(u)) {
                moveTo() = u;  // a move that would allow a draw claim waits for the choice
            }
            return;
        }
        if (u.starts_with(tapped)) {
            board_.removeEffected();
            for (int k = 0; k < moves.size; k++) {
                const std::string v = TEXTIO::moveToUCIString(moves.m[k]);
                if (v.starts_with(tapped)) board_.ShowEffectedCell(v);
            }
            board_.ShowCursor(tapped);
            return;
        }
    }
}

void Main::updateList() {
    if (!list || !Game()) return;
    list->removeAll();
    GAME& g = *Game();
    const std::string pgn = g.GetPGN();
    std::vector<std::string> rows;
    size_t start = 0;
    while (true) {
        const size_t end = pgn.find('\n', start);
        rows.push_back(pgn.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const int state = g.getGameState();
    if (state != GAMESTATE::ALIVE && !rows.empty() && rows.back() == GAMESTATE::result(state))
        rows.insert(rows.end() - 1, GAMESTATE::listReason(state));
    for (const std::string& row : rows) list->addRow(row);
    // Two people at one screen see whose turn it is.
    if (g.whitePlayer->isHumanPlayer() && g.blackPlayer->isHumanPlayer() && state == GAMESTATE::ALIVE)
        list->addRow(g.pos.whiteMove ? "White to move" : "Black to move");
    list->scrollToRow(list->rowCount());
}

void Main::announceTurn() {
    GAME* g = Game();
    if (!list || !g || g->currentMove == 0 || match_.autoOn() || pendingShows_ > 0) return;
    if (g->whitePlayer->isHumanPlayer() && g->blackPlayer->isHumanPlayer()) return;
    if (g->pos.whiteMove == match_.reverse() || g->getGameState() != GAMESTATE::ALIVE) return;
    list->addRow("Your move!");
    list->scrollToRow(list->rowCount());
}

void Main::addAllButtons() {
    moreGamesMc = platform_.createGraphic("moreGamesMc");
    moreGamesMc->setPosition(board_.side().moreGames.x, board_.side().moreGames.y);
    moreGamesMc->onTap([this](platform::Graphic&) { platform_.openUrl(moreGamesUrl()); });
    guiContainer->addChild(moreGamesMc);

    autoButton = platform_.createGraphic("autoButton");
    autoButton->setPosition(511, 260);
    autoButton->setVisible(false);
    guiContainer->addChild(autoButton);

    list = platform_.createList();
    list->setPosition(board_.side().list.x, board_.side().list.y);
    list->setSize(board_.side().list.width, board_.side().list.height);
    list->setRowHeight(20);
    list->setTextSize(16);
    list->setFont(Font1);
    list->setTextColor(0x2b1d0e);
    guiContainer->addChild(list);

    boardOrderDisplayer = platform_.createGraphic("boardOrderDisplayer");
    boardOrderDisplayer->setPosition(board_.side().boardOrder.x, board_.side().boardOrder.y);
    boardOrderDisplayer->setState(match_.playerSide() == Side::Black ? 2 : 1);
    guiContainer->addChild(boardOrderDisplayer);
}

void Main::showBoardOrder() {
    if (boardOrderDisplayer) boardOrderDisplayer->setState(board_.boardTurned() ? 2 : 1);
}

// The board turned over, the same position and marks seen from the other side; the user keeps
// the side played. A new game, a paste and a resumed game show it from the user's side again.
void Main::flipBoard() {
    board_.setFlipped(!board_.flipped());
    showBoardOrder();
    if (!Game()) return;
    const std::string at = board_.cursorSquare();
    const bool moved = board_.cursorShown() && board_.cursorShown()->stateLabel() == "moved";
    board_.removeEffected();
    SetUpBoard(Game()->pos);
    showBoardMarks();
    if (moved) {
        board_.ShowMovedTo(at);
    } else {
        board_.ShowCursor(at);
    }
}

}  // namespace orvane::app
