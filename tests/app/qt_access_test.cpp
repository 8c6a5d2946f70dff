// The real app on the Qt platform, offscreen: the squares and buttons carry their accessible
// names and roles for the platform's screen reader, and a game is played with the keyboard
// (Tab, the arrows, Enter, and a move typed in the field beside the board).
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <memory>
#include <string>
#include <vector>

#include "access.h"
#include "game_menu_loader.h"
#include "menu_panels.h"
#include "qt_events.h"
#include "qt_graphic.h"
#include "qt_platform.h"
#include "qt_test_main.h"

namespace orvane::app {
namespace {

using platform::qt::QtGraphic;
using platform::qt::QtPlatform;

struct App {
    App() {
        p.addKindFolder(":/orvane/kinds");
        loader = std::make_unique<GameMenuLoader>(p);
        p.window().show();
    }
    Main& m() { return *loader->gioco; }
    // Two people at one screen, started from the menu by a click on Start.
    ::testing::AssertionResult startTwoPersonGame() {
        if (!waitUntil([&] { return m().Act && m().services().menu->isOpen(); }, 60000))
            return ::testing::AssertionFailure() << "the menu did not open";
        pump(1000);
        m().chooseOpponent(Opponent::Human);
        click(p, m().newGameMc->part("startBtn")->localToGlobal({75, 25}));
        if (!waitUntil([&] { return m().boardInputEnabled() && !m().services().menu->isOpen(); }, 5000))
            return ::testing::AssertionFailure() << "the game did not start";
        pump(1500);  // the menu slides away
        return ::testing::AssertionSuccess();
    }
    void key(int k, const QString& text = {}) {
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, k, Qt::NoModifier, text);
            QCoreApplication::sendEvent(&p.window(), &e);
        }
        pump(20);
    }
    std::string focusName() { return p.focused() ? p.focused()->access().name : ""; }
    bool tabTo(const std::string& prefix) {
        for (int i = 0; i < 150; i++) {
            if (focusName().starts_with(prefix)) return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    QtPlatform p;
    std::unique_ptr<GameMenuLoader> loader;
};

// Stored values of one test only: a game kept by the tests before is not resumed.
struct FreshStore {
    FreshStore() : before(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~FreshStore() { qputenv("XDG_DATA_HOME", before); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    QTemporaryDir dir;
    QByteArray before;
};

// The accessible interface Qt gives a screen reader for the graphic's item.
QAccessibleInterface* accessibleOf(const platform::GraphicPtr& g) {
    auto* q = dynamic_cast<QtGraphic*>(g.get());
    return q && q->item() ? QAccessible::queryAccessibleInterface(q->item()) : nullptr;
}

TEST(QtAccessTest, SquaresAndButtonsHaveAccessibleNamesAndRoles) {
    App app;
    ASSERT_TRUE(app.startTwoPersonGame());
    pump(300);
    Main& m = app.m();
    struct Case {
        platform::GraphicPtr graphic;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {m.board().squaresShown()[8 * 4 + 6], QAccessible::Cell, "e2, white pawn"},
        {m.board().squaresShown()[8 * 4 + 4], QAccessible::Cell, "e4, empty"},
        {m.board().squaresShown()[8 * 6 + 0], QAccessible::Cell, "g8, black knight"},
        {m.board().grid(), QAccessible::Table, "Board"},
        {m.menuBTN, QAccessible::Button, "Menu"},
        {m.pieceSwapMC, QAccessible::Button, "Piece look: flat"},
        {m.orientBTN, QAccessible::Button, "Turn the screen"},
        {m.options().optionsButton(), QAccessible::Button, "Game options"},
        {m.moreGamesMc, QAccessible::Button, "More games"},
        {m.list, QAccessible::List, "Moves"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = accessibleOf(c.graphic);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->role(), c.role) << c.name;
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    }
    // The pieces drawn over the squares are left out.
    for (const auto& piece : m.board().pieces()) {
        auto* q = dynamic_cast<QtGraphic*>(piece.get());
        ASSERT_TRUE(q && q->item());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(q->item());
        EXPECT_TRUE(!a || a->state().invisible || a->role() == QAccessible::NoRole ||
                    a->text(QAccessible::Name).isEmpty())
            << piece->kind();
    }
}

TEST(QtAccessTest, MovesArePlayedWithTheKeyboard) {
    App app;
    ASSERT_TRUE(app.startTwoPersonGame());
    Main& m = app.m();
    pump(300);
    ASSERT_TRUE(app.tabTo("e2, white pawn"));
    app.key(Qt::Key_Return);
    EXPECT_EQ(m.board().cursorSquare(), "e2");
    app.key(Qt::Key_Up);
    app.key(Qt::Key_Up);
    EXPECT_EQ(app.focusName(), "e4, empty, possible target");
    app.key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == 1; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return app.p.lastAnnouncement() == "White: pawn to e4"; }, 3000));
    pump(300);
    app.p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_focus_square.png"));

    // Black types its move in the field beside the board.
    ASSERT_TRUE(app.tabTo("Type a move"));
    for (const char c : std::string("Nf6"))
        app.key(c == 'N' ? Qt::Key_N : c == 'f' ? Qt::Key_F : Qt::Key_6, QString(c));
    EXPECT_EQ(m.access()->field()->text(), "Nf6");
    app.p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_focus_field.png"));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == 2; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return app.p.lastAnnouncement() == "Black: knight to f6"; }, 3000));

    // Escape drops a piece picked up.
    ASSERT_TRUE(app.tabTo("e4, white pawn"));
    app.key(Qt::Key_Enter);
    EXPECT_EQ(m.board().cursorSquare(), "e4");
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(m.board().targets().empty());
}

// The new game panel is walked in reading order, the slider in it, and the arrow keys move the
// slider.
TEST(QtAccessTest, NewGamePanelTabsInReadingOrderAndTheSliderTakesKeys) {
    const FreshStore store;
    App app;
    ASSERT_TRUE(waitUntil([&] { return app.m().Act && app.m().services().menu->isOpen(); }, 60000));
    pump(1000);
    ASSERT_TRUE(app.tabTo("Opponent: computer"));
    app.key(Qt::Key_Return);  // the slider shows for a computer opponent
    pump(300);
    ASSERT_TRUE(app.tabTo("Play white"));
    std::vector<std::string> order;
    for (int i = 0; i < 10; i++) {
        const std::string name = app.focusName();
        order.push_back(name.starts_with("Computer level") ? "Computer level" : name);
        app.key(Qt::Key_Tab);
    }
    const std::vector<std::string> expected = {
        "Play white",     "Play black", "Random side", "Opponent: computer", "Opponent: human",
        "Computer level", "Sound",      "Start",       "Quick reply",        "Close menu"};
    EXPECT_EQ(order, expected);

    ASSERT_TRUE(app.tabTo("Computer level"));
    MenuService& menu = *app.m().services().menu;
    const int before = menu.panelDifficulty();
    app.key(before > 0 ? Qt::Key_Left : Qt::Key_Right);
    const int after = menu.panelDifficulty();
    EXPECT_EQ(after, before > 0 ? before - 1 : before + 1);
    ASSERT_TRUE(waitUntil(
        [&] { return app.focusName() == "Computer level " + NewGamePanel::strengthLabel(after); }, 3000));
    app.key(Qt::Key_Home);
    EXPECT_EQ(menu.panelDifficulty(), 0);
    app.p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_focus_slider.png"));
}

}  // namespace
}  // namespace orvane::app

int main(int argc, char** argv) { return orvane::app::runQtAppTests(argc, argv); }
