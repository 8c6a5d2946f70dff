// Resume: the app made again from the stored values finds the game and the settings as they
// were, with the menu closed; stored values that do not read give a fresh game and a log line.
#include "resume.h"

#include <algorithm>

#include "looks.h"
#include "menu_fixture.h"
#include "settings.h"

namespace orvane::app {
namespace {

// Plays games on a headless shell, destroys and rebuilds the shell over the same platform object,
// and compares what comes back with what was there before. State passes from launch to launch
// through p, which outlives the loader and holds the stored values and the log. relaunch() also
// swaps in a new ServiceRecord, so counts read after it belong to the new launch. Tests of damaged
// data put a text into the store first and relaunch afterwards. MenuHandles is the first base
// because factory() is called for the ShellFixture constructor's argument and must find its own
// members already built.
class ResumeTest : private MenuHandles, public ShellFixture {
protected:
    ResumeTest() : ShellFixture({1280, 720}, factory()) {}

    // The base name is needed, since plain menu would find this method. The handle is read anew on
    // each call, so call it again after relaunch() instead of keeping a reference.
    Menu& menu() { return *MenuHandles::menu; }
    MatchClocks& clocks() { return *MenuHandles::clocks; }
    // An absent key gives an empty optional, so check it before use wherever the app may have
    // stored nothing.
    std::optional<std::string> stored(const char* key) { return p.storedValues().get(key); }

    // The app closed (destroyed) and started again on the same device.
    void relaunch() {
        // The old shell must be gone before the new one is built. Assigning the new loader
        // directly would construct it first, and two shells would share the platform for a moment.
        loader.reset();
        // Replaced before the loader is made, because the lambda below reads record_ through this
        // when the services are built. The counts of the new launch therefore start at zero.
        record_ = std::make_shared<ServiceRecord>();
        loader = std::make_unique<GameMenuLoader>(
            p, [this](Main& main) { return recordCalls(factory()(main), record_); });
        startUp();
    }
    void toCardsAndPlay(const std::string& name) {
        p.tapOn(*menu().navMenu().right);
        p.advance(1000);
        CardPlayers& cards = menu().cardPlayers();
        // The limit of ten taps ends the search for a name that no card carries; the check below
        // then reports it. That check returns only from this helper, and the calling test runs on.
        for (int i = 0; i < 10 && cards.currentCard() != name; i++) p.tapOn(*cards.mc->part("GoRight"));
        ASSERT_EQ(cards.currentCard(), name);
        p.tapOn(*cards.mc->part("Play_Btn"));
        p.advance(1500);
    }
    void openedMenu() {
        startUp();
        p.advance(1000);
    }
    void userMoveAndReply(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        // Waits for two half-moves, the user's and the computer's, and for the turn note to be
        // back in the list, so the next taps fall in the user's turn. The limit is virtual time,
        // not real time.
        ASSERT_TRUE(
            runUntil([&] { return game().currentMove == before + 2 && lastRow() == "Your move!"; }, 20000))
            << from << to;
    }
    // A log line that starts with the text and holds the reason.
    bool logged(const std::string& start, const std::string& reason = "") {
        // The log belongs to the platform and so spans launches. A test that repeats the same
        // start and reason must note the log's length first and search only from there. With the
        // default empty reason, find() matches at once and the start alone decides.
        const auto& lines = p.logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with(start) && l.find(reason) != l.npos;
        });
    }
    std::string fen() { return m().reg()->TextIO.toFEN(game().pos); }
    // What the user sees: the move list without the turn notes.
    std::vector<std::string> moveRows() {
        std::vector<std::string> r = rows();
        // The turn notes follow the moment and not the game, so they would upset a comparison of
        // rows taken before and after a launch.
        std::erase_if(r, [](const std::string& s) { return s == "Your move!" || s == "Thinking..."; });
        return r;
    }
};

