#include "player.h"

#include <utility>

namespace orvane {

std::unique_ptr<PLAYER> HUMAN_PLAYER::clone() const { return std::make_unique<HUMAN_PLAYER>(*shell); }

// The position is not consulted: the board offers only legal moves and the game refuses
// anything else.
std::string HUMAN_PLAYER::getCommand(const POSITION&) { return std::exchange(shell->moveTo, std::string()); }

}  // namespace orvane
