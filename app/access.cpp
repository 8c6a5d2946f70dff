#include "access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <variant>

#include "looks.h"
#include "main_controller.h"
#include "menu_panels.h"
#include "move_text.h"
#include "option_buttons.h"
#include "review_screen.h"

namespace orvane::app {

using platform::AccessInfo;
using platform::AccessRole;
using platform::Graphic;
using platform::GraphicPtr;
using platform::Key;

namespace {

constexpr const char* promotionNames[] = {"Promote to queen", "Promote to rook", "Promote to bishop",
                                          "Promote to knight"};

void give(const GraphicPtr& g, AccessRole role, const std::string& name = "", bool tabStop = true) {
    if (g) g->setAccess({.role = role, .name = name, .tabStop = tabStop});
}

void toggle(const GraphicPtr& g, const std::string& name, bool on, bool tabStop = true) {
    if (g) g->setAccess({.role = AccessRole::Toggle, .name = name, .tabStop = tabStop, .on = on});
}

// A button named by its text when it shows one.
void textButton(const GraphicPtr& g, const std::string& fallback, bool tabStop) {
    if (!g) return;
    const std::string text = g->text();
    give(g, AccessRole::Button, text.empty() ? fallback : text, tabStop);
}

std::string pieceWord(char letter) {
    switch (letter) {
        case 'K':
            return "king";
        case 'Q':
            return "queen";
        case 'R':
            return "rook";
        case 'B':
            return "bishop";
        case 'N':
            return "knight";
        default:
            return "pawn";
    }
}

// "whiteKnightMc" -> "white knight".
std::string kindWords(const std::string& kind) {
    std::string out;
    for (const char c : kind.substr(0, kind.size() >= 2 ? kind.size() - 2 : 0)) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

// Column and row on the screen of a graphic drawn on a square.
bool cellOf(const Graphic& g, int& column, int& row) {
    column = static_cast<int>(std::lround((g.x() - Main::boardLeft) / Main::cell));
    row = static_cast<int>(std::lround((g.y() - Main::boardTop) / Main::cell));
    return column >= 0 && column < 8 && row >= 0 && row < 8;
}

}  // namespace

std::string Access::moveWords(bool white, const std::string& san) {
    std::string words = white ? "White: " : "Black: ";
    if (san.starts_with("O-O-O")) {
        words += "castles queenside";
    } else if (san.starts_with("O-O")) {
        words += "castles kingside";
    } else {
        const bool piece = !san.empty() && std::isupper(static_cast<unsigned char>(san[0]));
        words += pieceWord(piece ? san[0] : 'P');
        // The target is the last square named before a promotion or a check mark.
        std::string target;
        for (std::size_t i = 0; i + 1 < san.size(); i++) {
            if (san[i] >= 'a' && san[i] <= 'h' && san[i + 1] >= '1' && san[i + 1] <= '8')
                target = san.substr(i, 2);
        }
        words += san.find('x') != std::string::npos ? " takes " : " to ";
        words += target;
        if (const auto eq = san.find('='); eq != std::string::npos && eq + 1 < san.size())
            words += ", becomes a " + pieceWord(san[eq + 1]);
    }
    if (san.ends_with('#')) {
        words += ", checkmate";
    } else if (san.ends_with('+')) {
        words += ", check";
    }
    return words;
}

std::string Access::squareName(const std::string& square, const std::string& pieceKind, bool selected,
                               bool target) {
    std::string name = square + ", " + (pieceKind.empty() ? std::string("empty") : kindWords(pieceKind));
    if (selected) name += ", selected";
    if (target) name += ", possible target";
    return name;
}

Access::Access(Main& main) : main_(main), platform_(main.platform()) {
    field_ = platform_.createField("Type a move", [this](const std::string& text) { moveTyped(text); });
    field_->setVisible(false);
    platform_.onKey([this](Key key, Graphic* focused) { return onKey(key, focused); });
    timer_ = platform_.startTimer(refreshMs, [this] { refresh(); });
}

Access::~Access() {
    platform_.stopTimer(timer_);
    platform_.onKey({});
    if (field_) field_->removeFromParent();
}

// The board's controls give way to the menu while it is open over them: they keep their names
// but leave the tab order.
void Access::nameControls() {
    Main& m = main_;
    MenuService* menuService = m.services().menu.get();
    const bool menuOpen =
        menuService && menuService->isOpen() && m.menuContainer && m.menuContainer->visible();
    // The review screen covers the game and names its own controls.
    const bool game = !menuOpen && !(m.reviewScreen() && m.reviewScreen()->isOpen());
    give(m.orientBTN, AccessRole::Button, "Turn the screen", game);
    OptionButtons& options = m.options();
    // The option buttons are named by their texts; undo and help show a sign only.
    for (const GraphicPtr& b : options.buttons()) {
        const std::string name = b->name();
        textButton(b, name == "undo_BTN" ? "Undo" : name == "help_BTN" ? "Help" : "Option", game);
    }
    give(options.optionsButton(), AccessRole::Button, "Game options", game);
    give(m.menuBTN, AccessRole::Button, "Menu", game);
    give(m.pieceSwapMC, AccessRole::Button, std::string("Piece look: ") + pieceLook(m.board().look()).caption,
         game);
    give(m.moreGamesMc, AccessRole::Button, "More games", game);
    if (m.list) give(m.list, AccessRole::List, "Moves");
    if (m.infoBoard) {
        const std::pair<const char*, const char*> banner[] = {
            {"_close", "Close"}, {"_like", "Yes"}, {"_dislike", "No"}, {"_okBTN", "OK"}};
        for (const auto& [part, name] : banner) textButton(m.infoBoard->part(part), name, true);
    }
    // The pieces of a promotion choice are its buttons; its backdrops and every other mark on
    // the board are drawing only (each square's name says what is on it).
    for (std::size_t i = 0; i < m.board().promotionChoices().size(); i++) {
        if (i % 2 == 0) {
            give(m.board().promotionChoices()[i], AccessRole::Hidden);
        } else {
            give(m.board().promotionChoices()[i], AccessRole::Button,
                 promotionNames[std::min<std::size_t>(i / 2, 3)]);
        }
    }
    textButton(m.claimPlayBtn, "Play", true);
    textButton(m.claimDrawBtn, "Claim draw", true);

    if (!m.menuContainer || !menuService) return;
    // The menu's panels and arrows lie in its layer, the panels 2000 units apart.
    GraphicPtr n, cards, achievements, puzzle;
    for (int i = 0; i < m.menuContainer->numChildren(); i++) {
        const GraphicPtr c = m.menuContainer->childAt(i);
        const std::string kind = c->kind();
        if (kind == "newGameMc") n = c;
        if (kind == "CardPlayers") cards = c;
        if (kind == "AchievementMENU") achievements = c;
        if (kind == "ChessPuzzle") puzzle = c;
        if (kind == "NavArrow")
            give(c, AccessRole::Button, c->name() == "left" ? "Previous panel" : "Next panel");
    }
    const auto inView = [](const GraphicPtr& panel) { return panel && std::abs(panel->x()) < 1; };
    // A panel beside the one in view is off the screen: out of the tab order and unread.
    for (const GraphicPtr& panel : {n, cards, achievements, puzzle})
        give(panel, inView(panel) ? AccessRole::None : AccessRole::Hidden);
    const auto button = [&](const GraphicPtr& panel, const char* part, const std::string& name) {
        if (panel) give(panel->part(part), inView(panel) ? AccessRole::Button : AccessRole::None, name);
    };
    if (n) {
        const auto marked = [&](const char* marker, const char* part) {
            return std::abs(n->part(marker)->x() - n->part(part)->x()) < 1 &&
                   std::abs(n->part(marker)->y() - n->part(part)->y()) < 1;
        };
        const std::pair<const char*, const char*> toggles[] = {{"whiteSideBtn", "Play white"},
                                                               {"blackSideBtn", "Play black"},
                                                               {"randomSideBtn", "Random side"},
                                                               {"computerSideBtn", "Opponent: computer"},
                                                               {"humanSideBtn", "Opponent: human"}};
        for (const auto& [part, name] : toggles) {
            const std::string_view which(part);
            const bool opponent = which == "computerSideBtn" || which == "humanSideBtn";
            const char* marker = opponent ? "opponentDisplayer" : "sideDisplayer";
            if (inView(n)) {
                toggle(n->part(part), name, marked(marker, part));
            } else {
                give(n->part(part), AccessRole::None);
            }
        }
        button(n, "startBtn", "Start");
        button(n, "closeBtn", "Close menu");
        if (inView(n)) {
            toggle(n->part("quickReplyBtn"), "Quick reply", m.quickReply);
            toggle(n->part("soundBtn"), "Sound", m.soundOn);
        } else {
            give(n->part("quickReplyBtn"), AccessRole::None);
            give(n->part("soundBtn"), AccessRole::None);
        }
        for (int i = 0; i < n->numChildren(); i++) {
            const GraphicPtr pin = n->childAt(i);
            if (pin->kind() != "pinMC") continue;
            const int d = menuService->panelDifficulty();
            if (inView(n) && pin->visible()) {
                pin->setAccess({.role = AccessRole::Slider,
                                .name = "Computer level " + NewGamePanel::strengthLabel(d),
                                .value = static_cast<double>(d),
                                .minValue = NewGamePanel::pinMinX + 100,
                                .maxValue = NewGamePanel::pinMaxX + 100});
            } else {
                give(pin, AccessRole::None);
            }
        }
    }
    button(cards, "GoLeft", "Previous opponent");
    button(cards, "GoRight", "Next opponent");
    if (cards) button(cards, "Play_Btn", "Play " + cards->part("Cards")->stateLabel());
    button(cards, "closeBTN", "Close menu");
    button(achievements, "loginMC", "Sign in");
    button(achievements, "startBtn", "Start");
    button(achievements, "closeBtn", "Close menu");
    button(puzzle, "startBtn", "Start puzzle");
}

void Access::nameSquares() {
    Main& m = main_;
    if (m.board().squaresShown().size() != 64) return;
    std::string onCell[8][8];
    bool target[8][8] = {};
    int column = 0;
    int row = 0;
    for (const GraphicPtr& p : m.board().pieces()) {
        give(p, AccessRole::Hidden);
        if (p->parent() && cellOf(*p, column, row)) onCell[column][row] = p->kind();
    }
    for (const GraphicPtr& e : m.board().targets()) {
        give(e, AccessRole::Hidden);
        if (cellOf(*e, column, row)) target[column][row] = true;
    }
    for (const GraphicPtr& g : m.board().trays()) give(g, AccessRole::Hidden);
    for (const GraphicPtr& g : m.board().coordinateTexts()) give(g, AccessRole::Hidden);
    for (const GraphicPtr& g : {m.board().cursorShown(), m.board().lastMoveFromMark(),
                                m.board().lastMoveToMark(), m.board().checkMarkShown()})
        give(g, AccessRole::Hidden);
    // A piece picked up shows its targets; the cursor alone marks the computer's last move.
    int selColumn = -1;
    int selRow = -1;
    if (m.board().cursorShown() && m.board().cursorShown()->parent() && !m.board().targets().empty())
        cellOf(*m.board().cursorShown(), selColumn, selRow);
    MenuService* menu = m.services().menu.get();
    const bool menuOpen = (menu && menu->isOpen() && m.menuContainer && m.menuContainer->visible()) ||
                          (m.reviewScreen() && m.reviewScreen()->isOpen());
    const bool reverse = m.boardTurned();
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 8; j++) {
            const int file = reverse ? 7 - i : i;
            const int rank = reverse ? j + 1 : 8 - j;
            const std::string square{static_cast<char>('a' + file), static_cast<char>('0' + rank)};
            const bool focusHere = i == focusColumn_ && j == focusRow_;
            m.board().squaresShown()[static_cast<std::size_t>(8 * i + j)]->setAccess(
                {.role = AccessRole::Cell,
                 .name = squareName(square, onCell[i][j], i == selColumn && j == selRow, target[i][j]),
                 .tabStop = focusHere && !menuOpen});
        }
    }
}

