// GameMenuLoader, the root object: keeps the device awake, makes Main inside the game
// container, and lays the screen out (layout.h): at start-up, at once when the screen's size
// changes, and a second after the device turns between landscape and portrait.
#pragma once

#include <memory>
#include <string>

#include "main_controller.h"
#include "platform.h"

namespace orvane::app {

class GameMenuLoader {
public:
    explicit GameMenuLoader(platform::Platform& platform, ShellServicesFactory services = makeShellServices);
    ~GameMenuLoader();
    GameMenuLoader(const GameMenuLoader&) = delete;
    GameMenuLoader& operator=(const GameMenuLoader&) = delete;

    void init();
    void initGame();
    void onResize();
    void listenToOrientation();
    void onChange(platform::Orientation o);
    void landscapeView();
    void portraitView();
    void checkPositions(const std::string& kind);

    std::unique_ptr<Main> gioco;
    platform::GraphicPtr giocoContainer;
    bool firstStart = true;

    // The arrangement now in force, "landscape" or "portrait".
    const std::string& arrangement() const { return kind_; }

private:
    // Lays the screen out for the arrangement at the present screen size; the board and the
    // overlay slide to their new places unless `slide` is false.
    void arrange(const std::string& kind, bool slide = true);
    void reapplyLater(const std::string& kind);

    platform::Platform& platform_;
    ShellServicesFactory services_;
    std::string kind_ = "landscape";
};

}  // namespace orvane::app
