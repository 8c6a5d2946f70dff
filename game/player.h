// The player interface and the human player. A game holds two players and asks the one
// whose side is to move for its next command (a coordinate move or a game command).
#pragma once

#include <memory>
#include <string>

#include "position.h"

namespace orvane {

// The shell state the game side reads: the pending move chosen on the board. The board
// input writes it; the human player is its only reader.
struct ShellState {
    std::string moveTo;
};

class PLAYER {
public:
    virtual ~PLAYER() = default;

    virtual std::unique_ptr<PLAYER> clone() const { return std::make_unique<PLAYER>(); }
    // The next command for the position; the empty text while there is none yet.
    virtual std::string getCommand(const POSITION& pos) {
        (void)pos;
        return "";
    }
    virtual bool isHumanPlayer() const { return true; }
    virtual void useBook(bool on) { (void)on; }
    virtual void timeLimit(int minTimeMillis, int maxTimeMillis, bool randomMode) {
        (void)minTimeMillis;
        (void)maxTimeMillis;
        (void)randomMode;
    }
    // Forgets what was learned in the previous game.
    virtual void clearTT() {}
};

// Forwards the move the user chose: takes the pending move exactly once.
class HUMAN_PLAYER : public PLAYER {
public:
    explicit HUMAN_PLAYER(ShellState& shell) : shell(&shell) {}

    std::unique_ptr<PLAYER> clone() const override;
    std::string getCommand(const POSITION& pos) override;
    bool isHumanPlayer() const override { return true; }
    void useBook(bool) override {}
    void timeLimit(int, int, bool) override {}
    void clearTT() override {}

private:
    ShellState* shell;
};

}  // namespace orvane
