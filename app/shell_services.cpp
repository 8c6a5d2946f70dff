/*
 * Builds the concrete menu, clock, banner, sound and advert objects for one controller and hands
 * them over behind their interfaces, owned by the returned struct.
 */
#include "shell_services.h"

#include "audio.h"
#include "controls.h"
#include "info_game.h"
#include "main_controller.h"
#include "menu.h"
#include "tavi_ads.h"

namespace orvane::app {

ShellServices makeShellServices(Main& main) {
    ShellServices s;
    s.audio = std::make_unique<AUDIO>(main.platform());
    s.ads = std::make_unique<TaviADS>(main.platform());
    s.menu = std::make_unique<Menu>(main);
    s.clocks = std::make_unique<MatchClocks>(main);
    s.messages = std::make_unique<INFO_GAME>(main.platform());
    return s;
}

}  // namespace orvane::app
