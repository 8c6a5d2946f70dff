// Copy and paste of games through the clipboard: the PGN that "Copy game" writes, read back by
// the game's PGN reader; "Paste position" with a FEN, a PGN with moves, and texts that do not read
// (each with its banner message and the game in play left exactly as it was); answers of the
// clipboard that come too late; a pasted game kept for resume.
#include <algorithm>
#include <regex>

#include "menu_fixture.h"
#include "resume.h"

namespace orvane::app {
namespace {

using platform::headless::HeadlessClipboard;

std::vector<std::string> uci(const std::vector<MOVE>& moves) {
    std::vector<std::string> out;
    for (const MOVE& m : moves) out.push_back(TEXTIO::moveToUCIString(m));
    return out;
}

class GameTransferTest : public MenuFixture {
protected:
    HeadlessClipboard& clip() { return p.memoryClipboard(); }
    PGN pgn() { return PGN(m().reg()->TextIO, m().reg()->MoveGen); }
    std::string fen() { return m().reg()->TextIO.toFEN(game().pos); }
    std::string lastNotice() { return record().notices.empty() ? "" : record().notices.back(); }

    void unfold() {
        p.tapOn(*m().options().optionsButton());
        p.advance(800);
        ASSERT_TRUE(m().options().button("copy_BTN")->visible());
        ASSERT_TRUE(m().options().button("paste_BTN")->visible());
    }
    // "Copy game", and the clipboard's text once it has answered.
    std::string copy() {
        unfold();
        p.tapOn(*m().options().button("copy_BTN"));
        p.advance(20);
        return clip().text().value_or("");
    }
    // "Paste position", confirmed when it asks, with the answer of the clipboard let in.
    void paste() {
        unfold();
        p.tapOn(*m().options().button("paste_BTN"));
        if (m().options().button("paste_BTN")->text() == "Sure?") p.tapOn(*m().options().button("paste_BTN"));
        p.advance(20);
    }

    // Everything of the game in play that a paste must leave alone when it refuses.
    struct Snapshot {
        const GAME* game;
        std::string fen;
        std::vector<std::string> moves;
        int currentMove;
        bool reverse;
        std::vector<std::string> rows;
        bool operator==(const Snapshot& o) const {
            return game == o.game && fen == o.fen && moves == o.moves && currentMove == o.currentMove &&
                   reverse == o.reverse && rows == o.rows;
        }
    };
    Snapshot snapshot() {
        return {&game(), fen(), uci(game().moveList), game().currentMove, m().match().reverse(), rows()};
    }

