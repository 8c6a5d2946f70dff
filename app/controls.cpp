#include "controls.h"

#include "main_controller.h"

namespace orvane::app {

namespace {

constexpr double foldAfterSeconds = 4;

std::string twoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

void addSecond(ClockCounters& c) {
    if (++c.secondi <= 59) return;
    c.secondi = 0;
    if (++c.minuti <= 59) return;
    c.minuti = 0;
    c.ore++;
}

std::string clockText(const ClockCounters& c) {
    return twoDigits(c.ore) + ":" + twoDigits(c.minuti) + ":" + twoDigits(c.secondi);
}

// Clocks -----------------------------------------------------------------------------------------

MatchClocks::MatchClocks(Main& main) : main_(main) {}

MatchClocks::~MatchClocks() {
    for (const char* target : {call::timerPlayerListener, call::timerOpponentListener, call::setUpTimer})
        main_.platform().killDelayedCallsTo(target);
}

void MatchClocks::startPlayer() {
    stopPlayer();
    playerRunning_ = true;
    timerPlayerListener();
}

// A start still waiting from setUpTimer belongs to the user's clock and is cancelled with it,
// so that a move made within the first second of a card match leaves the clock stopped.
void MatchClocks::stopPlayer() {
    main_.platform().killDelayedCallsTo(call::timerPlayerListener);
    main_.platform().killDelayedCallsTo(call::setUpTimer);
    playerRunning_ = false;
}

void MatchClocks::startOpponent() {
    stopOpponent();
    opponentRunning_ = true;
    timerOpponentListener();
}

void MatchClocks::stopOpponent() {
    main_.platform().killDelayedCallsTo(call::timerOpponentListener);
    opponentRunning_ = false;
}

void MatchClocks::reset() {
    stopPlayer();
    stopOpponent();
    player = {};
    opponent = {};
    if (main_._chessMatchInfo) {
        main_._chessMatchInfo->part("tempoPlayer")->setText(clockText(player));
        main_._chessMatchInfo->part("tempoAvversario")->setText(clockText(opponent));
    }
}

void MatchClocks::setUpTimer() {
    main_.platform().killDelayedCallsTo(call::setUpTimer);
    main_.platform().delayedCall(1, call::setUpTimer, [this] { startPlayer(); });
}

void MatchClocks::setSeconds(int playerSecs, int opponentSecs) {
    auto counters = [](int s) { return ClockCounters{s % 60, s / 60 % 60, s / 3600}; };
    player = counters(playerSecs < 0 ? 0 : playerSecs);
    opponent = counters(opponentSecs < 0 ? 0 : opponentSecs);
    show("tempoPlayer", player);
    show("tempoAvversario", opponent);
}

void MatchClocks::timerPlayerListener() {
    addSecond(player);
    show("tempoPlayer", player);
    main_.platform().delayedCall(1, call::timerPlayerListener, [this] { timerPlayerListener(); });
}

void MatchClocks::timerOpponentListener() {
    addSecond(opponent);
    show("tempoAvversario", opponent);
    main_.platform().delayedCall(1, call::timerOpponentListener, [this] { timerOpponentListener(); });
}

// A hidden panel is not written, so that nothing hidden makes the screen redraw; the panel is
// shown only in card matches, whose start sets both texts.
void MatchClocks::show(const char* part, const ClockCounters& c) {
    if (main_._chessMatchInfo && main_._chessMatchInfo->visible())
        main_._chessMatchInfo->part(part)->setText(clockText(c));
}

// Options, undo and help ---------------------------------------------------------------------

std::vector<OptionButtons::Entry> Main::optionEntries() {
    const auto action = [this](const char* name) { return [this, name] { gameActionSelect(name); }; };
    const auto transfer = [this](const char* name) { return [this, name] { transferSelect(name); }; };
    const auto option = [this](const char* name) { return [this, name] { gameOptionsSelect(name); }; };
    const auto actions = [this] { return gameActionsAvailable(); };
    const auto inGame = [this] { return Game() != nullptr; };
    const auto text = [](const char* t) { return [t] { return std::string(t); }; };
    // Name, kind, handler, offered when, text.
    return {
        {"undo_BTN", "UNDO_BTN", option("undo_BTN")},
        {"help_BTN", "HELP_BTN", option("help_BTN")},
        {"resign_BTN", "ActionButton", action("resign_BTN"),
         [this] { return gameActionsAvailable() || resignAvailableWhileThinking(); },
         [this] { return actionText("resign_BTN"); }},
        {"draw_BTN", "ActionButton", action("draw_BTN"), actions, [this] { return actionText("draw_BTN"); }},
        {"copy_BTN", "ActionButton", transfer("copy_BTN"), inGame, text("Copy game")},
        {"paste_BTN", "ActionButton", transfer("paste_BTN"), inGame,
         [this] { return std::string(pasteAsked_ ? confirmTapText : "Paste position"); }},
        {"back_BTN", "ActionButton", [this] { stepThrough(-1); }, [this] { return canStep(-1); },
         text("Back")},
        {"forward_BTN", "ActionButton", [this] { stepThrough(1); }, [this] { return canStep(1); },
         text("Forward")},
        {"flip_BTN", "ActionButton", [this] { flipBoard(); }, inGame, text("Flip board")},
        {"review_BTN", "ActionButton", transfer("review_BTN"), [this] { return reviewOffered(); },
         text("Review")},
    };
}

void Main::gameOptionsSelect(const std::string& name) {
    if (name == "gameOptBTN") {
        pendingAction_.clear();
        pasteAsked_ = false;
        options_.unfold();
        // The first tap's fold stands: it cancels the later ones when it runs.
        platform_.delayedCall(foldAfterSeconds, call::closeGameOptions, [this] { closeGameOptions(); });
        return;
    }
    if (name == "undo_BTN") {
        GAME* game = Game();
        // While the computer thinks its reply is not in the game yet: the user's move alone goes.
        const bool thinking = computerThinking();
        if (game && (game->currentMove > 1 || (thinking && game->currentMove > 0))) {
            // Against the computer its reply goes too, so that the user is to move again. The
            // players of the game decide, not the menu's choice, which may have changed since.
            const bool computer = !game->whitePlayer->isHumanPlayer() || !game->blackPlayer->isHumanPlayer();
            game->processString("undo");
            if (computer && !thinking) game->processString("undo");
            reviewing_ = false;
            // Each undo hands the turn over with the players; after one alone the user's player
            // is to stand on the side to move again.
            if (computer && thinking) game->processString("swap");
            // A computer move still waiting to be shown, or still being thought about, is gone
            // with the undo: the user is to move, on the user's clock.
            if (dropPendingShows() || thinking) {
                setBoardInput(true);
                services_.clocks->stopOpponent();
                services_.clocks->startPlayer();
            }
            displayAllPosition();
            board_.ShowCursor("");
            board_.removeEffected();
            updateList();
            announceTurn();
            mess = false;
        }
        closeGameOptions();
        return;
    }
    if (name == "help_BTN") {
        // A think under way is dropped; the computer thinks again on its own turn.
        stopThinking();
        if (GAME* game = Game()) {
            game->processString("swap");
            // The computer now plays the user's move, on its own time; the user's selection
            // goes with it.
            const bool computer = !game->whitePlayer->isHumanPlayer() || !game->blackPlayer->isHumanPlayer();
            if (computer) {
                moveTo() = "";
                board_.removeEffected();
                board_.ShowCursor("");
                services_.clocks->stopPlayer();
                services_.clocks->startOpponent();
            }
        }
        closeGameOptions();
    }
}

void Main::keepOptionsOutForASecondTap() {
    options_.refreshTexts();
    platform_.killDelayedCallsTo(call::closeGameOptions);
    platform_.delayedCall(foldAfterSeconds, call::closeGameOptions, [this] { closeGameOptions(); });
}

void Main::closeGameOptions() {
    platform_.killDelayedCallsTo(call::closeGameOptions);
    pendingAction_.clear();
    pasteAsked_ = false;
    options_.fold();
}

void Main::hideGameOptions() {
    platform_.killDelayedCallsTo(call::closeGameOptions);
    pendingAction_.clear();
    pasteAsked_ = false;
    options_.hide();
}

}  // namespace orvane::app