TEST_F(ResumeTest, AGameAgainstTheComputerComesBackWithTheMenuClosed) {
    startGame();
    userMoveAndReply("e2", "e4");
    userMoveAndReply("g1", "f3");
    p.tapOn(*m().pieceSwapMC);  // the other piece look
    p.advance(100);
    const std::string position = fen();
    const std::string list = game().GetPGN();
    const std::vector<std::string> shown = moveRows();
    const int pieceType = m().board().look();
    const int difficulty = m().difficulty();
    ASSERT_TRUE(stored(Resume::gameKey));
    EXPECT_NE(stored(Resume::gameKey)->find("[White \"You\"]"), std::string::npos);

    relaunch();
    EXPECT_EQ(fen(), position);
    EXPECT_EQ(game().GetPGN(), list);
    EXPECT_EQ(moveRows(), shown);
    EXPECT_EQ(game().currentMove, 4);
    EXPECT_EQ(m().board().look(), pieceType);
    EXPECT_EQ(m().pieceSwapMC->state(), pieceType + 1);
    EXPECT_EQ(m().difficulty(), difficulty);
    EXPECT_FALSE(m().match().reverse());
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer());
    EXPECT_FALSE(game().blackPlayer->isHumanPlayer());
    EXPECT_EQ(m().board().cursorSquare(),
              TEXTIO::squareToString(game().moveList.back().to));  // the last move
    EXPECT_EQ(lastRow(), "Your move!");                            // the user is to move, and is told so
    // The menu stays closed; the board takes taps and the in-game buttons are there.
    EXPECT_EQ(record().menuOpenings, 0);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_TRUE(m().boardInputEnabled());
    p.advance(1000);
    EXPECT_FALSE(p.isShown(*m().newGameMc));
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    EXPECT_FALSE(m().firstLaunch);
    // And the game goes on.
    userMoveAndReply("d2", "d4");
    EXPECT_EQ(game().currentMove, 6);
}

TEST_F(ResumeTest, TwoPeopleWithTheUndoLineAndTheUserOnBlack) {
    openedMenu();
    m().chooseOpponent(Opponent::Human);
    m().choosePlayerSide(Side::Black);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    ASSERT_TRUE(m().match().reverse());
    for (const char* mv : {"e2e4", "e7e5", "g1f3", "b8c6"}) ASSERT_TRUE(game().processString(mv));
    ASSERT_TRUE(game().processString("undo"));
    ASSERT_TRUE(game().processString("undo"));
    p.advance(40);
    const std::string position = fen();
    const std::string text = *stored(Resume::gameKey);
    EXPECT_NE(text.find("[Redo \"g1f3 b8c6\"]"), std::string::npos) << text;
    EXPECT_NE(stored(Resume::settingsKey)->find("side=black\nopponent=human\n"), std::string::npos);

    relaunch();
    EXPECT_EQ(fen(), position);
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_EQ(game().moveList.size(), 4u);
    EXPECT_TRUE(m().match().reverse());
    EXPECT_EQ(m().boardOrderDisplayer->state(), 2);
    EXPECT_EQ(m().match().WhatPlayer(), Opponent::Human);
    EXPECT_EQ(m().match().playerSide(), Side::Black);
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer() && game().blackPlayer->isHumanPlayer());
    ASSERT_TRUE(game().processString("redo"));
    ASSERT_TRUE(game().processString("redo"));
    EXPECT_EQ(TEXTIO::moveToUCIString(game().moveList[3]), "b8c6");
    EXPECT_EQ(game().currentMove, 4);
}

