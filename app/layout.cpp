#include "layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kinds.h"
#include "main_controller.h"

namespace orvane::app {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Screen units: the space kept free along the screen's edges.
constexpr double margin = 6;
// Game units: the board frame (BG's boardFrame part), the space between the board-side items,
// and the captured pieces of a tray.
constexpr double frameLeft = boardFrameLeft;
constexpr double frameSide = boardFrameSide;
constexpr double frameRight = frameLeft + frameSide;
constexpr double boardCentre = frameLeft + frameSide / 2;
constexpr double gap = 6;
constexpr double piecesPerTray = 15;
constexpr double trayStep = 25;
constexpr double trayPieceWidth = 20;
constexpr double trayPieceHeight = 25;
constexpr double listInset = 10;
// The carousel arrows stand this far beside the menu's panels (menu units).
constexpr double arrowGap = 8;

Size kindSize(const char* name) {
    const KindInfo* k = findKind(name);
    return k ? k->size : Size{};
}

double trayWidth(int perRow) { return trayStep * (perRow - 1) + trayPieceWidth; }
double trayHeight(int perRow) {
    const int rows = static_cast<int>(std::ceil(piecesPerTray / perRow));
    return trayStep * (rows - 1) + trayPieceHeight;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect inset(const Rect& r, double by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// The board-side items in one arrangement, with the area they cover together with the board
// frame (game units).
struct SideArrangement {
    BoardSidePlaces places;
    Rect content;
};

// Beside the board, from top to bottom: the upper tray, the list, the board-order graphic and
// the more-games button (side by side when the column is wide enough), the lower tray.
SideArrangement besideTheBoard(int perRow) {
    const Size order = kindSize("boardOrderDisplayer");
    const Size more = kindSize("moreGamesMc");
    const double x = frameRight + gap;
    const double trayH = trayHeight(perRow);
    const double sideBySide = order.width + gap + more.width;
    const bool wide = trayWidth(perRow) >= sideBySide - gap;
    const double width = wide ? std::max(trayWidth(perRow), sideBySide) : std::max(trayWidth(perRow), 160.0);
    SideArrangement a;
    BoardSidePlaces& p = a.places;
    p.trayPerRow = perRow;
    p.upperTray = {x, frameLeft};
    p.lowerTray = {x, frameRight - trayH};
    double listBottom = 0;
    if (wide) {
        const double rowTop = p.lowerTray.y - gap - std::max(order.height, more.height);
        p.boardOrder = {x, rowTop + (more.height - order.height) / 2};
        p.moreGames = {x + order.width + gap, rowTop};
        listBottom = rowTop - gap;
    } else {
        p.moreGames = {x, p.lowerTray.y - gap - more.height};
        p.boardOrder = {x, p.moreGames.y - gap - order.height};
        listBottom = p.boardOrder.y - gap;
    }
    const double listTop = frameLeft + trayH + gap;
    p.listBackdrop = {x, listTop, width, listBottom - listTop};
    p.list = inset(p.listBackdrop, listInset);
    a.content = {frameLeft, frameLeft, x + width - frameLeft, frameSide};
    return a;
}

// Below the board: the list on the left; on the right the two trays one above the other and
// under them the board-order graphic and the more-games button side by side.
SideArrangement belowTheBoard() {
    const Size order = kindSize("boardOrderDisplayer");
    const Size more = kindSize("moreGamesMc");
    const int perRow = 8;
    const double trayH = trayHeight(perRow);
    const double blockWidth = std::max(trayWidth(perRow), order.width + gap + more.width);
    const double x = frameRight - blockWidth;
    const double top = frameRight + gap;
    SideArrangement a;
    BoardSidePlaces& p = a.places;
    p.trayPerRow = perRow;
    p.upperTray = {x, top};
    p.lowerTray = {x, top + trayH + gap};
    const double rowTop = p.lowerTray.y + trayH + gap;
    const double rowHeight = std::max(order.height, more.height);
    p.boardOrder = {x, rowTop + (rowHeight - order.height) / 2};
    p.moreGames = {x + order.width + gap, rowTop};
    const double bottom = rowTop + rowHeight;
    p.listBackdrop = {frameLeft, top, x - gap - frameLeft, bottom - top};
    p.list = inset(p.listBackdrop, listInset);
    a.content = {frameLeft, frameLeft, frameSide, bottom - frameLeft};
    return a;
}

const std::vector<SideArrangement>& arrangements(bool landscape) {
    static const std::vector<SideArrangement> beside = {besideTheBoard(8), besideTheBoard(6)};
    static const std::vector<SideArrangement> below = {belowTheBoard()};
    return landscape ? beside : below;
}

// The overlay's places, which do not depend on the board's scale.
struct Overlay {
    Point pieceSwap, menuButton, options, orient, matchInfo;
    Rect matchInfoBox;
    // The board and its side items stay out of this area: the round buttons with the option
    // buttons unfolded (landscape: a strip along the left edge; portrait: along the top).
    double keepLeft = 0;
    double keepTop = 0;
};

// How many buttons out the option buttons reach: across the screen in landscape, down it in
// portrait.
int farthestSlot(bool landscape) {
    int most = 0;
    for (const OptionSlot& s : optionSlots(landscape)) most = std::max(most, landscape ? s.across : s.down);
    return most;
}

Overlay overlayFor(const LayoutInput& in) {
    const double W = in.screen.width;
    const double H = in.screen.height;
    const double b = overlayButtonSize;
    const Size info = kindSize("ChessMatchInfo");
    Overlay o;
    if (in.landscape) {
        o.pieceSwap = {b, H / 2 - 2 * b};
        o.menuButton = {b, H / 2 - b};
        o.options = {b, H / 2};
        o.orient = {b, H / 2 + b};
        o.matchInfo = {W - info.width / 2, info.height / 2};
        o.keepLeft = o.options.x + farthestSlot(true) * b + b / 2 + margin;
    } else {
        o.pieceSwap = {W / 2 - 2 * b, b / 2};
        o.menuButton = {W / 2 - b, b / 2};
        o.options = {W / 2, b / 2};
        o.orient = {W / 2 + b, b / 2};
        o.matchInfo = {W - info.width / 2, H - info.height / 2};
        o.keepTop = o.options.y + farthestSlot(false) * b + b / 2 + margin;
    }
    o.matchInfoBox = {o.matchInfo.x - info.width / 2, o.matchInfo.y - info.height / 2, info.width,
                      info.height};
    return o;
}

// The board's centre on the screen for the arrangement at scale s, or nothing when it does not
// fit there.
std::optional<Point> placeBoard(const LayoutInput& in, const Overlay& o, const SideArrangement& a, double s) {
    const double W = in.screen.width;
    const double H = in.screen.height;
    const Rect& c = a.content;
    // The content's edges relative to the board's centre, in screen units.
    const double left = (c.x - boardCentre) * s;
    const double right = (c.x + c.width - boardCentre) * s;
    const double top = (c.y - boardCentre) * s;
    const double bottom = (c.y + c.height - boardCentre) * s;
    const double minX = std::max(margin, o.keepLeft) - left;
    const double maxX = W - margin - right;
    const double minY = std::max(margin, o.keepTop) - top;
    const double maxY = H - margin - bottom;
    if (minX > maxX || minY > maxY) return std::nullopt;
    Point centre{std::clamp(W / 2, minX, maxX),
                 in.landscape ? std::clamp(H / 2, minY, maxY) : (minY + maxY) / 2};
    if (!in.matchInfoShown) return centre;
    const auto contentAt = [&](Point p) { return Rect{p.x + left, p.y + top, right - left, bottom - top}; };
    if (!overlaps(contentAt(centre), o.matchInfoBox)) return centre;
    // Out of the panel's way: below or above it, else beside it.
    const Rect& info = o.matchInfoBox;
    Point moved = centre;
    moved.y = info.y > H / 2 ? std::min(centre.y, info.y - margin - bottom)
                             : std::max(centre.y, info.y + info.height + margin - top);
    if (moved.y >= minY && moved.y <= maxY) return moved;
    moved = centre;
    moved.x = std::min(centre.x, info.x - margin - right);
    if (moved.x >= minX) return moved;
    return std::nullopt;
}

// The menu layer's scale: as large as the screen allows, with the carousel arrows off the list.
double menuScaleFor(const LayoutInput& in, double arrowX, const Rect& listOnScreen) {
    const Size panel = kindSize("newGameMc");
    const Size arrow = kindSize("NavArrow");
    const double W = in.screen.width;
    const double H = in.screen.height;
    const double width = 2 * (arrowX + arrow.width / 2);
    const double height = std::max(panel.height, arrow.height);
    double scale = std::min((W - 2 * margin) / width, (H - 2 * margin) / height);
    for (int i = 0; i < 200 && scale > 0.05; i++) {
        const Rect right{W / 2 + (arrowX - arrow.width / 2) * scale, H / 2 - arrow.height / 2 * scale,
                         arrow.width * scale, arrow.height * scale};
        const Rect left{W - right.x - right.width, right.y, right.width, right.height};
        if (!overlaps(right, listOnScreen) && !overlaps(left, listOnScreen)) break;
        scale *= 0.98;
    }
    return scale;
}

}  // namespace

const std::vector<OptionSlot>& optionSlots(bool landscape) {
    static const std::vector<OptionSlot> beside = {
        {"flip_BTN", 1, -2}, {"back_BTN", 1, -1},   {"forward_BTN", 2, -1}, {"undo_BTN", 1, 0},
        {"help_BTN", 2, 0},  {"resign_BTN", 1, 1},  {"draw_BTN", 2, 1},     {"copy_BTN", 1, 2},
        {"paste_BTN", 2, 2}, {"review_BTN", 2, -2},
    };
    static const std::vector<OptionSlot> below = {
        {"flip_BTN", -2, 1}, {"back_BTN", -1, 1},   {"forward_BTN", -1, 2}, {"undo_BTN", 0, 1},
        {"help_BTN", 0, 2},  {"resign_BTN", 1, 1},  {"draw_BTN", 1, 2},     {"copy_BTN", 2, 1},
        {"paste_BTN", 2, 2}, {"review_BTN", -2, 2},
    };
    return landscape ? beside : below;
}

std::optional<OptionSlot> optionSlot(std::string_view name, bool landscape) {
    for (const OptionSlot& s : optionSlots(landscape))
        if (name == s.name) return s;
    return std::nullopt;
}

BoardSidePlaces defaultBoardSide() { return arrangements(true).front().places; }

Point trayPlace(const BoardSidePlaces& side, bool upper, int k) {
    const Point origin = upper ? side.upperTray : side.lowerTray;
    const int n = std::max(1, side.trayPerRow);
    return {origin.x + trayStep * (k % n), origin.y + trayStep * (k / n)};
}

ScreenLayout computeLayout(const LayoutInput& in) {
    const Overlay o = overlayFor(in);
    // The largest scale at which each arrangement fits, by bisection; the best one is taken.
    const double short_ = std::min(in.screen.width, in.screen.height);
    const double smallest = 0.05;
    double bestScale = 0;
    const SideArrangement* best = nullptr;
    for (const SideArrangement& a : arrangements(in.landscape)) {
        double lo = smallest;
        double hi = std::max(lo, short_ / frameSide);
        if (!placeBoard(in, o, a, lo)) continue;
        for (int i = 0; i < 40; i++) {
            const double mid = (lo + hi) / 2;
            (placeBoard(in, o, a, mid) ? lo : hi) = mid;
        }
        if (lo > bestScale + 1e-9) {
            bestScale = lo;
            best = &a;
        }
    }
    if (!best) {  // a screen too small for anything: the first arrangement, as small as it goes
        best = &arrangements(in.landscape).front();
        bestScale = smallest;
    }
    // Whole pixels a square, and the board on whole pixels: crisp lines between the squares.
    const double s = std::max(smallest, std::floor(bestScale * squareSize) / squareSize);
    Point centre = placeBoard(in, o, *best, s).value_or(Point{in.screen.width / 2, in.screen.height / 2});
    const double fromCorner = (boardCentre - Main::boardLeft) * s;  // the squares' top-left corner
    centre = {std::round(centre.x - fromCorner) + fromCorner, std::round(centre.y - fromCorner) + fromCorner};

    ScreenLayout l;
    l.scale = s;
    // Game point g lies on the screen at origin + s * g.
    const Point origin{centre.x - boardCentre * s, centre.y - boardCentre * s};
    l.container = {origin.x - mainOffset.x * s, origin.y - mainOffset.y * s};
    // The board-side items on whole pixels too, as the squares' corner is.
    const auto snap = [s](double v) { return Main::boardLeft + std::round((v - Main::boardLeft) * s) / s; };
    const auto snapRect = [&](Rect r) {
        const double right = snap(r.x + r.width);
        const double bottom = snap(r.y + r.height);
        r.x = snap(r.x);
        r.y = snap(r.y);
        return Rect{r.x, r.y, right - r.x, bottom - r.y};
    };
    const auto snapPoint = [&](Point p) { return Point{snap(p.x), snap(p.y)}; };
    l.side = best->places;
    l.side.list = snapRect(l.side.list);
    l.side.listBackdrop = snapRect(l.side.listBackdrop);
    l.side.upperTray = snapPoint(l.side.upperTray);
    l.side.lowerTray = snapPoint(l.side.lowerTray);
    l.side.boardOrder = snapPoint(l.side.boardOrder);
    l.side.moreGames = snapPoint(l.side.moreGames);
    l.pieceSwap = o.pieceSwap;
    l.menuButton = o.menuButton;
    l.options = o.options;
    l.orient = o.orient;
    l.matchInfo = o.matchInfo;
    l.loading = {in.screen.width / 2, in.screen.height / 2};

    l.arrowX = kindSize("newGameMc").width / 2 + arrowGap + kindSize("NavArrow").width / 2;
    l.menu = {in.screen.width / 2, in.screen.height / 2};
    const Rect& b = l.side.listBackdrop;
    l.menuScale =
        menuScaleFor(in, l.arrowX, {origin.x + b.x * s, origin.y + b.y * s, b.width * s, b.height * s});
    return l;
}

}  // namespace orvane::app
