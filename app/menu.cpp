#include "menu.h"

#include "main_controller.h"

namespace orvane::app {

using platform::Ease;
using platform::GraphicPtr;

namespace {

constexpr double openSeconds = 0.8;
constexpr double closeSeconds = 0.75;
constexpr double arrowX = 230;  // landscape; the layout moves them

}  // namespace

// Carousel -------------------------------------------------------------------------------------

Navigation::Navigation(platform::Platform& platform, platform::Graphic& layer, std::vector<GraphicPtr> panels)
    : menuMC(std::move(panels)), platform_(platform) {
    for (std::size_t i = 0; i < menuMC.size(); i++) {
        // The offset of one puts the second panel at 0, the first a step to its left and the
        // others to its right.
        menuMC[i]->setPosition(step * (static_cast<double>(i) - 1), 0);
        layer.addChild(menuMC[i]);
    }
    left = platform_.createGraphic("NavArrow");
    right = platform_.createGraphic("NavArrow");
    left->setName("left");
    right->setName("right");
    left->setStateLabel("left");
    right->setStateLabel("right");
    left->setX(-arrowX);
    right->setX(arrowX);
    layer.addChild(left);
    layer.addChild(right);
    // The carousel starts with the right arrow alone; navClick then swaps the two on each accepted
    // tap.
    left->setVisible(false);
    left->onTap([this](platform::Graphic&) { navClick("left"); });
    right->onTap([this](platform::Graphic&) { navClick("right"); });
}

Navigation::~Navigation() {
    // The slide of the last panel ends in a callback that holds this object, so no slide may
    // outlive it.
    for (const GraphicPtr& p : menuMC) platform_.killTweensOf(*p);
}

void Navigation::navClick(const std::string& arrow) {
    // Targets are worked out from where the panels are now, so a tap during a slide would start
    // from half-way positions and leave the panels off their places.
    if (!clickable) return;
    clickable = false;
    const bool toRight = arrow == "right";
    right->setVisible(!toRight);
    left->setVisible(toRight);
    // The panels move against the arrow: right takes -step, 0, step, 2*step to -2*step, -step, 0,
    // step, which brings the third panel to the middle.
    const double by = toRight ? -step : step;
    for (std::size_t i = 0; i < menuMC.size(); i++) {
        // All slides last equally long, so the last panel's end stands for the whole row and
        // setClickable runs once per slide.
        const bool last = i + 1 == menuMC.size();
        platform_.tween(*menuMC[i], slideSeconds, {.x = menuMC[i]->x() + by}, Ease::InOut,
                        last ? std::function<void()>([this] { setClickable(); }) : nullptr);
    }
}

// Closes the row into a ring once it is at rest: a panel that ended at 4000 jumps to -4000, and
// one at -4000 to 4000. Only then are taps taken again.
void Navigation::setClickable() {
    for (const GraphicPtr& p : menuMC) {
        if (p->x() >= 3500) {
            p->setX(p->x() - 8000);
        } else if (p->x() <= -3500) {
            p->setX(p->x() + 8000);
        }
    }
    clickable = true;
}

// Menu -----------------------------------------------------------------------------------------

Menu::Menu(Main& main) : main_(main) {}

Menu::~Menu() = default;

void Menu::createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) {
    platform::Platform& p = main_.platform();
    layer_ = &menuContainer;
    achievementMenu_ = std::make_unique<AchievementMENU>(p, [this] { GPlayConnect(); });
    newGame_ = std::make_unique<NewGamePanel>(p);
    cardPlayers_ =
        std::make_unique<CardPlayers>(p, main_, [this](const std::string& notice) { CardNewGame(notice); });
    chessPuzzleMenu_ = std::make_unique<ChessPuzzle>(p);
    nav_ = std::make_unique<Navigation>(
        p, menuContainer,
        std::vector<GraphicPtr>{achievementMenu_->mc, newGame_->mc, cardPlayers_->mc, chessPuzzleMenu_->mc});
    main_.setNewGamePanel(newGame_->mc);

    const GraphicPtr& ng = newGame_->mc;
    for (const char* button :
         {"whiteSideBtn", "blackSideBtn", "randomSideBtn", "computerSideBtn", "humanSideBtn"})
        ng->part(button)->onTap([this, b = std::string(button)](platform::Graphic&) { initSide(b); });
    // The start-up handler runs first, then the match start.
    ng->part("startBtn")->onTap([this, startHandler](platform::Graphic&) {
        if (!open_) return;
        if (startHandler) startHandler();
        openNewGame();
    });
    ng->part("closeBtn")->onTap([this](platform::Graphic&) { closeWindow(); });
    ng->part("quickReplyBtn")->onTap([this](platform::Graphic&) { main_.setQuickReply(!main_.quickReply); });
    ng->part("soundBtn")->onTap([this](platform::Graphic&) { main_.setSoundOn(!main_.soundOn); });
    main_.setSoundOn(main_.soundOn);
    newGame_->markSide(main_.match().playerSide());
    newGame_->markOpponent(main_.match().WhatPlayer());

    achievementMenu_->mc->part("startBtn")->onTap([this](platform::Graphic&) { newAchievementMatch(); });
    achievementMenu_->mc->part("closeBtn")->onTap([this](platform::Graphic&) { closeWindow(); });
    chessPuzzleMenu_->mc->part("startBtn")->onTap([this](platform::Graphic&) { newPuzzleMatch(); });
}

