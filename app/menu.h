// The menu layer `menuContainer`: four panels side by side on a carousel (`Navigation`), the
// opening and closing slides, and the match starts, each of which sets what its match needs and
// makes the new game with Main::SetNewGame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu_panels.h"
#include "platform.h"
#include "shell_services.h"

namespace orvane::app {

class Main;

// The carousel. The panels sit 2000 units apart; an arrow slides them all by 2000 in 1 s, and at
// the end of the slide a panel that went 3500 or more off to one side comes round to the other
// (±8000). The arrows alternate, so the row moves between two arrangements.
class Navigation {
public:
    static constexpr double step = 2000;
    static constexpr double slideSeconds = 1;

    Navigation(platform::Platform& platform, platform::Graphic& layer,
               std::vector<platform::GraphicPtr> panels);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // "left" or "right"; nothing while a slide runs.
    void navClick(const std::string& arrow);
    void setClickable();

    std::vector<platform::GraphicPtr> menuMC;  // achievements, new game, cards, puzzle
    platform::GraphicPtr left;
    platform::GraphicPtr right;
    bool clickable = true;

private:
    platform::Platform& platform_;
};

class Menu final : public MenuService {
public:
    explicit Menu(Main& main);
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) override;
    void onNewGame() override;
    void tweenInitComplete() override;
    int panelDifficulty() const override { return newGame_ ? newGame_->difficulty : 60; }
    bool isOpen() const override { return open_; }
    void setPanelDifficulty(int difficulty) override;
    platform::GraphicPtr navRight() const override { return nav_ ? nav_->right : nullptr; }
    platform::GraphicPtr navLeft() const override { return nav_ ? nav_->left : nullptr; }

    // Side and opponent buttons: "whiteSideBtn", "blackSideBtn", "randomSideBtn",
    // "computerSideBtn", "humanSideBtn".
    void initSide(const std::string& button);
    void closeWindow();
    void openNewGame();
    void newAchievementMatch();
    void newPuzzleMatch();
    // "newGame", "newAchievementRank", "puzzleChess", or "" for a close without a new game.
    void panelClosed(const std::string& kind);
    void CardNewGame(const std::string& notice);
    // The game-services connection of the login button; there is none.
    void GPlayConnect() {}

    NewGamePanel& newGame() { return *newGame_; }
    CardPlayers& cardPlayers() { return *cardPlayers_; }
    AchievementMENU& achievementMenu() { return *achievementMenu_; }
    Navigation& navMenu() { return *nav_; }

private:
    void commonEnd();
    // What every match start does before SetNewGame: the computer's pending reply of the game
    // being replaced is dropped.
    void prepareNewGame();

    Main& main_;
    platform::Graphic* layer_ = nullptr;
    std::unique_ptr<NewGamePanel> newGame_;
    std::unique_ptr<CardPlayers> cardPlayers_;
    std::unique_ptr<AchievementMENU> achievementMenu_;
    std::unique_ptr<ChessPuzzle> chessPuzzleMenu_;
    std::unique_ptr<Navigation> nav_;
    bool open_ = false;
};

}  // namespace orvane::app
