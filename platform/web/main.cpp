// The app in a web page: the web platform, the shell's kinds and the root object. main returns
// at once; the page's event loop keeps everything running, so both live for good.
#include "game_menu_loader.h"
#include "web_kinds.h"
#include "web_platform.h"

int main() {
    auto* platform = new orvane::platform::web::WebPlatform;
    platform->setLogSink([](std::string_view line) { orvane::platform::web::dom::log(std::string(line)); });
    orvane::app::registerKinds(*platform);
    new orvane::app::GameMenuLoader(*platform);
    return 0;
}