TEST_F(ResumeTest, ACardMatchKeepsItsCharacterAndClocks) {
    openedMenu();
    toCardsAndPlay("Flin");
    p.advance(3500);
    userMoveAndReply("e2", "e4");
    p.advance(2000);
    userMoveAndReply("d2", "d4");  // the last write: the computer's reply, with the clocks then
    const std::string text = *stored(Resume::gameKey);
    const std::size_t at = text.find("[Clocks \"");
    ASSERT_NE(at, std::string::npos) << text;
    int player = -1, opponent = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "[Clocks \"%d %d\"]", &player, &opponent), 2);
    EXPECT_GT(player, 3);
    EXPECT_NE(text.find("[Black \"Flin\"]"), std::string::npos);

    relaunch();
    EXPECT_EQ(m().match().cardLabel(), "Flin");
    EXPECT_EQ(m()._chessMatchInfo->part("CharactersIcons")->stateLabel(), "Flin");
    EXPECT_TRUE(m()._chessMatchInfo->visible());
    EXPECT_EQ(m().difficulty(), 75);
    // The user is to move: the user's clock goes on from where it was (its first tick is at once).
    EXPECT_TRUE(clocks().playerRunning());
    EXPECT_FALSE(clocks().opponentRunning());
    EXPECT_EQ(clocks().playerSeconds(), player + 1);
    EXPECT_EQ(clocks().opponentSeconds(), opponent);
}

TEST_F(ResumeTest, AFullStrengthMatchComesBackAtFullStrength) {
    openedMenu();
    toCardsAndPlay("Orvane");
    countSearchTimeInNodes(p.virtualThinking());
    userMoveAndReply("e2", "e4");
    const std::string text = *stored(Resume::gameKey);
    EXPECT_NE(text.find("[Difficulty \"-1\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Character \"Orvane\"]"), std::string::npos);
    EXPECT_NE(text.find("[Black \"Orvane (full strength)\"]"), std::string::npos);

    relaunch();
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_EQ(m().difficulty(), COMP_PLAYER::FULL_STRENGTH);
    EXPECT_EQ(m().match().cardLabel(), "Orvane");
    EXPECT_EQ(m()._chessMatchInfo->part("CharactersIcons")->stateLabel(), "Orvane");
    const auto* computer = dynamic_cast<const COMP_PLAYER*>(game().blackPlayer.get());
    ASSERT_NE(computer, nullptr);
    EXPECT_TRUE(computer->fullStrength);
    // The slider keeps its own value: the card's strength is no slider setting.
    EXPECT_EQ(menu().panelDifficulty(), 60);
    EXPECT_NE(stored(Resume::settingsKey)->find("difficulty=60\n"), std::string::npos);
}

