// The board view: squares, pieces in their looks seen from either side, the captured-pieces
// trays, the cursor and target highlights, and the marks that a selection leaves alone (the
// last move's squares, the checked king's square, the coordinates). The marks lie above the
// squares and below everything else.
#include "board_view.h"

#include <algorithm>
#include <cmath>

#include "board_pieces.h"
#include "looks.h"
#include "textio.h"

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

void BoardView::DrawBoard() {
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
    layer_->addChild(boardGrid);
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

bool BoardView::squareCell(std::string_view name, int& column, int& row) const {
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

std::string BoardView::squareAt(platform::Point local) const {
    const int column = static_cast<int>(std::floor((local.x - boardLeft) / cell));
    const int row = static_cast<int>(std::floor((local.y - boardTop) / cell));
    if (column < 0 || column > 7 || row < 0 || row > 7) return "";
    const int file = boardTurned() ? 7 - column : column;
    const int rank = boardTurned() ? row + 1 : 8 - row;
    return {static_cast<char>('a' + file), static_cast<char>('0' + rank)};
}

void BoardView::SetUpBoard(const POSITION& pos) {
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
    for (const GraphicPtr& g : piecesArray) layer_->addChild(g);

    for (const GraphicPtr& g : missingPiecesArray) g->removeFromParent();
    missingPiecesArray.clear();
    for (const std::string& key : missingPieceKeys(pos)) {
        GraphicPtr g = platform_.createGraphic(pieceKind(key));
        g->setSize(20, 25);
        layer_->addChild(g);
        missingPiecesArray.push_back(g);
    }
    placeTrays();
}

// White and black pieces are numbered separately, in the order of the tray list. The white
// pieces lie in the upper tray on a normal board and in the lower one on a turned board.
void BoardView::placeTrays() {
    int blackCount = 0;
    int whiteCount = 0;
    for (const GraphicPtr& g : missingPiecesArray) {
        const bool white = g->kind().starts_with("white");
        const int k = white ? whiteCount++ : blackCount++;
        const platform::Point at = trayPlace(boardSide, white != boardTurned(), k);
        g->setPosition(at.x, at.y);
    }
}

void BoardView::addPiece(const std::string& key, const std::string& square) {
    int column = 0;
    int row = 0;
    if (!squareCell(square, column, row)) return;
    GraphicPtr g = platform_.createGraphic(pieceKind(key));
    g->setPosition(boardLeft + cell * column, boardTop + cell * row);
    g->setStateLabel(pieceLook(pieceType).name);
    piecesArray.push_back(g);
}

void BoardView::ShowCursor(const std::string& square) {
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
    layer_->addChild(cursor);
}

void BoardView::ShowMovedTo(const std::string& square) {
    ShowCursor(square);
    if (cursor && !cursorAt.empty()) cursor->setStateLabel("moved");
}

void BoardView::ShowEffectedCell(const std::string& move) {
    if (move.size() < 4) return;
    int column = 0;
    int row = 0;
    if (!squareCell(std::string_view(move).substr(2, 2), column, row)) return;
    GraphicPtr g = platform_.createGraphic("effectedMc");
    g->setPosition(boardLeft + cell * column, boardTop + cell * row);
    g->setSize(cell, cell);
    layer_->addChild(g);
    effectedArray.push_back(g);
}

void BoardView::removeEffected() {
    for (const GraphicPtr& g : effectedArray) g->removeFromParent();
    effectedArray.clear();
}

void BoardView::placeMark(GraphicPtr& mark, const char* kind, int sq) {
    int column = 0;
    int row = 0;
    if (sq < 0 || !squareCell(TEXTIO::squareToString(sq), column, row)) {
        if (mark) mark->setVisible(false);
        return;
    }
    if (!mark) {
        mark = platform_.createGraphic(kind);
        mark->setSize(cell, cell);
        layer_->addChildAt(mark, layer_->childIndex(*boardGrid) + 1);
    }
    mark->setPosition(boardLeft + cell * column, boardTop + cell * row);
    mark->setVisible(true);
}

void BoardView::showMarks(int from, int to, int checkSquare) {
    placeMark(lastMoveFrom, "lastMoveMc", from);
    placeMark(lastMoveTo, "lastMoveMc", to);
    placeMark(checkMark, "checkMc", checkSquare);

    // Letters in the bottom row's corners, digits in the left column's, as the board is turned.
    if (coordinates.empty()) {
        for (int i = 0; i < 16; i++) {
            GraphicPtr c = platform_.createGraphic("coordMc");
            layer_->addChildAt(c, layer_->childIndex(*boardGrid) + 1);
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
