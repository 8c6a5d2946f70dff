// The app: the Qt platform, the shell's kinds from the resources, and the root object.
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <cstring>
#include <iostream>

#include "game_menu_loader.h"
#include "qt_platform.h"

namespace {

constexpr const char* usage = "usage: orvane [--log]\n  --log  the diagnostic log on stderr\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << usage;
            return 0;
        }
    }
    // Qt takes its own arguments (-platform, -geometry ...) out of the list first.
    QGuiApplication app(argc, argv);
    bool log = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--log") == 0) {
            log = true;
        } else {
            std::cerr << "orvane: bad argument: " << argv[i] << '\n' << usage;
            return 2;
        }
    }
    orvane::platform::qt::QtPlatform platform;
    if (log) platform.setLogSink([](std::string_view line) { std::cerr << line << '\n'; });
    platform.addKindFolder(":/orvane/kinds");
    platform.window().setColor(QColor(0x2e, 0x4a, 0x3a));
    orvane::app::GameMenuLoader loader(platform);
    platform.window().show();
    return app.exec();
}
