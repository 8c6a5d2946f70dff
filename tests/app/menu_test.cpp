// The menu: the first opening, the carousel, the difficulty slider, the side and opponent
// choice, the opponent cards, the achievements and puzzle starts, and what each start sets.
#include <random>

#include "level_elo.h"
#include "menu_fixture.h"

namespace orvane::app {
namespace {

using platform::Point;

// Reads the menu through what stands on the stage: where panels, markers and the pin are, rather
// than which choice the code has stored. Both position helpers compare exact coordinates, so they
// hold only once a slide has ended; the tests advance the clock first.
class MenuTest : public MenuFixture {
protected:
    // Where the panels stand: achievements, new game, cards, puzzle.
    std::vector<double> panelXs() {
        std::vector<double> xs;
        for (const auto& panel : nav().menuMC) xs.push_back(panel->x());
        return xs;
    }
    // A choice is shown by moving its marker onto the chosen button, so both coordinates must
    // match exactly. The part names are looked up in the new game panel alone.
    bool markerOn(const char* marker, const char* button) {
        const auto mk = m().newGameMc->part(marker);
        const auto b = m().newGameMc->part(button);
        return mk->x() == b->x() && mk->y() == b->y();
    }
    // Presses the pin, moves the finger by dx stage units and lifts it.
    void dragPin(double dx) {
        // The drag starts from the pin's present centre, so it works wherever an earlier drag left
        // the pin. A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
        const Point at = p.centreOf(*panel().pinMC);
        p.touchDown(at);
        ASSERT_TRUE(p.dragging());
        for (int i = 1; i <= 4; i++) {
            // The finger drifts 40 and then 80 units down while it moves sideways, which lets a
            // caller check that the pin keeps to its track.
            p.touchMove({at.x + dx * i / 4, at.y + 40});
            p.advance(20);
        }
        p.touchUp({at.x + dx, at.y + 80});
        EXPECT_FALSE(p.dragging());
    }
};

TEST_F(MenuTest, FirstOpeningShowsTheNewGamePanelWithTheStartSettings) {
    openedMenu();
    EXPECT_TRUE(menu().isOpen());
    EXPECT_TRUE(p.isShown(*m().newGameMc));
    EXPECT_EQ(m().newGameMc->x(), 0);
    EXPECT_EQ(m().menuContainer->x(), 640);
    EXPECT_EQ(m().menuContainer->y(), 360);
    // 60 is shown halved, as 30, but the Elo is looked up with the full 60.
    EXPECT_EQ(panel().pinMC->part("cpuDifficultyTxt")->text(),
              "cpu:30 Elo " + std::to_string(levelElo(60).elo));
    // The mask goes with the pin. Difficulty 60 puts both at -40, which is 60 units right of the
    // -100 that the mask has at difficulty 0.
    EXPECT_EQ(panel().pinMC->x(), -40);
    EXPECT_EQ(panel().sliderMask->x(), -40);
    EXPECT_TRUE(markerOn("sideDisplayer", "whiteSideBtn"));
    EXPECT_TRUE(markerOn("opponentDisplayer", "computerSideBtn"));
    EXPECT_FALSE(p.isShown(*nav().left));
    EXPECT_TRUE(p.isShown(*nav().right));
    // The panels stand 2000 apart and the one at 0 is in view, here the new game panel, second in
    // the list.
    EXPECT_EQ(panelXs(), (std::vector<double>{-2000, 0, 2000, 4000}));
    // The button stays disabled until nextAchievement names something to play for.
    EXPECT_FALSE(menu().achievementMenu().mc->part("startBtn")->enabled());
    EXPECT_EQ(menu().cardPlayers().currentCard(), "Jane");
}

TEST_F(MenuTest, CarouselAlternatesBetweenTwoArrangementsAndIgnoresTapsWhileSliding) {
    openedMenu();
    struct Step {
        const char* arrow;
        std::vector<double> xs;
        bool leftShown;
    };
    // A step right moves the panels by -2000, and the achievements panel goes from -2000 round to
    // 4000 instead of -4000. The step left brings it back to -2000 and sends the puzzle panel from
    // 2000 to -4000, not to the 4000 it had at the opening. The next step right takes it from
    // there to 2000 again, so from then on two arrangements alternate.
    const std::vector<Step> steps = {
        {"right", {4000, -2000, 0, 2000}, true},
        {"left", {-2000, 0, 2000, -4000}, false},
        {"right", {4000, -2000, 0, 2000}, true},
        {"left", {-2000, 0, 2000, -4000}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arrow);
        const auto before = panelXs();
        p.tapOn(std::string(s.arrow) == "right" ? *nav().right : *nav().left);
        EXPECT_FALSE(nav().clickable);
        p.advance(500);
        // Half-way: both arrows are tapped, neither does anything.
        const auto midway = panelXs();
        EXPECT_NE(midway, before);
        // Calling navClick directly reaches the handler whichever arrow is shown at the time. The
        // positions below must then be those of a single step, and clickable must be true again
        // 1020 ms after the tap.
        nav().navClick("left");
        nav().navClick("right");
        p.advance(520);
        EXPECT_TRUE(nav().clickable);
        EXPECT_EQ(panelXs(), s.xs);
        EXPECT_EQ(p.isShown(*nav().left), s.leftShown);
        EXPECT_EQ(p.isShown(*nav().right), !s.leftShown);
    }
    // The opponent cards in view are the ones a tap reaches.
    toCards();
    // The four steps end on the new game panel, so one more step right brings the cards to 0.
    EXPECT_EQ(menu().cardPlayers().mc->x(), 0);
    p.tapOn(*cardsPart("GoRight"));
    EXPECT_EQ(menu().cardPlayers().currentCard(), "Abby");
}

TEST_F(MenuTest, PinDragRunsTheDifficultyFromZeroTo199) {
    openedMenu();
    // Both drags go far beyond the ends of the track, so the pin has to stop at its limits instead
    // of following the finger.
    dragPin(-2000);
    EXPECT_EQ(panel().pinMC->x(), NewGamePanel::pinMinX);
    EXPECT_EQ(panel().difficulty, 0);
    EXPECT_EQ(panel().pinMC->part("cpuDifficultyTxt")->text(),
              "cpu:0 Elo " + std::to_string(levelElo(0).elo));
    EXPECT_EQ(panel().sliderMask->x(), -100);
    // The press handler is back: a second drag works, to the far right.
    dragPin(4000);
    EXPECT_EQ(panel().pinMC->x(), NewGamePanel::pinMaxX);
    EXPECT_EQ(panel().difficulty, 199);
    EXPECT_EQ(panel().pinMC->part("cpuDifficultyTxt")->text(),
              "cpu:100 Elo " + std::to_string(levelElo(199).elo));
    // The finger ended 80 units below the track, yet the pin is still at its height.
    EXPECT_EQ(panel().pinMC->y(), NewGamePanel::sliderY);
    p.tapOn(*m().newGameMc->part("startBtn"));
    EXPECT_EQ(m().difficulty(), 199);
    // The slider keeps its value at the next opening.
    m().onNewGame();
    EXPECT_EQ(panel().pinMC->part("cpuDifficultyTxt")->text(),
              "cpu:100 Elo " + std::to_string(levelElo(199).elo));
}

TEST(NewGamePanelLabel, HalfTheDifficultyRoundedHalfUp) {
    // Odd difficulties show the rounding: 1 gives 0.5 and reads 1, 75 gives 37.5 and reads 38, and
    // the top value 199 gives 99.5 and reads 100.
    const std::vector<std::pair<int, const char*>> cases = {{0, "cpu:0"},    {1, "cpu:1"},   {2, "cpu:1"},
                                                            {3, "cpu:2"},    {60, "cpu:30"}, {75, "cpu:38"},
                                                            {199, "cpu:100"}};
    for (const auto& [difficulty, text] : cases)
        EXPECT_EQ(NewGamePanel::label(difficulty), text) << difficulty;
}

TEST(NewGamePanelLabel, TheLevelsEloStandsBesideTheNumber) {
    // 19 and 20 both read "cpu:10" (9.5 rounds up), but each must carry the Elo of its own
    // difficulty, not one worked out from the halved number.
    for (const int difficulty : {0, 19, 20, 60, 137, 199}) {
        const std::string elo = std::to_string(levelElo(difficulty).elo);
        EXPECT_EQ(NewGamePanel::strengthLabel(difficulty), NewGamePanel::label(difficulty) + " Elo " + elo);
    }
}

TEST_F(MenuTest, HumanChosenThenMenuReopenedShowsTheComputerAgain) {
    openedMenu();
    p.tapOn(*m().newGameMc->part("humanSideBtn"));
    EXPECT_EQ(m().match().WhatPlayer(), Opponent::Human);
    EXPECT_TRUE(markerOn("opponentDisplayer", "humanSideBtn"));
    EXPECT_FALSE(p.isShown(*panel().pinMC));
    EXPECT_FALSE(p.isShown(*panel().sliderMC));
    p.tapOn(*m().newGameMc->part("closeBtn"));
    EXPECT_FALSE(menu().isOpen());
    EXPECT_TRUE(m().boardInputEnabled());
    p.advance(1000);
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    EXPECT_EQ(m().match().WhatPlayer(), Opponent::Human);  // until the next opening
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    EXPECT_FALSE(m().boardInputEnabled());
    EXPECT_EQ(m().match().WhatPlayer(), Opponent::Computer);
    EXPECT_TRUE(markerOn("opponentDisplayer", "computerSideBtn"));
    EXPECT_TRUE(p.isShown(*panel().pinMC));
    p.tapOn(*m().newGameMc->part("startBtn"));
    ASSERT_TRUE(game().blackPlayer);
    EXPECT_FALSE(game().blackPlayer->isHumanPlayer());
}

TEST_F(MenuTest, RandomSideGivesEachSideAboutHalfTheTime) {
    openedMenu();
    p.tapOn(*m().newGameMc->part("randomSideBtn"));
    EXPECT_EQ(m().match().playerSide(), Side::Random);
    EXPECT_TRUE(markerOn("sideDisplayer", "randomSideBtn"));
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> uniform(0, 1);
    p.setRandom([&] { return uniform(rng); });
    const int starts = 200;
    int black = 0;
    for (int i = 0; i < starts; i++) {
        m().onNewGame();
        p.tapOn(*m().newGameMc->part("startBtn"));
        black += m().match().reverse();
        ASSERT_EQ(game().whitePlayer->isHumanPlayer(), !m().match().reverse());
    }
    // Binomial(200, 1/2): 100 ± 3 standard deviations (about 21).
    EXPECT_GT(black, 79);
    EXPECT_LT(black, 121);
    // The side marker stays on random at the next opening.
    m().onNewGame();
    EXPECT_TRUE(markerOn("sideDisplayer", "randomSideBtn"));
}

TEST_F(MenuTest, BlackChosenOnThePanelTurnsTheBoardAndTheComputerMovesFirst) {
    openedMenu();
    p.tapOn(*m().newGameMc->part("blackSideBtn"));
    p.tapOn(*m().newGameMc->part("startBtn"));
    EXPECT_TRUE(m().match().reverse());
    EXPECT_EQ(record().interstitials, 1);
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }));
    EXPECT_EQ(game().currentMove, 1);
}

