// The match being played: who plays (the user's side choice, the opponent kind, the side the
// user has in this game), what kind of match it is (an ordinary game, an achievement match, a
// puzzle) and the computer character of a card match. The strength of the computer is the
// registry's difficulty; the clocks are the ClockService's. A match is set up by the menu's
// starts, by a paste and by a resumed run, each through its own operation.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "shell_types.h"

namespace orvane::app {

class Match {
public:
    // What a match start sets; the unset choices stay as they are.
    struct Setup {
        int difficulty = 0;
        bool reverse = false;
        std::optional<Opponent> opponent = {};
        std::optional<bool> achievementRankMatch = {};
        std::optional<bool> isPuzzleGameMatch = {};
    };

    enum class Kind { Ordinary, Achievement, Puzzle };

    // A match as a resumed run brings it back: everything but the game itself.
    struct Record {
        Opponent opponent = Opponent::Computer;
        bool reverse = false;
        int difficulty = 0;
        Kind kind = Kind::Ordinary;
        // A card match: its character and the seconds on the user's and the opponent's clock.
        std::optional<std::string> character = {};
        std::optional<std::pair<int, int>> clocks = {};
    };

    // The new game panel's choices, kept from one match to the next.
    Side playerSide() const { return playerSide_; }
    void choosePlayerSide(Side side) { playerSide_ = side; }
    Opponent WhatPlayer() const { return WhatPlayer_; }
    void chooseOpponent(Opponent opponent) { WhatPlayer_ = opponent; }
    bool againstHuman() const { return WhatPlayer_ == Opponent::Human; }

    // The user plays black in this match, so the board is drawn from black's side.
    bool reverse() const { return reverse_; }
    void setReverse(bool black) { reverse_ = black; }

    bool isPuzzleGameMatch() const { return isPuzzleGameMatch_; }
    bool achievementRankMatch() const { return achievementRankMatch_; }
    Kind kind() const {
        return isPuzzleGameMatch_ ? Kind::Puzzle : achievementRankMatch_ ? Kind::Achievement : Kind::Ordinary;
    }
    void setKind(Kind kind) {
        isPuzzleGameMatch_ = kind == Kind::Puzzle;
        achievementRankMatch_ = kind == Kind::Achievement;
    }
    // A puzzle ends with its mate; the next game is an ordinary one.
    void endPuzzle() { isPuzzleGameMatch_ = false; }
    // The auto state: the computer plays both sides, on in a puzzle match only.
    bool autoOn() const { return isPuzzleGameMatch_; }

    // The character of the card match chosen last ("Basic" before any).
    const std::string& cardLabel() const { return _cardLabel; }
    void chooseCharacter(const std::string& label) { _cardLabel = label; }

    // The difficulty is the caller's to set (it lives in the registry).
    void setUp(const Setup& setup) {
        reverse_ = setup.reverse;
        if (setup.opponent) WhatPlayer_ = *setup.opponent;
        if (setup.achievementRankMatch) achievementRankMatch_ = *setup.achievementRankMatch;
        if (setup.isPuzzleGameMatch) isPuzzleGameMatch_ = *setup.isPuzzleGameMatch;
    }

private:
    Side playerSide_ = Side::White;
    Opponent WhatPlayer_ = Opponent::Computer;
    bool reverse_ = false;
    bool isPuzzleGameMatch_ = false;
    bool achievementRankMatch_ = false;
    std::string _cardLabel = "Basic";
};

}  // namespace orvane::app