    // A game against the computer with a move each.
    void gameInPlay() {
        startGame();
        userMoveAndReply("e2", "e4");
    }
};

TEST_F(GameTransferTest, CopyPutsTheGameAsPgnWithItsTagsAndNames) {
    struct CopyCase {
        const char* name;
        bool twoPeople;
        bool black;                      // the user plays black
        const char* fen;                 // set up before the moves; "" for the start position
        std::vector<const char*> moves;  // by the user, each answered by the computer (or by both people)
        const char* white;
        const char* black_;
        const char* result;
    };
    const std::vector<CopyCase> cases = {
        {"the user white against the computer",
         false,
         false,
         "",
         {"e2e4", "g1f3"},
         "You",
         "Orvane (level 30)",
         "*"},
        {"the user black against the computer", false, true, "", {"e7e5"}, "Orvane (level 30)", "You", "*"},
        {"two people, to a mate", true, false, "", {"f2f3", "e7e5", "g2g4", "d8h4"}, "White", "Black", "0-1"},
        {"from a set position",
         true,
         false,
         "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         {"e1g1", "e8d7"},
         "White",
         "Black",
         "*"},
    };
    openedMenu();
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m().chooseOpponent(c.twoPeople ? Opponent::Human : Opponent::Computer);
        p.tapOn(*m().newGameMc->part(c.black ? "blackSideBtn" : "whiteSideBtn"));
        tapStart();
        if (c.black) {
            ASSERT_TRUE(
                runUntil([&] { return game().currentMove == 1 && lastRow() == "Your move!"; }, 20000));
        }
        if (*c.fen) setPosition(c.fen);
        for (const std::string mv : c.moves) {
            if (c.twoPeople) {
                play(mv.substr(0, 2), mv.substr(2, 2));
            } else {
                userMoveAndReply(mv.substr(0, 2), mv.substr(2, 2));
            }
        }
        // A mate opens the menu, which the user closes to see the board.
        p.advance(3000);
        if (menu().isOpen()) {
            p.tapOn(*m().newGameMc->part("closeBtn"));
            p.advance(1000);
        }
        const std::vector<MOVE> played(game().moveList.begin(), game().moveList.begin() + game().currentMove);
        const std::string text = copy();
        EXPECT_EQ(lastNotice(), "Game copied");
        const PgnReadResult read = pgn().read(text);
        ASSERT_TRUE(read) << read.error << "\n" << text;
        const PgnGame& g = *read.game;
        EXPECT_EQ(uci(g.moves), uci(played));
        EXPECT_EQ(g.result, c.result);
        EXPECT_EQ(g.tag("Event"), "Orvane game");
        EXPECT_EQ(g.tag("Site"), "Orvane app");
        EXPECT_TRUE(std::regex_match(g.tag("Date").value_or(""), std::regex(R"(\d{4}\.\d{2}\.\d{2})")));
        EXPECT_EQ(g.tag("Round"), "-");
        EXPECT_EQ(g.tag("White"), c.white);
        EXPECT_EQ(g.tag("Black"), c.black_);
        EXPECT_EQ(g.tag("FEN").value_or(""), c.fen);
        EXPECT_EQ(g.tag("SetUp").has_value(), *c.fen != '\0');
        // The next game from the menu.
        p.tapOn(*m().menuBTN);
        p.advance(1000);
        ASSERT_TRUE(menu().isOpen());
    }
}

TEST_F(GameTransferTest, AComputerMoveNotShownYetIsNotCopied) {
    startGame();
    tapSquare("e2");
    tapSquare("e4");
    // The reply is made while "Thinking..." shows, and shown after the display pause.
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 2000));
    ASSERT_EQ(lastRow(), "Thinking...") << "the reply came without a pause";
    PgnReadResult read = pgn().read(copy());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(uci(read.game->moves), std::vector<std::string>{"e2e4"});
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }, 10000));
    read = pgn().read(copy());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.game->moves.size(), 2u);
}

TEST_F(GameTransferTest, ACardMatchNamesTheCharacterAndARefusedCopySaysSo) {
    openedMenu();
    playCharacter("Eve");
    p.advance(1500);
    userMoveAndReply("d2", "d4");
    const PgnReadResult read = pgn().read(copy());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.game->tag("White"), "You");
    EXPECT_EQ(read.game->tag("Black"), "Eve");

    clip().clear();
    clip().setRefusing(true);
    copy();
    EXPECT_EQ(lastNotice(), "The game could not be copied");
    EXPECT_FALSE(clip().text().has_value());
}

