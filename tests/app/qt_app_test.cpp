// The real app on the Qt platform under the offscreen plugin: the kind files against the kind
// table, then start-up to the first game, a move played by clicks on the window with the
// computer's reply, and a screenshot of each orientation that must show the board.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_menu_loader.h"
#include "kinds.h"
#include "pgn.h"
#include "qt_events.h"
#include "qt_graphic.h"
#include "qt_platform.h"
#include "qt_test_main.h"
#include "review_screen.h"

namespace orvane::app {
namespace {

using platform::Point;
using platform::qt::QtPlatform;

// The app as main.cpp starts it. The log lines that begin with one of the given prefixes
// are kept in problems.
struct StartedApp {
    explicit StartedApp(std::vector<std::string_view> prefixes = {}) {
        p.addKindFolder(":/orvane/kinds");
        if (!prefixes.empty())
            p.setLogSink([this, prefixes](std::string_view line) {
                for (std::string_view prefix : prefixes)
                    if (line.starts_with(prefix)) {
                        problems.emplace_back(line);
                        return;
                    }
            });
        p.window().setColor(QColor(0x2e, 0x4a, 0x3a));
        loader = std::make_unique<GameMenuLoader>(p);
        p.window().show();
    }
    // Waits for the start-up's menu, starts a game from it (against the given opponent, or the
    // menu's choice) by a click on Start and waits until the board takes input.
    ::testing::AssertionResult startGame(std::optional<Opponent> opponent = {}) {
        Main& m = *loader->gioco;
        if (!waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000))
            return ::testing::AssertionFailure() << "the menu did not open";
        if (!waitForRest(p)) return ::testing::AssertionFailure() << "the menu did not come to rest";
        if (opponent) m.chooseOpponent(*opponent);
        click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
        if (!waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000))
            return ::testing::AssertionFailure() << "the game did not start";
        if (!waitForRest(p)) return ::testing::AssertionFailure() << "the board did not come to rest";
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> problems;  // outlives the platform, whose log fills it
    QtPlatform p;
    std::unique_ptr<GameMenuLoader> loader;
};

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

// The longest texts of the banner and of the slider's pin stay inside their plates: the banner's
// text clear of the close button, "cpu:100" clear of the pin's rounded edge.
TEST(QtAppTest, LongestTextsStayInsideTheirPlates) {
    QtPlatform p;
    p.addKindFolder(":/orvane/kinds");
    struct FitCase {
        const char* kind;
        const char* part;
        const char* text;
    };
    for (const FitCase& c :
         std::vector<FitCase>{{"INFO_GAME", "infoText", "Great, please review the app!"},
                              {"INFO_GAME", "infoText", "Sorry, please tell us more!"},
                              {"INFO_GAME", "infoText", "Game over, draw by impossibility of mate!"},
                              {"INFO_GAME", "infoText",
                               "Cannot paste: The moves end without a result (1-0, 0-1, 1/2-1/2 or *): the "
                               "text may be cut short"},
                              {"pinMC", "cpuDifficultyTxt", "cpu:100"},
                              {"CardPlayers", "strengthTxt", "full strength Elo 2888"}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        const auto g = p.createGraphic(c.kind);
        const auto part = g->part(c.part);
        part->setText(c.text);
        auto* text = dynamic_cast<platform::qt::QtGraphic&>(*part).item();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(waitUntil([&] { return text->property("contentWidth").toDouble() > 0; }, 5000));
        const double left = text->property("leftPadding").toDouble();
        const double right = text->property("rightPadding").toDouble();
        const double used = text->property("contentWidth").toDouble();
        // Inside the box, and clear of the round ends or the close button by the padding (or,
        // for the banner, by the gap up to the close button).
        EXPECT_LE(used, part->width() - left - right);
        EXPECT_LE(text->property("contentHeight").toDouble(), part->height());
        if (std::string(c.kind) == "pinMC") {
            EXPECT_GE(left, 6);
        }
    }
}

QColor squareColour(bool light) { return light ? QColor(0xea, 0xd9, 0xb8) : QColor(0x9c, 0x6b, 0x43); }

// The square's colour under the last move's tint (lastMoveMc: #f2c230 at 0.4).
QColor tinted(const QColor& square) {
    const auto mix = [](int s, int t) { return static_cast<int>(s * 0.6 + t * 0.4 + 0.5); };
    return QColor(mix(square.red(), 0xf2), mix(square.green(), 0xc2), mix(square.blue(), 0x30));
}

// How many squares show their own colour, or their colour under the last move's tint, near
// their left edge (inside the cursor frame, below the rank digits).
int squaresDrawn(const QImage& image, Main& m) {
    int drawn = 0;
    const auto near = [](const QColor& c, const QColor& want) {
        return std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
               std::abs(c.blue() - want.blue()) < 8;
    };
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 8; j++) {
            const Point at = m.guiContainer->localToGlobal(
                {Main::boardLeft + Main::cell * i + 6, Main::boardTop + Main::cell * j + 30});
            const QColor c = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
            const QColor want = squareColour((i + j) % 2 == 0);
            if (near(c, want) || near(c, tinted(want))) drawn++;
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
    StartedApp app({"createGraphic", "setFont"});
    QtPlatform& p = app.p;
    GameMenuLoader& loader = *app.loader;
    Main& m = *loader.gioco;

    ASSERT_TRUE(waitUntil([&] { return m.Act; }, 60000));
    const qint64 startupMs = launch.elapsed();
    std::printf("start-up to the first game: %lld ms\n", static_cast<long long>(startupMs));
    RecordProperty("startup_ms", static_cast<int>(startupMs));
    for (const std::string& line : app.problems) ADD_FAILURE() << line;

    // The menu is open over the board; its start button starts the game.
    ASSERT_TRUE(waitForRest(p));
    click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(waitForRest(p));

    click(p, squareCentre(m, "e2"));
    EXPECT_EQ(m.board().cursorSquare(), "e2");
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove >= 1; }, 2000));
    // The pawn slides there; a frame caught on its way (when the machine is quick enough) is
    // saved for a look.
    bool grabbed = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const auto& g : m.board().pieces()) {
                if (g->kind() != "whitePawnMc" || g->x() != 200) continue;
                if (g->y() == 200) return true;
                if (!grabbed && g->y() > 200 && g->y() < 290) {
                    grabbed = true;
                    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_slide.png"));
                }
            }
            return false;
        },
        2000));
    ASSERT_TRUE(waitUntil(
        [&] { return m.Game()->currentMove == 2 && m.list->row(m.list->rowCount() - 1) == "Your move!"; },
        30000));
    // The reply on its way (a look only: a busy machine may have ended its slide).
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_reply_slide.png"));
    ASSERT_TRUE(waitUntil([&] { return !m.sliding(); }, 2000));

    // A tap on the knight marks it and its three targets (e2, f3, h3).
    click(p, squareCentre(m, "g1"));
    EXPECT_EQ(m.board().cursorSquare(), "g1");
    EXPECT_EQ(m.board().targets().size(), 3u);
    ASSERT_TRUE(waitForRest(p));
    const QImage landscape = p.window().grabWindow();
    ASSERT_FALSE(landscape.isNull());
    landscape.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_landscape.png"));
    EXPECT_EQ(landscape.width(), 1280);
    EXPECT_GE(squaresDrawn(landscape, m), 56);

    ASSERT_TRUE(turnAndSettle(p, loader, platform::Orientation::Upright));
    // The list has gone below the board.
    EXPECT_GT(m.list->localToGlobal({0, 0}).y, squareCentre(m, "a1").y);
    const QImage portrait = p.window().grabWindow();
    ASSERT_FALSE(portrait.isNull());
    portrait.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_portrait.png"));
    EXPECT_EQ(portrait.width(), 720);
    EXPECT_EQ(portrait.height(), 1280);
    EXPECT_GE(squaresDrawn(portrait, m), 56);

    // The piece-set button turns the pieces to the "3D" look.
    click(p, m.pieceSwapMC->localToGlobal({0, 0}));
    ASSERT_FALSE(m.board().pieces().empty());
    EXPECT_EQ(m.board().pieces().front()->stateLabel(), "3D");
    ASSERT_TRUE(waitForRest(p));
    const QImage looks = p.window().grabWindow();
    looks.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_portrait_3d.png"));
    EXPECT_GE(squaresDrawn(looks, m), 56);
}

