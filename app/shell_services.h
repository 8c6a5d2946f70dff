// The services that Main calls on the parts of the shell built around it: the menus, the
// clocks, the banner, the sounds and the adverts. Each is a small interface, so that a test can
// put a wrapper around one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform.h"

namespace orvane::app {

class Main;

// The menu layer and its panels.
class MenuService {
public:
    virtual ~MenuService() = default;
    // Creates the panels inside the menu layer, once, while Main is put on the stage (after the
    // registry, before the overlay buttons); the new game panel's start button runs startHandler
    // before anything of its own.
    virtual void createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) = 0;
    // Opens the menu over the board.
    virtual void onNewGame() = 0;
    // End of the slide that takes the menu layer away.
    virtual void tweenInitComplete() = 0;
    // The new game panel's difficulty (its slider's value).
    virtual int panelDifficulty() const = 0;
    // True from the opening of the menu until a close or match start begins to slide it away.
    virtual bool isOpen() const = 0;
    // Puts the new game panel's slider on the difficulty (a resumed run).
    virtual void setPanelDifficulty(int difficulty) { (void)difficulty; }
    // The carousel arrows, null while there is no carousel.
    virtual platform::GraphicPtr navRight() const { return nullptr; }
    virtual platform::GraphicPtr navLeft() const { return nullptr; }
};

// The two clocks of the match information panel.
class ClockService {
public:
    virtual ~ClockService() = default;
    virtual void startPlayer() = 0;
    virtual void stopPlayer() = 0;
    virtual void startOpponent() = 0;
    virtual void stopOpponent() = 0;
    // Stops both, both texts "00:00:00" and every counter 0.
    virtual void reset() = 0;
    // Starts the user's clock one second from now.
    virtual void setUpTimer() = 0;
    // The seconds each clock has counted, and setting them with the texts (a resumed match).
    virtual int playerSeconds() const { return 0; }
    virtual int opponentSeconds() const { return 0; }
    virtual void setSeconds(int player, int opponent) {
        (void)player;
        (void)opponent;
    }
};

// The banner INFO_GAME.
class MessageService {
public:
    virtual ~MessageService() = default;
    // The banner graphic, once it is on the screen overlay.
    virtual void onStage(const platform::GraphicPtr& banner) { (void)banner; }
    virtual void infoCheck(bool whiteToMove) = 0;
    virtual void gameOver(const std::string& text) = 0;
    // A short message on the banner that asks nothing afterwards.
    virtual void notice(const std::string& text) { (void)text; }
    // Whether the review question has been asked; once asked, it is not asked again.
    virtual bool reviewAsked() const { return false; }
    virtual void setReviewAsked(bool asked) { (void)asked; }
};

// The sound player AUDIO: keys "INTRO", "WIN" and "LOOSE".
class AudioService {
public:
    virtual ~AudioService() = default;
    virtual void playSound(const std::string& key) = 0;
    // With the sound off nothing plays.
    virtual void setSoundOn(bool on) { (void)on; }
};

// The advert wrapper TaviADS.
class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void showInterstitial() = 0;
};

struct ShellServices {
    std::unique_ptr<MenuService> menu;
    std::unique_ptr<ClockService> clocks;
    std::unique_ptr<MessageService> messages;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<AdsService> ads;
};

// Makes the services for a controller; called once, early in its start-up.
using ShellServicesFactory = std::function<ShellServices(Main&)>;

// The shell's services: the menu, the match clocks, the banner, the sounds and the adverts.
ShellServices makeShellServices(Main& main);

}  // namespace orvane::app