TEST_F(ResumeTest, DrawOfferMarksComeBackWithTheirAction) {
    struct Case {
        const char* name;
        std::vector<const char*> commands;  // between two people, from the start
        const char* offers;                 // the stored marks
        const char* drawCommand;            // what the draw button does after the relaunch
    };
    const std::vector<Case> cases = {
        {"the last move came with an offer", {"e2e4", "draw offer e7e5"}, "2", "draw accept"},
        {"an older offer, and one in the moves taken back",
         {"draw offer e2e4", "e7e5", "g1f3", "draw offer b8c6", "undo"},
         "1 4",
         "draw offer "},
        {"an offer waiting for the next move", {"e2e4", "e7e5", "draw offer "}, "next", "draw offer "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.storedValues().remove(Resume::gameKey);
        relaunch();  // a fresh game, the menu open over it
        p.advance(1000);
        m().chooseOpponent(Opponent::Human);
        tapStart();
        for (const char* command : c.commands) ASSERT_TRUE(game().processString(command)) << command;
        m().updateList();
        p.advance(40);
        const std::string text = *stored(Resume::gameKey);
        EXPECT_NE(text.find("[DrawOffers \"" + std::string(c.offers) + "\"]"), std::string::npos) << text;
        const std::vector<bool> marks = game().drawOfferList;
        const bool pending = game().pendingDrawOffer;
        const std::vector<std::string> shown = moveRows();

        relaunch();
        EXPECT_EQ(game().drawOfferList, marks);
        EXPECT_EQ(game().pendingDrawOffer, pending);
        EXPECT_EQ(moveRows(), shown);
        EXPECT_EQ(m().drawCommand(), c.drawCommand);
        p.tapOn(*m().options().optionsButton());
        p.advance(800);
        EXPECT_EQ(m().options().button("draw_BTN")->text(),
                  std::string(c.drawCommand) == "draw accept" ? "Accept draw" : "Offer draw");
        p.advance(4800);
    }
    // The waiting offer goes with the next move played.
    play("g1", "f3");
    EXPECT_TRUE(game().haveDrawOffer());
    EXPECT_NE(game().GetPGN().find("Nf3 (d)"), std::string::npos);
}

TEST_F(ResumeTest, DrawOfferMarksThatDoNotReadAreLeftOut) {
    twoPersonGame();
    for (const char* command : {"draw offer e2e4", "e7e5", "g1f3"})
        ASSERT_TRUE(game().processString(command));
    p.advance(40);
    const std::string good = *stored(Resume::gameKey);
    const std::string tag = "[DrawOffers \"1\"]";
    const std::size_t at = good.find(tag);
    ASSERT_NE(at, std::string::npos) << good;
    const std::string position = fen();
    // Three moves were played, so a mark must lie from 1 to 3. The texts are, in order: no number,
    // below the range, above it, falling order, a repeated mark, "next" before a number, nothing,
    // a negative number and one too large for 32 bits.
    for (const char* marks : {"x", "0", "4", "2 1", "1 1", "next 1", "", "1 -2", "99999999999"}) {
        SCOPED_TRACE(marks);
        std::string text = good;
        text.replace(at, tag.size(), "[DrawOffers \"" + std::string(marks) + "\"]");
        p.store().preload(Resume::gameKey, text);
        // Every round logs the same kind of line, so only lines added after this point count for
        // the present text.
        const std::size_t logBefore = p.logLines().size();
        relaunch();
        // The game itself comes back, without marks.
        EXPECT_EQ(fen(), position);
        EXPECT_EQ(game().currentMove, 3);
        EXPECT_EQ(record().menuOpenings, 0);
        // One entry for each of the three moves, all unset: the valid mark 1 of the original text
        // is gone as well.
        EXPECT_EQ(game().drawOfferList, std::vector<bool>(3, false));
        EXPECT_FALSE(game().pendingDrawOffer);
        const auto& lines = p.logLines();
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<long>(logBefore), lines.end(),
                                [](const auto& l) { return l.starts_with("Stored draw offers ignored: "); }));
    }
}

TEST_F(ResumeTest, APuzzleMatchGoesOnAsAPuzzle) {
    openedMenu();
    menu().newPuzzleMatch();
    ASSERT_TRUE(runUntil([&] { return game().currentMove >= 3; }, 400));
    const std::string text = *stored(Resume::gameKey);
    EXPECT_NE(text.find("[Match \"puzzle\"]"), std::string::npos) << text;
    const int moves = game().currentMove;

    relaunch();
    EXPECT_TRUE(m().match().isPuzzleGameMatch());
    EXPECT_FALSE(m().match().achievementRankMatch());
    EXPECT_EQ(m().difficulty(), 0);
    EXPECT_GE(game().currentMove, moves);
    EXPECT_FALSE(m().boardInputEnabled());
    EXPECT_EQ(record().menuOpenings, 0);
    // The computer plays both sides on, without the display pause.
    const int restored = game().currentMove;
    ASSERT_TRUE(runUntil([&] { return game().currentMove >= restored + 2; }, 400));
    EXPECT_EQ(m().autoButton->state(), 2);

    // An ordinary game stored afterwards is no puzzle.
    p.advance(1000);
    m().onNewGame();
    p.advance(1000);
    tapStart();
    userMoveAndReply("e2", "e4");
    EXPECT_EQ(stored(Resume::gameKey)->find("[Match"), std::string::npos);
    relaunch();
    EXPECT_FALSE(m().match().isPuzzleGameMatch());
}