TEST_F(MenuTest, CardArrowsWrapAroundTheDeck) {
    openedMenu();
    toCards();
    struct Step {
        const char* button;
        const char* card;
    };
    // The full-strength player lies between the last character and the first.
    for (const Step& s : {Step{"GoLeft", "Orvane"}, Step{"GoRight", "Jane"}, Step{"GoRight", "Abby"},
                          Step{"GoLeft", "Jane"}, Step{"GoLeft", "Orvane"}, Step{"GoLeft", "Jeff"},
                          Step{"GoRight", "Orvane"}, Step{"GoLeft", "Jeff"}, Step{"GoLeft", "Flin"}}) {
        p.tapOn(*cardsPart(s.button));
        EXPECT_EQ(menu().cardPlayers().currentCard(), s.card) << s.button;
        EXPECT_EQ(menu().cardPlayers().Cards->stateLabel(), s.card);
        // card is a plain character pointer; the std::string makes this compare the text and not
        // two addresses.
        if (s.card == std::string("Orvane")) {
            ASSERT_TRUE(fullStrengthElo());
            EXPECT_EQ(cardsPart("strengthTxt")->text(),
                      "full strength Elo " + std::to_string(fullStrengthElo()->elo));
        }
    }
    EXPECT_EQ(cardsPart("strengthTxt")->text(),
              "cpu:38 Elo " + std::to_string(levelElo(75).elo));  // Flin, 75
}

