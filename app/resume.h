// Resume: the unfinished game and the settings kept in the platform's stored values, so that
// the app, closed by the device in the background, comes back with the board as it was.
//
// The game is kept as PGN (a person can read it): the played moves, SetUp/FEN for a game from
// a set position, and tags of this app for what PGN has no place for: the moves taken back
// that "redo" can replay, the user's side, the opponent kind, the difficulty, the character
// and the clocks of a card match, an achievement or puzzle match, and the moves played with a
// draw offer (and an offer waiting for the next move). The settings are "name=value" lines.
// Both are written when they change (after a move, an undo, a draw offer, a new game, a
// settings change), and read once at launch; what does not read is ignored with a log line and
// a fresh game starts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pgn.h"
#include "registry.h"

namespace orvane {
class GAME;
}

namespace orvane::app {

class Main;

// A game made from a PGN that has been read, through the game's own commands, so that every list
// of the game is as if it had been played here: its start position, its moves, then the moves
// taken back (played and taken back again, so that "redo" brings them back). Between two people,
// or the user against the computer, the user's side played by the human player. On a refusal
// the reason is given and no game; the current game is left alone either way.
struct ReplayedGame {
    std::unique_ptr<GAME> game;
    std::string error;
};
ReplayedGame replayGame(Registry& reg, const PgnGame& pg, const std::vector<std::string_view>& takenBack,
                        bool twoPeople, bool userWhite);

class Resume {
public:
    static constexpr const char* gameKey = "game";
    static constexpr const char* settingsKey = "settings";
    static constexpr const char* saveVersion = "1";

    explicit Resume(Main& main) : main_(main) {}

    // Applies the stored settings and, when the stored game reads, makes it the current game
    // and shows it with the menu closed. False when there was no usable game (the caller then
    // starts a fresh one); every value that was refused has left a log line.
    bool restore();
    // Writes the game and the settings when they differ from what was last written.
    void save();

    // The texts as they would be stored now.
    std::string gameText() const;
    std::string settingsText() const;

private:
    void applySettings();
    // The reason the stored game cannot be used, or none after it became the current game.
    std::optional<std::string> loadGame(const std::string& text);
    bool storable() const;
    void restoreDrawOffers(GAME& g, const std::optional<std::string>& tag);
    void write(const char* key, const std::string& text, std::string& last);

    Main& main_;
    std::uint64_t lastKey_ = 0;
    bool haveKey_ = false;
    std::string lastGame_;
    std::string lastSettings_;
};

}  // namespace orvane::app
