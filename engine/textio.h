// Text forms: FEN, coordinate moves, short algebraic notation and the board drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "log.h"
#include "movegen.h"
#include "position.h"

namespace orvane {

// A position read from FEN, or the message of the first failure.
struct FenResult {
    std::optional<POSITION> pos;
    std::string error;
    explicit operator bool() const { return pos.has_value(); }
};

class TEXTIO {
public:
    static constexpr const char* startPosFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    TEXTIO(const POSITION& templ, const MOVEGEN& moveGen, const LOG& log)
        : templ(templ), mg(moveGen), log(log) {}

    FenResult readFEN(std::string_view fen) const;
    void fixupEPSquare(POSITION& pos) const;
    std::string toFEN(const POSITION& pos) const;
    std::string moveToString(POSITION& pos, const MOVE& move) const;
    static std::string moveToUCIString(const MOVE& move);
    static std::optional<MOVE> uciStringToMove(std::string_view text);
    std::optional<MOVE> stringToMove(POSITION& pos, std::string_view text) const;
    static int getSquare(std::string_view text);
    static std::string squareToString(int sq);
    static std::string pieceToChar(int p);
    void dispBoard(const POSITION& pos) const;
    // The 17 lines of the board drawing, white at the bottom.
    static std::string boardDrawing(const POSITION& pos);

private:
    const POSITION& templ;
    const MOVEGEN& mg;
    const LOG& log;
};

}  // namespace orvane
