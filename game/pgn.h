// Games as PGN text: a writer in the export form (the seven standard tags, SetUp and FEN for
// a game from a set position, numbered moves in short algebraic notation, the result) and a
// reader that takes a PGN game or a plain FEN. The reader either reads the whole text or
// refuses it with a message naming the place and the reason; it never hands out part of a game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game.h"
#include "movegen.h"
#include "position.h"
#include "textio.h"

namespace orvane {

// The seven standard tags in their order, and any further tags, written after them (and
// after SetUp and FEN). Values are written with '\' and '"' escaped and line breaks as blanks.
struct PgnTags {
    std::string event = "Orvane game";
    std::string site = "?";
    std::string date = "????.??.??";  // YYYY.MM.DD, unknown parts as ??
    std::string round = "-";
    std::string white = "?";
    std::string black = "?";
    std::vector<std::pair<std::string, std::string>> extra = {};
};

// A game read from a PGN (or a position read from a FEN: no moves, result "*").
struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;  // as given, in order
    std::string startFEN;                                   // TEXTIO::startPosFEN without a FEN tag
    POSITION start;
    POSITION last;                      // after all the moves
    std::vector<MOVE> moves = {};       // legal, in order, from start
    std::vector<std::string> san = {};  // each move as this system writes it
    std::string result = "*";           // "1-0", "0-1", "1/2-1/2" or "*"
    bool fromFEN = false;               // the text was a plain FEN

    // The value of a tag; none when the game has no such tag.
    std::optional<std::string> tag(std::string_view name) const;
};

struct PgnReadResult {
    std::optional<PgnGame> game;
    std::string error;  // why the text was refused; empty on success
    explicit operator bool() const { return game.has_value(); }
};

// What is written behind one move of the game: numeric annotation glyphs ($n), a comment and a
// variation, the moves that could have been played instead (from the position before the move).
struct PgnMoveNote {
    std::vector<int> nags = {};
    std::string comment = {};  // without its braces; none when empty
    std::vector<MOVE> variation = {};
};

class PGN {
public:
    // Movetext lines are broken before they pass this length.
    static constexpr std::size_t maxLineLength = 80;

    PGN(const TEXTIO& textIO, const MOVEGEN& moveGen) : textIO(textIO), moveGen(moveGen) {}

    // The game from start with the moves (each legal where it is played) and the result
    // ("1-0", "0-1", "1/2-1/2"; anything else is written as "*").
    std::string write(const POSITION& start, const std::vector<MOVE>& moves, std::string_view result,
                      const PgnTags& tags) const;
    // The same with notes[i] behind moves[i] (notes may be shorter than moves).
    std::string write(const POSITION& start, const std::vector<MOVE>& moves, std::string_view result,
                      const PgnTags& tags, const std::vector<PgnMoveNote>& notes) const;
    // The moves played in the game (those taken back are left out) and its result.
    std::string write(const GAME& game, const PgnTags& tags) const;

    // One PGN game, or a plain FEN.
    PgnReadResult read(std::string_view text) const;

    // sanToMove's reason for a text that is no move in any position, as opposed to one that
    // names no legal move, or more than one, here.
    static constexpr const char* notANotation = "not a move in chess notation";

    // The SAN text read as a legal move of pos: check marks and annotation marks (! ?) may be
    // given or left out, castling may be written with zeros, a promotion without '='. Fails
    // with the reason when no legal move, or more than one, matches.
    std::optional<MOVE> sanToMove(POSITION& pos, std::string_view san, std::string* why = nullptr) const;

    static std::string dateTag(int year, int month, int day);
    static std::string escapeTagValue(std::string_view value);

private:
    const TEXTIO& textIO;
    const MOVEGEN& moveGen;
};

}  // namespace orvane