TEST_F(MenuTest, TheFullStrengthCardAnswersAMoveWhenItsSecondIsUp) {
    openedMenu();
    playCharacter("Orvane");
    EXPECT_EQ(m().difficulty(), COMP_PLAYER::FULL_STRENGTH);
    EXPECT_EQ(m().match().cardLabel(), "Orvane");
    EXPECT_EQ(m()._chessMatchInfo->part("CharactersIcons")->stateLabel(), "Orvane");
    EXPECT_TRUE(m()._chessMatchInfo->visible());
    p.advance(1000);
    const auto* computer = dynamic_cast<const COMP_PLAYER*>(game().blackPlayer.get());
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(computer->fullStrength);

    // Out of the book, the reply is searched: 10000 nodes are its second.
    countSearchTimeInNodes(p.virtualThinking());
    ASSERT_TRUE(game().processString("book off"));
    play("e2", "e4");
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Thinking..."; }, 1000));
    EXPECT_EQ(game().currentMove, 1);
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 1000));
    const ThinkRequest& asked = p.virtualThinking().lastRequest();
    EXPECT_TRUE(asked.fullStrength);
    EXPECT_FALSE(asked.bookEnabled);
    const int nodes = p.virtualThinking().lastAnswer().nodes;
    EXPECT_GT(nodes, 10000);
    EXPECT_LE(nodes, 10000 + COMP_PLAYER::FULL_STRENGTH_CHECK_INTERVAL);
    // Shown after the display pause, like every computer move.
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }, 6000));
    EXPECT_TRUE(m().boardInputEnabled());
}