TEST_F(GameTransferTest, APastedFenOrPgnBecomesTheGameInPlay) {
    struct PasteCase {
        const char* name;
        const char* text;
        const char* notice;
        const char* fen;  // after the paste
        int moves;        // in the move list, all played
        bool userBlack;   // the side to move, which the user takes
    };
    const std::vector<PasteCase> cases = {
        {"a FEN, white to move", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "Position pasted",
         "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, false},
        {"a FEN, black to move, with blanks around it", "  r3k3/8/8/8/8/8/8/4K3 b q - 3 40\n",
         "Position pasted", "r3k3/8/8/8/8/8/8/4K3 b q - 3 40", 0, true},
        {"a PGN with castling, a capture and en passant",
         "[Event \"Casual\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n"
         "1. e4 d5 2. exd5 Nf6 3. Nf3 e5 4. dxe6 {en passant} Bc5 5. Be2 O-O 6. O-O *\n",
         "Game pasted", "rnbq1rk1/ppp2ppp/4Pn2/2b5/8/5N2/PPPPBPPP/RNBQ1RK1 b - - 4 6", 11, true},
        {"a PGN from a set position",
         "[SetUp \"1\"]\n[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. a8=Q+ Kd7 *", "Game pasted",
         "Q7/3k4/8/8/8/8/8/4K3 w - - 1 2", 2, false},
    };
    gameInPlay();
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        clip().put(c.text);
        paste();
        EXPECT_EQ(lastNotice(), c.notice);
        EXPECT_EQ(fen(), c.fen);
        EXPECT_EQ(game().currentMove, c.moves);
        EXPECT_EQ(static_cast<int>(game().moveList.size()), c.moves);
        EXPECT_EQ(m().match().reverse(), c.userBlack);
        const PLAYER* toMove = game().pos.whiteMove ? game().whitePlayer.get() : game().blackPlayer.get();
        const PLAYER* other = game().pos.whiteMove ? game().blackPlayer.get() : game().whitePlayer.get();
        EXPECT_TRUE(toMove->isHumanPlayer());
        EXPECT_FALSE(other->isHumanPlayer());
        EXPECT_TRUE(m().boardInputEnabled());
        p.advance(7000);
    }
    // The pasted moves are the game's own: undo takes back the user's last move and the reply.
    const std::string before = fen();
    ASSERT_EQ(game().currentMove, 2);
    p.tapOn(*m().options().optionsButton());
    p.advance(800);
    p.tapOn(*m().options().button("undo_BTN"));
    EXPECT_EQ(game().currentMove, 0);
    EXPECT_EQ(fen(), "4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_NE(fen(), before);
    // And the user plays on from it against the computer.
    tapSquare("a7");
    tapSquare("a8");
    ASSERT_TRUE(m().promotionOpen());
}

TEST_F(GameTransferTest, TextsThatDoNotReadChangeNothing) {
    struct RefusedCase {
        const char* name;
        std::optional<std::string> text;  // none: the clipboard holds no text
        bool refusing;
        const char* notice;  // the start of the banner's message
        const char* reason;  // in the message
    };
    const std::vector<RefusedCase> cases = {
        {"garbage", "hello, world", false, "Cannot paste: ", "hello"},
        {"an empty text", "   \n", false, "Cannot paste: ", "no game and no position"},
        {"a bad FEN", "8/8/8/8/8/8/8/8 w - - 0 1", false, "Cannot paste: Not a position", ""},
        {"a PGN cut short", "[Event \"x\"]\n\n1. e4 e5 2. Nf3", false, "Cannot paste: ", "cut short"},
        {"an illegal move", "1. e4 e5 2. Ke3 *", false, "Cannot paste: ", "Move 2. Ke3"},
        {"two games", "1. e4 *\n\n1. d4 *", false, "Cannot paste: ", "only one game"},
        {"no text", std::nullopt, false, "The clipboard holds no text", ""},
        {"reading refused", "1. e4 *", true, "The clipboard could not be read", ""},
        {"too long", std::string(platform::Clipboard::maxTextSize + 1, ' '), false,
         "The clipboard text is too long for a game", ""},
    };
    gameInPlay();
    const Snapshot before = snapshot();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            clip().put(*c.text);
        } else {
            clip().clear();
        }
        clip().setRefusing(c.refusing);
        paste();
        EXPECT_TRUE(lastNotice().starts_with(c.notice)) << lastNotice();
        EXPECT_NE(lastNotice().find(c.reason), std::string::npos) << lastNotice();
        EXPECT_TRUE(snapshot() == before);
        clip().setRefusing(false);
        p.advance(7000);
    }
    EXPECT_TRUE(m().boardInputEnabled());
    userMoveAndReply("d2", "d4");
}

