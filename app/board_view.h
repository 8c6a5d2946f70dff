// The board view: the squares, the pieces in their look, the captured-pieces trays, the
// cursor, the targets of a selected piece, the last move's squares, the check mark and the
// coordinates, all on the board layer, seen from white's side or turned. It draws what it is
// given and knows nothing of the game; Main tells it the position and the marks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kinds.h"
#include "layout.h"
#include "match.h"
#include "piece.h"
#include "platform.h"
#include "position.h"

namespace orvane::app {

class BoardView {
public:
    // Board geometry in board-layer units.
    static constexpr double boardLeft = 20;
    static constexpr double boardTop = 20;
    static constexpr double cell = squareSize;

    BoardView(platform::Platform& platform, const Match& match) : platform_(platform), match_(match) {}
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    // The layer the board draws on, before the first drawing.
    void setLayer(platform::GraphicPtr layer) { layer_ = std::move(layer); }
    platform::Graphic& layer() { return *layer_; }

    // The 64 squares, once.
    void DrawBoard();
    bool drawn() const { return !squares.empty(); }
    // The pieces of the position and the trays of the pieces missing from it.
    void SetUpBoard(const POSITION& pos);
    void addPiece(const std::string& key, const std::string& square);
    // Puts the tray graphics where boardSide says.
    void placeTrays();
    void setBoardSide(const BoardSidePlaces& side) { boardSide = side; }
    const BoardSidePlaces& side() const { return boardSide; }

    // The cursor on a square ("" takes it away), and the targets of a selected piece.
    void ShowCursor(const std::string& square);
    const std::string& cursorSquare() const { return cursorAt; }
    // The frame on the target of the move just shown, in its own look ("moved").
    void ShowMovedTo(const std::string& square);
    void ShowEffectedCell(const std::string& move);
    void removeEffected();
    // The last move's two squares and the checked king's square, -1 for none, and the
    // coordinates along the edge as the board is turned.
    void showMarks(int from, int to, int checkSquare);

    // The slide of a move from the position before it to the one after it, which the board
    // shows already (board_slide.cpp): the pieces go from their old squares to the new ones.
    // endSlide puts everything on its final place at once; every redraw of the board does that
    // first.
    void slideMove(const POSITION& before, const MOVE& m, const POSITION& after);
    void endSlide();
    bool sliding() const { return slide_ != nullptr; }

    // The promotion choice (promotion.cpp): the four pieces offered for a pawn move given by its
    // origin and target, on the squares of its file; an invisible cover beside the board takes
    // the taps there meanwhile. promotionChoice is the move with the letter of the piece on the
    // tapped square, "" for any other square.
    void offerPromotion(const std::string& move);
    void closePromotion();
    bool promotionOpen() const { return !promotionMove.empty(); }
    std::string promotionChoice(const std::string& tapped) const;
    // Backdrop and piece of each choice, queen first.
    const std::vector<platform::GraphicPtr>& promotionChoices() const { return promotionArray; }

    // The look of the pieces, an index into pieceTypeArray.
    int look() const { return pieceType; }
    void setLook(int index) { pieceType = index; }

    // Drawn turned, black at the bottom: the user plays black, or the board is flipped, not both.
    bool boardTurned() const { return match_.reverse() != flipped_; }
    bool flipped() const { return flipped_; }
    void setFlipped(bool flipped) { flipped_ = flipped; }
    // Column and row on the screen of a square name, mirrored when the board is turned; false
    // for a text that names no square.
    bool squareCell(std::string_view name, int& column, int& row) const;
    // The square name under a point of the layer, "" off the board.
    std::string squareAt(platform::Point local) const;

    // What is drawn, for the slide, the platforms' tests and the shell's own tests.
    const std::vector<platform::GraphicPtr>& squaresShown() const { return squares; }
    platform::GraphicPtr grid() const { return boardGrid; }
    std::vector<platform::GraphicPtr>& pieces() { return piecesArray; }
    const std::vector<platform::GraphicPtr>& pieces() const { return piecesArray; }
    const std::vector<platform::GraphicPtr>& trays() const { return missingPiecesArray; }
    const std::vector<platform::GraphicPtr>& targets() const { return effectedArray; }
    const std::vector<platform::GraphicPtr>& coordinateTexts() const { return coordinates; }
    platform::GraphicPtr cursorShown() const { return cursor; }
    platform::GraphicPtr lastMoveFromMark() const { return lastMoveFrom; }
    platform::GraphicPtr lastMoveToMark() const { return lastMoveTo; }
    platform::GraphicPtr checkMarkShown() const { return checkMark; }

private:
    void placeMark(platform::GraphicPtr& mark, const char* kind, int sq);
    struct Slide;

    platform::Platform& platform_;
    const Match& match_;
    platform::GraphicPtr layer_;  // guiContainer
    bool flipped_ = false;        // turned over by the flip button
    int pieceType = 1;            // the look of the pieces, an index into pieceTypeArray
    std::string cursorAt;
    std::vector<platform::GraphicPtr> squares;  // column by column from the left, each from the top
    platform::GraphicPtr boardGrid;             // holds the squares in eight rows
    std::vector<platform::GraphicPtr> piecesArray;
    std::vector<platform::GraphicPtr> missingPiecesArray;
    std::vector<platform::GraphicPtr> effectedArray;
    platform::GraphicPtr cursor;
    platform::GraphicPtr lastMoveFrom;
    platform::GraphicPtr lastMoveTo;
    platform::GraphicPtr checkMark;
    std::vector<platform::GraphicPtr> coordinates;  // files a..h of the bottom row, then ranks from the top
    // Where the board-side items go (board-layer units); the layout sets it.
    BoardSidePlaces boardSide = defaultBoardSide();
    std::shared_ptr<Slide> slide_;                     // the slide running, null when none
    std::string promotionMove;                         // origin and target, "" when no choice is open
    std::vector<platform::GraphicPtr> promotionArray;  // backdrop and piece of each choice, queen first
    platform::GraphicPtr promotionCover;               // takes the taps beside the board meanwhile
};

}  // namespace orvane::app
