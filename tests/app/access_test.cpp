// Keyboard play and the screen reader's names: Tab reaches every control, the arrows move the
// board's focus square, Enter picks a piece and its target (promotion and claim choices
// included), Escape drops a half-made move, a typed move plays, and the moves and the end of
// the game are said as they are shown.
#include "access.h"

#include <algorithm>
#include <variant>

#include "move_text.h"
#include "registry.h"
#include "shell_fixture.h"

namespace orvane::app {
namespace {

using platform::AccessRole;
using platform::Key;

class AccessTest : public ShellFixture {
protected:
    Access& access() { return *m().access(); }
    platform::Graphic* focused() { return p.focused(); }
    std::string focusName() { return focused() ? focused()->access().name : ""; }

    // Tab until the focus is on a graphic of that name (or, with a prefix, whose name starts so).
    bool tabTo(const std::string& name, bool prefix = false) {
        for (int i = 0; i < 200; i++) {
            const std::string now = focusName();
            if (prefix ? now.starts_with(name) : now == name) return true;
            p.pressTab();
        }
        return false;
    }
    // The arrows from the focus square to the square (on a board the right way up).
    void arrowTo(const std::string& sq) {
        const int column = sq[0] - 'a';
        const int row = 8 - (sq[1] - '0');
        while (access().focusColumn() < column) p.pressKey(Key::Right);
        while (access().focusColumn() > column) p.pressKey(Key::Left);
        while (access().focusRow() < row) p.pressKey(Key::Down);
        while (access().focusRow() > row) p.pressKey(Key::Up);
        ASSERT_TRUE(focusName().starts_with(sq + ",")) << focusName();
    }
    void keyMove(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        arrowTo(from);
        p.pressKey(Key::Enter);
        EXPECT_EQ(m().board().cursorSquare(), from);
        arrowTo(to);
        p.pressKey(Key::Enter);
        ASSERT_TRUE(runUntil([&] { return game().currentMove > before; }, 300)) << from << to;
    }
    void refreshed() { p.advance(Access::refreshMs + 20); }
    std::string squareName(const std::string& sq) {
        const int column = sq[0] - 'a';
        const int row = 8 - (sq[1] - '0');
        return m().board().squaresShown()[static_cast<std::size_t>(8 * column + row)]->access().name;
    }
    bool said(const std::string& text) {
        const auto& a = p.announcements();
        return std::find(a.begin(), a.end(), text) != a.end();
    }
};

TEST_F(AccessTest, AGameStartedAndPlayedWithTheKeyboardOnly) {
    startUp();
    refreshed();
    // The menu is open: its buttons come first in the tab order, the board's have left it.
    ASSERT_TRUE(tabTo("Opponent: computer"));
    EXPECT_EQ(focused()->access().role, AccessRole::Toggle);
    ASSERT_TRUE(tabTo("Start"));
    p.pressKey(Key::Enter);
    ASSERT_TRUE(runUntil([&] { return m().boardInputEnabled() && !m().services().menu->isOpen(); }, 3000));
    p.advance(1500);                       // the menu slides away
    ASSERT_TRUE(tabTo("e2, white pawn"));  // the board's one tab stop, e2 at first
    EXPECT_EQ(focused()->access().role, AccessRole::Cell);
    keyMove("e2", "e4");
    EXPECT_TRUE(said("White: pawn to e4"));
    // The computer's reply is said once it is shown, not when it is made.
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && m().boardInputEnabled(); }, 8000));
    const std::size_t before = p.announcements().size();
    ASSERT_GE(before, 2u);
    EXPECT_TRUE(p.announcements().back().starts_with("Black: ")) << p.announcements().back();
    // A move typed in the field beside the board.
    refreshed();
    ASSERT_TRUE(tabTo("Type a move"));
    p.typeInto(*focused(), "Nf3");
    p.pressKey(Key::Enter);
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 3; }, 300));
    EXPECT_EQ(TEXTIO::moveToUCIString(game().moveList[2]), "g1f3");
    EXPECT_EQ(access().field()->text(), "");
    // A text that names no move is refused with the reason, and stays in the field to mend.
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 4 && m().boardInputEnabled(); }, 8000));
    refreshed();
    p.typeInto(*access().field(), "Ke5");
    p.focus(*access().field());
    p.pressKey(Key::Enter);
    p.advance(100);
    EXPECT_EQ(game().currentMove, 4);
    EXPECT_EQ(p.announcements().back(), "Ke5 is not a legal move here");
    EXPECT_EQ(access().field()->text(), "Ke5");
}

