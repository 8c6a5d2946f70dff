// Keyboard play and the screen reader, of Main: every control named with its role; the board as
// a grid of named squares with one focus square that the arrow keys move, Enter or Space
// acting on it as a tap does; Escape dropping a half-made move; a field beside the board that
// takes a typed move; and the moves and the game's end said as they are shown.
//
// The names follow what is on the screen: the squares are named from the pieces and marks drawn
// on them, not from the game (which is ahead of the board while a computer move waits to be
// shown). A short timer brings every name up to date, so that no drawing step has to.
#pragma once

#include <string>

#include "platform.h"

namespace orvane {
class GAME;
}

namespace orvane::app {

class Main;

class Access {
public:
    static constexpr int refreshMs = 100;

    explicit Access(Main& main);
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

    // The board was drawn for the game's current position: says the move that led to it, when
    // it is a new one.
    void positionShown();
    // Brings every name and the focus up to date (the timer calls it).
    void refresh();
    bool onKey(platform::Key key, platform::Graphic* focused);
    // The typed move: played as a tap would play it, or refused with the reason said.
    void moveTyped(const std::string& text);

    platform::GraphicPtr field() const { return field_; }
    // The square the board's focus is on, as the screen shows it (column 0 on the left, row 0
    // on top).
    int focusColumn() const { return focusColumn_; }
    int focusRow() const { return focusRow_; }

    // Words for a move given in standard algebraic notation, by the side that made it
    // ("Black: knight to f6, check").
    static std::string moveWords(bool white, const std::string& san);
    // What a screen reader says of a square: "e4, white pawn", "f7, empty, possible target".
    static std::string squareName(const std::string& square, const std::string& pieceKind, bool selected,
                                  bool target);

private:
    void nameControls();
    void nameSquares();
    void placeField();
    void followChoices();
    void sayEnd();
    void moveFocus(int column, int row, bool take);
    platform::Graphic* focusSquare() const;

    Main& main_;
    platform::Platform& platform_;
    platform::TimerId timer_ = 0;
    platform::GraphicPtr field_;
    int focusColumn_ = 4;
    int focusRow_ = 6;
    const GAME* shownGame_ = nullptr;  // the game and its move count when the board was last drawn
    int shownMoves_ = -1;
    bool endSaid_ = false;
    bool choiceWasOpen_ = false;
};

}  // namespace orvane::app
