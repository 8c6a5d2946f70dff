// The board view's piece keys ("wk" ... "bp", as pieceKind takes them) and the pieces missing
// from a position, which the captured-pieces trays show (board_view.cpp).
#pragma once

#include <string>
#include <vector>

#include "position.h"

namespace orvane::app {

std::string pieceKey(int code);  // a piece code other than EMPTY
// The full set less the pieces on the board, in the trays' order; a promoted piece counts as
// its pawn once the set's own pieces of its kind are all there.
std::vector<std::string> missingPieceKeys(const POSITION& pos);

}  // namespace orvane::app
