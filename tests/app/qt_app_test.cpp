// The real app on the Qt platform under the offscreen plugin: the kind files against the kind
// table, then start-up to the first game, a move played by clicks on the window with the
// computer's reply, and a screenshot of each orientation that must show the board.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game_menu_loader.h"
#include "kinds.h"
#include "qt_platform.h"

namespace orvane::app {
namespace {

using platform::Point;
using platform::qt::QtPlatform;

void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()>& condition, int maxMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > maxMs) return false;
        pump(10);
    }
    return true;
}

void click(QtPlatform& p, Point at) {
    const QPointF q(at.x, at.y);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, q, q, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.window(), &e);
    }
}

TEST(QtAppTest, KindFilesMatchTheKindTable) {
    QtPlatform p;
    std::vector<std::string> log;
    p.setLogSink([&](std::string_view line) { log.emplace_back(line); });
    p.addKindFolder(":/orvane/kinds");
    for (const KindInfo& k : kindTable()) {
        SCOPED_TRACE(k.name);
        const auto g = p.createGraphic(k.name);
        EXPECT_EQ(g->width(), k.size.width);
        EXPECT_EQ(g->height(), k.size.height);
        const platform::Rect box = g->bounds();
        EXPECT_DOUBLE_EQ(box.x, -k.pivot.x * k.size.width);
        EXPECT_DOUBLE_EQ(box.y, -k.pivot.y * k.size.height);
        for (const PartInfo& part : k.parts) {
            SCOPED_TRACE(part.name);
            const auto pg = g->part(part.name);
            EXPECT_EQ(pg->x(), part.position.x);
            EXPECT_EQ(pg->y(), part.position.y);
            EXPECT_EQ(pg->width(), part.size.width);
            EXPECT_EQ(pg->height(), part.size.height);
            if (!part.text.empty()) {
                EXPECT_EQ(pg->text(), part.text);
            }
        }
        for (size_t i = 0; i < k.stateLabels.size(); i++) {
            if (k.stateLabels[i].empty()) continue;
            g->setStateLabel(k.stateLabels[i]);
            EXPECT_EQ(g->state(), static_cast<int>(i) + 1);
        }
    }
    for (const std::string& line : log) ADD_FAILURE() << line;
}

QColor squareColour(bool light) { return light ? QColor(0xea, 0xd9, 0xb8) : QColor(0x9c, 0x6b, 0x43); }

// How many squares show their own colour near their top-left corner (inside the cursor frame).
int squaresDrawn(const QImage& image, Main& m) {
    int drawn = 0;
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 8; j++) {
            const Point at = m.guiContainer->localToGlobal(
                {Main::boardLeft + Main::cell * i + 6, Main::boardTop + Main::cell * j + 6});
            const QColor c = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
            const QColor want = squareColour((i + j) % 2 == 0);
            if (std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
                std::abs(c.blue() - want.blue()) < 8)
                drawn++;
        }
    }
    return drawn;
}

Point squareCentre(Main& m, const std::string& sq) {
    const int column = sq[0] - 'a';
    const int row = 8 - (sq[1] - '0');
    return m.guiContainer->localToGlobal(
        {Main::boardLeft + Main::cell * column + 22.5, Main::boardTop + Main::cell * row + 22.5});
}

TEST(QtAppTest, StartsPlaysAMoveAndDrawsTheBoardInBothOrientations) {
    QElapsedTimer launch;
    launch.start();
    QtPlatform p;
    p.addKindFolder(":/orvane/kinds");
    std::vector<std::string> problems;
    p.setLogSink([&](std::string_view line) {
        if (line.starts_with("createGraphic") || line.starts_with("setFont")) problems.emplace_back(line);
    });
    p.window().setColor(QColor(0x2e, 0x4a, 0x3a));
    GameMenuLoader loader(p);
    p.window().show();
    Main& m = *loader.gioco;

    ASSERT_TRUE(waitUntil([&] { return m.Act; }, 60000));
    const qint64 startupMs = launch.elapsed();
    std::printf("start-up to the first game: %lld ms\n", static_cast<long long>(startupMs));
    RecordProperty("startup_ms", static_cast<int>(startupMs));
    for (const std::string& line : problems) ADD_FAILURE() << line;

    // The menu is open over the board; its start button starts the game.
    pump(1000);
    click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    pump(1200);

    click(p, squareCentre(m, "e2"));
    EXPECT_EQ(m.cursorAt, "e2");
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove >= 1; }, 2000));
    bool pawnOnE4 = false;
    for (const auto& g : m.piecesArray)
        pawnOnE4 = pawnOnE4 || (g->kind() == "whitePawnMc" && g->x() == 200 && g->y() == 200);
    EXPECT_TRUE(pawnOnE4);
    ASSERT_TRUE(waitUntil(
        [&] { return m.Game()->currentMove == 2 && m.list->row(m.list->rowCount() - 1) == "Your move!"; },
        30000));

    // A tap on the knight marks it and its three targets (e2, f3, h3).
    click(p, squareCentre(m, "g1"));
    EXPECT_EQ(m.cursorAt, "g1");
    EXPECT_EQ(m.effectedArray.size(), 3u);
    pump(100);
    const QImage landscape = p.window().grabWindow();
    ASSERT_FALSE(landscape.isNull());
    landscape.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_landscape.png"));
    EXPECT_EQ(landscape.width(), 1280);
    EXPECT_GE(squaresDrawn(landscape, m), 56);

    p.requestOrientation(platform::Orientation::Upright);
    ASSERT_TRUE(waitUntil([&] { return p.window().height() > p.window().width(); }, 3000));
    pump(1000 + 800 + 400);
    EXPECT_NEAR(loader.giocoContainer->x(), 720 / 1.75, 0.5);
    const QImage portrait = p.window().grabWindow();
    ASSERT_FALSE(portrait.isNull());
    portrait.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_portrait.png"));
    EXPECT_EQ(portrait.width(), 720);
    EXPECT_EQ(portrait.height(), 1280);
    EXPECT_GE(squaresDrawn(portrait, m), 56);

    // The piece-set button turns the pieces to the "3D" look.
    click(p, m.pieceSwapMC->localToGlobal({0, 0}));
    ASSERT_FALSE(m.piecesArray.empty());
    EXPECT_EQ(m.piecesArray.front()->stateLabel(), "3D");
    pump(100);
    const QImage looks = p.window().grabWindow();
    looks.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_portrait_3d.png"));
    EXPECT_GE(squaresDrawn(looks, m), 56);
}

}  // namespace
}  // namespace orvane::app

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
