// The app: the Qt platform, the shell's kinds from the resources, and the root object.
#include <sys/stat.h>
#include <unistd.h>

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "game_menu_loader.h"
#include "qt_platform.h"

namespace {

constexpr const char* usage = "usage: orvane [--log]\n  --log  the diagnostic log on stderr\n";

// Qt wants a private runtime folder (XDG_RUNTIME_DIR) and, where the session has none (a root
// shell, a service, a container), makes one itself with a warning on the terminal that the user
// can do nothing about. Give it one quietly instead: our own folder in the temporary directory,
// used only when it is a real folder of ours that nobody else may enter; otherwise Qt's own
// fallback (and its warning) stays.
void provideRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0') return;
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvane-runtime-" +
                            std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 0777) != 0700)
        return;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << usage;
            return 0;
        }
    }
    provideRuntimeFolder();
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
