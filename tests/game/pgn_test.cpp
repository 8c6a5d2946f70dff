#include "pgn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry.h"

using namespace orvane;

namespace {

struct PgnFixture : ::testing::Test {
    // Must stay declared before pgn, whose initialiser reads TextIO and MoveGen out of it; members
    // are built in the order they are declared.
    std::unique_ptr<Registry> reg = makeRegistry(5);
    PGN pgn{reg->TextIO, reg->MoveGen};

    // A game between two people after the commands (coordinate moves and game commands).
    GAME& play(const std::vector<std::string>& commands) {
        GAME& g = reg->newGame(reg->HumanPlayer.clone(), reg->HumanPlayer.clone());
        // A refused command is reported with its text and the loop goes on. ASSERT_TRUE would not
        // compile here, because its early return needs a function returning void.
        for (const std::string& c : commands) EXPECT_TRUE(g.processString(c)) << c;
        return g;
    }
    // Gives moves in the same from-to form as the commands, such as b7a8r for a promotion, so that
    // a list read back can be compared directly with the list played.
    std::vector<std::string> coordinates(const std::vector<MOVE>& moves) const {
        std::vector<std::string> out;
        for (const MOVE& m : moves) out.push_back(TEXTIO::moveToUCIString(m));
        return out;
    }
};

PgnTags tagsFor(std::string white, std::string black) {
    PgnTags t;
    t.site = "Here";
    // The parts are padded with zeros and joined by dots, so 2026, 3, 7 comes out as 2026.03.07.
    // Event and round are not set in this helper; the tests expect their defaults.
    t.date = PGN::dateTag(2026, 3, 7);
    t.white = std::move(white);
    t.black = std::move(black);
    return t;
}

TEST_F(PgnFixture, WritesTheExportForm) {
    // No command states a result. The 0-1 in the tag and after the moves has to come from the mate
    // on the board.
    GAME& g = play({"f2f3", "e7e5", "g2g4", "d8h4"});
    EXPECT_EQ(pgn.write(g, tagsFor("You", "Orvane (level 3)")),
              "[Event \"Orvane game\"]\n"
              "[Site \"Here\"]\n"
              "[Date \"2026.03.07\"]\n"
              "[Round \"-\"]\n"
              "[White \"You\"]\n"
              "[Black \"Orvane (level 3)\"]\n"
              "[Result \"0-1\"]\n"
              "\n"
              "1. f3 e5 2. g4 Qh4# 0-1\n");

    // From a set position with black to move: SetUp and FEN, and the first number with dots.
    GAME& s = play({"setpos 4k3/8/8/8/8/8/4p3/4K3 b - - 0 41", "e8d7", "e1e2"});
    // Quotes and backslashes in a value must each get a backslash in front when written, or the
    // first inner quote would end the value for a reader.
    PgnTags t = tagsFor("A \"quoted\" \\ name", "B");
    t.extra = {{"Annotator", "me"}};
    // Kxe2 takes the last pawn and leaves two bare kings, so the game ends as a draw without any
    // claim. Extra tags come after SetUp and FEN.
    EXPECT_EQ(pgn.write(s, t),
              "[Event \"Orvane game\"]\n"
              "[Site \"Here\"]\n"
              "[Date \"2026.03.07\"]\n"
              "[Round \"-\"]\n"
              "[White \"A \\\"quoted\\\" \\\\ name\"]\n"
              "[Black \"B\"]\n"
              "[Result \"1/2-1/2\"]\n"
              "[SetUp \"1\"]\n"
              "[FEN \"4k3/8/8/8/8/8/4p3/4K3 b - - 0 41\"]\n"
              "[Annotator \"me\"]\n"
              "\n"
              "41... Kd7 42. Kxe2 1/2-1/2\n");
}

TEST_F(PgnFixture, WritesOnlyThePlayedMovesAndBreaksLongLines) {
    // The knight move is taken back, so the text must stop after e5. The result is * because the
    // game is still running.
    GAME& g = play({"e2e4", "e7e5", "g1f3", "undo"});
    const std::string text = pgn.write(g, PgnTags{});
    EXPECT_NE(text.find("\n1. e4 e5 *\n"), std::string::npos) << text;

    std::vector<std::string> shuffle;
    // Thirty rounds of four moves give 120, cut to 100 below. That is 25 whole rounds, so both
    // knights stand at home again at the end.
    for (int i = 0; i < 30; i++) {
        for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) shuffle.push_back(m);
    }
    shuffle.resize(100);  // no threefold claim is made, so the game goes on
    const std::string longText = pgn.write(play(shuffle), PgnTags{});
    // The first blank line separates tags from moves; adding 2 skips its two newlines, so that
    // only move lines are measured.
    const std::string movetext = longText.substr(longText.find("\n\n") + 2);
    std::size_t lines = 0;
    // The body sets next before the step uses it to jump past the newline. The loop relies on the
    // text ending in a newline, since otherwise find would return npos.
    for (std::size_t at = 0, next; at < movetext.size(); at = next + 1, lines++) {
        next = movetext.find('\n', at);
        EXPECT_LE(next - at, PGN::maxLineLength);
    }
    EXPECT_GT(lines, 1u);
    const PgnReadResult back = pgn.read(longText);
    // Has to be fatal, because the next line dereferences the game.
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(coordinates(back.game->moves), shuffle);
}

