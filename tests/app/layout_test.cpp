// Layout and orientation. Over a table of phone and tablet screens, in both orientations, the
// app is driven to a card match with full trays, the options unfolded and the banner down, and
// the screen rectangles of its graphics are read from the display tree: everything lies on the
// screen, nothing but the menu, the banner and the loading indicator overlaps another item, and
// the board is as large as the rest allows. Then the timing of an orientation change (a second's
// delay, the re-apply every 3 s), an immediate re-arrangement on a resize, and the orientation
// button.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kinds.h"
#include "menu_fixture.h"

namespace orvane::app {
namespace {

using platform::Orientation;
using platform::Point;
using platform::Rect;
using platform::Size;

// The screen rectangle of a graphic with everything shown inside it.
Rect onScreen(const platform::Graphic& g) {
    const Rect r = g.bounds();
    const platform::Graphic* parent = g.parent();
    if (!parent) return r;
    const Point a = parent->localToGlobal({r.x, r.y});
    const Point b = parent->localToGlobal({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The graphic's own box on the screen, without what it holds (a menu panel's slider clips its
// fill to its track, which the display tree does not know).
Rect boxOnScreen(const platform::Graphic& g) {
    const KindInfo* k = findKind(g.kind());
    const Point pivot = k ? k->pivot : Point{};
    const Point a = g.localToGlobal({-pivot.x * g.width(), -pivot.y * g.height()});
    const Point b = g.localToGlobal({(1 - pivot.x) * g.width(), (1 - pivot.y) * g.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect unite(const Rect& a, const Rect& b) {
    const double x = std::min(a.x, b.x);
    const double y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Item {
    std::string name;
    Rect r;
    bool onBoardLayer;  // moves and scales with the board
};

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f) %.1f x %.1f", r.x, r.y, r.width, r.height);
    return text;
}

// What breaks the rules on a screen of the size: an item off the screen, or two items that
// overlap; "" when nothing does.
std::string firstBreak(const std::vector<Item>& items, Size screen) {
    constexpr double slack = 0.01;
    for (const Item& i : items) {
        if (i.r.x < -slack || i.r.y < -slack || i.r.x + i.r.width > screen.width + slack ||
            i.r.y + i.r.height > screen.height + slack)
            return i.name + " " + describe(i.r) + " is not wholly on the screen";
    }
    for (size_t a = 0; a < items.size(); a++)
        for (size_t b = a + 1; b < items.size(); b++)
            if (overlaps(items[a].r, items[b].r))
                return items[a].name + " " + describe(items[a].r) + " overlaps " + items[b].name + " " +
                       describe(items[b].r);
    return "";
}

struct Screen {
    double width;
    double height;
    bool portrait;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << " x " << s.height << (s.portrait ? " turned upright" : "");
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    const Screen& s = info.param;
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)) +
           (s.portrait ? "Portrait" : "Landscape");
}

std::vector<Screen> screenTable() {
    const std::vector<Size> sizes = {{800, 480},   {1280, 720},  {1920, 1080}, {2400, 1080},
                                     {2532, 1170}, {2048, 1536}, {2560, 1600}};
    std::vector<Screen> table;
    for (const Size& s : sizes)
        for (const bool portrait : {false, true}) table.push_back({s.width, s.height, portrait});
    return table;
}

class LayoutFixture : public MenuFixture {
protected:
    explicit LayoutFixture(Size screen) : MenuFixture(screen) {}

    Size screen() const { return p.stageSize(); }

    // The squares, from the first to the last.
    Rect squaresRect() {
        Rect r = onScreen(*m().board().squaresShown().front());
        for (const auto& sq : m().board().squaresShown()) r = unite(r, onScreen(*sq));
        return r;
    }

    // Every item shown in play, each as one rectangle.
    std::vector<Item> playItems() {
        std::vector<Item> items;
        const auto add = [&](const std::string& name, const platform::GraphicPtr& g, bool board) {
            if (g && p.isShown(*g)) items.push_back({name, onScreen(*g), board});
        };
        items.push_back({"board", unite(squaresRect(), onScreen(*m().bg->part("boardFrame"))), true});
        Rect list = onScreen(*m().list);
        for (const char* backdrop : {"tacquino_right", "tacquino_down"})
            if (p.isShown(*m().bg->part(backdrop))) list = unite(list, onScreen(*m().bg->part(backdrop)));
        items.push_back({"move list", list, true});
        for (size_t i = 0; i < m().board().trays().size(); i++)
            add("captured " + m().board().trays()[i]->kind() + " #" + std::to_string(i),
                m().board().trays()[i], true);
        add("board order", m().boardOrderDisplayer, true);
        add("more games", m().moreGamesMc, true);
        add("piece set button", m().pieceSwapMC, false);
        add("menu button", m().menuBTN, false);
        add("options button", m().options().optionsButton(), false);
        for (const platform::GraphicPtr& b : m().options().buttons()) add(b->name(), b, false);
        add("orientation button", m().orientBTN, false);
        add("match information", m()._chessMatchInfo, false);
        return items;
    }

    // The menu's panel in view and the arrows shown, each as one rectangle.
    std::vector<Item> menuItems() {
        std::vector<Item> items;
        for (const auto& panel : nav().menuMC)
            if (panel->x() == 0) items.push_back({"menu panel " + panel->kind(), boxOnScreen(*panel), false});
        for (const auto& arrow : {nav().left, nav().right})
            if (p.isShown(*arrow)) items.push_back({"arrow " + arrow->name(), boxOnScreen(*arrow), false});
        return items;
    }

    void expectMenuFits(const char* when) {
        SCOPED_TRACE(when);
        const std::vector<Item> items = menuItems();
        ASSERT_EQ(items.size(), 2u);
        for (const Item& i : items) EXPECT_EQ(firstBreak({i}, screen()), "");
        const Rect list = playItems()[1].r;
        for (const Item& i : items)
            if (i.name.starts_with("arrow")) {
                EXPECT_FALSE(overlaps(i.r, list)) << i.name << " lies over the list";
            }
    }

    // True when the items on the board layer, grown about the board's centre by one pixel a
    // square and 2% more, and moved by some shift, would still break no rule. (The layout keeps
    // whole pixels a square and a few units' margin along the screen's edges.)
    bool growsFurther(const std::vector<Item>& items) {
        const double squarePixels = squaresRect().width / 8;
        return grownFits(items, 1.02 + 1 / squarePixels);
    }
    bool grownFits(std::vector<Item> items, double factor) {
        const Rect board = items.front().r;
        const Point c{board.x + board.width / 2, board.y + board.height / 2};
        std::vector<Item> grown = items;
        for (Item& i : grown)
            if (i.onBoardLayer)
                i.r = {c.x + (i.r.x - c.x) * factor, c.y + (i.r.y - c.y) * factor, i.r.width * factor,
                       i.r.height * factor};
        const double shortSide = std::min(screen().width, screen().height);
        const double step = shortSide * 0.004;
        for (double dx = -0.25 * shortSide; dx <= 0.25 * shortSide; dx += step) {
            for (double dy = -0.25 * shortSide; dy <= 0.25 * shortSide; dy += step) {
                std::vector<Item> moved = grown;
                for (Item& i : moved)
                    if (i.onBoardLayer) {
                        i.r.x += dx;
                        i.r.y += dy;
                    }
                if (firstBreak(moved, screen()).empty()) return true;
            }
        }
        return false;
    }
};

class LayoutOnScreens : public LayoutFixture, public ::testing::WithParamInterface<Screen> {
protected:
    LayoutOnScreens() : LayoutFixture({GetParam().width, GetParam().height}) {}
};

TEST_P(LayoutOnScreens, EverythingShownFitsAndTheBoardIsAsLargeAsTheRestAllows) {
    if (GetParam().portrait) p.setOrientation(Orientation::Upright);
    ASSERT_TRUE(runUntil([&] { return m().loadingMc != nullptr; }));
    EXPECT_EQ(firstBreak({{"loading indicator", onScreen(*m().loadingMc), false}}, screen()), "");

    startUp();
    p.advance(1000);
    expectMenuFits("the new game panel");
    toCards();
    expectMenuFits("the opponent cards");

    // A card match with only the kings left: fifteen pieces in each tray and the clocks shown.
    p.tapOn(*cardsPart("Play_Btn"));
    p.advance(1000);
    ASSERT_TRUE(p.isShown(*m()._chessMatchInfo));
    setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_EQ(m().board().trays().size(), 30u);
    // The banner comes down with the message, goes and comes back with the question, which stays.
    m().services().messages->gameOver("Game over, white mates!");
    p.advance(6000 + 1000);
    ASSERT_TRUE(p.isShown(*m().infoBoard));
    EXPECT_EQ(firstBreak({{"banner", onScreen(*m().infoBoard), false}}, screen()), "");
    // The options unfold as on a tap (in portrait the banner lies over the row of buttons).
    m().gameOptionsSelect("gameOptBTN");
    p.advance(800);

    const std::vector<Item> items = playItems();
    std::string names;
    for (const Item& i : items) names += i.name + "; ";
    ASSERT_GE(items.size(), 2u + 30u + 2u + 6u + 2u + 1u) << "something is not shown: " << names;
    EXPECT_EQ(firstBreak(items, screen()), "");

    // Sixty-four equal squares on whole pixels.
    for (const auto& sq : m().board().squaresShown()) {
        const Rect r = onScreen(*sq);
        EXPECT_NEAR(r.width, squaresRect().width / 8, 1e-6);
        EXPECT_NEAR(r.x, std::round(r.x), 1e-6);
        EXPECT_NEAR(r.y, std::round(r.y), 1e-6);
    }
    const double shortSide = std::min(screen().width, screen().height);
    const double share = squaresRect().width / shortSide;
    EXPECT_GE(share, 0.75);
    EXPECT_FALSE(growsFurther(items)) << "the board could be larger";
    RecordProperty("board_share_of_short_side", std::to_string(share));
    std::printf("%s: the board's side is %.1f%% of the short side\n", screenName({GetParam(), 0}).c_str(),
                100 * share);

    // Without the match information panel the board takes the room it leaves.
    m().showMatchInfo(false);
    p.advance(800);
    const std::vector<Item> plain = playItems();
    EXPECT_EQ(firstBreak(plain, screen()), "");
    EXPECT_FALSE(growsFurther(plain)) << "the board could be larger without the panel";
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutOnScreens, ::testing::ValuesIn(screenTable()), screenName);

class LayoutTest : public LayoutFixture {
protected:
    LayoutTest() : LayoutFixture({1920, 1080}) {}

    void expectContainerAt(Point at, double scale) {
        EXPECT_NEAR(loader->giocoContainer->x(), at.x, 1e-6);
        EXPECT_NEAR(loader->giocoContainer->y(), at.y, 1e-6);
        EXPECT_NEAR(loader->giocoContainer->scale(), scale, 1e-9);
    }
    Point containerAt() const { return {loader->giocoContainer->x(), loader->giocoContainer->y()}; }
    bool listBelowTheBoard() { return onScreen(*m().list).y > squaresRect().y + squaresRect().height; }
    bool listBesideTheBoard() { return onScreen(*m().list).x > squaresRect().x + squaresRect().width; }
};

TEST_F(LayoutTest, StartPlacesTheContainerAtOnceAndTheButtonsInAColumnAtTheLeftEdge) {
    EXPECT_TRUE(p.keptAwake());
    EXPECT_EQ(m().view().x(), -240);
    EXPECT_EQ(m().view().y(), -175);
    // In place before the first frame, and still there when the first game has begun.
    const Point placed = containerAt();
    const double scale = loader->giocoContainer->scale();
    EXPECT_NE(scale, 1);
    startUp();
    p.advance(1000);
    expectContainerAt(placed, scale);
    EXPECT_EQ(firstBreak(playItems(), screen()), "");
    // The column: piece set, menu, options, orientation, from the top, at one x.
    const std::vector<platform::GraphicPtr> column = {m().pieceSwapMC, m().menuBTN,
                                                      m().options().containerPtr(), m().orientBTN};
    for (size_t i = 1; i < column.size(); i++) {
        EXPECT_EQ(column[i]->x(), column[0]->x());
        EXPECT_NEAR(column[i]->y() - column[i - 1]->y(), overlayButtonSize, 1e-9);
    }
    EXPECT_LT(column[0]->x(), 1920 / 4);
}

TEST_F(LayoutTest, PortraitOneSecondAfterTheTurnAndLandscapeAgainAfterTheTurnBack) {
    startGame();
    p.advance(1000);
    ASSERT_TRUE(listBesideTheBoard());
    p.setOrientation(Orientation::Upright);
    // The screen has turned; the old arrangement is fitted to it at once, the new one follows
    // a second later.
    p.advance(990);
    EXPECT_TRUE(listBesideTheBoard());
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_right")));
    p.advance(10 + 800);
    EXPECT_TRUE(listBelowTheBoard());
    EXPECT_FALSE(p.isShown(*m().bg->part("tacquino_right")));
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_down")));
    // The buttons in a row along the top: piece set, menu, options, orientation.
    const std::vector<platform::GraphicPtr> row = {m().pieceSwapMC, m().menuBTN, m().options().containerPtr(),
                                                   m().orientBTN};
    for (size_t i = 1; i < row.size(); i++) {
        EXPECT_EQ(row[i]->y(), row[0]->y());
        EXPECT_NEAR(row[i]->x() - row[i - 1]->x(), overlayButtonSize, 1e-9);
    }
    EXPECT_LT(row[0]->y(), overlayButtonSize);
    EXPECT_EQ(firstBreak(playItems(), screen()), "");

    p.setOrientation(Orientation::RotatedRight);
    p.advance(1800);
    EXPECT_TRUE(listBesideTheBoard());
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_right")));
    EXPECT_EQ(firstBreak(playItems(), screen()), "");
}

TEST_F(LayoutTest, TurnAndTurnBackWithinASecondEndsInLandscapeReappliedEveryThreeSeconds) {
    startUp();
    p.advance(1000);
    const Point landscape = containerAt();
    const double scale = loader->giocoContainer->scale();
    const Point listAt{m().list->x(), m().list->y()};
    p.setOrientation(Orientation::Upright);
    p.advance(500);
    p.setOrientation(Orientation::RotatedLeft);
    p.advance(500 + 100);  // the portrait arrangement is applied first
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_down")));
    p.advance(400 + 800);
    expectContainerAt(landscape, scale);
    EXPECT_EQ(m().list->y(), listAt.y);
    EXPECT_EQ(p.pendingDelayedCalls("checkPositions"), 1);
    // A re-apply that finds everything in place slides nothing, so nothing is drawn.
    p.advance(2300);
    EXPECT_EQ(p.pendingDelayedCalls("checkPositions"), 1);
    EXPECT_EQ(p.runningTweens(), 0);
    // Knocked out of place, the arrangement comes back with the next re-apply.
    for (int round = 0; round < 2; round++) {
        loader->giocoContainer->setPosition(0, 0);
        m().list->setPosition(0, 0);
        p.advance(3000 + 800);
        expectContainerAt(landscape, scale);
        EXPECT_EQ(m().list->x(), listAt.x);
        EXPECT_EQ(p.pendingDelayedCalls("checkPositions"), 1);
    }
}

TEST_F(LayoutTest, TurnBeforeTheListExistsMovesEverythingElse) {
    p.setOrientation(Orientation::Upright);
    p.advance(30);  // the portrait arrangement is applied while the tables are still being built
    EXPECT_FALSE(m().list);
    p.advance(1800);
    startUp();
    ASSERT_TRUE(m().list);
    p.advance(1000);
    EXPECT_TRUE(listBelowTheBoard());
    EXPECT_EQ(firstBreak(playItems(), screen()), "");
}

TEST_F(LayoutTest, AResizeRearrangesAtOnceForTheNewSize) {
    startGame();
    p.advance(1000);
    const double before = squaresRect().width;
    p.setFullScreenSize({1600, 1200});
    p.setStageSize({1600, 1200});
    p.advance(800);  // one slide, no waiting
    EXPECT_EQ(firstBreak(playItems(), screen()), "");
    EXPECT_GE(squaresRect().width / 1200, 0.75);
    EXPECT_NE(squaresRect().width, before);
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    EXPECT_FALSE(growsFurther(playItems()));
}

TEST_F(LayoutTest, StartedUprightTheScreenIsInPortraitFromTheStart) {
    loader.reset();
    platform::headless::HeadlessPlatform upright({1080, 1920}, 3);
    registerKinds(upright);
    GameMenuLoader l(upright);
    for (double t = 0; t < 10000 && !l.gioco->Act; t += 20) upright.advance(20);
    upright.advance(1000);
    Main& main = *l.gioco;
    EXPECT_TRUE(upright.isShown(*main.bg->part("tacquino_down")));
    EXPECT_GT(onScreen(*main.list).y, onScreen(*main.board().squaresShown().back()).y);
}

TEST_F(LayoutTest, ReopenedMenuFollowsTheArrangementButAClosedOneStaysAway) {
    startGame();
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    p.setOrientation(Orientation::Upright);
    p.advance(1000 + 800 + 3000 + 800);
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    p.tapOn(*m().menuBTN);
    p.advance(3000 + 800);
    EXPECT_TRUE(p.isShown(*m().menuContainer));
    EXPECT_NEAR(m().menuContainer->y(), 960, 1e-9);
    expectMenuFits("reopened in portrait");
}

TEST_F(LayoutTest, OptionsUnfoldedWhenTheScreenTurnsFoldAndUnfoldTheNewWayAfterwards) {
    startGame();
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    ASSERT_TRUE(p.isShown(*m().options().button("undo_BTN")));
    p.setOrientation(Orientation::Upright);
    p.advance(1000 + 800);
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    // Straight down from the options button, whatever the first tap's fold would have done.
    for (const auto& b : {m().options().button("undo_BTN"), m().options().button("help_BTN")}) {
        EXPECT_TRUE(p.isShown(*b));
        EXPECT_EQ(b->x(), m().options().optionsButton()->x());
    }
    EXPECT_EQ(m().options().button("help_BTN")->y(), 2 * overlayButtonSize);
    EXPECT_EQ(firstBreak(playItems(), screen()), "");
}

TEST_F(LayoutTest, OrientationButtonAlternatesItsRequests) {
    startGame();
    p.setFollowOrientationRequests(false);
    ASSERT_TRUE(p.isShown(*m().orientBTN));
    for (int i = 0; i < 3; i++) p.tapOn(*m().orientBTN);
    EXPECT_EQ(
        p.orientationRequests(),
        (std::vector<Orientation>{Orientation::Upright, Orientation::RotatedRight, Orientation::Upright}));
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    EXPECT_FALSE(p.isShown(*m().options().button("help_BTN")));
}

TEST(LayoutOnAnIpad, OrientationButtonStaysHidden) {
    platform::headless::HeadlessPlatform p({1024, 768}, 3);
    p.setOsText("iPadOS 17");
    registerKinds(p);
    GameMenuLoader loader(p);
    Main& m = *loader.gioco;
    for (double t = 0; t < 10000 && !m.Act; t += 20) p.advance(20);
    ASSERT_TRUE(m.Act);
    p.tapOn(*m.newGameMc->part("startBtn"));
    p.advance(1500);
    EXPECT_TRUE(m.IPAD);
    EXPECT_TRUE(p.isShown(*m.menuBTN));
    EXPECT_FALSE(p.isShown(*m.orientBTN));
}

}  // namespace
}  // namespace orvane::app
