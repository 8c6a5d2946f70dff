// Main, the application controller: the engine registry, the staged start-up with its loading
// indicator, the 20 ms main loop that drives the current game, and the touch input on the board
// (board_input.cpp), which it draws through its BoardView. It draws through the platform layer
// only.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board_view.h"
#include "kinds.h"
#include "layout.h"
#include "looks.h"
#include "match.h"
#include "option_buttons.h"
#include "pgn.h"
#include "platform.h"
#include "registry.h"
#include "settings.h"
#include "shell_services.h"
#include "shell_types.h"

namespace orvane::app {

class Access;
class Resume;
class ReviewScreen;

class Main {
public:
    // Board geometry in board-layer units.
    static constexpr double boardLeft = BoardView::boardLeft;
    static constexpr double boardTop = BoardView::boardTop;
    static constexpr double cell = BoardView::cell;

    using MatchSetup = Match::Setup;

    Main(platform::Platform& platform, ShellServicesFactory services = makeShellServices);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    platform::Platform& platform() { return platform_; }
    // The graphic that holds the match and board layers; the root object places it.
    platform::Graphic& view() { return *root_; }
    platform::GraphicPtr viewPtr() { return root_; }

    // Start-up -----------------------------------------------------------------------------
    void inseritoInStage();
    void initMe();
    void init();
    void onTimer();

    // Play ---------------------------------------------------------------------------------
    void SetNewGame();
    void MoveController();
    // Shows a move that has been made; true when the redraw started the game-over flow.
    bool ProcessWithDelay(const std::string& command, bool announce);
    // Returns true when the redraw started the game-over flow.
    bool displayAllPosition();
    // The game-over flow for a mate or a stalemate (a GAMESTATE code); it runs once per game.
    void GameOver(int state);
    void matchWon();
    void matchLost();
    // Drops the computer moves still waiting to be shown and stops the computer's thinking (a
    // new game, an undo, a paste); true when there was a move waiting to be shown.
    bool dropPendingShows();
    // Stops the computer's thinking and drops its answer; true when it was thinking. The main
    // loop asks again while it is still the computer's turn.
    bool stopThinking();
    bool computerThinking() const { return thinkAsked_; }

    // The board view (board_view.h) and the board input (board_input.cpp) ---------------------
    BoardView& board() { return board_; }
    const BoardView& board() const { return board_; }
    // Ends a slide and closes the choices on the board, then draws the position.
    void SetUpBoard(const POSITION& pos);
    // The piece-set button: the next look of the list, and the button showing the look.
    void swapPieces();
    void showPieceLook();
    void onMouseDown(platform::Point local);
    // The move list from the game's text; an ended game's reason stands above its result.
    void updateList();
    // "Your move!" at the list's end when, in a live game against the computer with moves
    // played, the user is to move (after an undo, or a resumed game).
    void announceTurn();
    void addAllButtons();
    // The last move's squares and the king in check on the board view, with the slide and the
    // sound of a move shown for the first time (board_marks.cpp).
    void showBoardMarks();
    // The board view's slide of the game's last move, when the move is shown for the first
    // time (board_slide.cpp).
    void slideLastMove();
    bool sliding() const { return board_.sliding(); }
    // The promotion choice the board view offers: a tap on one of its pieces prepares the move
    // with its letter, a tap elsewhere drops it (promotion.cpp).
    bool promotionOpen() const { return board_.promotionOpen(); }
    void promotionTap(const std::string& tapped);
    // The draw claim naming a move (draw_claim.cpp): "draw rep <move>" or "draw 50 <move>" when
    // the chosen move would reach the third repetition or the fifty-move mark, else "".
    std::string claimWithMove(const std::string& move);
    // Offers "Play <SAN>" and "Claim draw" for the chosen move when it allows a claim; false
    // (nothing shown) when it does not.
    bool offerDrawClaim(const std::string& move);
    void closeDrawClaim();
    bool drawClaimOpen() const { return !claimMove.empty(); }
    void drawClaimTap(platform::Point local);  // board-layer units
    // The board seen from the other side, or from the user's again (the flip button).
    void flipBoard();
    bool boardTurned() const { return board_.boardTurned(); }
    void showBoardFromUsersSide() {
        board_.setFlipped(false);
        showBoardOrder();
    }
    // The board-order graphic showing which side is at the bottom.
    void showBoardOrder();
    void setBoardInput(bool enabled);
    bool boardInputEnabled() const { return boardInput_; }