// Games written and read back: the same moves, result, tags and positions.
TEST_F(PgnFixture, ReadsBackWhatItWrites) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        const char* movetext;  // as written, after the blank line
    };
    // Commands give castling as the king's own move, e1g1 or e8c8, and the text must show O-O or
    // O-O-O. In the disambiguation case the knights on b1 and f3 both reach d2, hence Nbd2. In the
    // resignation case black is to move after e2e4, so black resigns and the result is 1-0.
    const std::vector<Case> cases = {
        {"castling both sides",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "d7d6", "e1g1", "c8g4", "d2d3", "d8d7", "b1c3", "e8c8"},
         "1. e4 e5 2. Nf3 Nc6 3. Bc4 d6 4. O-O Bg4 5. d3 Qd7 6. Nc3 O-O-O *"},
        {"en passant", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6"}, "1. e4 a6 2. e5 d5 3. exd6 cxd6 *"},
        {"promotions with check, capture and underpromotion",
         {"setpos r3k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1", "b7a8r", "e8e7", "a8a7", "e7f6", "e1f2", "g2g1n",
          "f2g1"},
         "1. bxa8=R+ Ke7 2. Ra7+ Kf6 3. Kf2 g1=N 4. Kxg1 *"},
        {"disambiguation", {"g1f3", "d7d5", "d2d3", "e7e5", "b1d2"}, "1. Nf3 d5 2. d3 e5 3. Nbd2 *"},
        {"mate", {"f2f3", "e7e5", "g2g4", "d8h4"}, "1. f3 e5 2. g4 Qh4# 0-1"},
        {"resignation", {"e2e4", "resign"}, "1. e4 1-0"},
        {"draw agreed", {"draw offer e2e4", "draw accept"}, "1. e4 1/2-1/2"},
        {"set position, black first",
         {"setpos 8/8/8/3k4/8/8/3P4/3K4 b - - 7 60", "d5e4", "d2d4"},
         "60... Ke4 61. d4 *"},
        {"no moves", {}, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME& g = play(c.commands);
        const PgnTags tags = tagsFor("You", "Orvane (level 1)");
        const std::string text = pgn.write(g, tags);
        EXPECT_EQ(text.substr(text.find("\n\n") + 2), std::string(c.movetext) + "\n");

        const PgnReadResult r = pgn.read(text);
        ASSERT_TRUE(r) << r.error << "\n" << text;
        const PgnGame& back = *r.game;
        // Compared with currentMove rather than the length of moveList, since only the moves up to
        // currentMove count as played.
        EXPECT_EQ(back.moves.size(), static_cast<std::size_t>(g.currentMove));
        // The second bound matters when the sizes differ: the check above only records a failure,
        // and without the bound the loop would index past the end of the moves read.
        for (int i = 0; i < g.currentMove && i < static_cast<int>(back.moves.size()); i++) {
            EXPECT_TRUE(back.moves[i].equalsMove(g.moveList[i])) << i;
        }
        EXPECT_EQ(back.result, GAMESTATE::result(g.getGameState()));
        // Compares the whole end position, which catches a move that reads with the right squares
        // but has a different effect on the board.
        EXPECT_TRUE(back.last == g.pos);
        EXPECT_EQ(back.tag("White"), "You");
        EXPECT_EQ(back.tag("Black"), "Orvane (level 1)");
        EXPECT_EQ(back.tag("Event"), "Orvane game");
        // Stays false even for games with a FEN tag; the flag marks input that was a bare
        // position.
        EXPECT_FALSE(back.fromFEN);
        POSITION first = g.pos;
        // Moves must be taken back from last to first, each with the undo data saved for it. This
        // runs on a copy, so the game itself keeps its position.
        for (int i = g.currentMove - 1; i >= 0; i--) first.unMakeMove(g.moveList[i], g.uiInfoList[i]);
        EXPECT_EQ(back.startFEN, reg->TextIO.toFEN(first));
        // The FEN tag must be there exactly when the game did not begin from the standard
        // position.
        EXPECT_EQ(back.tag("FEN").has_value(), back.startFEN != TEXTIO::startPosFEN);
    }
}

