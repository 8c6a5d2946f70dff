// The app in a web page: the web platform, the shell's kinds and the root object. The kinds'
// sizes, pivots, parts and state labels come from the shell's kind table, the same table the
// headless platform is filled from; their looks are the page's (platform/web/site/looks.js).
// main returns at once; the page's event loop keeps everything running, so both live for good.
#include "dom.h"
#include "game_menu_loader.h"
#include "kinds.h"
#include "web_platform.h"

int main() {
    auto* platform = new orvane::platform::web::WebPlatform;
    platform->setLogSink([](std::string_view line) { orvane::platform::web::dom::log(std::string(line)); });
    for (const orvane::app::KindInfo& k : orvane::app::kindTable()) platform->registerKind(k.name, k.shape());
    new orvane::app::GameMenuLoader(*platform);
    return 0;
}