// The field lies over the top of the move list and shows while it has the focus or holds text;
// the list then makes room for it below.
void Access::placeField() {
    Main& m = main_;
    if (!m.list || !m.guiContainer) return;
    if (field_->parent() != m.guiContainer.get()) {
        m.guiContainer->addChild(field_);
        field_->setVisible(true);
    }
    const platform::Rect& l = m.board().side().list;
    const double h = std::min(32.0, l.height / 3);
    field_->setPosition(l.x, l.y);
    field_->setSize(l.width, h);
    MenuService* menu = m.services().menu.get();
    const bool covered = (menu && menu->isOpen() && m.menuContainer && m.menuContainer->visible()) ||
                         (m.reviewScreen() && m.reviewScreen()->isOpen());
    field_->setEnabled(!covered);
    const bool shown = platform_.focused() == field_.get() || !field_->text().empty();
    const double top = shown ? l.y + h + 4 : l.y;
    if (m.list->y() != top) {
        m.list->setPosition(l.x, top);
        m.list->setHeight(l.height - (top - l.y));
        m.list->scrollToRow(m.list->rowCount());
    }
}

// A choice opened on the board takes the focus from the board; when it closes, the focus goes
// back to the board's focus square.
void Access::followChoices() {
    Main& m = main_;
    const bool open = m.promotionOpen() || m.drawClaimOpen();
    Graphic* now = platform_.focused();
    const bool onBoard = now && (std::any_of(m.board().squaresShown().begin(), m.board().squaresShown().end(),
                                             [now](const GraphicPtr& s) { return s.get() == now; }) ||
                                 now == field_.get());
    if (open && !choiceWasOpen_ && onBoard) {
        const GraphicPtr first = m.promotionOpen() && m.board().promotionChoices().size() > 1
                                     ? m.board().promotionChoices()[1]
                                     : m.claimPlayBtn;
        if (first) platform_.focus(*first);
    }
    if (!open && choiceWasOpen_ && (!now || !now->parent())) {
        if (Graphic* sq = focusSquare()) platform_.focus(*sq);
    }
    choiceWasOpen_ = open;
}