TEST_F(AccessTest, EveryControlAndSquareHasANameAndPiecesAreNotRead) {
    startGame();
    refreshed();
    const auto all = p.focusChain(false);
    ASSERT_GE(all.size(), 64u + 4u);
    for (const auto& g : all) EXPECT_FALSE(g->access().name.empty()) << g->kind() << " " << g->name();
    const std::vector<std::string> buttons = {
        "Undo", "Help", "Game options", "Menu", "Piece look: flat", "Turn the screen", "More games"};
    for (const std::string& name : buttons) {
        const bool found = std::any_of(all.begin(), all.end(), [&](const auto& g) {
            return g->access().name == name && g->access().role == AccessRole::Button;
        });
        // Undo and help come out of the options button; the others are on screen from the start.
        EXPECT_TRUE(found || name == "Undo" || name == "Help") << name;
    }
    EXPECT_EQ(m().board().grid()->access().role, AccessRole::Grid);
    EXPECT_EQ(m().list->access().role, AccessRole::List);
    for (const auto& piece : m().board().pieces()) EXPECT_EQ(piece->access().role, AccessRole::Hidden);
    EXPECT_EQ(squareName("e2"), "e2, white pawn");
    EXPECT_EQ(squareName("e4"), "e4, empty");
    EXPECT_EQ(squareName("g8"), "g8, black knight");
    tapSquare("e2");
    refreshed();
    EXPECT_EQ(squareName("e2"), "e2, white pawn, selected");
    EXPECT_EQ(squareName("e4"), "e4, empty, possible target");
    EXPECT_EQ(squareName("e5"), "e5, empty");
    // Escape drops the half-made move.
    p.pressKey(Key::Escape);
    EXPECT_TRUE(m().board().targets().empty());
    EXPECT_EQ(squareName("e2"), "e2, white pawn");
    // A turned board names its squares as the screen shows them: h1 at the top left.
    EXPECT_EQ(m().board().squaresShown()[0]->access().name, "a8, black rook");
    m().flipBoard();
    refreshed();
    EXPECT_EQ(m().board().squaresShown()[0]->access().name, "h1, white rook");
    m().flipBoard();
    // The piece look's name follows the look.
    p.tapOn(*m().pieceSwapMC);
    refreshed();
    EXPECT_EQ(m().pieceSwapMC->access().name, "Piece look: 3D");
}

TEST_F(AccessTest, ThePromotionChoiceTakesTheFocusAndEscapeDropsIt) {
    twoPersonGame();
    setPosition("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    refreshed();
    ASSERT_TRUE(tabTo("e2, empty"));
    arrowTo("e7");
    p.pressKey(Key::Enter);
    arrowTo("e8");
    p.pressKey(Key::Enter);
    ASSERT_TRUE(m().promotionOpen());
    refreshed();
    EXPECT_EQ(focusName(), "Promote to queen");
    p.pressKey(Key::Escape);
    EXPECT_FALSE(m().promotionOpen());
    refreshed();
    EXPECT_TRUE(focusName().starts_with("e8,")) << focusName();
    // Again, and the knight this time.
    arrowTo("e7");
    p.pressKey(Key::Enter);
    arrowTo("e8");
    p.pressKey(Key::Enter);
    refreshed();
    ASSERT_TRUE(tabTo("Promote to knight"));
    p.pressKey(Key::Space);
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 300));
    EXPECT_EQ(TEXTIO::moveToUCIString(game().moveList[0]), "e7e8n");
    EXPECT_TRUE(said("White: pawn to e8, becomes a knight"));
}

