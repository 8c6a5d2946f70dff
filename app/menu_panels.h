// The panels of the menu layer: the new game panel with its side and opponent buttons and the
// difficulty slider, the opponent cards of the ten computer characters and the full-strength
// player, the achievements panel and the puzzle panel. They show state and report taps; the menu (menu.h)
// acts on them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"
#include "shell_types.h"

namespace orvane::app {

class Main;

// The new game panel `newGameMc`. The slider's track `sliderMC`, its fill `sliderMask` and the
// pin `pinMC` lie on the panel in its own coordinates, centred on it, so that the pin's x runs
// from -100 to 99 and the difficulty is that x + 100.
class NewGamePanel {
public:
    static constexpr double pinMinX = -100;
    static constexpr double pinMaxX = 99;
    static constexpr double sliderY = 62;

    explicit NewGamePanel(platform::Platform& platform);
    ~NewGamePanel();
    NewGamePanel(const NewGamePanel&) = delete;
    NewGamePanel& operator=(const NewGamePanel&) = delete;

    // A press on the pin starts the drag; the press handler is off until the finger lifts.
    void dragMe();
    void dropMe();
    // Reads the pin's place (every frame of a drag).
    void updateDifficulty();
    // Puts pin, label and fill where the difficulty says.
    void showDifficulty();
    void setSliderShown(bool shown);
    // The side marker onto the button of "w", "b" or "r"; the opponent marker onto the button
    // of "computer" or "human".
    void markSide(Side side);
    void markOpponent(Opponent opponent);

    // "cpu:" followed by half the difficulty, rounded half up.
    static std::string label(int difficulty);
    // The label with the level's estimated Elo beside it, as the pin and the cards show it;
    // "full strength" and its Elo for the full-strength player.
    static std::string strengthLabel(int difficulty);

    platform::GraphicPtr mc;
    platform::GraphicPtr sliderMC;
    platform::GraphicPtr sliderMask;
    platform::GraphicPtr pinMC;
    int difficulty = 60;

private:
    void armPin();

    platform::Platform& platform_;
    bool dragging_ = false;
};

// The opponent cards `CardPlayers`: a deck of one card per character with its arrows, the play
// button and the close button. Its two notices go to the menu. The last card is the
// full-strength player (difficulty COMP_PLAYER::FULL_STRENGTH).
class CardPlayers {
public:
    static constexpr const char* START_CARD_MATCH = "START_CARD_MATCH";
    static constexpr const char* CLOSE_CARD_WINDOW = "CLOSE_CARD_WINDOW";
    using Notice = std::function<void(const std::string&)>;

    CardPlayers(platform::Platform& platform, Main& main, Notice notice);

    // The buttons' common handler: "GoLeft", "GoRight", "Play_Btn", "closeBTN".
    void matchHandler(const std::string& button);
    void playMatch();
    std::string currentCard() const;

    platform::GraphicPtr mc;
    platform::GraphicPtr Cards;
    const std::vector<std::string> _characters;
    const std::vector<int> _difficulty;

private:
    void showCard(int index);

    Main& main_;
    Notice notice_;
    int current_ = 0;
};

// The achievements panel `AchievementMENU`. Its start button stays disabled until the next
// achievement is known.
class AchievementMENU {
public:
    AchievementMENU(platform::Platform& platform, std::function<void()> connect);

    void loginClick();
    void nextAchievement(const std::string& id, const std::string& type, int wins, int difficulty);
    void playerRank(const std::string& label);

    platform::GraphicPtr mc;
    std::string _achievementID;
    int _achievementDifficulty = 0;

private:
    std::function<void()> connect_;
};

// The puzzle panel `ChessPuzzle`; only its start button does anything.
struct ChessPuzzle {
    explicit ChessPuzzle(platform::Platform& platform);
    platform::GraphicPtr mc;
};

}  // namespace orvane::app
