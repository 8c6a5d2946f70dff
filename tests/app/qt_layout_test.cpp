// The layout of the real app on the Qt platform, offscreen: a card match in a late endgame (full
// trays, the clocks shown) with the options unfolded, on small, wide and 4:3 screens in both
// orientations. Each screenshot is saved in the build folder, and every item must lie on the
// window and be drawn there. A resize of the window lays the screen out again at once.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_menu_loader.h"
#include "qt_events.h"
#include "qt_graphic.h"
#include "qt_platform.h"
#include "qt_test_main.h"

namespace orvane::app {
namespace {

using platform::Point;
using platform::Rect;
using platform::qt::QtPlatform;

void clickPart(QtPlatform& p, const platform::GraphicPtr& holder, const char* name) {
    const platform::GraphicPtr part = holder->part(name);
    click(p, part->localToGlobal({part->width() / 2, part->height() / 2}));
}

Rect onScreen(const platform::Graphic& g) {
    const Rect r = g.bounds();
    const platform::Graphic* parent = g.parent();
    const Point a = parent->localToGlobal({r.x, r.y});
    const Point b = parent->localToGlobal({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct App {
    explicit App(platform::Size size) : p(size) {
        p.addKindFolder(":/orvane/kinds");
        p.window().setColor(QColor(0x2e, 0x4a, 0x3a));
        loader = std::make_unique<GameMenuLoader>(p);
        p.window().show();
    }
    Main& m() { return *loader->gioco; }
    // Waits for the start-up's menu and pages it to the opponent cards; null when either fails.
    platform::GraphicPtr openCards() {
        Main& main = m();
        if (!waitUntil([&] { return main.Act && main.services().menu->isOpen(); }, 60000)) return nullptr;
        if (!waitForRest(p)) return nullptr;
        click(p, main.services().menu->navRight()->localToGlobal({0, 0}));
        if (!waitForRest(p)) return nullptr;
        platform::GraphicPtr cards = main.services().menu->navRight()->parent()->childAt(2);
        return cards && cards->kind() == "CardPlayers" ? cards : nullptr;
    }
    QtPlatform p;
    std::unique_ptr<GameMenuLoader> loader;
};

// The items of play, each with a point inside it that must show its own colour.
struct Shown {
    std::string name;
    platform::GraphicPtr g;
};

std::vector<Shown> playItems(Main& m) {
    std::vector<Shown> items = {{"board frame", m.bg->part("boardFrame")},
                                {"move list", m.list},
                                {"board order", m.boardOrderDisplayer},
                                {"more games", m.moreGamesMc},
                                {"piece set button", m.pieceSwapMC},
                                {"menu button", m.menuBTN},
                                {"options button", m.options().optionsButton()},
                                {"orientation button", m.orientBTN},
                                {"match information", m._chessMatchInfo}};
    for (const auto& b : m.options().buttons()) items.push_back({b->name(), b});
    for (const auto& g : m.board().trays()) items.push_back({"captured " + g->kind(), g});
    return items;
}

void expectAllOnTheWindow(QtPlatform& p, Main& m) {
    const double W = p.window().width();
    const double H = p.window().height();
    for (const Shown& s : playItems(m)) {
        SCOPED_TRACE(s.name);
        if (!s.g->visible()) continue;
        const Rect r = onScreen(*s.g);
        EXPECT_GE(r.x, -0.01);
        EXPECT_GE(r.y, -0.01);
        EXPECT_LE(r.x + r.width, W + 0.01);
        EXPECT_LE(r.y + r.height, H + 0.01);
    }
}

bool near(const QColor& c, int r, int g, int b) {
    return std::abs(c.red() - r) < 10 && std::abs(c.green() - g) < 10 && std::abs(c.blue() - b) < 10;
}

QColor pixelAt(const QImage& image, Point at) {
    return image.pixelColor(std::clamp(static_cast<int>(at.x), 0, image.width() - 1),
                            std::clamp(static_cast<int>(at.y), 0, image.height() - 1));
}

// The blue of the more-games button near its right edge, the list's backdrop near its bottom
// right corner and the panel near its right edge: drawn, not cut off.
void expectDrawn(const QImage& shot, Main& m) {
    const Rect more = onScreen(*m.moreGamesMc);
    EXPECT_TRUE(near(pixelAt(shot, {more.x + more.width - 4, more.y + more.height / 2}), 0x25, 0x67, 0xb8));
    const Rect list = onScreen(*m.list);
    EXPECT_TRUE(near(pixelAt(shot, {list.x + list.width - 2, list.y + list.height - 2}), 0xf4, 0xeb, 0xdd));
    const Rect info = onScreen(*m._chessMatchInfo);
    EXPECT_TRUE(near(pixelAt(shot, {info.x + info.width - 5, info.y + info.height / 2}), 0xf4, 0xeb, 0xdd));
}

void saveShot(QtPlatform& p, const std::string& name, QImage& shot) {
    EXPECT_TRUE(waitForRest(p));
    shot = p.window().grabWindow();
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(std::string(ORVANE_TEST_OUTPUT_DIR "/") + name));
}

class QtLayout : public ::testing::TestWithParam<platform::Size> {};

TEST_P(QtLayout, CardMatchInTheEndgameFitsInBothOrientations) {
    const platform::Size size = GetParam();
    App app(size);
    QtPlatform& p = app.p;
    Main& m = app.m();
    // Page to the opponent cards and play the first character.
    const platform::GraphicPtr cards = app.openCards();
    ASSERT_TRUE(cards);
    clickPart(p, cards, "Play_Btn");
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(m._chessMatchInfo->visible());
    ASSERT_TRUE(m.Game()->processString("setpos 8/5pk1/6p1/8/8/6P1/5PK1/3Q4 w - - 0 1"));
    m.displayAllPosition();
    m.updateList();
    ASSERT_EQ(m.board().trays().size(), 25u);
    ASSERT_TRUE(waitForRest(p));

    const std::string name =
        std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
    click(p, m.options().optionsButton()->localToGlobal({0, 0}));
    ASSERT_TRUE(waitForRest(p));
    QImage shot;
    saveShot(p, "layout_" + name + "_landscape.png", shot);
    ASSERT_TRUE(m.options().button("undo_BTN")->visible() && m.options().button("help_BTN")->visible());
    expectAllOnTheWindow(p, m);
    expectDrawn(shot, m);

    // The options fold again by themselves.
    ASSERT_TRUE(waitUntil(
        [&] { return !m.options().button("undo_BTN")->visible() && p.runningTweens() == 0; }, 10000));
    ASSERT_TRUE(turnAndSettle(p, *app.loader, platform::Orientation::Upright));
    click(p, m.options().optionsButton()->localToGlobal({0, 0}));
    ASSERT_TRUE(waitForRest(p));
    saveShot(p, "layout_" + name + "_portrait.png", shot);
    EXPECT_EQ(shot.width(), size.height);
    ASSERT_TRUE(m.options().button("undo_BTN")->visible() && m.options().button("help_BTN")->visible());
    expectAllOnTheWindow(p, m);
    expectDrawn(shot, m);
    // The list below the board, the clocks at the bottom right.
    EXPECT_GT(onScreen(*m.list).y, onScreen(*m.bg->part("boardFrame")).y);
    EXPECT_GT(onScreen(*m._chessMatchInfo).y, size.width / 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, QtLayout,
                         ::testing::Values(platform::Size{800, 480}, platform::Size{2400, 1080},
                                           platform::Size{2048, 1536}),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// Whether the text of the part fits its width as drawn, and the part lies on the window.
void expectReadable(QtPlatform& p, const platform::GraphicPtr& part) {
    auto* text = dynamic_cast<platform::qt::QtGraphic&>(*part).item();
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->property("contentWidth").toDouble(), part->width());
    const Rect r = onScreen(*part);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, p.window().width());
    EXPECT_LE(r.y + r.height, p.window().height());
}

// The texts drawn smaller than 11 pixels on the window: "text (size)" for each.
std::vector<std::string> tinyTexts(QQuickItem* item) {
    std::vector<std::string> out;
    if (!item || !item->isVisible() || item->opacity() == 0) return out;
    const QVariant font = item->property("font");
    const QString text = item->property("text").toString();
    if (font.isValid() && !text.trimmed().isEmpty()) {
        const double scale = item->mapRectToScene(QRectF(0, 0, 100, 100)).height() / 100;
        const double size = font.value<QFont>().pixelSize() * scale;
        if (size > 0 && size < 11) out.push_back(text.toStdString() + " (" + std::to_string(size) + ")");
    }
    for (QQuickItem* c : item->childItems()) {
        for (std::string& t : tinyTexts(c)) out.push_back(std::move(t));
    }
    return out;
}

class QtReadable : public ::testing::TestWithParam<platform::Size> {};

// No text below 11 pixels on the menu and in a game.
TEST_P(QtReadable, NoTinyText) {
    App app(GetParam());
    Main& m = app.m();
    ASSERT_TRUE(waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000));
    ASSERT_TRUE(waitForRest(app.p));
    for (const std::string& t : tinyTexts(app.p.window().contentItem())) ADD_FAILURE() << "menu: " << t;
    click(app.p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(waitForRest(app.p));
    for (const std::string& t : tinyTexts(app.p.window().contentItem())) ADD_FAILURE() << "game: " << t;
}

INSTANTIATE_TEST_SUITE_P(Screens, QtReadable,
                         ::testing::Values(platform::Size{390, 844}, platform::Size{800, 480},
                                           platform::Size{2048, 1536}),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// The contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The More games button's white text stands out from its blue by 4.5:1 at least.
TEST(QtReadable, MoreGamesHasContrast) {
    App app({800, 480});
    ASSERT_TRUE(waitUntil([&] { return app.m().Act && app.m().moreGamesMc; }, 60000));
    auto* button = dynamic_cast<platform::qt::QtGraphic&>(*app.m().moreGamesMc).item();
    ASSERT_NE(button, nullptr);
    const QList<QQuickItem*> children = button->childItems();
    ASSERT_FALSE(children.isEmpty());
    const QColor back = button->property("color").value<QColor>();
    const QColor ink = children.front()->property("color").value<QColor>();
    EXPECT_GE(contrast(ink, back), 4.5)
        << back.name().toStdString() << " behind " << ink.name().toStdString();
}

class QtFullStrengthCard : public ::testing::TestWithParam<platform::Size> {};

// The full-strength card, one step left of the first, on a small and a tall phone in both
// orientations, then its match with the character's icon.
TEST_P(QtFullStrengthCard, ReadsInBothOrientations) {
    const platform::Size size = GetParam();
    App app(size);
    QtPlatform& p = app.p;
    Main& m = app.m();
    const platform::GraphicPtr cards = app.openCards();
    ASSERT_TRUE(cards);
    clickPart(p, cards, "GoLeft");
    ASSERT_TRUE(waitForRest(p));
    ASSERT_EQ(cards->part("Cards")->stateLabel(), "Orvane");
    EXPECT_EQ(cards->part("strengthTxt")->text().rfind("full strength Elo ", 0), 0u);

    const std::string name =
        std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
    QImage shot;
    saveShot(p, "cards_full_strength_" + name + "_landscape.png", shot);
    expectReadable(p, cards->part("strengthTxt"));
    expectReadable(p, cards->part("Play_Btn"));

    ASSERT_TRUE(turnAndSettle(p, *app.loader, platform::Orientation::Upright));
    saveShot(p, "cards_full_strength_" + name + "_portrait.png", shot);
    expectReadable(p, cards->part("strengthTxt"));
    expectReadable(p, cards->part("Play_Btn"));

    clickPart(p, cards, "Play_Btn");
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(m._chessMatchInfo->part("CharactersIcons")->stateLabel(), "Orvane");
    EXPECT_TRUE(m._chessMatchInfo->visible());
    saveShot(p, "cards_full_strength_" + name + "_match.png", shot);
}

INSTANTIATE_TEST_SUITE_P(Screens, QtFullStrengthCard,
                         ::testing::Values(platform::Size{800, 480}, platform::Size{2400, 1080}),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// The desktop window stands in for the device: a new size is laid out at once, a turn from
// landscape to portrait a second later.
TEST(QtLayoutResize, TheWindowsNewSizeIsLaidOutAtOnce) {
    App app({1280, 720});
    QtPlatform& p = app.p;
    Main& m = app.m();
    ASSERT_TRUE(waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000));
    ASSERT_TRUE(waitForRest(p));
    clickPart(p, m.newGameMc, "startBtn");
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(waitForRest(p));
    const double before = onScreen(*m.bg->part("boardFrame")).width;

    // The waits are bounds for a busy machine; on an idle one the slide ends after 0.8 s.
    p.window().resize(1800, 1200);
    EXPECT_TRUE(waitUntil([&] { return onScreen(*m.bg->part("boardFrame")).width > before * 1.4; }, 10000));
    ASSERT_TRUE(waitForRest(p));
    expectAllOnTheWindow(p, m);
    const Rect list = onScreen(*m.list);
    EXPECT_LE(list.x + list.width, 1800);

    // The new size's slide ends after 0.8 s, the turn to the portrait arrangement a second
    // after the resize.
    p.window().resize(900, 1600);
    EXPECT_TRUE(waitUntil(
        [&] {
            const Rect now = onScreen(*m.bg->part("boardFrame"));
            return now.x + now.width <= 900;
        },
        10000));
    const Rect frame = onScreen(*m.bg->part("boardFrame"));
    EXPECT_GT(onScreen(*m.list).x, frame.x + frame.width);  // still beside the board
    EXPECT_LE(frame.x + frame.width, 900);
    EXPECT_TRUE(waitUntil(
        [&] {
            const Rect now = onScreen(*m.bg->part("boardFrame"));
            return onScreen(*m.list).y > now.y + now.height / 2;  // now below
        },
        10000));
    ASSERT_TRUE(waitForRest(p));
    QImage shot;
    saveShot(p, "layout_resized_900x1600.png", shot);
}

}  // namespace
}  // namespace orvane::app

int main(int argc, char** argv) { return orvane::app::runQtAppTests(argc, argv); }