// While the app waits on the user's turn nothing on the screen changes, so no frame is drawn:
// the clocks of a hidden panel, the main loop's ticks and the layout's re-apply draw nothing.
TEST(QtAppTest, DrawsNoFrameWhileWaitingOnTheUsersTurn) {
    StartedApp app;
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    click(p, squareCentre(m, "e2"));
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil(
        [&] { return m.Game()->currentMove == 2 && m.list->row(m.list->rowCount() - 1) == "Your move!"; },
        30000));
    ASSERT_FALSE(m._chessMatchInfo->visible());
    ASSERT_TRUE(waitForRest(p));  // the last slides
    // One frame drawn now, so that any later one comes from a change.
    int frames = 0;
    QObject::connect(&p.window(), &QQuickWindow::frameSwapped, [&] { frames++; });
    p.window().update();
    ASSERT_TRUE(waitUntil([&] { return frames > 0; }, 5000));
    frames = 0;
    // Seven ticks of the user's clock, which span two re-applies of the layout (every 3 s).
    const int seconds = m.services().clocks->playerSeconds();
    ASSERT_TRUE(waitUntil([&] { return m.services().clocks->playerSeconds() >= seconds + 7; }, 20000));
    EXPECT_EQ(frames, 0);
}

// Whether the banner is shown and (nearly) all the way down.
bool bannerDown(Main& m) {
    const double h = m.infoBoard->height();
    return m.infoBoard->visible() && m.infoBoard->y() >= h / 2 - h / 20;
}