// Texts from elsewhere: what a reader meets in PGN files, and the moves it must find.
TEST_F(PgnFixture, ReadsThePgnImportForm) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> moves;
        const char* result;
    };
    // Only main-line moves may come back, so the nested variation after 2. Nf3 is dropped whole. A
    // bracket inside a comment must not open a variation, and a semicolon comment ends with its
    // line. In the castling case rooks on a8 and f8 can both take on b8, hence Raxb8. The FEN tag
    // counts even without SetUp.
    const std::vector<Case> cases = {
        {"comments, NAGs and variations",
         "[Event \"x\"]\r\n[Result \"1-0\"]\r\n\r\n{opening} 1. e4 $1 e5 ; the usual\n2. Nf3 (2. f4 exf4 "
         "(2... d5) "
         "{gambit}) 2... Nc6 {a (bracket} 1-0",
         {"e2e4", "e7e5", "g1f3", "b8c6"},
         "1-0"},
        {"numbers glued and dotted, annotations, check marks omitted",
         "1.e4 e5 2.Bc4!? Nc6 3.Qh5 Nf6?? 4.Qxf7 1-0",
         {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"},
         "1-0"},
        {"zeros for castling, promotion without '='",
         "[SetUp \"1\"]\n[FEN \"r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n\n1. 0-0-0 0-0 2. b8Q Raxb8 3. "
         "Rd7 *",
         {"e1c1", "e8g8", "b7b8q", "a8b8", "d1d7"},
         "*"},
        {"lower-case promotion letter, en-passant remark",
         "[FEN \"4k3/1P6/8/8/5p2/8/4P3/4K3 w - - 0 1\"]\n1. e4 fxe3 e.p. 2. b8=n *",
         {"e2e4", "f4e3", "b7b8n"},
         "*"},
        {"escape line and byte-order mark",
         "\xEF\xBB\xBF% exported by hand\n[Event \"a \\\"b\\\"\"]\n\n*",
         {},
         "*"},
        {"separate dots", "12 ... and so on", {}, ""},  // refused below: the point is no crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PgnReadResult r = pgn.read(c.text);
        // The checks further down dereference the game, so a text that must be refused has to
        // leave the loop before them.
        if (std::string(c.result).empty()) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(coordinates(r.game->moves), c.moves);
        EXPECT_EQ(r.game->result, c.result);
    }
    // The table has no column for tags, so the unescaping of \" to a plain quote is checked
    // separately here.
    EXPECT_EQ(pgn.read("\xEF\xBB\xBF% exported by hand\n[Event \"a \\\"b\\\"\"]\n\n*").game->tag("Event"),
              "a \"b\"");
}