TEST_F(AccessTest, TheEndOfTheGameIsSaidWithItsReason) {
    twoPersonGame();
    refreshed();
    for (const char* move : {"f3", "e5", "g4", "Qh4#"}) {
        const int before = game().currentMove;
        p.typeInto(*access().field(), move);
        p.focus(*access().field());
        p.pressKey(Key::Enter);
        ASSERT_TRUE(runUntil([&] { return game().currentMove > before; }, 300)) << move;
        p.advance(100);
    }
    EXPECT_TRUE(said("Black: queen to h4, checkmate"));
    EXPECT_TRUE(said("Black wins: checkmate"));
}

TEST_F(AccessTest, AStepBackIsSaidAndTheMoveAgainWhenStepping) {
    twoPersonGame();
    refreshed();
    p.typeInto(*access().field(), "e4");
    p.focus(*access().field());
    p.pressKey(Key::Enter);
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 300));
    p.advance(100);
    m().stepThrough(-1);
    p.advance(100);
    EXPECT_EQ(p.announcements().back(), "Moves taken back, White to move");
    m().stepThrough(1);
    p.advance(100);
    EXPECT_EQ(p.announcements().back(), "White: pawn to e4");
}

TEST(AccessWords, MovesAreSaidInWords) {
    struct Case {
        bool white;
        const char* san;
        const char* words;
    } cases[] = {
        {false, "Nf6+", "Black: knight to f6, check"},
        {true, "exd5", "White: pawn takes d5"},
        {true, "O-O", "White: castles kingside"},
        {false, "O-O-O#", "Black: castles queenside, checkmate"},
        {true, "e8=Q+", "White: pawn to e8, becomes a queen, check"},
        {true, "Raxd1", "White: rook takes d1"},
        {false, "Qh4#", "Black: queen to h4, checkmate"},
    };
    for (const Case& c : cases) EXPECT_EQ(Access::moveWords(c.white, c.san), c.words) << c.san;
}

TEST(AccessWords, TypedMovesReadAsStandardNotationOrCoordinates) {
    const auto registry = makeRegistry();
    Registry& reg = *registry;
    struct Case {
        const char* fen;
        const char* text;
        const char* move;  // "" when refused
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3", "g1f3"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "g1f3"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Ng1-f3", "g1f3"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "nf3", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", ""},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "exd5", "e4d5"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "ed5", "e4d5"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1c1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=N", "e7e8n"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8Q+", "e7e8q"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "e7e8r"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8", ""},
        {"1k6/8/8/8/8/8/4K3/R6R w - - 0 1", "Rd1", ""},  // either rook: says so
        {"1k6/8/8/8/8/8/4K3/R6R w - - 0 1", "Rad1", "a1d1"},
    };
    for (const Case& c : cases) {
        auto fen = reg.TextIO.readFEN(c.fen);
        ASSERT_TRUE(fen.pos) << c.fen;
        POSITION pos = *fen.pos;
        const auto read = readTypedMove(reg.TextIO, reg.MoveGen, pos, c.text);
        if (*c.move) {
            ASSERT_TRUE(std::holds_alternative<MOVE>(read)) << c.text << ": " << std::get<std::string>(read);
            EXPECT_EQ(TEXTIO::moveToUCIString(std::get<MOVE>(read)), c.move) << c.text;
        } else {
            EXPECT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        }
    }
    POSITION pos = *reg.TextIO.readFEN("k7/4P3/8/8/8/8/8/4K3 w - - 0 1").pos;
    EXPECT_EQ(std::get<std::string>(readTypedMove(reg.TextIO, reg.MoveGen, pos, "e8")),
              "Say which piece the pawn becomes, such as e8=Q");
    pos = *reg.TextIO.readFEN("1k6/8/8/8/8/8/4K3/R6R w - - 0 1").pos;
    EXPECT_EQ(std::get<std::string>(readTypedMove(reg.TextIO, reg.MoveGen, pos, "Rd1")),
              "Rd1 fits more than one move");
}

}  // namespace
}  // namespace orvane::app
