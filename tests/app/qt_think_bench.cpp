// How long the Qt main loop stands still while the computer thinks: the real app, as main.cpp
// starts it, plays the user's side by clicks (a seeded random legal move each turn, without the
// display pause) against the computer at a difficulty; a 5 ms timer ticks all the while, and the
// longest gap between its ticks from each user move to the reply shown is the figure. It prints
// figures and asserts nothing:
//   build/bin/orvane-qt-think-bench [difficulty|full] [user moves]
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game_menu_loader.h"
#include "qt_events.h"
#include "qt_platform.h"

namespace {

using orvane::app::click;
using orvane::app::Main;
using orvane::app::pump;
using orvane::app::waitUntil;
using orvane::platform::Point;
using orvane::platform::qt::QtPlatform;

Point squareCentre(Main& m, const std::string& sq) {
    int column = sq[0] - 'a';
    int row = 8 - (sq[1] - '0');
    if (m.match().reverse()) {
        column = 7 - column;
        row = 7 - row;
    }
    return m.guiContainer->localToGlobal(
        {Main::boardLeft + Main::cell * column + 22.5, Main::boardTop + Main::cell * row + 22.5});
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string level = argc > 1 ? argv[1] : "full";
    const int userMoves = argc > 2 ? std::atoi(argv[2]) : 8;
    char* end = nullptr;
    const long asked = std::strtol(level.c_str(), &end, 10);
    const bool full = level == "full";
    if ((!full && (end == level.c_str() || *end != '\0' || asked < 0 || asked > 199)) || userMoves < 1) {
        std::fprintf(stderr, "usage: orvane-qt-think-bench [0..199|full] [user moves, 1 or more]\n");
        return 2;
    }
    // Offscreen unless another platform is asked for, with stored values of this run only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataHome;
    if (dataHome.isValid()) qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    QtPlatform p;
    p.addKindFolder(":/orvane/kinds");
    orvane::app::GameMenuLoader loader(p);
    p.window().show();
    Main& m = *loader.gioco;
    if (!waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000)) return 1;
    pump(1500);
    click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
    if (!waitUntil([&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); }, 5000)) return 1;
    m.difficulty() = full ? orvane::COMP_PLAYER::FULL_STRENGTH : static_cast<int>(asked);
    m.quickReply = true;
    m.SetNewGame();
    pump(1200);
    if (!m.boardInputEnabled()) return 1;

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 gap = 0;  // the longest of the present measure
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        gap = std::max(gap, now - last);
        last = now;
    });
    ticker.start(5);

    std::mt19937 random(1);
    std::vector<qint64> gaps;
    qint64 longest = 0;
    double thinkMs = 0;
    for (int i = 0; i < userMoves && m.Game()->getGameState() == orvane::GAMESTATE::ALIVE; i++) {
        orvane::GAME& game = *m.Game();
        if (!waitUntil([&] { return m.boardInputEnabled() && game.pos.whiteMove; }, 60000)) return 1;
        pump(200);
        orvane::POSITION pos = game.pos;
        orvane::MoveList moves;
        m.reg()->MoveGen.pseudoLegalMoves(pos, moves);
        m.reg()->MoveGen.removeIllegal(pos, moves);
        if (moves.size == 0) break;
        const std::string u = orvane::TEXTIO::moveToUCIString(moves.m[random() % moves.size]);
        const int before = game.currentMove;
        last = clock.elapsed();
        gap = 0;
        const qint64 from = last;
        click(p, squareCentre(m, u.substr(0, 2)));
        click(p, squareCentre(m, u.substr(2, 2)));
        if (!waitUntil(
                [&] {
                    return m.Game()->currentMove >= before + 2 ||
                           m.Game()->getGameState() != orvane::GAMESTATE::ALIVE;
                },
                60000))
            return 1;
        thinkMs += static_cast<double>(clock.elapsed() - from);
        gaps.push_back(gap);
        longest = std::max(longest, gap);
    }
    std::printf("difficulty %s, %zu replies, %.0f ms from the user's move to the reply on average\n",
                level.c_str(), gaps.size(), gaps.empty() ? 0.0 : thinkMs / static_cast<double>(gaps.size()));
    std::printf("longest gap between the main loop's ticks (5 ms timer), each reply:");
    for (const qint64 g : gaps) std::printf(" %lld", static_cast<long long>(g));
    std::printf("\nlongest gap: %lld ms\n", static_cast<long long>(longest));
    return 0;
}