    // Menu (layout and the menu service use these) -----------------------------------------
    void onNewGame();
    void reOrientScreen();
    // Shows or hides the match information panel; onMatchInfoChanged runs when that changes,
    // since the layout makes room for the panel only while it is shown.
    void showMatchInfo(bool shown);
    std::function<void()> onMatchInfoChanged;

    // The option buttons (controls.cpp), their list with the handlers: the options button's tap
    // and undo and help, told apart by their names "gameOptBTN", "undo_BTN" and "help_BTN".
    OptionButtons& options() { return options_; }
    void gameOptionsSelect(const std::string& name);
    void closeGameOptions();
    // A first tap on an action that wants a second: the options stay out for it a while longer.
    void keepOptionsOutForASecondTap();
    // Hides the option buttons at once, as when the screen turns.
    void hideGameOptions();
    // Game actions (game_actions.cpp): resign and the draw button, "resign_BTN" and "draw_BTN",
    // offered while the user is to move in a game in play.
    bool gameActionsAvailable();
    void gameActionSelect(const std::string& name);
    // Resign, alone of the game actions, stays at hand while the computer thinks.
    bool resignAvailableWhileThinking();
    // "draw rep", "draw 50", "draw accept" or "draw offer ": what the draw button does now.
    std::string drawCommand();
    // The computer's answer to a draw offer that came with the user's move; true when it took it.
    bool answerDrawOffer();
    // Copy and paste (game_transfer.cpp), "copy_BTN" and "paste_BTN", offered with the game
    // actions (also once the game has ended): the game onto the clipboard as PGN, and a game set
    // up from a FEN or a PGN read from the clipboard.
    void transferSelect(const std::string& name);
    // Stepping through the game (step_through.cpp), "back_BTN" and "forward_BTN": one move back
    // or forward along the line, which stays until a move made at an earlier position replaces
    // the rest of it.
    bool canStep(int plies);
    void stepThrough(int plies);  // -1 back, 1 forward
    // A position before the line's end is shown.
    bool movesAhead() const;
    // Such a position reached by stepping back (not by undo) and not played on from yet.
    bool reviewing() const;
    // Shown so against the computer, the computer to move: the computer and the board wait.
    bool waitsInReview();
    // True when the user's command is played: at the line's end, or made a second time at an
    // earlier position after the question whether to play on from there.
    bool confirmPlayOn(const std::string& command);
    // The tags of the game in play: event, site, date and the players' names.
    PgnTags pgnTags();
    // The game in play as "Copy game" writes it.
    std::string gamePGN();
    // Makes the game in play from a FEN or a PGN (its last position, its moves in the move list)
    // and shows it; the reason when the text does not read, and then nothing has changed.
    std::optional<std::string> pasteGame(std::string_view text);
    // Makes the position of the FEN a new game against the computer, the user on the side to
    // move ("Try again" of the review); the reason when it does not read.
    std::optional<std::string> playFrom(std::string_view fen);
    // "Review" (review_screen.cpp), offered with copy and paste once the game has ended or
    // for a game pasted with its moves.
    bool reviewOffered();
    ReviewScreen* reviewScreen() { return review_.get(); }

    // The registry and the two pieces of shell state the game side reads.
    Registry* reg() { return reg_.get(); }
    GAME* Game() { return reg_ ? reg_->Game.get() : nullptr; }
    std::string& moveTo() { return reg_->shell.moveTo; }
    int& difficulty() { return reg_->difficulty; }
    int difficulty() const { return reg_->difficulty; }

    // The match in play and the menu's choices for the next one.
    Match& match() { return match_; }
    const Match& match() const { return match_; }
    void choosePlayerSide(Side side) { match_.choosePlayerSide(side); }
    void chooseOpponent(Opponent opponent) { match_.chooseOpponent(opponent); }
    // A card match is in play: the match information panel shows its character and clocks.
    bool cardMatch() const { return _chessMatchInfo && _chessMatchInfo->visible(); }
    // The match as a resumed run brings it back, and bringing it back once its game is the
    // registry's current one.
    Match::Record matchRecord() const;
    void resumeMatch(const Match::Record& record);
    // The settings kept across runs, as they are now, and putting stored ones in place.
    Settings settings() const;
    void applySettings(const Settings& s);
    // The computer's moves shown at once instead of after the display pause; the new game
    // panel's "Quick reply" button shows it.
    void setQuickReply(bool on);
    // All the app's sounds on or off; the new game panel's "Sound" button shows it.
    void setSoundOn(bool on);
    void setUpMatch(const MatchSetup& setup);
    // The character of a card match: its label and its strength.
    void chooseCharacter(const std::string& label, int strength);
    void setNewGamePanel(platform::GraphicPtr panel) { newGameMc = std::move(panel); }

