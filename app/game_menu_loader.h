// GameMenuLoader, the root object: keeps the device awake, makes Main inside the game
// container, scales that container to the screen and rearranges the screen when the device
// turns between landscape and portrait.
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
    double scalaStageLandscape = 1;
    double scalaStagePortrait = 1;
    bool firstStart = true;

private:
    struct Arrangement;
    void apply(const Arrangement& a, const std::string& kind);
    void reapplyLater(const std::string& kind);

    platform::Platform& platform_;
    ShellServicesFactory services_;
};

}  // namespace orvane::app
