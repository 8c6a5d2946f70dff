// Copy and paste of games: "Copy game" puts the game in play on the clipboard as PGN, "Paste
// position" reads a FEN or a PGN from the clipboard and makes it the game in play. Both unfold
// with the game actions from the options button, a third row of them in landscape and a third
// column in portrait, and stay offered after the game has ended. The clipboard answers later
// (a browser may first ask the user); an answer that comes when the game in play has changed
// since, or after another paste was asked, is dropped.
#include <chrono>
#include <ctime>

#include "main_controller.h"
#include "resume.h"
#include "review_screen.h"

namespace orvane::app {

namespace {

// Today's date as the PGN Date tag writes it, from the device's clock and time zone.
std::string today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return PgnTags{}.date;
    return PGN::dateTag(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool twoPeople(const GAME& g) { return g.whitePlayer->isHumanPlayer() && g.blackPlayer->isHumanPlayer(); }

}  // namespace

bool Main::reviewOffered() {
    GAME* g = Game();
    if (!g || g->currentMove == 0) return false;
    return g->getGameState() != GAMESTATE::ALIVE || pastedMoves_ || review_->reviewOf(*g);
}

void Main::transferSelect(const std::string& name) {
    GAME* g = Game();
    if (!g) return;
    if (name == "review_BTN") {
        closeGameOptions();
        // The game waits beneath the review, which may set up another one ("Try again"): a think
        // under way is dropped, and the computer thinks afresh once the review is closed.
        stopThinking();
        review_->open();
        return;
    }
    if (name == "copy_BTN") {
        closeGameOptions();
        const std::weak_ptr<bool> alive = transferAlive_;
        platform_.clipboard().setText(gamePGN(), [this, alive](bool done) {
            if (alive.expired()) return;
            services_.messages->notice(done ? "Game copied" : "The game could not be copied");
        });
        return;
    }
    // A game in play, or a card match even before its first move, is replaced only on a second
    // tap; a card match says first that the paste ends it.
    const bool inPlay = g->getGameState() == GAMESTATE::ALIVE && (!g->moveList.empty() || cardMatch());
    if (!pasteAsked_ && inPlay) {
        pasteAsked_ = true;
        if (cardMatch()) services_.messages->notice("Pasting ends the match with " + match_.cardLabel());
        keepOptionsOutForASecondTap();
        return;
    }
    closeGameOptions();
    // The paste replaces the game or fails; either way the computer thinks afresh after it.
    stopThinking();
    const std::uint64_t request = ++pasteRequest_;
    pasteOver_ = g;
    pasteMoves_ = g->moveList.size();
    pasteCurrent_ = g->currentMove;
    const std::weak_ptr<bool> alive = transferAlive_;
    platform_.clipboard().requestText([this, alive, request](const platform::ClipboardText& read) {
        if (alive.expired() || request != pasteRequest_) return;
        pasteRequest_ = 0;
        GAME* now = Game();
        if (now != pasteOver_ || now->moveList.size() != pasteMoves_ || now->currentMove != pasteCurrent_) {
            platform_.log("Paste dropped: the game changed while the clipboard was read");
            return;
        }
        pasteAnswer(read);
    });
}

void Main::pasteAnswer(const platform::ClipboardText& read) {
    std::string message;
    if (read.refused) {
        message = "The clipboard could not be read";
    } else if (read.tooLong) {
        message = "The clipboard text is too long for a game";
    } else if (!read.text) {
        message = "The clipboard holds no text";
    } else if (const std::optional<std::string> why = pasteGame(*read.text)) {
        platform_.log("Paste refused: " + *why);
        message = "Cannot paste: " + *why;
    } else {
        return;
    }
    services_.messages->notice(message);
}

PgnTags Main::pgnTags() {
    PgnTags tags;
    tags.site = "Orvane app";
    tags.date = today();
    GAME* g = Game();
    if (!g || twoPeople(*g)) {
        tags.white = "White";
        tags.black = "Black";
        return tags;
    }
    // The user's side is the one the board shows below, whoever plays it now (a help move).
    const bool card = _chessMatchInfo && _chessMatchInfo->visible();
    const int level = static_cast<int>(difficulty() / 2.0 + 0.5);  // as the new game panel shows it
    const std::string computer = difficulty() == COMP_PLAYER::FULL_STRENGTH ? "Orvane (full strength)"
                                 : card                                     ? match_.cardLabel()
                                        : "Orvane (level " + std::to_string(level) + ")";
    tags.white = match_.reverse() ? computer : "You";
    tags.black = match_.reverse() ? "You" : computer;
    return tags;
}

// A computer move made but not shown yet (the display pause) is left out: the user has not seen it.
std::string Main::gamePGN() {
    const GAME& g = *Game();
    const PGN pgn(reg_->TextIO, reg_->MoveGen);
    const int shown = g.currentMove - pendingShows_;
    // After a review of the game, the review's marks, evaluations and better lines with it.
    if (const GAME_REVIEW* r = review_->reviewOf(g); r && pendingShows_ <= 0)
        return r->annotatedPGN(GAMESTATE::result(g.getGameState()), pgnTags());
    if (pendingShows_ <= 0 || shown < 0) return pgn.write(g, pgnTags());
    const std::vector<MOVE> moves(g.moveList.begin(), g.moveList.begin() + shown);
    return pgn.write(g.startPosition(), moves, "*", pgnTags());
}

std::optional<std::string> Main::pasteGame(std::string_view text) {
    if (text.size() > platform::Clipboard::maxTextSize) return std::string("the text is too long for a game");
    const PgnReadResult read = PGN(reg_->TextIO, reg_->MoveGen).read(text);
    if (!read) return read.error;
    const PgnGame& pg = *read.game;
    // The game goes on between the same kinds of players; against the computer the user takes
    // the side to move.
    GAME* current = Game();
    const bool people = current ? twoPeople(*current) : match_.WhatPlayer() == Opponent::Human;
    const bool userWhite = people ? !match_.reverse() : pg.last.whiteMove;
    if (std::optional<std::string> why = installGame(pg, people, userWhite)) return why;
    pastedMoves_ = !pg.moves.empty();
    GAME& g = *Game();
    if (g.getGameState() != GAMESTATE::ALIVE) {
        services_.messages->notice(g.getGameStateString());
    } else {
        services_.messages->notice(pg.moves.empty() ? "Position pasted" : "Game pasted");
    }
    return std::nullopt;
}

std::optional<std::string> Main::playFrom(std::string_view fen) {
    const PgnReadResult read = PGN(reg_->TextIO, reg_->MoveGen).read(fen);
    if (!read) return read.error;
    if (std::optional<std::string> why = installGame(*read.game, false, read.game->last.whiteMove))
        return why;
    pastedMoves_ = false;
    services_.messages->notice("Your move: try again");
    return std::nullopt;
}

std::optional<std::string> Main::installGame(const PgnGame& pg, bool people, bool userWhite) {
    ReplayedGame replayed = replayGame(*reg_, pg, {}, people, userWhite);
    if (!replayed.game) return replayed.error;

    // From here on the pasted game replaces the one in play, whatever it was (a card match with
    // its clocks, a puzzle, a game that waits for the computer's move to be shown).
    dropPendingShows();
    for (const char* target : {call::matchWon, call::matchLost}) platform_.killDelayedCallsTo(target);
    services_.clocks->reset();
    showMatchInfo(false);
    match_.setKind(Match::Kind::Ordinary);
    match_.setReverse(!userWhite);
    moveTo() = "";
    board_.removeEffected();
    mess = false;
    reg_->Game = std::move(replayed.game);
    GAME& g = *Game();
    showBoardFromUsersSide();
    reviewing_ = false;
    // A game that has ended is shown as it ended, without the game-over flow of a game played
    // here (no sound, no menu).
    const bool ended = g.getGameState() != GAMESTATE::ALIVE;
    gameOverShown_ = ended;
    displayAllPosition();
    board_.ShowMovedTo(g.currentMove > 0 ? TEXTIO::squareToString(g.moveList[g.currentMove - 1].to) : "");
    updateList();
    setBoardInput(true);
    return std::nullopt;
}

}  // namespace orvane::app