void Access::refresh() {
    nameControls();
    nameSquares();
    placeField();
    followChoices();
    GAME* g = main_.Game();
    if (g && g == shownGame_ && g->currentMove == shownMoves_) sayEnd();
}

void Access::sayEnd() {
    GAME* g = main_.Game();
    if (!g || endSaid_) return;
    const int state = g->getGameState();
    if (state == GAMESTATE::ALIVE) return;
    endSaid_ = true;
    platform_.announce(GAMESTATE::reason(state));
}

void Access::positionShown() {
    GAME* g = main_.Game();
    if (!g) return;
    if (g != shownGame_) {
        // Another game: nothing to say of its moves.
        shownGame_ = g;
        shownMoves_ = g->currentMove;
        endSaid_ = g->getGameState() != GAMESTATE::ALIVE;
        return;
    }
    if (g->currentMove < shownMoves_) {
        shownMoves_ = g->currentMove;
        endSaid_ = g->getGameState() != GAMESTATE::ALIVE;
        platform_.announce(std::string("Moves taken back, ") + (g->pos.whiteMove ? "White" : "Black") +
                           " to move");
        return;
    }
    for (int i = std::max(shownMoves_, 0); i < g->currentMove; i++) {
        POSITION before = g->hist[static_cast<std::size_t>(i)];
        const std::string san =
            main_.reg()->TextIO.moveToString(before, g->moveList[static_cast<std::size_t>(i)]);
        platform_.announce(moveWords(before.whiteMove, san));
    }
    shownMoves_ = g->currentMove;
    sayEnd();
}

