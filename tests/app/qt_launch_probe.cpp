// Launch figures of the real app on the Qt platform, as main.cpp starts it: the milliseconds
// from the process's start (the kernel's start time, so loading the libraries counts) to the
// window's first frame, to the first game ready (the board with its pieces), and to playable:
// the menu's Start button in place and still, on a first launch (no stored values). It prints
// figures and asserts nothing:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/orvane-launch-probe     (or -platform offscreen)
#include <unistd.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "game_menu_loader.h"
#include "qt_events.h"
#include "qt_platform.h"

namespace {

// Milliseconds since this process began, at the kernel's clock-tick resolution for the start.
double sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold spaces) start after its closing parenthesis
    // with the 3rd; the start time is the 22nd.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; i++) rest >> field;
    unsigned long long ticks = 0;
    rest >> ticks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A first launch: stored values (a kept game, the settings) in a fresh folder of their own.
    QTemporaryDir data;
    if (!data.isValid()) return 1;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QGuiApplication app(argc, argv);
    orvane::platform::qt::QtPlatform p;
    p.addKindFolder(":/orvane/kinds");
    p.window().setColor(QColor(0x2e, 0x4a, 0x3a));
    double firstFrame = -1;
    QObject::connect(&p.window(), &QQuickWindow::frameSwapped, [&] {
        if (firstFrame < 0) firstFrame = sinceProcessStart();
    });
    orvane::app::GameMenuLoader loader(p);
    p.window().show();
    orvane::app::Main& m = *loader.gioco;

    double ready = -1;
    double playable = -1;
    orvane::platform::Point last{-1e9, -1e9};
    double since = 0;
    const bool done = orvane::app::waitUntil(
        [&] {
            const double now = sinceProcessStart();
            if (ready < 0 && m.Act) ready = now;
            if (ready < 0 || !m.services().menu->isOpen()) return false;
            const orvane::platform::Point at = m.newGameMc->part("startBtn")->localToGlobal({0, 0});
            if (at.x != last.x || at.y != last.y) {
                last = at;
                since = now;
            }
            if (now - since < 300) return false;
            playable = since;
            return true;
        },
        60000);
    if (!done) return 1;
    std::printf("launch: first frame %.0f ms, first game ready %.0f ms, playable (menu in place) %.0f ms\n",
                firstFrame, ready, playable);
    return 0;
}
