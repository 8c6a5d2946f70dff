// The app: the Qt platform, the shell's kinds from the resources, and the root object.
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include "game_menu_loader.h"
#include "qt_platform.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    orvane::platform::qt::QtPlatform platform;
    platform.addKindFolder(":/orvane/kinds");
    platform.window().setColor(QColor(0x2e, 0x4a, 0x3a));
    orvane::app::GameMenuLoader loader(platform);
    platform.window().show();
    return app.exec();
}