    // Controller state (written through the operations above and the shell's own steps).
    bool quickReply = false;
    bool soundOn = true;
    bool mess = false;
    bool Act = false;
    bool firstLaunch = true;
    bool IPAD = false;
    bool orientType = true;

    // The choices offered on the board.
    std::string claimMove;     // the move of the open claim choice, "" when none is open
    std::string claimCommand;  // the claim it would make
    platform::GraphicPtr claimPlayBtn;
    platform::GraphicPtr claimDrawBtn;
    platform::GraphicPtr claimCover;

    // Layers and graphics.
    platform::GraphicPtr matchContainer;
    platform::GraphicPtr bg;
    platform::GraphicPtr guiContainer;
    platform::GraphicPtr menuContainer;
    platform::GraphicPtr newGameMc;
    platform::GraphicPtr _chessMatchInfo;
    platform::GraphicPtr orientBTN;
    platform::GraphicPtr menuBTN;
    platform::GraphicPtr infoBoard;
    platform::GraphicPtr pieceSwapMC;
    std::vector<platform::GraphicPtr> BTN_Container;
    platform::GraphicPtr loadingMc;
    platform::GraphicPtr moreGamesMc;
    platform::GraphicPtr autoButton;
    std::shared_ptr<platform::ListControl> list;
    platform::GraphicPtr boardOrderDisplayer;
    platform::GraphicPtr assolvenza;  // the fade of matchLost while it runs

    ShellServices& services() { return services_; }
    Resume* resume() { return resume_.get(); }
    Access* access() { return access_.get(); }

private:
    void showHelpMove(const std::string& command);
    // A press on the banner outside its buttons goes to the board it lies over.
    void bannerTouch(platform::Graphic& banner, platform::Point local);
    void assolvenzaInit();
    void rimuoviAssolvenza();
    // The option buttons' list: each button's name, kind, handler, when it is offered and its text.
    std::vector<OptionButtons::Entry> optionEntries();
    std::string actionText(const std::string& name);
    const GAME* soundGame_ = nullptr;  // the game and its move count when a move last sounded
    int soundMoves_ = 0;
    // Stops the clocks and shows a resignation or an agreed or claimed draw.
    void endedByAction();
    std::string pendingAction_;  // the action button tapped once, waiting for the second tap
    void pasteAnswer(const platform::ClipboardText& read);
    // Puts a game read from a PGN or FEN in play; the reason when it cannot be replayed.
    std::optional<std::string> installGame(const PgnGame& pg, bool people, bool userWhite);
    bool pastedMoves_ = false;         // the game in play was pasted with its moves
    bool pasteAsked_ = false;          // paste tapped once over a game in play, waiting for the second tap
    std::uint64_t pasteRequest_ = 0;   // the clipboard read whose answer is awaited, 0 for none
    const GAME* pasteOver_ = nullptr;  // the game and its moves when that read was asked
    std::size_t pasteMoves_ = 0;
    int pasteCurrent_ = 0;
    std::shared_ptr<bool> transferAlive_ =
        std::make_shared<bool>(true);  // answers after the controller are dropped
    bool claimConfirm_ = false;        // the claim choice's "Claim draw" tapped once
    std::string playOnAsked_;          // the move made at an earlier position, asked about once
    bool reviewing_ = false;           // stepped back since the last move, undo or new game

    platform::Platform& platform_;
    ShellServicesFactory servicesFactory_;
    ShellServices services_;
    std::unique_ptr<Registry> reg_;
    std::unique_ptr<Resume> resume_;  // the game and settings kept across runs
    std::unique_ptr<Access> access_;  // keyboard play and the screen reader's names
    std::unique_ptr<ReviewScreen> review_;
    platform::GraphicPtr root_;
    platform::TimerId timer_ = 0;
    Match match_;
    OptionButtons options_{platform_};
    BoardView board_{platform_, match_};
    bool boardInput_ = false;
    bool flipped_ = false;        // the board turned over by the flip button
    bool gameOverShown_ = false;  // the current game's end has had its game-over flow
    int pendingShows_ = 0;        // computer moves made and not shown yet
    // The computer's move, worked out away from the main loop: asked for once per turn, taken
    // when it has come and the user's move has finished its slide.
    void askComputer(COMP_PLAYER& player);
    bool thinkAsked_ = false;
    std::optional<ThinkAnswer> thinkAnswer_;
    std::shared_ptr<const ThinkTables> thinkTables_;  // the registry's keys and book, for the thinker
    double pauseFrom_ = -1;  // when the display pause began (ms), -1 before the turn's start
};

std::string moreGamesUrl();

}  // namespace orvane::app