TEST_F(MenuTest, EveryCharacterPlaysAtItsDifficulty) {
    openedMenu();
    const std::vector<std::pair<std::string, int>> characters = {
        {"Jane", 0},  {"Abby", 1}, {"Dave", 5},  {"Eve", 10},  {"Jill", 35},
        {"Pier", 40}, {"Pat", 50}, {"Nick", 60}, {"Flin", 75}, {"Jeff", 90}};
    for (const auto& [name, difficulty] : characters) {
        SCOPED_TRACE(name);
        p.tapOn(*m().menuBTN);
        p.advance(1000);
        // The carousel keeps the cards in view from the last start on.
        if (nav().right->visible()) toCards();
        for (int i = 0; i < 10 && menu().cardPlayers().currentCard() != name; i++)
            p.tapOn(*cardsPart("GoRight"));
        p.tapOn(*cardsPart("Play_Btn"));
        EXPECT_EQ(m().difficulty(), difficulty);
        EXPECT_EQ(m().match().cardLabel(), name);
        EXPECT_EQ(m()._chessMatchInfo->part("CharactersIcons")->stateLabel(), name);
        const auto* computer = dynamic_cast<const COMP_PLAYER*>(game().blackPlayer.get());
        ASSERT_NE(computer, nullptr);
        if (name == "Flin") {
            EXPECT_EQ(computer->maxDepth, 2);
            EXPECT_EQ(computer->maxNodes, 75 * 500);
        }
        p.advance(1000);
    }
}