TEST_F(ResumeTest, StoredGamesThatDoNotReadGiveAFreshGameAndALogLine) {
    startGame();
    userMoveAndReply("e2", "e4");
    const std::string good = *stored(Resume::gameKey);
    // Changes the first match in the good text. If the stored format no longer holds the searched
    // part, the expectation here fails, so a case cannot slip through with an unchanged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        // A part of the log line that tells why the text was refused, so each case must fail for
        // its own reason and not just fail.
        const char* reason;
    };
    // Each text spoils one thing in a game that otherwise reads. The star is the PGN result of an
    // unfinished game, so cutting there leaves the moves without an ending. The spoiled FEN has no
    // kings, and e2e5 is a pawn step of three squares. The plain FEN at the end has no version
    // tag, so it is reported as another version and not as unreadable.
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not a game at all", "it does not read"},
        {"truncated", good.substr(0, good.size() / 2), "it does not read"},
        {"cut before the result", good.substr(0, good.rfind('*')), "it does not read"},
        {"another version", replaced("[OrvaneSave \"1\"]", "[OrvaneSave \"2\"]"), "another version"},
        {"no version", replaced("[OrvaneSave \"1\"]\n", ""), "another version"},
        {"illegal move", replaced("1. e4", "1. e5"), "it does not read"},
        {"bad FEN", replaced("[OrvaneSave", "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n[OrvaneSave"),
         "it does not read"},
        {"illegal redo", replaced("[OrvaneSave", "[Redo \"e2e5\"]\n[OrvaneSave"), "not legal"},
        {"unknown opponent", replaced("[Opponent \"computer\"]", "[Opponent \"robot\"]"), "no opponent"},
        {"difficulty out of range", replaced("[Difficulty \"60\"]", "[Difficulty \"900\"]"), "no difficulty"},
        {"difficulty below full strength", replaced("[Difficulty \"60\"]", "[Difficulty \"-2\"]"),
         "no difficulty"},
        {"clocks without a character", replaced("[OrvaneSave", "[Clocks \"1 2\"]\n[OrvaneSave"), "character"},
        {"a plain FEN", std::string(TEXTIO::startPosFEN), "another version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.store().preload(Resume::gameKey, c.text);
        const std::size_t logBefore = p.logLines().size();
        relaunch();
        EXPECT_EQ(fen(), TEXTIO::startPosFEN);
        EXPECT_EQ(game().currentMove, 0);
        EXPECT_EQ(record().menuOpenings, 1);  // the first-launch flow: the menu over a fresh game
        // Stops the case when nothing was logged, so back() below has a line to print.
        ASSERT_GT(p.logLines().size(), logBefore);
        const auto& lines = p.logLines();
        const bool found =
            std::any_of(lines.begin() + static_cast<long>(logBefore), lines.end(), [&](const auto& l) {
                return l.starts_with("Stored game ignored: ") && l.find(c.reason) != l.npos;
            });
        EXPECT_TRUE(found) << p.logLines().back();
    }
}

TEST_F(ResumeTest, StoredSettingsThatDoNotReadAreIgnoredAsAWhole) {
    startUp();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"orvane-settings 2\nside=black\n", "another version"},
        {"orvane-settings 1\nside=black\nopponent=human\ndifficulty=20\npieces=3D\nreview=asked",
         "cut short"},
        {"orvane-settings 1\nside=black\nopponent=robot\ndifficulty=20\npieces=3D\nreview=asked\n",
         "opponent"},
        {"orvane-settings 1\nside=black\nopponent=human\ndifficulty=-3\npieces=3D\nreview=asked\n",
         "difficulty"},
        {"orvane-settings 1\nside=black\nopponent=human\ndifficulty=20\npieces=3D\nreview=asked\nextra=1\n",
         "not known"},
        {"orvane-settings "
         "1\nside=black\nside=white\nopponent=human\ndifficulty=20\npieces=3D\nreview=asked\n",
         "twice"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        p.store().clear();
        p.store().preload(Resume::settingsKey, text);
        relaunch();
        EXPECT_EQ(m().match().playerSide(), Side::White);
        EXPECT_EQ(m().board().look(), 1);
        EXPECT_TRUE(logged("Stored settings ignored: ", reason));
    }
    // The same settings well formed are taken, the review question's answer with them.
    p.store().clear();
    p.store().preload(
        Resume::settingsKey,
        "orvane-settings 1\nside=black\nopponent=human\ndifficulty=20\npieces=3D\nreview=asked\n");
    relaunch();
    EXPECT_EQ(m().match().playerSide(), Side::Black);
    EXPECT_EQ(m().board().look(), 0);
    EXPECT_EQ(menu().panelDifficulty(), 20);
    EXPECT_TRUE(m().services().messages->reviewAsked());
}