TEST_F(PgnFixture, ReadsAPlainFen) {
    struct Case {
        const char* text;
        const char* fen;  // as written back; "" when refused
        const char* error;
    };
    // The e3 square in the first text is written back as a dash, because no black pawn stands
    // where it could capture there. In the second text runs of blanks and a line break count as
    // one separator, and the counters 3 and 9 are kept.
    const Case cases[] = {
        {"  rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", ""},
        {"4k3/8/8/8/8/8/8/4K3   w\n-  - 3 9", "4k3/8/8/8/8/8/8/4K3 w - - 3 9", ""},
        {"8/8/8/8/8/8/8/8 w - - 0 1", "", "Not a position: White must have exactly one king"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", "", "Not a position: Too many fields"},
        {"4k3/8/8/8/8/8/8/4K3", "", "Not a position: Too few spaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PgnReadResult r = pgn.read(c.text);
        if (*c.fen) {
            ASSERT_TRUE(r) << r.error;
            EXPECT_TRUE(r.game->fromFEN);
            EXPECT_TRUE(r.game->moves.empty());
            // A position alone says nothing about an outcome, so it is read as a game still open.
            EXPECT_EQ(r.game->result, "*");
            // With no moves, the last position and the start are the same, and both must give the
            // normalised FEN.
            EXPECT_EQ(reg->TextIO.toFEN(r.game->last), c.fen);
            EXPECT_EQ(r.game->startFEN, c.fen);
        } else {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.error, c.error);
        }
    }
}

TEST_F(PgnFixture, RefusesWhatDoesNotReadWithTheReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", " \n\t", "The text holds no game and no position"},
        {"garbage", "hello world", "Line 1: Move 1. hello: not a move in chess notation"},
        {"binary", "\x01\x02\xff", "Line 1: Move 1. \\x01\\x02\\xff: not a move in chess notation"},
        {"cut in a move", "1. e4 e5 2. N", "Line 1: Move 2. N: not a move in chess notation"},
        {"cut between moves", "[Event \"x\"]\n\n1. e4 e5 2.",
         "The moves end without a result (1-0, 0-1, "
         "1/2-1/2 or *): the text may be cut short"},
        {"cut in a tag", "[Event \"Orvane ga", "Line 1: the tag that starts here is not closed"},
        {"cut in a comment", "1. e4 {a long\nthought",
         "Line 1: the comment {...} that starts here is not closed"},
        {"cut in a variation", "1. e4 (1. d4 d5\n 2. c4",
         "Line 1: the variation (...) that starts here is not closed"},
        {"stray bracket", "1. e4 ) *", "Line 1: a ')' without its '('"},
        {"stray brace", "1. e4 } *", "Line 1: a '}' without its '{'"},
        {"bad tag", "[Event Orvane]\n*", "Line 1: a tag must read [Name \"value\"]"},
        {"tag twice", "[White \"a\"]\n[White \"b\"]\n*", "Line 2: the tag White is given twice"},
        {"tag after moves", "1. e4 [Event \"x\"] *", "Line 1: a tag after the moves have begun"},
        {"illegal move", "1. e4 e5\n2. Ke3 *", "Line 2: Move 2. Ke3: no legal move matches it"},
        {"black's illegal move", "1. e4 e5 2. Nf3 Nf3 *", "Line 1: Move 2... Nf3: no legal move matches it"},
        {"two pieces fit", "1. Nf3 e5 2. d3 e4 3. Nd2 *",
         "Line 1: Move 3. Nd2: more than one legal move matches it"},
        {"promotion without a piece", "[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 1\"]\n1. a8 *",
         "Line 2: Move 1. a8: a pawn reaching the last rank needs the piece it becomes (=Q, =R, =B or =N)"},
        {"promotion to a king", "[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 1\"]\n1. a8=K *",
         "Line 2: Move 1. a8=K: not a move in chess notation"},
        {"capture of nothing", "1. Nxf3 *",
         "Line 1: Move 1. Nxf3: it is written as a capture but takes nothing"},
        {"castling not allowed", "1. O-O *",
         "Line 1: Move 1. O-O: castling to that side is not possible here"},
        {"null move", "1. e4 -- *", "Line 1: Move 1... --: not a move in chess notation"},
        {"no result", "1. e4 e5",
         "The moves end without a result (1-0, 0-1, 1/2-1/2 or *): the text may be cut short"},
        {"result against the tag", "[Result \"1-0\"]\n1. e4 0-1",
         "The result 0-1 after the moves differs from the Result tag 1-0"},
        {"odd result tag", "[Result \"white won\"]\n1. e4 *",
         "The Result tag \"white won\" is none of 1-0, 0-1, 1/2-1/2 and *"},
        {"two games", "[Event \"a\"]\n1. e4 *\n\n[Event \"b\"]\n1. d4 *",
         "Line 4: text after the result; only one game can be read"},
        {"bad FEN tag", "[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n*",
         "The FEN tag is not a position: White must have exactly one king"},
        {"empty FEN tag", "[FEN \"\"]\n*", "The FEN tag is empty"},
        {"NAG without a number", "1. e4 $ *", "Line 1: a '$' without the number of its annotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PgnReadResult r = pgn.read(c.text);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

// Whatever the text holds, the reason quotes a short part of it, in printable UTF-8.
TEST_F(PgnFixture, RefusalsQuoteAShortEscapedExcerpt) {
    const std::string huge(1000000, 'Q');
    const std::string cut = std::string(40, 'Q') + "...";
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a move of a million letters", "1. " + huge + " *",
         "Line 1: Move 1. " + cut + ": not a move in chess notation"},
        {"a NUL byte in a move", std::string("1. e4 N\0f3 *", 12),
         "Line 1: Move 1... N\\x00f3: not a move in chess notation"},
        {"invalid UTF-8 and a valid letter", "1. \xc3z\xc3\xa9 *",
         "Line 1: Move 1. \\xc3z\xc3\xa9: not a move in chess notation"},
        {"a long tag name twice", "[" + huge + " \"a\"]\n[" + huge + " \"b\"]\n*",
         "Line 2: the tag " + cut + " is given twice"},
        {"a long Result tag", "[Result \"" + huge + "\"]\n*",
         "The Result tag \"" + cut + "\" is none of 1-0, 0-1, 1/2-1/2 and *"},
        {"an escape in the Result tag", "[Result \"1-0\x1b[2J\"]\n1. e4 1-0",
         "The Result tag \"1-0\\x1b[2J\" is none of 1-0, 0-1, 1/2-1/2 and *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PgnReadResult r = pgn.read(c.text);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

// Any cut of a written game is refused: a shorter game is never read from a longer one.
TEST_F(PgnFixture, EveryCutOfAGameIsRefused) {
    // The game holds captures, checks and a promotion, because a cut inside such a move can leave
    // something that still reads as a move, for example one that has lost only its check mark. The
    // missing result must then give the cut away.
    GAME& g = play({"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "d5c6", "d8b6", "c6b7", "b6b5", "b7a8q",
                    "b5b4", "c2c3"});
    const std::string text = pgn.write(g, tagsFor("You", "Friend"));
    ASSERT_TRUE(pgn.read(text));
    // Trailing newlines are left out, since a text that lacks only those is still a whole game.
    const std::size_t end = text.find_last_not_of('\n') + 1;
    // Runs from the empty text to the one that lacks only the final character, the result mark.
    for (std::size_t cut = 0; cut < end; cut++) {
        const PgnReadResult r = pgn.read(text.substr(0, cut));
        EXPECT_FALSE(r) << "cut at " << cut << ": " << text.substr(0, cut);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(PgnFixture, SanToMoveNamesTheMove) {
    // One position offers en passant on d6, castling to both sides and two rooks on the first
    // rank. The king on e1 stands between the rooks, so only the a-rook reaches b1 and only the
    // h-rook reaches f1.
    POSITION pos = *reg->TextIO.readFEN("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1").pos;
    struct Case {
        const char* san;
        const char* move;  // "" when refused
    };
    // Marks that do not affect which move is meant are tolerated: O-O-O+ is accepted though it
    // gives no check, and ed6 may omit the x. More origin detail than needed is fine for a rook,
    // as in Ra1b1, but the pawn forms e5e6 and Pe6 are refused. So is e.p. glued to the move,
    // although the reader accepts it as a separate word.
    const Case cases[] = {
        {"exd6", "e5d6"}, {"ed6", "e5d6"},  {"O-O", "e1g1"},   {"O-O-O+", "e1c1"}, {"Rab1", "a1b1"},
        {"Rb1", "a1b1"},  {"Rhf1", "h1f1"}, {"Raxa8", "a1a8"}, {"Rxa8+", "a1a8"},  {"Kd2!", "e1d2"},
        {"e6", "e5e6"},   {"exd6e.p.", ""}, {"d6", ""},        {"Kf3", ""},        {"Rd1", "a1d1"},
        {"", ""},         {"+", ""},        {"Qe2", ""},       {"R1b1", "a1b1"},   {"Ra1b1", "a1b1"},
        {"e5e6", ""},     {"Pe6", ""},      {"i9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.san);
        std::string why;
        const std::optional<MOVE> m = pgn.sanToMove(pos, c.san, &why);
        if (*c.move) {
            ASSERT_TRUE(m) << why;
            EXPECT_EQ(TEXTIO::moveToUCIString(*m), c.move);
        } else {
            EXPECT_FALSE(m);
            // A refusal must always come with a reason, since the reader's messages for moves need
            // one.
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST_F(PgnFixture, WritesNotesBehindMovesAndReadsThemBackAsTheGame) {
    // Coordinate moves played from pos on; pos ends after them.
    auto line = [&](POSITION& pos, std::vector<const char*> texts) {
        std::vector<MOVE> out;
        for (const char* t : texts) {
            out.push_back(*reg->TextIO.stringToMove(pos, t));
            UNDOINFO ui;
            pos.makeMove(out.back(), ui);
            reg->TextIO.fixupEPSquare(pos);
        }
        return out;
    };
    // From a set position with Black to move: a note on Black's first move (the number comes
    // again after it), one with a variation from White's move and a '}' in its comment, then
    // none.
    const POSITION start = *reg->TextIO.readFEN("4k3/8/8/8/8/8/4P3/4K3 b - - 0 30").pos;
    POSITION p = start;
    const std::vector<MOVE> moves = line(p, {"e8d7", "e2e4", "d7d6", "e1e2"});
    POSITION beforeE4 = start;
    line(beforeE4, {"e8d7"});
    const std::vector<PgnMoveNote> notes = {
        {{6}, "[%eval 0.35]", {}},
        {{2, 14}, "a {brace}", line(beforeE4, {"e1d2", "d7e6"})},
    };
    const std::string text = pgn.write(start, moves, "*", PgnTags{}, notes);
    EXPECT_EQ(text.substr(text.find("\n\n") + 2),
              "30... Kd7 $6 {[%eval 0.35]} 31. e4 $2 $14 {a {brace)} (31. Kd2 Ke6) 31... Kd6\n32. Ke2 *\n");
    const PgnReadResult back = pgn.read(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(coordinates(back.game->moves), (std::vector<std::string>{"e8d7", "e2e4", "d7d6", "e1e2"}));
}

}  // namespace