TEST_F(MenuTest, CardStartResetsTheClocksAndTheUsersClockStartsASecondLater) {
    openedMenu();
    m().choosePlayerSide(Side::Black);  // a card match is played with white all the same
    clocks().player = {12, 3, 1};
    clocks().opponent = {5, 4, 0};
    clocks().startOpponent();
    const int ads = record().interstitials;
    playCharacter("Dave");
    EXPECT_FALSE(m().match().reverse());
    EXPECT_TRUE(game().whitePlayer->isHumanPlayer());
    EXPECT_EQ(m().match().WhatPlayer(), Opponent::Computer);
    EXPECT_TRUE(p.isShown(*m()._chessMatchInfo));
    EXPECT_EQ(record().interstitials, ads + 1);
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:00");
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:00");
    EXPECT_FALSE(clocks().opponentRunning());
    p.advance(990);
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:00");
    p.advance(10);
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:01");
    EXPECT_TRUE(clocks().playerRunning());
    p.advance(3000);
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:04");
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:00");
    EXPECT_EQ(p.pendingDelayedCalls(call::timerPlayerListener), 1);
    // A start from the new game panel hides the panel again and keeps the counters.
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*nav().left);
    p.advance(1000);
    p.tapOn(*m().newGameMc->part("startBtn"));
    EXPECT_FALSE(m()._chessMatchInfo->visible());
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:06");
}

TEST_F(MenuTest, AMoveInTheFirstSecondOfACardMatchLeavesTheUsersClockStopped) {
    openedMenu();
    p.setRandom([] { return 0.99; });  // the computer's reply waits 5 s
    playCharacter("Jane");
    // At 800 ms the clock start set by the card match is still 200 ms away, so it falls due inside
    // the 2 s wait below, during the computer's turn.
    p.advance(800);
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }, 100));
    // The user's clock gains its second as the move is shown, then stops; the start still
    // waiting from the card start does not bring it back while the computer thinks.
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:01");
    p.advance(2000);
    EXPECT_FALSE(clocks().playerRunning());
    EXPECT_TRUE(clocks().opponentRunning());
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:01");
    // The opponent's clock also counts one second on starting, then one after each of the next
    // two: 1, 2, 3.
    EXPECT_EQ(clockText("tempoAvversario"), "00:00:03");
}

TEST_F(MenuTest, AStartDropsTheReplyOfTheGameItReplaces) {
    openedMenu();
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    p.setRandom([] { return 0.99; });  // the computer's reply waits 5 s
    tapSquare("e2");
    tapSquare("e4");
    // The reply is already in the move list here, but showing it is still a waiting call; that
    // call is what the new start must drop.
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 200));
    ASSERT_EQ(p.pendingDelayedCalls(call::ProcessWithDelay), 1);
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    playCharacter("Pat");
    // 6 s is longer than the 5 s delay, so a reply that was still waiting would have been shown by
    // now.
    p.advance(6000);
    EXPECT_EQ(game().currentMove, 0);
    EXPECT_EQ(rows(), std::vector<std::string>{""});
    EXPECT_FALSE(clocks().opponentRunning());
    EXPECT_EQ(clockText("tempoPlayer"), "00:00:06");
}

TEST_F(MenuTest, ClosingTheShellMidSlideAndMidDragLeavesNothingBehind) {
    openedMenu();
    p.tapOn(*nav().right);
    // At 300 ms the slide is still running, so the shell is closed with a tween and a drag both
    // under way.
    p.advance(300);
    p.touchDown(p.centreOf(*panel().pinMC));
    p.advance(100);
    loader.reset();
    EXPECT_FALSE(p.dragging());
    EXPECT_EQ(p.stage().numChildren(), 0);
    EXPECT_EQ(p.pendingDelayedCalls(), 0);
    EXPECT_EQ(p.runningTweens(), 0);
    // The platform outlives the shell. A finger move and 2 s of time must find no handler that
    // still points into it.
    p.touchMove({100, 100});
    p.advance(2000);
}