TEST_F(GameTransferTest, AGameInPlayIsReplacedOnlyOnASecondTap) {
    gameInPlay();
    const Snapshot before = snapshot();
    clip().put("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    unfold();
    p.tapOn(*m().options().button("paste_BTN"));
    p.advance(20);
    EXPECT_EQ(m().options().button("paste_BTN")->text(), "Sure?");
    EXPECT_TRUE(snapshot() == before);
    // Left alone, the options fold and nothing has happened.
    p.advance(5000);
    EXPECT_FALSE(m().options().button("paste_BTN")->visible());
    EXPECT_TRUE(snapshot() == before);
    unfold();
    EXPECT_EQ(m().options().button("paste_BTN")->text(), "Paste position");
    p.tapOn(*m().options().button("paste_BTN"));
    p.tapOn(*m().options().button("paste_BTN"));
    p.advance(20);
    EXPECT_EQ(fen(), "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
}

TEST_F(GameTransferTest, AnAnswerThatComesTooLateIsDropped) {
    gameInPlay();
    clip().put("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    clip().setHolding(true);
    paste();
    ASSERT_EQ(clip().heldAnswers(), 1);
    // The user moves on while the clipboard has not answered yet.
    userMoveAndReply("d2", "d4");
    const Snapshot before = snapshot();
    clip().setHolding(false);
    p.advance(20);
    EXPECT_TRUE(snapshot() == before);
    const auto& log = p.logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("Paste dropped"); }));

    // An answer that comes after the app has gone does nothing.
    clip().setHolding(true);
    paste();
    ASSERT_EQ(clip().heldAnswers(), 1);
    loader.reset();
    clip().setHolding(false);
    p.advance(100);
}

TEST_F(GameTransferTest, AGameThatHasEndedIsShownAsItEnded) {
    gameInPlay();
    clip().put("[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1");
    paste();
    EXPECT_EQ(game().getGameState(), GAMESTATE::BLACK_MATE);
    EXPECT_EQ(lastNotice(), "Game over, black mates!");
    EXPECT_EQ(game().currentMove, 4);
    // Not a game lost here: no game-over flow, no sound, no menu.
    const int openings = record().menuOpenings;
    p.advance(3000);
    EXPECT_TRUE(record().gameOvers.empty());
    EXPECT_EQ(std::count(record().sounds.begin(), record().sounds.end(), "LOOSE"), 0);
    EXPECT_EQ(record().menuOpenings, openings);
}

TEST_F(GameTransferTest, APastedGameLeavesACardMatchAndIsKeptForResume) {
    openedMenu();
    playCharacter("Eve");
    p.advance(1500);
    ASSERT_TRUE(m()._chessMatchInfo->visible());
    clip().put("1. d4 d5 2. c4 *");
    paste();
    EXPECT_FALSE(m()._chessMatchInfo->visible());
    EXPECT_FALSE(record().clocks.playerRunning);
    EXPECT_FALSE(record().clocks.opponentRunning);
    p.advance(100);
    const std::optional<std::string> stored = p.storedValues().get(Resume::gameKey);
    ASSERT_TRUE(stored);
    const PgnReadResult read = pgn().read(*stored);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(uci(read.game->moves), uci(game().moveList));
    EXPECT_EQ(read.game->tag("UserSide"), "black");
    EXPECT_EQ(read.game->tag("White"), "Orvane (level " + std::to_string((m().difficulty() + 1) / 2) + ")");
    EXPECT_EQ(read.game->tag("Black"), "You");
    EXPECT_FALSE(read.game->tag("Character").has_value());
}

// In a card match, even before its first move, the first tap on "Paste position" says that the
// paste ends the match with its character, and only the second pastes.
TEST_F(GameTransferTest, PasteInACardMatchSaysFirstThatItEndsTheMatch) {
    openedMenu();
    playCharacter("Eve");
    p.advance(1500);
    ASSERT_TRUE(m().cardMatch());
    ASSERT_TRUE(game().moveList.empty());
    clip().put("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const std::string before = fen();
    unfold();
    p.tapOn(*m().options().button("paste_BTN"));
    p.advance(20);
    EXPECT_EQ(lastNotice(), "Pasting ends the match with Eve");
    EXPECT_EQ(m().options().button("paste_BTN")->text(), "Sure?");
    EXPECT_EQ(fen(), before);
    EXPECT_TRUE(m().cardMatch());
    p.tapOn(*m().options().button("paste_BTN"));
    p.advance(20);
    EXPECT_EQ(lastNotice(), "Position pasted");
    EXPECT_FALSE(m().cardMatch());
}

}  // namespace
}  // namespace orvane::app
