// Quick reply: the new game panel's button shows the computer's moves at once instead of after
// the display pause; the choice is kept in the stored settings.
#include "shell_fixture.h"

namespace orvane::app {
namespace {

class QuickReplyTest : public ShellFixture {
protected:
    void relaunch() {
        loader.reset();
        loader = std::make_unique<GameMenuLoader>(
            p, [this](Main& main) { return recordCalls(makeShellServices(main), record_); });
        startUp();
    }
    platform::GraphicPtr button() { return m().newGameMc->part("quickReplyBtn"); }
};

TEST_F(QuickReplyTest, TheComputersMoveWaitsOnlyWithoutQuickReply) {
    struct Case {
        bool quick;
        double wait;  // ms after the user's move until the computer's move is shown
    };
    for (const Case c : {Case{false, 5000}, Case{true, 0}}) {
        SCOPED_TRACE(c.quick);
        p.setRandom([] { return 0.99; });  // the longest pause, 5 s
        startUp();
        EXPECT_EQ(button()->state(), 1);
        if (c.quick) p.tapOn(*button());
        EXPECT_EQ(m().quickReply, c.quick);
        EXPECT_EQ(button()->state(), c.quick ? 2 : 1);
        p.tapOn(*m().newGameMc->part("startBtn"));
        p.advance(1500);
        tapSquare("e2");
        tapSquare("e4");
        ASSERT_TRUE(runUntil([&] { return game().currentMove == 1; }));
        const double userMove = p.nowMs();
        ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }));
        if (c.wait > 0) {
            p.advance(userMove + c.wait - 100 - p.nowMs());
            EXPECT_NE(lastRow(), "Your move!");
            EXPECT_FALSE(m().boardInputEnabled());
        }
        p.advance(200);
        EXPECT_EQ(lastRow(), "Your move!");
        EXPECT_TRUE(m().boardInputEnabled());
        // The next case starts on a device that has stored nothing.
        loader.reset();
        p.storedValues().remove("game");
        p.storedValues().remove("settings");
        loader = std::make_unique<GameMenuLoader>(
            p, [this](Main& main) { return recordCalls(makeShellServices(main), record_); });
    }
}

TEST_F(QuickReplyTest, TheChoiceIsKeptAcrossLaunches) {
    startUp();
    p.tapOn(*button());
    ASSERT_TRUE(m().quickReply);
    p.advance(100);
    for (const bool expected : {true, false}) {
        SCOPED_TRACE(expected);
        relaunch();
        EXPECT_EQ(m().quickReply, expected);
        EXPECT_EQ(button()->state(), expected ? 2 : 1);
        if (expected) p.tapOn(*button());  // off again, kept for the next launch
        p.advance(100);
    }
}

TEST_F(QuickReplyTest, SettingsStoredBeforeTheChoiceExistedStillRead) {
    // An earlier version's settings without the reply line: the other settings are taken.
    ASSERT_TRUE(p.storedValues().set(
        "settings",
        "orvane-settings 1\nside=black\nopponent=computer\ndifficulty=80\npieces=3D\nreview=asked\n"));
    loader.reset();
    loader = std::make_unique<GameMenuLoader>(
        p, [this](Main& main) { return recordCalls(makeShellServices(main), record_); });
    startUp();
    EXPECT_EQ(m().match().playerSide(), Side::Black);
    EXPECT_FALSE(m().quickReply);
    ASSERT_TRUE(
        p.storedValues().set("settings",
                             "orvane-settings 1\nside=black\nopponent=computer\ndifficulty=80\npieces=3D\n"
                             "review=asked\nreply=soon\n"));
    relaunch();
    EXPECT_EQ(m().match().playerSide(), Side::White);  // refused as a whole
    EXPECT_FALSE(m().quickReply);
}

TEST_F(QuickReplyTest, TheSoundButtonSilencesEverySoundAndIsKept) {
    startUp();
    const platform::GraphicPtr sound = m().newGameMc->part("soundBtn");
    EXPECT_EQ(sound->state(), 2);  // on
    const size_t intro = p.soundPlays().size();
    EXPECT_EQ(intro, 1u);
    p.tapOn(*sound);
    EXPECT_FALSE(m().soundOn);
    EXPECT_EQ(sound->state(), 1);
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    tapSquare("e2");
    tapSquare("e4");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2 && lastRow() == "Your move!"; }));
    EXPECT_GE(record().sounds.size(), 3u);  // asked for: the intro and two moves
    EXPECT_EQ(p.soundPlays().size(), intro);
    // Off after a relaunch too: not even the intro plays.
    p.advance(100);
    const size_t before = p.soundPlays().size();
    relaunch();
    EXPECT_FALSE(m().soundOn);
    EXPECT_EQ(m().newGameMc->part("soundBtn")->state(), 1);
    EXPECT_EQ(p.soundPlays().size(), before);
}

}  // namespace
}  // namespace orvane::app