Graphic* Access::focusSquare() const {
    if (main_.board().squaresShown().size() != 64) return nullptr;
    return main_.board().squaresShown()[static_cast<std::size_t>(8 * focusColumn_ + focusRow_)].get();
}

void Access::moveFocus(int column, int row, bool take) {
    focusColumn_ = std::clamp(column, 0, 7);
    focusRow_ = std::clamp(row, 0, 7);
    // The new square takes the focus before the old one stops being the tab stop.
    if (Graphic* sq = focusSquare(); sq && take) platform_.focus(*sq);
    nameSquares();
}

bool Access::onKey(Key key, Graphic* focused) {
    Main& m = main_;
    if (key == Key::Escape) {
        if (m.promotionOpen()) {
            m.promotionTap("");
        } else if (m.drawClaimOpen()) {
            m.drawClaimTap({-1e6, -1e6});
        } else if (!m.board().targets().empty()) {
            m.board().removeEffected();
            m.board().ShowCursor("");
        } else {
            return false;
        }
        refresh();
        return true;
    }
    if (!focused) return false;
    const auto sq = std::find_if(m.board().squaresShown().begin(), m.board().squaresShown().end(),
                                 [focused](const GraphicPtr& s) { return s.get() == focused; });
    if (sq != m.board().squaresShown().end()) {
        const int k = static_cast<int>(sq - m.board().squaresShown().begin());
        int column = k / 8;
        int row = k % 8;
        switch (key) {
            case Key::Left:
                column--;
                break;
            case Key::Right:
                column++;
                break;
            case Key::Up:
                row--;
                break;
            case Key::Down:
                row++;
                break;
            case Key::Home:
                column = 0;
                break;
            case Key::End:
                column = 7;
                break;
            default:
                return false;
        }
        moveFocus(column, row, true);
        return true;
    }
    MenuService* menu = m.services().menu.get();
    if (menu && focused->kind() == "pinMC") {
        int d = menu->panelDifficulty();
        switch (key) {
            case Key::Left:
            case Key::Down:
                d--;
                break;
            case Key::Right:
            case Key::Up:
                d++;
                break;
            case Key::Home:
                d = 0;
                break;
            case Key::End:
                d = static_cast<int>(NewGamePanel::pinMaxX + 100);
                break;
            default:
                return false;
        }
        menu->setPanelDifficulty(std::clamp(d, 0, static_cast<int>(NewGamePanel::pinMaxX + 100)));
        nameControls();
        return true;
    }
    return false;
}

void Access::moveTyped(const std::string& text) {
    Main& m = main_;
    GAME* g = m.Game();
    const PLAYER* p = g ? (g->pos.whiteMove ? g->whitePlayer.get() : g->blackPlayer.get()) : nullptr;
    const bool yourTurn = g && p && p->isHumanPlayer() && m.boardInputEnabled() && !m.match().autoOn() &&
                          g->getGameState() == GAMESTATE::ALIVE && m.moveTo().empty();
    if (!yourTurn) {
        platform_.announce("Not your move now");
        return;
    }
    POSITION pos = g->pos;
    const auto read = readTypedMove(m.reg()->TextIO, m.reg()->MoveGen, pos, text);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        platform_.announce(*reason);
        return;
    }
    const std::string u = TEXTIO::moveToUCIString(std::get<MOVE>(read));
    m.board().closePromotion();
    m.closeDrawClaim();
    m.board().removeEffected();
    m.board().ShowCursor("");
    field_->setText("");
    // A move that allows a draw claim waits for the choice, as it does when tapped.
    if (!m.offerDrawClaim(u)) m.moveTo() = u;
}

}  // namespace orvane::app