// Every look of the list is stored by its name and read back; a name not in the list is refused.
TEST(StoredSettingsTest, EveryPieceLookReadsBackAndOthersAreRefused) {
    for (int look = 0; look < lookCount; look++) {
        SCOPED_TRACE(pieceLook(look).name);
        const Settings s{.side = Side::Random, .difficulty = 33, .pieceType = look, .quickReply = true};
        const std::string text = settingsText(s);
        EXPECT_NE(text.find(std::string("\npieces=") + pieceLook(look).name + "\n"), std::string::npos);
        const SettingsRead read = readSettings(text);
        ASSERT_TRUE(read.settings) << read.error;
        EXPECT_EQ(read.settings->pieceType, look);
        EXPECT_EQ(read.settings->side, Side::Random);
        EXPECT_EQ(read.settings->difficulty, 33);
        EXPECT_TRUE(read.settings->quickReply);
    }
    const SettingsRead other = readSettings(
        "orvane-settings 1\nside=black\nopponent=human\ndifficulty=20\npieces=Wooden\nreview=asked\n");
    EXPECT_FALSE(other.settings);
    EXPECT_EQ(other.error, "pieces \"Wooden\" is not known");
}

// A stored value that does not read is quoted in the log line short and printable, whatever
// it holds.
TEST_F(ResumeTest, IgnoredStoredSettingsAreQuotedShortAndEscaped) {
    startUp();
    const std::string junk = "\x1b[2J\xff" + std::string(1000000, 'r');
    const std::string quoted = "\\x1b[2J\\xff" + std::string(35, 'r') + "...";
    const std::string rest = "\ndifficulty=20\npieces=3D\nreview=asked\n";
    for (const std::string& text : {"orvane-settings 1\nside=black\nopponent=" + junk + rest,
                                    "orvane-settings 1\nside=" + junk + "\nopponent=human" + rest}) {
        p.store().clear();
        p.store().preload(Resume::settingsKey, text);
        const std::size_t logBefore = p.logLines().size();
        relaunch();
        const auto& lines = p.logLines();
        const auto it =
            std::find_if(lines.begin() + static_cast<long>(logBefore), lines.end(),
                         [](const auto& l) { return l.starts_with("Stored settings ignored: "); });
        ASSERT_NE(it, lines.end());
        EXPECT_NE(it->find("\"" + quoted + "\" is not known"), std::string::npos) << *it;
        EXPECT_LT(it->size(), 120u);
    }
}

TEST_F(ResumeTest, FinishedGamesAreNotKeptAndRefusedWritesAreLogged) {
    openedMenu();
    m().chooseOpponent(Opponent::Human);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    for (const char* mv : {"f2f3", "e7e5", "g2g4"}) ASSERT_TRUE(game().processString(mv));
    p.advance(40);
    // Shows that the unfinished game was stored, so its absence after the mate means that it was
    // removed.
    ASSERT_TRUE(stored(Resume::gameKey));
    ASSERT_TRUE(game().processString("d8h4"));  // mate
    p.advance(40);
    EXPECT_FALSE(stored(Resume::gameKey));

    p.store().setRefuseWrites(true);
    // Taking back the mate makes the game unfinished again and so worth storing. The write is
    // refused, and as the mate had removed the earlier text, the key stays absent.
    ASSERT_TRUE(game().processString("undo"));
    p.advance(40);
    EXPECT_TRUE(logged("Cannot store the game; the last stored one stays"));
    EXPECT_FALSE(stored(Resume::gameKey));
}

}  // namespace
}  // namespace orvane::app
