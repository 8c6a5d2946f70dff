// The graphic kinds the shell creates, with their default sizes, pivots, named parts and state
// labels. The QML files of app/qml draw them at these sizes (a test compares the two), and the
// headless platform of the tests is filled from the same table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace orvane::app {

using PartInfo = platform::PartShape;

struct KindInfo {
    std::string name;
    platform::Size size;
    platform::Point pivot = {};
    std::vector<PartInfo> parts = {};
    std::vector<std::string> stateLabels = {};
    std::string text = {};

    // The kind as a platform registers it.
    platform::KindShape shape() const { return {size, pivot, parts, stateLabels, text}; }
};

const std::vector<KindInfo>& kindTable();
const KindInfo* findKind(std::string_view name);  // null for a kind the table lacks

// Sizes the layout reads when it places the overlay items.
constexpr double overlayButtonSize = 56;  // reOrient, MenuBTN, PieceSwap, GameOptions, UNDO_BTN, HELP_BTN
constexpr double squareSize = 45;
// The frame behind the board (BG's boardFrame part), in board-layer units: a narrow border
// around the squares at 20 ... 380.
constexpr double boardFrameLeft = 14;
constexpr double boardFrameSide = 372;
// The menu's panels, in menu-layer units. The menu layer's scale shows 750 units across in
// landscape, so 320 units of height fit a 20:9 phone.
constexpr double menuPanelWidth = 340;
constexpr double menuPanelHeight = 320;

// The computer characters of the opponent cards, in deck order (the labels of the deck's cards):
// the ten characters of fixed difficulties, then the full-strength player.
const std::vector<std::string>& cardCharacters();
inline constexpr const char* fullStrengthCharacter = "Orvane";

// The embedded font of the move list.
inline constexpr const char* Font1 = "fonts/DejaVuSans.ttf";

// The piece kinds by key ("wk" ... "bp").
std::string pieceKind(std::string_view key);

}  // namespace orvane::app
