#include "menu_panels.h"

#include <cmath>

#include "comp_player.h"
#include "kinds.h"
#include "level_elo.h"
#include "main_controller.h"

namespace orvane::app {

// New game panel ---------------------------------------------------------------------------------

NewGamePanel::NewGamePanel(platform::Platform& platform) : platform_(platform) {
    mc = platform_.createGraphic("newGameMc");
    sliderMC = platform_.createGraphic("sliderMC");
    sliderMask = platform_.createGraphic("sliderMask");
    pinMC = platform_.createGraphic("pinMC");
    sliderMC->setPosition(0, sliderY);
    sliderMC->addChild(sliderMask);  // the track clips its fill
    pinMC->setY(sliderY);
    mc->addChild(sliderMC);
    mc->addChild(pinMC);
    // The markers are frames over the buttons and let their presses through.
    mc->part("sideDisplayer")->setEnabled(false);
    mc->part("opponentDisplayer")->setEnabled(false);
    showDifficulty();
    armPin();
}

NewGamePanel::~NewGamePanel() {
    if (dragging_) platform_.stopDrag();
}

void NewGamePanel::armPin() {
    pinMC->onTouchDown([this](platform::Graphic&, platform::Point) { dragMe(); });
}

void NewGamePanel::dragMe() {
    pinMC->onTouchDown({});
    dragging_ = true;
    platform_.startDrag(
        *pinMC, pinMinX, pinMaxX, [this] { updateDifficulty(); }, [this] { dropMe(); });
}

void NewGamePanel::dropMe() {
    dragging_ = false;
    armPin();
}

void NewGamePanel::updateDifficulty() {
    const int d = static_cast<int>(pinMC->x() + 100);
    difficulty = d < 0 ? 0 : (d > 199 ? 199 : d);
    pinMC->part("cpuDifficultyTxt")->setText(strengthLabel(difficulty));
    sliderMask->setX(difficulty - 100);
}

void NewGamePanel::showDifficulty() {
    pinMC->setX(difficulty - 100);
    pinMC->part("cpuDifficultyTxt")->setText(strengthLabel(difficulty));
    sliderMask->setX(difficulty - 100);
}

void NewGamePanel::setSliderShown(bool shown) {
    sliderMC->setVisible(shown);
    pinMC->setVisible(shown);
}

std::string NewGamePanel::label(int difficulty) {
    return "cpu:" + std::to_string(static_cast<int>(std::floor(difficulty / 2.0 + 0.5)));
}

std::string NewGamePanel::strengthLabel(int difficulty) {
    if (difficulty == COMP_PLAYER::FULL_STRENGTH) {
        const std::optional<LevelElo> elo = fullStrengthElo();
        return elo ? "full strength Elo " + std::to_string(elo->elo) : std::string("full strength");
    }
    return label(difficulty) + " Elo " + std::to_string(levelElo(difficulty).elo);
}

void NewGamePanel::markSide(Side side) {
    const char* button = side == Side::Black    ? "blackSideBtn"
                         : side == Side::Random ? "randomSideBtn"
                                                : "whiteSideBtn";
    const platform::GraphicPtr b = mc->part(button);
    mc->part("sideDisplayer")->setPosition(b->x(), b->y());
}

void NewGamePanel::markOpponent(Opponent opponent) {
    const platform::GraphicPtr b = mc->part(opponent == Opponent::Human ? "humanSideBtn" : "computerSideBtn");
    mc->part("opponentDisplayer")->setPosition(b->x(), b->y());
}

// Opponent cards ---------------------------------------------------------------------------------

CardPlayers::CardPlayers(platform::Platform& platform, Main& main, Notice notice)
    : _characters(cardCharacters()),
      _difficulty({0, 1, 5, 10, 35, 40, 50, 60, 75, 90, COMP_PLAYER::FULL_STRENGTH}),
      main_(main),
      notice_(std::move(notice)) {
    mc = platform.createGraphic("CardPlayers");
    Cards = mc->part("Cards");
    for (const char* button : {"GoLeft", "GoRight", "Play_Btn", "closeBTN"})
        mc->part(button)->onTap([this, b = std::string(button)](platform::Graphic&) { matchHandler(b); });
    showCard(0);
}

void CardPlayers::matchHandler(const std::string& button) {
    const int n = static_cast<int>(_characters.size());
    if (button == "GoRight") {
        showCard((current_ + 1) % n);
    } else if (button == "GoLeft") {
        showCard((current_ + n - 1) % n);
    } else if (button == "Play_Btn") {
        playMatch();
    } else if (button == "closeBTN") {
        notice_(CLOSE_CARD_WINDOW);
    }
}

void CardPlayers::playMatch() {
    const std::string card = currentCard();
    for (std::size_t i = 0; i < _characters.size(); i++) {
        if (_characters[i] != card) continue;
        main_.chooseCharacter(card, _difficulty[i]);
        notice_(START_CARD_MATCH);
        return;
    }
}

std::string CardPlayers::currentCard() const { return Cards->stateLabel(); }

void CardPlayers::showCard(int index) {
    current_ = index;
    Cards->setStateLabel(_characters[static_cast<std::size_t>(index)]);
    mc->part("strengthTxt")
        ->setText(NewGamePanel::strengthLabel(_difficulty[static_cast<std::size_t>(index)]));
}

// Achievements ---------------------------------------------------------------------------------

AchievementMENU::AchievementMENU(platform::Platform& platform, std::function<void()> connect)
    : connect_(std::move(connect)) {
    mc = platform.createGraphic("AchievementMENU");
    mc->part("loginMC")->setState(1);
    for (const char* holder : {"RANK", "NEXT_RANK"}) {
        mc->part(holder)->part("img")->setState(1);
        mc->part(holder)->setAlpha(0.1);
    }
    mc->part("startBtn")->setEnabled(false);
    mc->part("loginMC")->onTap([this](platform::Graphic&) { loginClick(); });
}

void AchievementMENU::loginClick() {
    mc->part("loginMC")->setState(2);
    if (connect_) connect_();
}

void AchievementMENU::nextAchievement(const std::string& id, const std::string& type, int wins,
                                      int difficulty) {
    _achievementID = id;
    _achievementDifficulty = difficulty;
    const platform::GraphicPtr next = mc->part("NEXT_RANK");
    next->part("info")->setText("win: " + std::to_string(wins) + " match");
    next->part("tipo")->setText(type);
    next->part("img")->setStateLabel(type);
    next->setAlpha(1);
    mc->part("loginMC")->setVisible(false);
    mc->part("startBtn")->setEnabled(true);
}

void AchievementMENU::playerRank(const std::string& label) {
    const platform::GraphicPtr rank = mc->part("RANK");
    rank->part("img")->setStateLabel(label);
    rank->setAlpha(1);
}

// Puzzle -----------------------------------------------------------------------------------------

ChessPuzzle::ChessPuzzle(platform::Platform& platform) : mc(platform.createGraphic("ChessPuzzle")) {}

}  // namespace orvane::app