void Menu::initSide(const std::string& button) {
    if (button == "whiteSideBtn" || button == "blackSideBtn" || button == "randomSideBtn") {
        main_.choosePlayerSide(button == "whiteSideBtn"   ? Side::White
                               : button == "blackSideBtn" ? Side::Black
                                                          : Side::Random);
        newGame_->markSide(main_.match().playerSide());
    } else if (button == "computerSideBtn" || button == "humanSideBtn") {
        main_.chooseOpponent(button == "humanSideBtn" ? Opponent::Human : Opponent::Computer);
        newGame_->markOpponent(main_.match().WhatPlayer());
        newGame_->setSliderShown(main_.match().WhatPlayer() == Opponent::Computer);
    }
}

void Menu::onNewGame() {
    for (const GraphicPtr& b : main_.BTN_Container) b->setVisible(false);
    newGame_->setSliderShown(true);
    main_.board().ShowCursor("");
    main_.chooseOpponent(Opponent::Computer);
    newGame_->markOpponent(main_.match().WhatPlayer());
    newGame_->markSide(main_.match().playerSide());
    const platform::Size stage = main_.platform().stageSize();
    layer_->setVisible(true);
    open_ = true;
    // Takes over a closing slide still running, whose end would hide the layer.
    main_.platform().tween(*layer_, openSeconds, {.x = stage.width / 2, .y = stage.height / 2}, Ease::Out);
    main_.setBoardInput(false);
}

void Menu::setPanelDifficulty(int difficulty) {
    // May be called before createPanels, in which case the value is dropped.
    if (!newGame_) return;
    newGame_->difficulty = difficulty;
    newGame_->showDifficulty();
}

void Menu::closeWindow() { panelClosed(""); }

void Menu::openNewGame() { panelClosed("newGame"); }

void Menu::newAchievementMatch() { panelClosed("newAchievementRank"); }

void Menu::newPuzzleMatch() { panelClosed("puzzleChess"); }

// Has to run before SetNewGame, so that a computer move of the old game still waiting for its
// pause is not shown on the new board.
void Menu::prepareNewGame() { main_.dropPendingShows(); }

// A menu that is not open (sliding away, or before the first game exists) takes no starts and
// no closes: a second tap on a start button while the menu slides away would make a second game.
void Menu::panelClosed(const std::string& kind) {
    if (!open_) return;
    if (!kind.empty()) {
        if (kind == "newGame") {
            const Side side = main_.match().playerSide();
            const bool black =
                side == Side::Black || (side == Side::Random && main_.platform().random() > 0.5);
            main_.setUpMatch({.difficulty = newGame_->difficulty,
                              .reverse = black,
                              .achievementRankMatch = false,
                              .isPuzzleGameMatch = false});
        } else if (kind == "newAchievementRank") {
            main_.setUpMatch({.difficulty = achievementMenu_->_achievementDifficulty,
                              .opponent = Opponent::Computer,
                              .achievementRankMatch = true,
                              .isPuzzleGameMatch = false});
        } else if (kind == "puzzleChess") {
            main_.setUpMatch({.difficulty = 0,
                              .opponent = Opponent::Computer,
                              .achievementRankMatch = false,
                              .isPuzzleGameMatch = true});
        }
        main_.showMatchInfo(false);
        prepareNewGame();
        main_.SetNewGame();
        if (kind == "newGame") main_.services().ads->showInterstitial();
    }
    commonEnd();
}

void Menu::CardNewGame(const std::string& notice) {
    if (!open_) return;
    if (notice == CardPlayers::START_CARD_MATCH) {
        main_._chessMatchInfo->part("CharactersIcons")->setStateLabel(main_.match().cardLabel());
        ClockService& clocks = *main_.services().clocks;
        clocks.stopPlayer();
        clocks.stopOpponent();
        clocks.reset();
        main_.setUpMatch({.difficulty = main_.difficulty(), .opponent = Opponent::Computer});
        prepareNewGame();
        main_.SetNewGame();
        clocks.setUpTimer();
        main_.showMatchInfo(true);
        main_.services().ads->showInterstitial();
    }
    commonEnd();
}

void Menu::commonEnd() {
    // Cleared before the slide rather than at its end, which makes further taps on the departing
    // panels do nothing.
    open_ = false;
    // Far enough to clear the screen: a stage 800 high and a layer 600 high give 1400. Only y is
    // moved, and onNewGame later brings the layer back from there.
    const double down = main_.platform().stageSize().height + layer_->bounds().height;
    main_.platform().tween(*layer_, closeSeconds, {.y = down}, Ease::InOut, [this] { tweenInitComplete(); });
    // The board takes touches at once, while the menu is still sliding away.
    main_.setBoardInput(true);
}

void Menu::tweenInitComplete() {
    layer_->setVisible(false);
    if (main_.firstLaunch) return;
    for (const GraphicPtr& b : main_.BTN_Container) b->setVisible(true);
    main_.options().button("undo_BTN")->setVisible(false);
    main_.options().button("help_BTN")->setVisible(false);
    if (main_.match().achievementRankMatch()) main_.options().optionsButton()->setVisible(false);
    if (main_.IPAD) main_.orientBTN->setVisible(false);
}

}  // namespace orvane::app
