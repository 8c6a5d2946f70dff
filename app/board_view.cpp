// The board view of Main: squares, pieces in their looks, seen from either side, the captured-pieces trays,
// the cursor and target highlights, the touch input that prepares the user's move, the move list and the
// board-side controls.
#include <algorithm>
#include <cmath>

#include "board_pieces.h"
#include "kinds.h"
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;

namespace {

// The full set, in the order the trays take the missing pieces from it.
const std::vector<std::string>& fullSet() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const char colour : {'b', 'w'}) {
            const std::string c(1, colour);
            for (int i = 0; i < 8; i++) k.push_back(c + "p");
            for (const char* piece : {"r", "r", "n", "n", "b", "b", "q", "k"}) k.push_back(c + piece);
        }
        return k;
    }();
    return keys;
}

}  // namespace

std::string pieceKey(int code) {
    static constexpr std::string_view letters = " kqrbnp";
    const bool white = PIECE::isWhite(code);
    const int c = white ? code : code - 6;
    return std::string(white ? "w" : "b") + letters[c];
}

std::vector<std::string> missingPieceKeys(const POSITION& pos) {
    std::vector<std::string> remaining = fullSet();
    for (int sq = 0; sq < 64; sq++) {
        const int piece = pos.getPiece(sq);
        if (piece == PIECE::EMPTY) continue;
        const std::string key = pieceKey(piece);
        // A piece beyond the full set (a second queen) was a pawn that promoted: that pawn
        // is not missing.
        auto it = std::find(remaining.begin(), remaining.end(), key);
        if (it == remaining.end()) it = std::find(remaining.begin(), remaining.end(), key.substr(0, 1) + "p");
        if (it != remaining.end()) remaining.erase(it);
    }
    return remaining;
}

// A setting of the build (app/CMakeLists.txt).
std::string moreGamesUrl() { return ORVANE_MORE_GAMES_URL; }

void Main::DrawBoard() {
    if (!squares.empty()) return;
    // The squares lie in a grid of eight rows, from the top of the screen, for a screen reader.
    boardGrid = platform_.createContainer();
    boardGrid->setAccess({.role = platform::AccessRole::Grid, .name = "Board"});
    std::vector<GraphicPtr> rows;
    for (int j = 0; j < 8; j++) {
        rows.push_back(platform_.createContainer());
        rows.back()->setAccess({.role = platform::AccessRole::Row});
        boardGrid->addChild(rows.back());
    }
    guiContainer->addChild(boardGrid);
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 8; j++) {
            GraphicPtr sq = platform_.createGraphic((i + j) % 2 ? "blackSquareMc" : "whiteSquareMc");
            sq->setPosition(boardLeft + cell * i, boardTop + cell * j);
            sq->setSize(cell, cell);
            rows[static_cast<std::size_t>(j)]->addChild(sq);
            squares.push_back(sq);
        }
    }
}

bool Main::squareCell(std::string_view name, int& column, int& row) const {
    if (name.size() < 2 || name[1] < '1' || name[1] > '8') return false;
    column = name[0] - 'a';
    row = 8 - (name[1] - '0');
    if (column < 0 || column > 7 || row < 0 || row > 7) return false;
    if (boardTurned()) {
        column = 7 - column;
        row = 7 - row;
    }
    return true;
}

void Main::SetUpBoard(const POSITION& pos) {
    endSlide();        // a slide of the picture that was ends where it was going
    closePromotion();  // a choice offered on the board that was is no longer open
    closeDrawClaim();
    for (const GraphicPtr& g : piecesArray) g->removeFromParent();
    piecesArray.clear();

    for (int rank = 7; rank >= 0; rank--) {
        for (int file = 0; file < 8; file++) {
            const int piece = pos.getPiece(8 * rank + file);
            if (piece == PIECE::EMPTY) continue;
            addPiece(pieceKey(piece),
                     std::string{static_cast<char>('a' + file), static_cast<char>('1' + rank)});
        }
    }
    if (boardTurned()) std::reverse(piecesArray.begin(), piecesArray.end());
    // Row by row from the top of the screen, so a piece lower down overlaps the one above it.
    for (const GraphicPtr& g : piecesArray) guiContainer->addChild(g);

    for (const GraphicPtr& g : missingPiecesArray) g->removeFromParent();
    missingPiecesArray.clear();
    for (const std::string& key : missingPieceKeys(pos)) {
        GraphicPtr g = platform_.createGraphic(pieceKind(key));
        g->setSize(20, 25);
        guiContainer->addChild(g);
        missingPiecesArray.push_back(g);
    }
    placeTrays();
}

// White and black pieces are numbered separately, in the order of the tray list. The white
// pieces lie in the upper tray on a normal board and in the lower one on a turned board.
void Main::placeTrays() {
    int blackCount = 0;
    int whiteCount = 0;
    for (const GraphicPtr& g : missingPiecesArray) {
        const bool white = g->kind().starts_with("white");
        const int k = white ? whiteCount++ : blackCount++;
        const platform::Point at = trayPlace(boardSide, white != boardTurned(), k);
        g->setPosition(at.x, at.y);
    }
}

void Main::addPiece(const std::string& key, const std::string& square) {
    int column = 0;
    int row = 0;
    if (!squareCell(square, column, row)) return;
    GraphicPtr g = platform_.createGraphic(pieceKind(key));
    g->setPosition(boardLeft + cell * column, boardTop + cell * row);
    g->setStateLabel(pieceLook(pieceType).name);
    piecesArray.push_back(g);
}

