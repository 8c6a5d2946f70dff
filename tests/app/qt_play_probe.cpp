// Figures of the real app on the Qt platform, as main.cpp starts it: the resident memory after
// start-up, the processor time used while the app waits on the user's turn, and the resident
// memory after a whole game against the computer, which the probe plays by clicks (a seeded
// random legal move for the user each turn). It prints figures and asserts nothing; run it on a
// display (xvfb-run) with a sound server for the app's whole cost:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/orvane-app-probe
// With --games N it plays N games one after the other instead, against the slider's strongest
// level and the full-strength player in turn, with a paste of the game in play and a resize of
// the window in each, and prints the resident memory after every game (does it grow?):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/orvane-app-probe --games 10
#include <sys/resource.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_menu_loader.h"
#include "qt_events.h"
#include "qt_platform.h"

namespace {

using orvane::platform::Point;
using orvane::platform::qt::QtPlatform;

using orvane::app::click;
using orvane::app::pump;
using orvane::app::waitUntil;

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Where the resident memory lies: the largest mappings by name (anonymous ones together), and
// how much of the anonymous memory sits in large pages.
void printWhere() {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string name;
    long huge = 0;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
            std::string perms, offset, dev, inode;
            in >> perms >> offset >> dev >> inode;
            name.clear();
            std::getline(in >> std::ws, name);
            if (name.empty()) name = "(anonymous)";
        } else if (first == "Rss:") {
            long kb = 0;
            in >> kb;
            byName[name] += kb;
        } else if (first == "AnonHugePages:") {
            long kb = 0;
            in >> kb;
            huge += kb;
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [n, kb] : byName) sorted.emplace_back(kb, n);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < sorted.size() && i < 8; i++)
        std::printf("  %7ld kB  %s\n", sorted[i].first, sorted[i].second.c_str());
    std::printf("  of the anonymous memory in large pages: %ld kB\n", huge);
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Point squareCentre(orvane::app::Main& m, const std::string& sq) {
    using orvane::app::Main;
    int column = sq[0] - 'a';
    int row = 8 - (sq[1] - '0');
    if (m.match().reverse()) {
        column = 7 - column;
        row = 7 - row;
    }
    return m.guiContainer->localToGlobal(
        {Main::boardLeft + Main::cell * column + 22.5, Main::boardTop + Main::cell * row + 22.5});
}

// Plays one game from the open menu by clicks: Start, then a seeded random legal move for the
// user at each of its turns. With pasteAt > 0 the game in play is pasted over itself (as the
// paste button would) at that ply. False when the app stops answering.
bool playGame(QtPlatform& p, orvane::app::Main& m, std::mt19937& random, bool measureIdle, int pasteAt) {
    const auto started = [&] { return m.boardInputEnabled() && !m.services().menu->isOpen(); };
    // After a game the first click on Start is sometimes not taken: click until it is.
    for (int tries = 0; tries < 5 && !started(); tries++) {
        click(p, m.newGameMc->part("startBtn")->localToGlobal({75, 25}));
        waitUntil(started, 1500);
    }
    if (!started()) {
        std::printf("the game did not start (input %d, menu open %d, state %s)\n", m.boardInputEnabled(),
                    m.services().menu->isOpen(), m.Game()->getGameStateString().c_str());
        return false;
    }
    pump(1200);
    bool idleMeasured = !measureIdle;
    bool pasted = pasteAt <= 0;
    while (m.Game()->getGameState() == orvane::GAMESTATE::ALIVE && m.Game()->currentMove < 300) {
        orvane::GAME& game = *m.Game();
        if (!m.boardInputEnabled() || !game.pos.whiteMove) {
            pump(20);
            continue;
        }
        if (!idleMeasured && game.currentMove >= 2) {
            // The user's turn with nothing happening: what does the app cost while it waits?
            pump(2000);
            const double before = cpuSeconds();
            pump(30000);
            std::printf("processor time while waiting on the user's turn for 30 s: %.2f%% of a core\n",
                        (cpuSeconds() - before) / 30 * 100);
            idleMeasured = true;
        }
        if (!pasted && game.currentMove >= pasteAt) {
            if (const std::optional<std::string> why = m.pasteGame(m.gamePGN())) {
                std::printf("paste refused: %s\n", why->c_str());
                return false;
            }
            pasted = true;
            pump(500);
            continue;
        }
        orvane::POSITION pos = game.pos;
        orvane::MoveList moves;
        m.reg()->MoveGen.pseudoLegalMoves(pos, moves);
        m.reg()->MoveGen.removeIllegal(pos, moves);
        if (moves.size == 0) break;
        const std::string u = orvane::TEXTIO::moveToUCIString(moves.m[random() % moves.size]);
        const int before = game.currentMove;
        // A click is sometimes not taken after a resize, as after a game (see playGame's start):
        // the target is clicked again, at most twice, and each miss is told.
        bool taken = false;
        for (int tries = 0; tries < 3 && !taken; tries++) {
            if (tries > 0) std::printf("the move %s was not taken: clicked again\n", u.c_str());
            if (tries == 0) click(p, squareCentre(m, u.substr(0, 2)));  // stays picked
            click(p, squareCentre(m, u.substr(2, 2)));
            taken = waitUntil([&] { return m.Game()->currentMove > before; }, tries == 0 ? 20000 : 3000);
        }
        if (!taken) return false;
    }
    std::printf("game over after %d plies: %s\n", m.Game()->currentMove,
                m.Game()->getGameStateString().c_str());
    // The end sound, the fade and the menu's return.
    if (waitUntil([&] { return m.services().menu->isOpen(); }, 30000)) return true;
    std::printf("the menu did not return\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int games = 0;
    if (argc == 3 && std::string(argv[1]) == "--games") games = std::max(1, std::atoi(argv[2]));
    QGuiApplication app(argc, argv);
    QtPlatform p;
    p.addKindFolder(":/orvane/kinds");
    orvane::app::GameMenuLoader loader(p);
    p.window().show();
    orvane::app::Main& m = *loader.gioco;

    if (!waitUntil([&] { return m.Act && m.services().menu->isOpen(); }, 60000)) return 1;
    pump(3000);  // the intro sound and the menu's slide
    std::printf("resident after start-up: %ld kB\n", residentKb());
    printWhere();

    std::mt19937 random(1);
    if (games == 0) {
        if (!playGame(p, m, random, true, 0)) return 1;
        pump(3000);
        std::printf("resident after the game: %ld kB\n", residentKb());
        printWhere();
        return 0;
    }
    m.setQuickReply(true);
    m.services().messages->setReviewAsked(true);  // the question once a run would cover the menu
    const QSize sizes[] = {{1280, 720}, {1024, 768}, {800, 480}};
    for (int i = 0; i < games; i++) {
        const bool full = i % 2 == 1;
        m.services().menu->setPanelDifficulty(full ? orvane::COMP_PLAYER::FULL_STRENGTH : 199);
        p.window().resize(sizes[i % 3]);
        pump(500);
        if (!playGame(p, m, random, false, 6)) return 1;
        pump(2000);
        std::printf("game %d (%s): resident %ld kB\n", i + 1, full ? "full strength" : "level 199",
                    residentKb());
    }
    printWhere();
    return 0;
}
