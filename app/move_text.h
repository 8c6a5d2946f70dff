// A move the user types beside the board: standard algebraic notation ("Nf3", "exd5", "O-O",
// "e8=N", with or without "x", "+", "#", "=") or coordinates ("g1f3", "g1-f3", "Ng1f3", "e7e8n").
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "movegen.h"
#include "position.h"
#include "textio.h"

namespace orvane::app {

// The legal move the text names, or the reason it names none.
std::variant<MOVE, std::string> readTypedMove(const TEXTIO& textIO, const MOVEGEN& moveGen, POSITION& pos,
                                              std::string_view text);

}  // namespace orvane::app