// A light pixel of the banner, left of its text, when it is down on the screen.
bool bannerDrawn(const QImage& image, Main& m) {
    const Point at = m.infoBoard->localToGlobal({-200, -40});
    const QColor c = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
    return c.red() > 200 && c.green() > 200 && c.blue() > 180;
}

// Two people at one screen play the four-move mate by clicks: the banner announces it, the win
// sound follows, the menu opens, and when the banner's slide ends the review question is up.
TEST(QtAppTest, SlowTwoPeoplePlayToAMateThenTheBannerTheQuestionAndTheMenu) {
    StartedApp app({"createGraphic", "loadSound", "ads: the"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame(Opponent::Human));
    ASSERT_TRUE(m.Game()->blackPlayer->isHumanPlayer());

    const std::vector<std::pair<std::string, std::string>> line = {
        {"e2", "e4"}, {"e7", "e5"}, {"f1", "c4"}, {"b8", "c6"}, {"d1", "h5"}, {"g8", "f6"}, {"h5", "f7"}};
    for (const auto& [from, to] : line) {
        SCOPED_TRACE(from + to);
        if (from == "h5") {
            click(p, squareCentre(m, from));
            ASSERT_TRUE(waitForRest(p));
            const QImage before = p.window().grabWindow();
            before.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_game.png"));
            EXPECT_GE(squaresDrawn(before, m), 56);
        }
        const int moves = m.Game()->currentMove;
        if (from != "h5") click(p, squareCentre(m, from));
        EXPECT_EQ(m.board().cursorSquare(), from);
        click(p, squareCentre(m, to));
        ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == moves + 1 && !m.sliding(); }, 2000));
    }
    EXPECT_EQ(m.Game()->getGameStateString(), "Game over, white mates!");
    ASSERT_TRUE(m.infoBoard->visible());
    EXPECT_EQ(m.infoBoard->part("infoText")->text(), "Game over, white mates!");

    // The message comes down; the menu opens after the win.
    ASSERT_TRUE(waitUntil([&] { return m.services().menu->isOpen() && bannerDown(m); }, 10000));
    const QImage mate = p.window().grabWindow();
    mate.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_mate_banner.png"));
    EXPECT_TRUE(bannerDrawn(mate, m));

    ASSERT_TRUE(
        waitUntil([&] { return m.infoBoard->part("infoText")->text() == "Do you like Orvane?"; }, 10000));
    ASSERT_TRUE(waitForRest(p));
    EXPECT_TRUE(m.infoBoard->visible());
    EXPECT_TRUE(m.infoBoard->part("_like")->visible());
    EXPECT_TRUE(m.infoBoard->part("_dislike")->visible());
    EXPECT_FALSE(m.infoBoard->part("_okBTN")->visible());
    const QImage question = p.window().grabWindow();
    question.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_review_question.png"));
    EXPECT_TRUE(bannerDrawn(question, m));

    // "Yes", then ok would open the store page; the close button takes the banner away.
    click(p, m.infoBoard->part("_like")->localToGlobal({55, 21}));
    EXPECT_EQ(m.infoBoard->part("infoText")->text(), "Great, please review the app!");
    EXPECT_TRUE(m.infoBoard->part("_okBTN")->visible());
    ASSERT_TRUE(waitForRest(p));
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_review_answer.png"));
    click(p, m.infoBoard->part("_close")->localToGlobal({18, 18}));
    EXPECT_FALSE(m.infoBoard->visible());
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// Run by the QtAppWithSound test on an X server with a PulseAudio server (run_with_sound.sh):
// ORVANE_EXPECT_SOUND says whether the sound backend can play here ("plays") or has had its
// plugins taken away ("refused"). Two people play the fool's mate; the intro and the win sound
// are asked for on the way, and the app must live through both.
TEST(QtAppTest, WithSoundStartsAndPlaysToAMate) {
    const QByteArray expect = qgetenv("ORVANE_EXPECT_SOUND");
    if (expect.isEmpty()) GTEST_SKIP() << "run by the QtAppWithSound test, with a sound server";
    StartedApp app({"sound:"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000));
    ASSERT_TRUE(waitForRest(p));
    click(p, m.newGameMc->part("humanSideBtn")->localToGlobal({10, 10}));
    ASSERT_EQ(m.match().WhatPlayer(), Opponent::Human);
    click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    ASSERT_TRUE(waitForRest(p));
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}}) {
        SCOPED_TRACE(from + to);
        const int moves = m.Game()->currentMove;
        click(p, squareCentre(m, from));
        click(p, squareCentre(m, to));
        ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == moves + 1 && !m.sliding(); }, 2000));
    }
    EXPECT_EQ(m.Game()->getGameState(), GAMESTATE::BLACK_MATE);
    // The end sound comes a second after the mate; the menu opens with it.
    ASSERT_TRUE(waitUntil([&] { return m.services().menu->isOpen(); }, 5000));
    // The mate's banner comes all the way down while the sound plays.
    ASSERT_TRUE(waitUntil([&] { return bannerDown(m); }, 10000));
    bool refused = false;
    for (const std::string& line : app.problems) {
        std::printf("%s\n", line.c_str());
        refused = refused || line.find("cannot play") != std::string::npos;
    }
    EXPECT_EQ(refused, expect == "refused");
}

