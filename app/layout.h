// The screen layout: where each graphic goes and at what scale, for a screen size and an
// arrangement (landscape or portrait). A pure function of its input; GameMenuLoader applies
// what it returns.
//
// Two coordinate spaces meet here. The board, its frame, the trays, the move list with its
// backdrop, the board-order graphic and the more-games button are in game units (Main's
// coordinates: the squares at 20 ... 380 on both axes) and are scaled as one by the game
// container. The round buttons, the match information panel, the banner, the loading indicator
// and the menu layer are placed on the screen directly, at their kinds' own sizes (screen units
// are device-independent, so a button keeps its size on every screen); the menu layer has a
// scale of its own.
//
// The board gets the largest scale at which everything shown fits on the screen and nothing
// overlaps: the board-side items are tried in a few arrangements (trays of eight or of six
// pieces a row beside the board; the list beside the trays below it) and the one that leaves
// the board largest is taken.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform.h"

namespace orvane::app {

// Game units: where the board-side items go.
struct BoardSidePlaces {
    platform::Rect list;
    platform::Rect listBackdrop;
    // Top-left corner of the first piece of each tray; the tray nearer the top of the board
    // and the one nearer its bottom.
    platform::Point upperTray;
    platform::Point lowerTray;
    int trayPerRow = 8;
    platform::Point boardOrder;
    platform::Point moreGames;
};

// The places used until a layout is applied: the list and the trays beside the board.
BoardSidePlaces defaultBoardSide();

// Where the captured piece number k (from 0) of a tray goes.
platform::Point trayPlace(const BoardSidePlaces& side, bool upper, int k);

struct LayoutInput {
    platform::Size screen;
    bool landscape = true;
    bool matchInfoShown = false;
};

struct ScreenLayout {
    // The game container: its scale and where it goes (Main lies at mainOffset inside it).
    double scale = 1;
    platform::Point container;
    BoardSidePlaces side;
    // Screen units, the centres of the centred kinds.
    platform::Point pieceSwap;
    platform::Point menuButton;
    platform::Point options;  // the options container; undo and help unfold from it
    platform::Point orient;
    platform::Point matchInfo;
    platform::Point loading;
    // The menu layer: its centre when open, its scale, and the carousel arrows' x (menu units).
    platform::Point menu;
    double menuScale = 1;
    double arrowX = 200;
};

// The option buttons that come out of the options button, each at its slot: columns and rows
// of buttons from the options button (one button's width and height each), one table for
// each arrangement. In landscape they stand in two columns right of the column of round
// buttons, from two rows above the options button to two below; in portrait in two rows below
// their row, from two columns left of it to two right.
struct OptionSlot {
    const char* name;  // the button's graphic name
    int across;
    int down;
};
const std::vector<OptionSlot>& optionSlots(bool landscape);
// The slot of the named button, or nothing for a name the table does not hold.
std::optional<OptionSlot> optionSlot(std::string_view name, bool landscape);

// Main's place inside the game container, in game units.
inline constexpr platform::Point mainOffset{-240, -175};

ScreenLayout computeLayout(const LayoutInput& in);

}  // namespace orvane::app