TEST_F(MenuTest, AchievementStartWaitsForTheNextAchievementAndHidesTheOptions) {
    openedMenu();
    AchievementMENU& a = menu().achievementMenu();
    EXPECT_EQ(a.mc->part("loginMC")->state(), 1);
    EXPECT_DOUBLE_EQ(a.mc->part("RANK")->alpha(), 0.1);
    EXPECT_DOUBLE_EQ(a.mc->part("NEXT_RANK")->alpha(), 0.1);
    a.loginClick();
    EXPECT_EQ(a.mc->part("loginMC")->state(), 2);
    const int ads = record().interstitials;
    menu().newAchievementMatch();
    EXPECT_TRUE(m().match().achievementRankMatch());
    EXPECT_EQ(m().difficulty(), 0);
    p.advance(1000);
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    EXPECT_FALSE(p.isShown(*m().options().optionsButton()));
    EXPECT_EQ(record().interstitials, ads);

    a.nextAchievement("first_win", "gold", 3, 40);
    EXPECT_TRUE(a.mc->part("startBtn")->enabled());
    EXPECT_EQ(a.mc->part("NEXT_RANK")->part("info")->text(), "win: 3 match");
    EXPECT_EQ(a.mc->part("NEXT_RANK")->part("tipo")->text(), "gold");
    EXPECT_EQ(a.mc->part("NEXT_RANK")->part("img")->stateLabel(), "gold");
    EXPECT_DOUBLE_EQ(a.mc->part("NEXT_RANK")->alpha(), 1);
    EXPECT_FALSE(a.mc->part("loginMC")->visible());
    a.playerRank("silver");
    EXPECT_EQ(a.mc->part("RANK")->part("img")->stateLabel(), "silver");
    m().onNewGame();
    menu().newAchievementMatch();
    EXPECT_EQ(m().difficulty(), 40);
    EXPECT_EQ(a._achievementID, "first_win");
    // A card start leaves the match kind as it was; a new game panel start clears it.
    m().onNewGame();
    playCharacter("Abby");
    EXPECT_TRUE(m().match().achievementRankMatch());
    m().onNewGame();
    menu().openNewGame();
    EXPECT_FALSE(m().match().achievementRankMatch());
    p.advance(1000);
    EXPECT_TRUE(p.isShown(*m().options().optionsButton()));
}

TEST_F(MenuTest, PuzzleStartLetsTheComputerPlayAtDifficultyZeroWithoutAnAdvert) {
    openedMenu();
    m().choosePlayerSide(Side::Black);
    const int ads = record().interstitials;
    menu().newPuzzleMatch();
    EXPECT_TRUE(m().match().isPuzzleGameMatch());
    EXPECT_FALSE(m().match().achievementRankMatch());
    EXPECT_FALSE(m().match().reverse());
    EXPECT_EQ(m().difficulty(), 0);
    EXPECT_EQ(record().interstitials, ads);
    EXPECT_FALSE(m()._chessMatchInfo->visible());
    ASSERT_TRUE(runUntil([&] { return game().currentMove >= 2; }, 400));
}

TEST_F(MenuTest, ClosingKeepsTheGameAndStartBeforeTheFirstGameOnlyCloses) {
    // Tapped while the menu slides away at start-up, the start button makes no game.
    p.advance(40);
    p.tapOn(*m().newGameMc->part("startBtn"));
    EXPECT_EQ(m().Game(), nullptr);
    openedMenu();
    GAME* first = m().Game();
    toCards();
    p.tapOn(*cardsPart("closeBTN"));
    EXPECT_EQ(m().Game(), first);
    EXPECT_FALSE(menu().isOpen());
    p.advance(800);
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    EXPECT_FALSE(p.isShown(*m().options().button("undo_BTN")));
    // A second tap on a start while the menu slides away makes no second game.
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*cardsPart("Play_Btn"));
    GAME* started = m().Game();
    const int ads = record().interstitials;
    p.advance(200);
    p.tapOn(*cardsPart("Play_Btn"));
    EXPECT_EQ(m().Game(), started);
    EXPECT_EQ(record().interstitials, ads);
    p.advance(1000);
    // Reopened while it slides away, the menu stays open.
    p.tapOn(*m().menuBTN);
    p.advance(1000);
    p.tapOn(*cardsPart("closeBTN"));
    p.advance(300);
    m().onNewGame();
    p.advance(1500);
    EXPECT_TRUE(p.isShown(*m().menuContainer));
    EXPECT_EQ(m().menuContainer->y(), 360);
}

}  // namespace
}  // namespace orvane::app