// Run by the QtAppUnderXvfb test on a real X server (xcb); elsewhere it skips.
TEST(QtAppTest, UnderAnXServerStartsShowsTheBoardAndAnswersAClick) {
    if (QGuiApplication::platformName() != "xcb") {
        if (qEnvironmentVariableIsSet("ORVANE_EXPECT_XCB"))
            FAIL() << "running on " << QGuiApplication::platformName().toStdString() << ", not xcb";
        GTEST_SKIP() << "needs an X server (the QtAppUnderXvfb test runs it under xvfb-run)";
    }
    StartedApp app;
    QtPlatform& p = app.p;
    ASSERT_TRUE(waitUntil([&] { return p.window().isExposed(); }, 10000));
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    const QImage board = p.window().grabWindow();
    ASSERT_FALSE(board.isNull());
    board.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_x11.png"));
    EXPECT_GE(squaresDrawn(board, m), 56);
    click(p, squareCentre(m, "g1"));
    EXPECT_EQ(m.board().cursorSquare(), "g1");
    EXPECT_EQ(m.board().targets().size(), 2u);  // f3 and h3
}

// Two people at one screen; a white pawn on e7 is promoted by clicks: the pawn, the promotion
// square, then the knight of the choice, which stands on e5. The choice is saved as a picture.
TEST(QtAppTest, APromotionByClicksChoosesAKnight) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame(Opponent::Human));
    ASSERT_TRUE(m.Game()->processString("setpos k7/4P3/8/8/8/8/8/4K3 w - - 0 1"));
    m.displayAllPosition();
    click(p, squareCentre(m, "e7"));
    click(p, squareCentre(m, "e8"));
    ASSERT_TRUE(m.promotionOpen());
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(m.Game()->currentMove, 0);
    const QImage choice = p.window().grabWindow();
    choice.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_promotion_choice.png"));
    click(p, squareCentre(m, "e5"));
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == 1; }, 2000));
    EXPECT_EQ(TEXTIO::moveToUCIString(m.Game()->moveList.back()), "e7e8n");
    EXPECT_EQ(m.Game()->pos.getPiece(60), PIECE::WKNIGHT);
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// A move that reaches the fifty-move mark offers to play it or to claim the draw with it; two
// clicks on the claim end the game. Pictures of the choice and of the end are saved.
TEST(QtAppTest, ADrawClaimNamingAMoveByClicks) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame(Opponent::Human));
    ASSERT_TRUE(m.Game()->processString("setpos 4k3/8/8/1n6/8/8/3RP3/4K3 w - - 99 80"));
    m.displayAllPosition();
    click(p, squareCentre(m, "d2"));
    click(p, squareCentre(m, "d8"));
    ASSERT_TRUE(m.drawClaimOpen());
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(m.Game()->currentMove, 0);
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_draw_claim_choice.png"));
    const platform::GraphicPtr claim = m.claimDrawBtn;
    click(p, claim->localToGlobal({75, 22}));
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(claim->text(), "Sure?");
    click(p, claim->localToGlobal({75, 22}));
    ASSERT_TRUE(waitUntil([&] { return m.Game()->getGameState() == GAMESTATE::DRAW_50; }, 2000));
    EXPECT_EQ(m.Game()->getGameStateString(), "Game over, draw by 50 move rule! [Rd8+]");
    EXPECT_EQ(m.Game()->currentMove, 0);
    ASSERT_TRUE(waitUntil([&] { return bannerDown(m); }, 10000));  // the banner's way in
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_draw_claim_made.png"));
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// The options unfold undo and help, and beside them resign and draw, copy and paste, off the
// board and on the window in both orientations; a picture of each is saved.
TEST(QtAppTest, GameActionsUnfoldOffTheBoard) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    for (const char* shot : {"app_game_actions_landscape.png", "app_game_actions_portrait.png"}) {
        SCOPED_TRACE(shot);
        click(p, m.options().optionsButton()->localToGlobal({0, 0}));
        ASSERT_TRUE(waitForRest(p));
        const Point a1 = squareCentre(m, "a1");
        const Point h8 = squareCentre(m, "h8");
        const double half = Main::cell * m.guiContainer->localToGlobal({1, 0}).x -
                            Main::cell * m.guiContainer->localToGlobal({0, 0}).x;
        for (const auto& b : {m.options().button("undo_BTN"), m.options().button("help_BTN"),
                              m.options().button("resign_BTN"), m.options().button("draw_BTN"),
                              m.options().button("copy_BTN"), m.options().button("paste_BTN")}) {
            SCOPED_TRACE(b->name());
            ASSERT_TRUE(b->visible());
            const Point c = b->localToGlobal({0, 0});
            EXPECT_GE(c.x - 28, 0);
            EXPECT_GE(c.y - 28, 0);
            EXPECT_LE(c.x + 28, p.window().width());
            EXPECT_LE(c.y + 28, p.window().height());
            const bool overBoard = c.x + 28 > a1.x - half / 2 && c.x - 28 < h8.x + half / 2 &&
                                   c.y + 28 > h8.y - half / 2 && c.y - 28 < a1.y + half / 2;
            EXPECT_FALSE(overBoard);
        }
        click(p, m.options().button("resign_BTN")->localToGlobal({0, 0}));
        EXPECT_EQ(m.options().button("resign_BTN")->text(), "Sure?");
        ASSERT_TRUE(waitForRest(p));
        p.window().grabWindow().save(QString::fromUtf8(ORVANE_TEST_OUTPUT_DIR "/") + QString::fromUtf8(shot));
        m.closeGameOptions();
        ASSERT_TRUE(waitForRest(p));
        EXPECT_EQ(m.Game()->getGameState(), GAMESTATE::ALIVE);
        ASSERT_TRUE(turnAndSettle(p, *app.loader, platform::Orientation::Upright));
    }
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// The full-strength computer thinks on its worker thread: the event loop keeps turning the
// whole time (the gaps between the ticks of a 10 ms timer stay far below the think), and an
// undo during the think takes the user's move back at once; the dropped answer never comes.
TEST(QtAppTest, TheLoopTurnsWhileTheComputerThinksAndUndoDropsTheAnswer) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    m.difficulty() = COMP_PLAYER::FULL_STRENGTH;
    m.SetNewGame();
    // Out of the book, with a think of 5 s: long beside any gap a loaded machine makes.
    ASSERT_TRUE(m.Game()->processString("book off"));
    ASSERT_TRUE(m.Game()->processString("time 5000 5000"));
    pump(1200);
    ASSERT_TRUE(m.boardInputEnabled());

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });
    click(p, squareCentre(m, "e2"));
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil([&] { return m.computerThinking(); }, 2000));
    const qint64 thinkStart = clock.elapsed();
    last = thinkStart;
    ticker.start(10);
    pump(2000);
    ticker.stop();
    EXPECT_TRUE(m.computerThinking());
    EXPECT_EQ(m.Game()->currentMove, 1);
    std::printf("longest gap between ticks during the think: %lld ms\n", static_cast<long long>(longestGap));
    EXPECT_LT(longestGap, 1500);

    m.gameOptionsSelect("undo_BTN");
    EXPECT_FALSE(m.computerThinking());
    EXPECT_EQ(m.Game()->currentMove, 0);
    EXPECT_TRUE(m.boardInputEnabled());
    // Past the time the answer would have taken.
    pump(static_cast<int>(std::max<qint64>(0, thinkStart + 6000 - clock.elapsed())));
    EXPECT_EQ(m.Game()->currentMove, 0);
    EXPECT_NE(m.list->row(m.list->rowCount() - 1), "Your move!");
    EXPECT_FALSE(p.computerThinking().thinking());
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// By clicks: "Flip board" turns the board over (white's king goes to the top half of the window,
// which keeps its size), "Back" shows the position before the computer's answer and "Forward"
// shows it again; a picture of the flipped board and of the position stepped back to is saved.
TEST(QtAppTest, FlipTheBoardAndStepBackAndForwardByClicks) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    pump(1200);
    click(p, squareCentre(m, "e2"));
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil(
        [&] { return m.Game()->currentMove == 2 && m.list->row(m.list->rowCount() - 1) == "Your move!"; },
        30000));
    const auto option = [&](const char* name) {
        click(p, m.options().optionsButton()->localToGlobal({0, 0}));
        pump(1000);
        const platform::GraphicPtr b = m.options().button(name);
        ASSERT_TRUE(b->visible()) << name;
        click(p, b->localToGlobal({0, 0}));
        pump(300);
    };
    const auto whiteKingY = [&] {
        for (const auto& g : m.board().pieces())
            if (g->kind() == "whiteKingMc") return g->localToGlobal({0, 0}).y;
        return -1.0;
    };
    const double boardMiddle = m.guiContainer->localToGlobal({0, Main::boardTop + 4 * Main::cell}).y;
    const int width = p.window().width();
    EXPECT_GT(whiteKingY(), boardMiddle);

    option("flip_BTN");
    EXPECT_TRUE(m.board().boardTurned());
    EXPECT_LT(whiteKingY(), boardMiddle);
    EXPECT_EQ(p.window().width(), width);
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_flipped.png"));

    option("back_BTN");
    EXPECT_EQ(m.Game()->currentMove, 1);
    pump(900);  // Forward comes out beside Back
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_stepped_back.png"));
    click(p, m.options().button("forward_BTN")->localToGlobal({0, 0}));
    pump(300);
    EXPECT_EQ(m.Game()->currentMove, 2);
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// "Copy game" puts the game on the application's clipboard (on the offscreen platform one kept
// in the process); after another move, "Paste position" with a second click brings the copied
// game back, its moves in the move list. A text with an illegal move is refused on the banner.
TEST(QtAppTest, CopyThenPasteThroughTheClipboard) {
    StartedApp app({"createGraphic"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    const auto moveAndReply = [&](const char* from, const char* to) {
        const int before = m.Game()->currentMove;
        click(p, squareCentre(m, from));
        click(p, squareCentre(m, to));
        return waitUntil(
            [&] {
                return m.Game()->currentMove == before + 2 &&
                       m.list->row(m.list->rowCount() - 1) == "Your move!";
            },
            30000);
    };
    const auto unfoldAndClick = [&](const platform::GraphicPtr& button, int clicks) {
        click(p, m.options().optionsButton()->localToGlobal({0, 0}));
        EXPECT_TRUE(waitUntil([&] { return button->visible() && p.runningTweensOf(*button) == 0; }, 5000));
        for (int i = 0; i < clicks; i++) click(p, button->localToGlobal({0, 0}));
    };
    ASSERT_TRUE(moveAndReply("e2", "e4"));
    QGuiApplication::clipboard()->clear();
    unfoldAndClick(m.options().button("copy_BTN"), 1);
    ASSERT_TRUE(waitUntil([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 2000));
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    const PgnReadResult read = PGN(m.reg()->TextIO, m.reg()->MoveGen).read(copied);
    ASSERT_TRUE(read) << read.error << "\n" << copied;
    ASSERT_EQ(read.game->moves.size(), 2u);
    EXPECT_EQ(read.game->tag("White"), "You");
    ASSERT_TRUE(waitUntil([&] { return m.infoBoard->part("infoText")->text() == "Game copied"; }, 2000));
    const std::string fen = m.reg()->TextIO.toFEN(m.Game()->pos);
    const std::string list = m.Game()->GetPGN();

    ASSERT_TRUE(moveAndReply("d2", "d4"));
    ASSERT_NE(m.reg()->TextIO.toFEN(m.Game()->pos), fen);
    unfoldAndClick(m.options().button("paste_BTN"), 2);
    ASSERT_TRUE(waitUntil([&] { return m.infoBoard->part("infoText")->text() == "Game pasted"; }, 2000));
    EXPECT_EQ(m.reg()->TextIO.toFEN(m.Game()->pos), fen);
    EXPECT_EQ(m.Game()->GetPGN(), list);
    EXPECT_EQ(m.Game()->currentMove, 2);

    // A text that does not read: the reason on the banner (saved as a picture), the game as it was.
    ASSERT_TRUE(waitUntil([&] { return !m.infoBoard->visible(); }, 10000));  // the notice has gone
    QGuiApplication::clipboard()->setText(QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ke3 *"));
    unfoldAndClick(m.options().button("paste_BTN"), 2);
    ASSERT_TRUE(
        waitUntil([&] { return m.infoBoard->part("infoText")->text().starts_with("Cannot paste"); }, 2000));
    ASSERT_TRUE(waitUntil([&] { return bannerDown(m); }, 10000));
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_paste_refused.png"));
    EXPECT_EQ(m.reg()->TextIO.toFEN(m.Game()->pos), fen);
    EXPECT_EQ(m.Game()->GetPGN(), list);
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// A review by clicks: a pasted game with a blunder, "Review" from the options, the review run
// to its end with the screen drawn meanwhile, a click on the graph at the blunder with the
// better move shown, the screen saved in both orientations, then "Try again" from there.
TEST(QtAppTest, ReviewsAPastedGameByClicksAndStepsToTheBlunder) {
    StartedApp app({"createGraphic", "part:"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(app.startGame());
    pump(1200);
    ASSERT_FALSE(m.pasteGame("1. e4 e5 2. Nf3 Qg5 3. d3 *"));
    pump(500);
    click(p, m.options().optionsButton()->localToGlobal({0, 0}));
    pump(1000);
    ASSERT_TRUE(m.options().button("review_BTN")->visible());
    click(p, m.options().button("review_BTN")->localToGlobal({0, 0}));
    ReviewScreen& review = *m.reviewScreen();
    ASSERT_TRUE(review.isOpen());
    ASSERT_TRUE(waitUntil([&] { return review.review() && review.review()->complete(); }, 30000));
    pump(200);

    // The graph's column of the position after 2... Qg5.
    const double column = review.graph()->bounds().width / review.review()->positionCount();
    click(p, review.graph()->localToGlobal({column * 4.5, 10}));
    EXPECT_EQ(review.ply(), 4);
    ASSERT_TRUE(review.shownMove());
    EXPECT_EQ(review.shownMove()->kind, MoveClass::Blunder);
    EXPECT_EQ(review.noteText().rfind("Best was ", 0), 0u) << review.noteText();
    click(p, review.button("reviewNext")->localToGlobal({0, 0}));
    EXPECT_EQ(review.ply(), 5);
    click(p, review.button("reviewBack")->localToGlobal({0, 0}));
    EXPECT_EQ(review.ply(), 4);
    pump(3000);  // the paste's notice gone
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_review_landscape.png"));

    p.requestOrientation(platform::Orientation::Upright);
    ASSERT_TRUE(waitUntil([&] { return p.window().height() > p.window().width(); }, 3000));
    pump(1500);
    p.window().grabWindow().save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_review_portrait.png"));
    EXPECT_TRUE(review.isOpen());

    click(p, review.button("reviewTry")->localToGlobal({0, 0}));
    EXPECT_FALSE(review.isOpen());
    EXPECT_FALSE(m.Game()->pos.whiteMove);
    EXPECT_EQ(m.Game()->currentMove, 0);
    EXPECT_TRUE(m.match().reverse());
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// A menu panel is drawn where it stands: its own colour just inside its left edge.
bool panelDrawn(const QImage& image, const platform::GraphicPtr& panel) {
    const Point at = panel->localToGlobal({-160, -100});
    const QColor c = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
    return std::abs(c.red() - 0xf4) < 6 && std::abs(c.green() - 0xeb) < 6 && std::abs(c.blue() - 0xdd) < 6;
}

void saveShot(QtPlatform& p, const char* name, QImage* out = nullptr) {
    EXPECT_TRUE(waitForRest(p));
    const QImage shot = p.window().grabWindow();
    shot.save(QString::fromUtf8(ORVANE_TEST_OUTPUT_DIR "/") + QString::fromUtf8(name));
    if (out) *out = shot;
}

// From the first menu: black on the new game panel, then a character on the opponent cards, by
// clicks at their window positions. The card match is played with white; the user's clock runs,
// the computer answers the user's first move while its own clock runs, then the user's again.
// The menu's panels are saved in both orientations.
TEST(QtAppTest, SlowMenuChoosesACharacterAndTheClocksRun) {
    StartedApp app({"createGraphic", "part:"});
    QtPlatform& p = app.p;
    Main& m = *app.loader->gioco;
    ASSERT_TRUE(waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000));
    ASSERT_TRUE(waitForRest(p));
    const auto panels = m.services().menu->navRight()->parent();
    ASSERT_NE(panels, nullptr);
    const platform::GraphicPtr cards = panels->childAt(2);
    ASSERT_EQ(cards->kind(), "CardPlayers");
    QImage shot;
    saveShot(p, "menu_newgame_landscape.png", &shot);
    EXPECT_TRUE(panelDrawn(shot, m.newGameMc));
    // The arrows never bring the achievements and puzzle panels into view: for their pictures
    // they are put there by hand, one at a time.
    const auto pictureOfHiddenPanels = [&](const char* orientation) {
        for (const int i : {0, 3}) {
            const platform::GraphicPtr hidden = panels->childAt(i);
            const double x = hidden->x();
            std::vector<double> xs;
            for (int k = 0; k < 4; k++) xs.push_back(panels->childAt(k)->x());
            for (int k = 0; k < 4; k++) panels->childAt(k)->setX(k == i ? 0 : 5000);
            const std::string name =
                std::string(i == 0 ? "menu_achievements_" : "menu_puzzle_") + orientation;
            saveShot(p, name.c_str(), &shot);
            EXPECT_TRUE(panelDrawn(shot, hidden)) << name;
            for (int k = 0; k < 4; k++) panels->childAt(k)->setX(xs[static_cast<size_t>(k)]);
            EXPECT_EQ(hidden->x(), x);
        }
    };
    pictureOfHiddenPanels("landscape.png");

    const auto clickPart = [&](const platform::GraphicPtr& holder, const char* name) {
        const platform::GraphicPtr part = holder->part(name);
        click(p, part->localToGlobal({part->width() / 2, part->height() / 2}));
    };
    clickPart(m.newGameMc, "blackSideBtn");
    EXPECT_EQ(m.match().playerSide(), Side::Black);
    click(p, m.services().menu->navRight()->localToGlobal({0, 0}));
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(cards->x(), 0);
    EXPECT_TRUE(m.services().menu->navLeft()->visible());
    saveShot(p, "menu_cards_landscape.png", &shot);
    EXPECT_TRUE(panelDrawn(shot, cards));

    for (int i = 0; i < 3; i++) clickPart(cards, "GoRight");
    EXPECT_EQ(cards->part("Cards")->stateLabel(), "Eve");
    clickPart(cards, "Play_Btn");
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
    EXPECT_EQ(m.difficulty(), 10);
    EXPECT_FALSE(m.match().reverse());
    EXPECT_TRUE(m._chessMatchInfo->visible());
    EXPECT_EQ(m._chessMatchInfo->part("CharactersIcons")->stateLabel(), "Eve");
    const auto clock = [&](const char* part) { return m._chessMatchInfo->part(part)->text(); };
    EXPECT_EQ(clock("tempoPlayer"), "00:00:00");
    EXPECT_EQ(clock("tempoAvversario"), "00:00:00");
    ASSERT_TRUE(waitUntil([&] { return clock("tempoPlayer") == "00:00:01"; }, 3000));

    click(p, squareCentre(m, "e2"));
    click(p, squareCentre(m, "e4"));
    ASSERT_TRUE(waitUntil([&] { return m.Game()->currentMove == 1; }, 2000));
    const std::string userTime = clock("tempoPlayer");
    ASSERT_TRUE(waitUntil(
        [&] { return m.Game()->currentMove == 2 && m.list->row(m.list->rowCount() - 1) == "Your move!"; },
        30000));
    EXPECT_NE(clock("tempoAvversario"), "00:00:00");
    const std::string opponentTime = clock("tempoAvversario");
    ASSERT_TRUE(waitUntil([&] { return clock("tempoPlayer") > userTime; }, 5000));
    EXPECT_GT(clock("tempoPlayer"), userTime);
    EXPECT_EQ(clock("tempoAvversario"), opponentTime);
    saveShot(p, "app_card_match_landscape.png", &shot);
    EXPECT_GE(squaresDrawn(shot, m), 56);

    // Portrait: the menu opens on the cards, where the carousel was left, and goes back.
    ASSERT_TRUE(turnAndSettle(p, *app.loader, platform::Orientation::Upright));
    click(p, m.menuBTN->localToGlobal({0, 0}));
    ASSERT_TRUE(waitForRest(p));
    ASSERT_TRUE(m.services().menu->isOpen());
    saveShot(p, "menu_cards_portrait.png", &shot);
    EXPECT_TRUE(panelDrawn(shot, cards));
    click(p, m.services().menu->navLeft()->localToGlobal({0, 0}));
    ASSERT_TRUE(waitForRest(p));
    EXPECT_EQ(m.newGameMc->x(), 0);
    saveShot(p, "menu_newgame_portrait.png", &shot);
    EXPECT_TRUE(panelDrawn(shot, m.newGameMc));
    pictureOfHiddenPanels("portrait.png");
    for (const std::string& l : app.problems) ADD_FAILURE() << l;
}

// Two moves, the window closed, the app started again: the game is there with the menu closed.
TEST(QtAppTest, ClosedAndStartedAgainTheGameIsThere) {
    std::string position, list;
    {
        StartedApp app;
        Main& m = *app.loader->gioco;
        ASSERT_TRUE(waitUntil([&] { return m.Act; }, 60000));
        ASSERT_TRUE(waitForRest(app.p));
        click(app.p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
        ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000));
        ASSERT_TRUE(waitForRest(app.p));
        for (const auto& [from, to] : {std::pair{"e2", "e4"}, std::pair{"d2", "d4"}}) {
            const int before = m.Game()->currentMove;
            click(app.p, squareCentre(m, from));
            click(app.p, squareCentre(m, to));
            ASSERT_TRUE(waitUntil(
                [&] {
                    return m.Game()->currentMove == before + 2 &&
                           m.list->row(m.list->rowCount() - 1) == "Your move!";
                },
                30000))
                << from << to;
        }
        position = m.reg()->TextIO.toFEN(m.Game()->pos);
        list = m.Game()->GetPGN();
        app.p.window().close();
    }
    StartedApp again({"Stored"});
    Main& m = *again.loader->gioco;
    ASSERT_TRUE(waitUntil([&] { return m.Act; }, 60000));
    ASSERT_TRUE(waitUntil([&] { return m.boardInputEnabled() && again.p.runningTweens() == 0; }, 10000));
    for (const std::string& line : again.problems) ADD_FAILURE() << line;
    EXPECT_EQ(m.reg()->TextIO.toFEN(m.Game()->pos), position);
    EXPECT_EQ(m.Game()->GetPGN(), list);
    EXPECT_FALSE(m.services().menu->isOpen());
    EXPECT_TRUE(m.boardInputEnabled());
    const QImage shot = again.p.window().grabWindow();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app_resumed.png"));
    EXPECT_GE(squaresDrawn(shot, m), 56);  // the board, not the menu over it
}

}  // namespace
}  // namespace orvane::app

int main(int argc, char** argv) { return orvane::app::runQtAppTests(argc, argv); }