void Main::swapPieces() {
    pieceType = nextLook(pieceType);
    showPieceLook();
    if (!Game()) return;  // before the first game there is nothing to redraw
    displayAllPosition();
    ShowCursor("");
    updateList();
}

void Main::showPieceLook() {
    if (!pieceSwapMC) return;
    pieceSwapMC->setState(pieceType + 1);
    pieceSwapMC->setText(pieceLook(pieceType).caption);
}

void Main::ShowCursor(const std::string& square) {
    if (cursor) {
        cursor->removeFromParent();
        cursorAt = "";
    }
    if (square.empty()) return;
    int column = 0;
    int row = 0;
    if (!squareCell(square, column, row)) return;
    if (!cursor) cursor = platform_.createGraphic("cursorDisplayer");
    cursorAt = square;
    cursor->setPosition(boardLeft + cell * column, boardTop + cell * row);
    cursor->setSize(cell, cell);
    cursor->setStateLabel("selected");
    guiContainer->addChild(cursor);
}

void Main::ShowMovedTo(const std::string& square) {
    ShowCursor(square);
    if (cursor && !cursorAt.empty()) cursor->setStateLabel("moved");
}

void Main::ShowEffectedCell(const std::string& move) {
    if (move.size() < 4) return;
    int column = 0;
    int row = 0;
    if (!squareCell(std::string_view(move).substr(2, 2), column, row)) return;
    GraphicPtr g = platform_.createGraphic("effectedMc");
    g->setPosition(boardLeft + cell * column, boardTop + cell * row);
    g->setSize(cell, cell);
    guiContainer->addChild(g);
    effectedArray.push_back(g);
}

void Main::removeEffected() {
    for (const GraphicPtr& g : effectedArray) g->removeFromParent();
    effectedArray.clear();
}

void Main::onMouseDown(platform::Point local) {
    if (!boardInput_ || !Game() || waitsInReview()) return;
    const int column = static_cast<int>(std::floor((local.x - boardLeft) / cell));
    const int row = static_cast<int>(std::floor((local.y - boardTop) / cell));
    const bool onBoard = column >= 0 && column <= 7 && row >= 0 && row <= 7;
    const int file = boardTurned() ? 7 - column : column;
    const int rank = boardTurned() ? row + 1 : 8 - row;
    const std::string tapped =
        onBoard ? std::string{static_cast<char>('a' + file), static_cast<char>('0' + rank)} : "";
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
    for (int i = 0; i < moves.size; i++) {
        const std::string u = TEXTIO::moveToUCIString(moves.m[i]);
        if (!cursorAt.empty() && u == cursorAt + tapped + (u.size() > 4 ? "q" : "")) {
            removeEffected();
            // A promotion waits for the user's choice of piece.
            if (u.size() > 4) {
                offerPromotion(u.substr(0, 4));
            } else if (!offerDrawClaim(u)) {
                moveTo() = u;  // a move that would allow a draw claim waits for the choice
            }
            return;
        }
        if (u.starts_with(tapped)) {
            removeEffected();
            for (int k = 0; k < moves.size; k++) {
                const std::string v = TEXTIO::moveToUCIString(moves.m[k]);
                if (v.starts_with(tapped)) ShowEffectedCell(v);
            }
            ShowCursor(tapped);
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
        rows.insert(rows.end() - 1, GAMESTATE::reason(state));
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
    moreGamesMc->setPosition(boardSide.moreGames.x, boardSide.moreGames.y);
    moreGamesMc->onTap([this](platform::Graphic&) { platform_.openUrl(moreGamesUrl()); });
    guiContainer->addChild(moreGamesMc);

    autoButton = platform_.createGraphic("autoButton");
    autoButton->setPosition(511, 260);
    autoButton->setVisible(false);
    guiContainer->addChild(autoButton);

    list = platform_.createList();
    list->setPosition(boardSide.list.x, boardSide.list.y);
    list->setSize(boardSide.list.width, boardSide.list.height);
    list->setRowHeight(20);
    list->setTextSize(16);
    list->setFont(Font1);
    list->setTextColor(0x2b1d0e);
    guiContainer->addChild(list);

    boardOrderDisplayer = platform_.createGraphic("boardOrderDisplayer");
    boardOrderDisplayer->setPosition(boardSide.boardOrder.x, boardSide.boardOrder.y);
    boardOrderDisplayer->setState(match_.playerSide() == Side::Black ? 2 : 1);
    guiContainer->addChild(boardOrderDisplayer);
}

void Main::showBoardOrder() {
    if (boardOrderDisplayer) boardOrderDisplayer->setState(boardTurned() ? 2 : 1);
}

// The board turned over, the same position and marks seen from the other side; the user keeps
// the side played. A new game, a paste and a resumed game show it from the user's side again.
void Main::flipBoard() {
    flipped_ = !flipped_;
    showBoardOrder();
    if (!Game()) return;
    const std::string at = cursorAt;
    const bool moved = cursor && cursor->stateLabel() == "moved";
    removeEffected();
    SetUpBoard(Game()->pos);
    showBoardMarks();
    if (moved) {
        ShowMovedTo(at);
    } else {
        ShowCursor(at);
    }
}

}  // namespace orvane::app
