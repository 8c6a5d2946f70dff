#include "main_controller.h"

#include <algorithm>
#include <cmath>

#include "access.h"
#include "kinds.h"
#include "resume.h"
#include "review_screen.h"

namespace orvane::app {

using platform::Ease;
using platform::GraphicPtr;

Main::Main(platform::Platform& platform, ShellServicesFactory services)
    : platform_(platform), servicesFactory_(std::move(services)), root_(platform.createContainer()) {}

Main::~Main() {
    access_.reset();
    if (timer_) platform_.stopTimer(timer_);
    review_.reset();
    stopThinking();
    for (const char* target :
         {call::init, call::ProcessWithDelay, call::matchWon, call::matchLost, call::closeGameOptions})
        platform_.killDelayedCallsTo(target);
    // The overlay items live on the stage, which outlives the controller; their handlers
    // call into it, so they leave with it.
    for (const GraphicPtr& g : {menuContainer, _chessMatchInfo, orientBTN, menuBTN, infoBoard, pieceSwapMC,
                                loadingMc, assolvenza}) {
        if (!g) continue;
        platform_.killTweensOf(*g);
        g->removeFromParent();
    }
    if (guiContainer) guiContainer->onTouchDown({});
}

// Start-up, run once when the controller is on the stage.
void Main::inseritoInStage() {
    const platform::Size full = platform_.fullScreenSize();
    const platform::Size stage = platform_.stageSize();
    // The overlay's start places; the root object applies the whole layout right after this.
    const ScreenLayout start =
        computeLayout({.screen = full, .landscape = platform::isLandscape(platform_.orientation())});
    board_.setBoardSide(start.side);

    IPAD = platform_.osText().find("iPad") != std::string::npos;
    services_ = servicesFactory_(*this);  // AUDIO, TaviADS and the others

    matchContainer = platform_.createContainer();
    bg = platform_.createGraphic("BG");
    bg->part("tacquino_right")->setVisible(true);
    bg->part("tacquino_down")->setVisible(false);
    matchContainer->addChild(bg);
    root_->addChild(matchContainer);
    guiContainer = platform_.createContainer();
    board_.setLayer(guiContainer);
    root_->addChild(guiContainer);

    timer_ = platform_.startTimer(20, [this] { onTimer(); });

    // The engine components, LL to GameState, in the registry's order. The search gets the
    // real clock; the random source and the caches' memory are the platform's.
    const platform::MemoryBlocks blocks = platform_.memoryBlocks();
    reg_ = std::make_unique<Registry>(
        steadyMillis, [this] { return platform_.random(); }, BlockSource{blocks.reserve, blocks.release});
    reg_->log.sink = [this](std::string_view line) { platform_.log(line); };
    reg_->boundForDevice();
    resume_ = std::make_unique<Resume>(*this);
    review_ = std::make_unique<ReviewScreen>(*this);
    moveTo() = "";

    platform::Graphic& top = platform_.stage();
    menuContainer = platform_.createContainer();
    menuContainer->setPosition(start.menu.x, start.menu.y);
    menuContainer->setScale(start.menuScale);
    // Hidden until the first game is there and the menu opens over it: before that its start
    // button could start nothing.
    menuContainer->setVisible(false);
    top.addChild(menuContainer);
    services_.menu->createPanels(*menuContainer, [this] { initMe(); });

    _chessMatchInfo = platform_.createGraphic("ChessMatchInfo");
    _chessMatchInfo->part("CharactersIcons")->setStateLabel(match_.cardLabel());
    _chessMatchInfo->setPosition(start.matchInfo.x, start.matchInfo.y);
    _chessMatchInfo->setVisible(false);
    top.addChild(_chessMatchInfo);

    orientBTN = platform_.createGraphic("reOrient");
    orientBTN->setPosition(start.orient.x, start.orient.y);
    orientBTN->setText("Screen");  // under its turning arrow: it turns the screen, not the board
    orientBTN->onTap([this](platform::Graphic&) { reOrientScreen(); });
    top.addChild(orientBTN);

    options_.create(
        top, start.options, [this] { gameOptionsSelect("gameOptBTN"); }, optionEntries());

    menuBTN = platform_.createGraphic("MenuBTN");
    menuBTN->setPosition(start.menuButton.x, start.menuButton.y);
    menuBTN->onTap([this](platform::Graphic&) { onNewGame(); });
    top.addChild(menuBTN);

    infoBoard = platform_.createGraphic("INFO_GAME");
    infoBoard->setPosition(stage.width / 2, stage.height / 2);
    infoBoard->setVisible(false);
    infoBoard->onTouchDown(
        [this](platform::Graphic& banner, platform::Point local) { bannerTouch(banner, local); });
    top.addChild(infoBoard);
    services_.messages->onStage(infoBoard);

    pieceSwapMC = platform_.createGraphic("PieceSwap");
    pieceSwapMC->setPosition(start.pieceSwap.x, start.pieceSwap.y);
    showPieceLook();
    pieceSwapMC->onTap([this](platform::Graphic&) { swapPieces(); });
    top.addChild(pieceSwapMC);

    BTN_Container = {pieceSwapMC,
                     menuBTN,
                     options_.optionsButton(),
                     options_.button("undo_BTN"),
                     options_.button("help_BTN"),
                     orientBTN};
    for (const GraphicPtr& b : BTN_Container) b->setVisible(false);
    access_ = std::make_unique<Access>(*this);

    initMe();
}

void Main::initMe() {
    difficulty() = services_.menu->panelDifficulty();
    const double down = platform_.stageSize().height + menuContainer->bounds().height;
    platform_.tween(*menuContainer, 0.75, {.y = down}, Ease::InOut,
                    [this] { services_.menu->tweenInitComplete(); });
    // At the first start the menu is not on screen, so the board has no slide to wait for: it
    // is there at the first frame.
    if (firstLaunch) {
        init();
        return;
    }
    platform_.delayedCall(1, call::init, [this] { init(); });
}

void Main::init() {
    board_.DrawBoard();
    if (firstLaunch) {
        match_.setReverse(false);
        if (!loadingMc) {
            const platform::Size stage = platform_.stageSize();
            loadingMc = platform_.createGraphic("loadingMc");
            loadingMc->setPosition(stage.width / 2, stage.height / 2);
            platform_.stage().addChild(loadingMc);
        }
    }
}

// Each start-up stage has a tick of its own, in order, so that a frame (the board, the loading
// indicator) is drawn between two expensive steps; none waits longer than that.
void Main::onTimer() {
    if (!board_.drawn()) return;
    if (!reg_->stage1Done()) {
        reg_->stage1();
        return;
    }
    if (!reg_->stage2Done()) {
        reg_->stage2();
        return;
    }
    if (!reg_->stage3Done()) {
        reg_->stage3();
        addAllButtons();
        setBoardInput(true);
        return;
    }
    if (!Act) {
        // The game the app was closed on, when one is stored and reads; else a fresh one.
        if (!resume_->restore()) SetNewGame();
        review_->restore();
        Act = true;
        resume_->save();
        return;
    }
    // While the review is open it runs (its searches away from the loop) and the game waits
    // beneath it.
    if (review_->isOpen()) {
        review_->tick();
    } else {
        MoveController();
    }
    resume_->save();
    review_->save();
}

void Main::SetNewGame() {
    stopThinking();
    pastedMoves_ = false;
    const bool human = match_.WhatPlayer() == Opponent::Human;
    reg_->newGame([&](bool white) -> std::unique_ptr<PLAYER> {
        if (white || human) return reg_->HumanPlayer.clone();
        return reg_->ComputerPlayer.clone();
    });
    if (match_.reverse()) Game()->processString("swap");
    showBoardFromUsersSide();
    reviewing_ = false;
    displayAllPosition();
    board_.ShowCursor("");
    updateList();
    if (firstLaunch) {
        services_.audio->playSound("INTRO");
        if (loadingMc) {
            loadingMc->removeFromParent();
            loadingMc.reset();
        }
        onNewGame();
        firstLaunch = false;
    }
    options_.button("undo_BTN")->setVisible(false);
    options_.button("help_BTN")->setVisible(false);
    if (IPAD) orientBTN->setVisible(false);
}

void Main::MoveController() {
    GAME& game = *Game();
    const bool whiteToMove = game.pos.whiteMove;
    PLAYER* p = whiteToMove ? game.whitePlayer.get() : game.blackPlayer.get();
    const bool autoOn = match_.autoOn();
    // The user's turn with no move prepared: the tick has nothing to do (the turn's first tick
    // made its swap and announcement). Most ticks are these, so they skip the end-of-game test.
    if (mess && !autoOn && p->isHumanPlayer() && match_.reverse() != whiteToMove && moveTo().empty()) return;
    if (!game.getGameStateString().empty()) return;
    // An earlier position of the game shown, the computer to move: it waits for the user to step.
    if (waitsInReview()) return;
    // The auto state has a graphic of its own that is never shown: no control changes the state,
    // but it stays readable on the board layer (state 2 on, 1 off) for a platform or a test.
    if (autoButton && autoButton->state() != (autoOn ? 2 : 1)) autoButton->setState(autoOn ? 2 : 1);
    if (autoOn && p->isHumanPlayer()) game.processString("swap");
    if (!autoOn && p->isHumanPlayer() && match_.reverse() == whiteToMove) game.processString("swap");

    const bool computerTurn = !p->isHumanPlayer() || autoOn;
    if (!mess) {
        mess = true;
        if (computerTurn) {
            if (list) list->addRow("Thinking...");
            if (pauseFrom_ < 0) pauseFrom_ = platform_.nowMs();
            return;
        }
        if (list) list->scrollToRow(list->rowCount());
    }

    std::string command;
    if (computerTurn) {
        // After a help move the reply waits for that move to be shown; with the menu open the
        // computer waits too (opening it stopped the thinking).
        if (pendingShows_ > 0 || services_.menu->isOpen()) return;
        if (!thinkAsked_) {
            if (!autoOn && answerDrawOffer()) return;
            // The turn's first tick after a swap still holds the player before it.
            if (auto* computer = dynamic_cast<COMP_PLAYER*>(p)) askComputer(*computer);
            return;
        }
        // The answer is played once the slide of the move before it has ended.
        if (!thinkAnswer_ || sliding()) return;
        ThinkAnswer answer = std::move(*thinkAnswer_);
        thinkAnswer_.reset();
        thinkAsked_ = false;
        command = std::move(answer.command);
        if (command.empty()) {
            // A request the thinker could not read is a fault of this side: the player answers here.
            platform_.log("computer move: " + answer.error);
            command = p->getCommand(game.pos);
        }
    } else {
        command = p->getCommand(game.pos);
    }
    if (command.empty()) return;
    if (p->isHumanPlayer() && !autoOn && !confirmPlayOn(command)) return;
    Game()->processString(command);

    if (p->isHumanPlayer() && !autoOn) {
        // The display pause of the computer's reply runs from here.
        const PLAYER* next = game.pos.whiteMove ? game.whitePlayer.get() : game.blackPlayer.get();
        if (next && !next->isHumanPlayer()) pauseFrom_ = platform_.nowMs();
        if (!ProcessWithDelay(command, false)) {
            services_.clocks->stopPlayer();
            services_.clocks->startOpponent();
        }
    } else {
        setBoardInput(false);
        const double pauseFrom = pauseFrom_ < 0 ? platform_.nowMs() : pauseFrom_;
        pauseFrom_ = -1;
        if (!match_.isPuzzleGameMatch()) {
            // The display pause of 0 to 5 whole seconds, unless the user asked for quick replies,
            // counted from the user's move: the thinking is part of it.
            const int seconds = quickReply ? 0 : static_cast<int>(platform_.random() * 6);
            const double left = std::max(0.0, seconds - (platform_.nowMs() - pauseFrom) / 1000);
            // On the user's side the computer plays a help move, and its own reply follows.
            const bool helpMove = whiteToMove != match_.reverse();
            pendingShows_++;
            platform_.delayedCall(left, call::ProcessWithDelay, [this, command, helpMove] {
                pendingShows_--;
                if (helpMove) {
                    showHelpMove(command);
                } else {
                    ProcessWithDelay(command, true);
                }
            });
        } else {
            displayAllPosition();
            if (command.size() > 2) board_.ShowMovedTo(command.substr(2, 2));
            updateList();
        }
    }
    mess = false;
}

bool Main::ProcessWithDelay(const std::string& command, bool announce) {
    setBoardInput(true);
    const bool ended = displayAllPosition();
    if (command.size() > 2) board_.ShowMovedTo(command.substr(2, 2));
    updateList();
    // A move that ended the game asks for none.
    if (announce && !ended && list) {
        list->addRow("Your move!");
        list->scrollToRow(list->rowCount());
    }
    if (!ended) {
        services_.clocks->stopOpponent();
        services_.clocks->startPlayer();
    }
    return ended;
}

// A help move is shown like any computer move, but the computer's reply comes next: the user
// is not asked yet, the board stays closed to taps, and the computer's clock runs on.
void Main::showHelpMove(const std::string& command) {
    // The reply's display pause runs from here, as from a move of the user's.
    pauseFrom_ = platform_.nowMs();
    displayAllPosition();
    if (command.size() > 2) board_.ShowMovedTo(command.substr(2, 2));
    updateList();
}

void Main::askComputer(COMP_PLAYER& player) {
    if (!thinkTables_) thinkTables_ = ThinkTables::of(*reg_);
    // The seed of the player's random draws, a whole number of 53 bits.
    const auto seed = static_cast<std::uint64_t>(platform_.random() * 0x1p53);
    ThinkRequest request = thinkRequest(*Game(), player, reg_->TextIO, seed);
    request.tables = thinkTables_;
    if (pauseFrom_ < 0) pauseFrom_ = platform_.nowMs();
    thinkAsked_ = true;
    thinkAnswer_.reset();
    // The board takes no moves while the computer thinks; the rest of the screen stays live.
    setBoardInput(false);
    platform_.computerThinking().think(std::move(request), [this](const ThinkAnswer& answer) {
        if (thinkAsked_) thinkAnswer_ = answer;
    });
}

bool Main::stopThinking() {
    const bool was = thinkAsked_;
    if (was) platform_.computerThinking().stopThinking();
    thinkAsked_ = false;
    thinkAnswer_.reset();
    return was;
}

bool Main::dropPendingShows() {
    stopThinking();
    pauseFrom_ = -1;
    platform_.killDelayedCallsTo(call::ProcessWithDelay);
    const bool dropped = pendingShows_ > 0;
    pendingShows_ = 0;
    return dropped;
}

bool Main::displayAllPosition() {
    GAME& game = *Game();
    SetUpBoard(game.pos);
    showBoardMarks();
    reg_->TextIO.dispBoard(game.pos);
    if (access_) access_->positionShown();
    const int state = game.getGameState();
    if (state == GAMESTATE::WHITE_MATE || state == GAMESTATE::BLACK_MATE ||
        state == GAMESTATE::WHITE_STALEMATE || state == GAMESTATE::BLACK_STALEMATE ||
        (state == GAMESTATE::DRAW_NO_MATE && game.currentMove > 0)) {
        // Later redraws of the ended game (the piece looks, a turn of the screen) show it only.
        if (!gameOverShown_) {
            gameOverShown_ = true;
            GameOver(state);
        }
        return true;
    }
    gameOverShown_ = false;
    if (reg_->MoveGen.inCheck(game.pos) && !match_.isPuzzleGameMatch())
        services_.messages->infoCheck(game.pos.whiteMove);
    return false;
}

void Main::GameOver(int state) {
    services_.clocks->stopPlayer();
    services_.clocks->stopOpponent();
    if (match_.isPuzzleGameMatch()) {
        match_.endPuzzle();
        for (int i = 0; i < 3; i++) Game()->processString("undo");
        return;
    }
    services_.messages->gameOver(GAMESTATE::message(state));
    // Between two people the side that mates wins, whichever it is; nobody has lost to the app.
    const bool twoPeople = Game()->whitePlayer->isHumanPlayer() && Game()->blackPlayer->isHumanPlayer();
    if (twoPeople && (state == GAMESTATE::WHITE_MATE || state == GAMESTATE::BLACK_MATE)) {
        platform_.delayedCall(1, call::matchWon, [this] { matchWon(); });
    } else if (state == GAMESTATE::WHITE_MATE) {
        if (match_.reverse()) {
            platform_.delayedCall(1, call::matchLost, [this] { matchLost(); });
        } else {
            platform_.delayedCall(1, call::matchWon, [this] { matchWon(); });
        }
    } else if (state == GAMESTATE::BLACK_MATE) {
        if (match_.reverse()) {
            platform_.delayedCall(1, call::matchWon, [this] { matchWon(); });
        } else {
            platform_.delayedCall(1, call::matchLost, [this] { matchLost(); });
        }
    } else {
        onNewGame();
    }
}

void Main::matchWon() {
    services_.audio->playSound("WIN");
    onNewGame();
}

void Main::matchLost() {
    assolvenzaInit();
    services_.audio->playSound("LOOSE");
    onNewGame();
}

// A black cover over everything, fading in over 4 s, removed at its end.
void Main::assolvenzaInit() {
    if (assolvenza) rimuoviAssolvenza();
    const platform::Size stage = platform_.stageSize();
    assolvenza = platform_.createRect(stage.width, stage.height, 0x000000);
    assolvenza->setAlpha(0);
    platform_.stage().addChild(assolvenza);
    platform_.tween(*assolvenza, 4, {.alpha = 1.0}, Ease::Linear, [this] { rimuoviAssolvenza(); });
}

void Main::rimuoviAssolvenza() {
    if (!assolvenza) return;
    platform_.killTweensOf(*assolvenza);
    assolvenza->removeFromParent();
    assolvenza.reset();
}

void Main::onNewGame() {
    stopThinking();
    services_.menu->onNewGame();
}

void Main::setUpMatch(const MatchSetup& setup) {
    difficulty() = setup.difficulty;
    match_.setUp(setup);
}

Match::Record Main::matchRecord() const {
    Match::Record r{.opponent = match_.WhatPlayer(),
                    .reverse = match_.reverse(),
                    .difficulty = difficulty(),
                    .kind = match_.kind()};
    if (cardMatch()) {
        r.character = match_.cardLabel();
        r.clocks = {services_.clocks->playerSeconds(), services_.clocks->opponentSeconds()};
    }
    return r;
}

void Main::resumeMatch(const Match::Record& record) {
    match_.setReverse(record.reverse);
    match_.chooseOpponent(record.opponent);
    difficulty() = record.difficulty;
    match_.setKind(record.kind);
    if (record.character) {
        match_.chooseCharacter(*record.character);
        _chessMatchInfo->part("CharactersIcons")->setStateLabel(*record.character);
        _chessMatchInfo->setVisible(true);
        const auto [player, opponent] = record.clocks.value_or(std::pair{0, 0});
        services_.clocks->setSeconds(player, opponent);
    }
}

Settings Main::settings() const {
    return {.side = match_.playerSide(),
            .opponent = match_.WhatPlayer(),
            .difficulty = services_.menu->panelDifficulty(),
            .pieceType = board_.look(),
            .reviewAsked = services_.messages->reviewAsked(),
            .quickReply = quickReply,
            .soundOn = soundOn};
}

void Main::applySettings(const Settings& s) {
    match_.choosePlayerSide(s.side);
    match_.chooseOpponent(s.opponent);
    services_.menu->setPanelDifficulty(s.difficulty);
    difficulty() = s.difficulty;
    board_.setLook(s.pieceType);
    showPieceLook();
    services_.messages->setReviewAsked(s.reviewAsked);
    setQuickReply(s.quickReply);
    setSoundOn(s.soundOn);
}

void Main::setQuickReply(bool on) {
    quickReply = on;
    if (newGameMc) newGameMc->part("quickReplyBtn")->setState(on ? 2 : 1);
}

void Main::setSoundOn(bool on) {
    soundOn = on;
    if (services_.audio) services_.audio->setSoundOn(on);
    if (newGameMc) newGameMc->part("soundBtn")->setState(on ? 2 : 1);
}

void Main::chooseCharacter(const std::string& label, int strength) {
    match_.chooseCharacter(label);
    difficulty() = strength;
}

void Main::showMatchInfo(bool shown) {
    if (_chessMatchInfo->visible() == shown) return;
    _chessMatchInfo->setVisible(shown);
    if (onMatchInfoChanged) onMatchInfoChanged();
}

void Main::bannerTouch(platform::Graphic& banner, platform::Point local) {
    if (!boardInput_) return;
    const platform::Point at = banner.localToGlobal(local);
    for (const char* button : {"_close", "_like", "_dislike", "_okBTN"}) {
        const GraphicPtr b = banner.part(button);
        if (!b->visible()) continue;
        const platform::Point in = b->globalToLocal(at);
        if (in.x >= 0 && in.y >= 0 && in.x < b->width() && in.y < b->height()) return;
    }
    onMouseDown(guiContainer->globalToLocal(at));
}

void Main::setBoardInput(bool enabled) {
    boardInput_ = enabled;
    if (!guiContainer) return;
    if (enabled) {
        guiContainer->onTouchDown([this](platform::Graphic&, platform::Point local) { onMouseDown(local); });
    } else {
        guiContainer->onTouchDown({});
    }
}

}  // namespace orvane::app
