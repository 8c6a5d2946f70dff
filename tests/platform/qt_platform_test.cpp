// Smoke test of the Qt platform on the offscreen platform plugin: a window with a rect, a list
// and a kind from a QML file, a tween over real event-loop time, and a grab of the window.
#include "qt_platform.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>
#include <string>
#include <vector>

namespace orvane::platform::qt {
namespace {

const char* kPanelQml = R"(import QtQuick
Rectangle {
    width: 120; height: 80; color: "white"
    property var stateLabels: ["3D", "Flat"]
    property int stateNumber: 1
    Text { objectName: "infoText"; x: 10; y: 20; width: 100; height: 20; text: "start" }
}
)";

TEST(QtPlatformSmokeTest, WindowRectListTweenAndGrab) {
    QtPlatform p;
    std::vector<std::string> log;
    p.setLogSink([&](std::string_view line) { log.emplace_back(line); });

    QTemporaryDir kinds;
    ASSERT_TRUE(kinds.isValid());
    QFile file(kinds.filePath("panelMc.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPanelQml);
    file.close();
    p.addKindFolder(kinds.path().toStdString());

    const GraphicPtr panel = p.createGraphic("panelMc");
    EXPECT_EQ(panel->width(), 120);
    EXPECT_EQ(panel->part("infoText")->text(), "start");
    panel->part("infoText")->setText("White King in Check!");
    EXPECT_EQ(panel->part("infoText")->text(), "White King in Check!");
    panel->setStateLabel("Flat");
    EXPECT_EQ(panel->state(), 2);
    panel->setPosition(900, 500);
    p.stage().addChild(panel);
    const GraphicPtr unknown = p.createGraphic("noSuchMc");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->width(), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("noSuchMc"), std::string::npos);

    const std::uint32_t colour = 0x2080c0;
    const GraphicPtr rect = p.createRect(200, 120, colour);
    p.stage().addChild(rect);
    const auto list = p.createList();
    list->setPosition(600, 100);
    list->setSize(220, 150);
    list->addRow("1. e4 e5");
    list->addRow("2. Nf3 Nc6");
    list->scrollToRow(9);
    p.stage().addChild(list);
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(log.size(), 1u);  // the unknown kind only: the list's own QML loaded
    EXPECT_EQ(list->row(1), "2. Nf3 Nc6");

    p.window().show();
    QEventLoop loop;
    bool ended = false;
    bool killedCallRan = false;
    p.delayedCall(0.05, "killed", [&] { killedCallRan = true; });
    p.killDelayedCallsTo("killed");
    p.tween(*rect, 0.3, {.x = 300, .y = 200}, Ease::Out, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(killedCallRan);
    EXPECT_EQ(rect->x(), 300);
    EXPECT_EQ(rect->y(), 200);

    int taps = 0;
    rect->onTap([&](Graphic&) { ++taps; });
    // A click on the window goes through the platform's hit test to the rect.
    const auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, at, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.window(), &e);
    };
    send(QEvent::MouseButtonPress, {400, 260});
    send(QEvent::MouseButtonRelease, {410, 270});
    EXPECT_EQ(taps, 1);
    send(QEvent::MouseButtonPress, {400, 260});
    send(QEvent::MouseButtonRelease, {600, 500});  // released off the rect: no tap
    EXPECT_EQ(taps, 1);

    const QImage image = p.window().grabWindow();
    ASSERT_FALSE(image.isNull());
    image.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/qt_platform_smoke.png"));
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    const QRgb expected = 0xff000000u | colour;
    EXPECT_EQ(image.pixel(400, 260), expected);  // inside the rect where the tween left it
    EXPECT_NE(image.pixel(100, 60), expected);   // where it started
}

}  // namespace
}  // namespace orvane::platform::qt

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
