// The computer thinks away from the main loop: while it does, the loop goes on, and each way of
// stopping the think (undo, a step back, help, resign, a new game, a paste, the review, the
// menu, closing the app) drops its answer, which is never played.
#include "menu_fixture.h"
#include "review_screen.h"

namespace orvane::app {
namespace {

using platform::headless::HeadlessThinking;

constexpr double thinkSeconds = 3;  // each answer comes this long after it was asked for

class ThinkingTest : public MenuFixture {
public:
    using MenuFixture::menu;
    using ShellFixture::game;
    using ShellFixture::lastRow;
    using ShellFixture::loader;
    using ShellFixture::m;
    using ShellFixture::p;
    using ShellFixture::play;
    using ShellFixture::record;
    using ShellFixture::runUntil;

    HeadlessThinking& thinking() { return p.virtualThinking(); }

    // The user's e2-e4 and the computer's request for its reply; the virtual clock then stands
    // at the request.
    void userMoveThenThink() {
        startGame();
        thinking().setThinkingSeconds(thinkSeconds);
        p.setRandom([] { return 0.0; });  // no display pause: a move is shown once it comes
        play("e2", "e4");
        ASSERT_TRUE(runUntil([&] { return thinking().requests() == 1; }, 1000));
        asked = p.nowMs();
        ASSERT_TRUE(m().computerThinking());
        ASSERT_EQ(lastRow(), "Thinking...");
    }
    void advanceTo(double ms) { p.advance(ms - p.nowMs()); }
    void unfoldOptions() {
        p.tapOn(*m().options().optionsButton());
        p.advance(800);
    }

    double asked = 0;
};

TEST_F(ThinkingTest, TheLoopGoesOnWhileTheComputerThinks) {
    userMoveThenThink();
    // The board takes no move, but the clocks run and the slide of the user's move ends.
    EXPECT_FALSE(m().boardInputEnabled());
    EXPECT_TRUE(record().clocks.opponentRunning);
    advanceTo(asked + 1000);
    EXPECT_FALSE(m().sliding());
    EXPECT_EQ(game().currentMove, 1);
    EXPECT_EQ(lastRow(), "Thinking...");
    tapSquare("d2");
    EXPECT_EQ(m().moveTo(), "");
    // The request held the game's line and the player's settings.
    const ThinkRequest& r = thinking().lastRequest();
    EXPECT_EQ(r.startFen, TEXTIO::startPosFEN);
    EXPECT_EQ(r.moves, std::vector<std::string>{"e2e4"});
    EXPECT_EQ(r.maxDepth, 2);
    EXPECT_EQ(r.maxNodes, 60 * 500);
    EXPECT_TRUE(r.tables);
    ASSERT_TRUE(runUntil([&] { return lastRow() == "Your move!"; }, 5000));
    EXPECT_EQ(game().currentMove, 2);
    EXPECT_GE(p.nowMs(), asked + thinkSeconds * 1000);
    EXPECT_TRUE(m().boardInputEnabled());
    EXPECT_EQ(thinking().requests(), 1);
}

struct StopCase {
    const char* name;
    std::function<void(ThinkingTest&)> stop;
    // What holds once the stale answer would have come, and later on.
    std::function<void(ThinkingTest&)> after;
};

class StopTest : public ThinkingTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, TheStaleAnswerIsNeverPlayed) {
    const StopCase& c = GetParam();
    userMoveThenThink();
    advanceTo(asked + 500);
    c.stop(*this);
    if (loader) {
        EXPECT_FALSE(m().computerThinking());
    }
    // The stale answer would have come by now.
    advanceTo(asked + thinkSeconds * 1000 + 100);
    c.after(*this);
}

const StopCase stopCases[] = {
    {"Undo",
     [](ThinkingTest& t) {
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("undo_BTN"));
     },
     [](ThinkingTest& t) {
         // The user's move is taken back at once and the user is to move, on the user's clock.
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_TRUE(t.m().boardInputEnabled());
         EXPECT_TRUE(t.record().clocks.playerRunning);
         EXPECT_FALSE(t.record().clocks.opponentRunning);
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_EQ(t.thinking().requests(), 1);
     }},
    {"Back",
     [](ThinkingTest& t) {
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("back_BTN"));
     },
     [](ThinkingTest& t) {
         // Stepped back over the user's move, the user is to move, on the user's clock.
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_TRUE(t.m().boardInputEnabled());
         EXPECT_TRUE(t.record().clocks.playerRunning);
         EXPECT_FALSE(t.record().clocks.opponentRunning);
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_EQ(t.thinking().requests(), 1);
         // Forward plays the user's move again, and the computer thinks afresh and answers.
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("forward_BTN"));
         ASSERT_TRUE(t.runUntil([&] { return t.lastRow() == "Your move!"; }, 10000));
         EXPECT_EQ(t.game().currentMove, 2);
         EXPECT_EQ(t.thinking().requests(), 2);
     }},
    {"Help",
     [](ThinkingTest& t) {
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("help_BTN"));
     },
     [](ThinkingTest& t) {
         // The computer thinks again, from the help on; only that answer is played.
         EXPECT_EQ(t.thinking().requests(), 2);
         EXPECT_EQ(t.game().currentMove, 1);
         ASSERT_TRUE(t.runUntil([&] { return t.lastRow() == "Your move!"; }, 5000));
         EXPECT_EQ(t.game().currentMove, 2);
         EXPECT_TRUE(t.game().pos.whiteMove);
     }},
    {"Resign",
     [](ThinkingTest& t) {
         t.unfoldOptions();
         ASSERT_TRUE(t.m().options().button("resign_BTN")->visible());
         t.p.tapOn(*t.m().options().button("resign_BTN"));
         t.p.tapOn(*t.m().options().button("resign_BTN"));  // the second tap confirms
     },
     [](ThinkingTest& t) {
         EXPECT_EQ(t.game().getGameState(), GAMESTATE::RESIGN_WHITE);
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 1);
         EXPECT_EQ(t.thinking().requests(), 1);
     }},
    {"NewGame",
     [](ThinkingTest& t) {
         t.p.tapOn(*t.m().menuBTN);
         t.p.advance(1000);
         t.p.tapOn(*t.m().newGameMc->part("startBtn"));
     },
     [](ThinkingTest& t) {
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_TRUE(t.game().pos.whiteMove);
         EXPECT_EQ(t.thinking().requests(), 1);
     }},
    {"Paste",
     [](ThinkingTest& t) {
         t.p.memoryClipboard().put("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("paste_BTN"));
         if (t.m().options().button("paste_BTN")->text() == "Sure?")
             t.p.tapOn(*t.m().options().button("paste_BTN"));
         t.p.advance(20);
     },
     [](ThinkingTest& t) {
         t.p.advance(5000);
         EXPECT_EQ(t.m().reg()->TextIO.toFEN(t.game().pos), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
         EXPECT_EQ(t.game().currentMove, 0);
         EXPECT_EQ(t.thinking().requests(), 1);
     }},
    {"Review",
     [](ThinkingTest& t) {
         // A pasted game, in which the user (on the side to move) plays: the computer thinks,
         // and the review is offered.
         t.p.memoryClipboard().put("[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 3. d3 *");
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("paste_BTN"));
         if (t.m().options().button("paste_BTN")->text() == "Sure?")
             t.p.tapOn(*t.m().options().button("paste_BTN"));
         t.p.advance(1000);
         t.play("g8", "f6");
         ASSERT_TRUE(t.runUntil([&] { return t.thinking().requests() == 2; }, 1000));
         t.unfoldOptions();
         t.p.tapOn(*t.m().options().button("review_BTN"));
         ASSERT_TRUE(t.m().reviewScreen()->isOpen());
     },
     [](ThinkingTest& t) {
         // Nothing is played or thought beneath the review; closed, the computer thinks again.
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 6);
         EXPECT_EQ(t.thinking().requests(), 2);
         t.m().reviewScreen()->close();
         ASSERT_TRUE(t.runUntil([&] { return t.lastRow() == "Your move!"; }, 10000));
         EXPECT_EQ(t.game().currentMove, 7);
         EXPECT_EQ(t.thinking().requests(), 3);
     }},
    {"Menu",
     [](ThinkingTest& t) {
         t.p.tapOn(*t.m().menuBTN);
         t.p.advance(1000);
     },
     [](ThinkingTest& t) {
         // Nothing is thought while the menu is open; closed, the computer thinks again.
         t.p.advance(5000);
         EXPECT_EQ(t.game().currentMove, 1);
         EXPECT_EQ(t.thinking().requests(), 1);
         t.menu().closeWindow();
         ASSERT_TRUE(t.runUntil([&] { return t.lastRow() == "Your move!"; }, 5000));
         EXPECT_EQ(t.game().currentMove, 2);
         EXPECT_EQ(t.thinking().requests(), 2);
     }},
    {"Close", [](ThinkingTest& t) { t.loader.reset(); },
     [](ThinkingTest& t) {
         EXPECT_FALSE(t.thinking().thinking());
         EXPECT_EQ(t.p.pendingDelayedCalls("@thinking"), 0);
         t.p.advance(5000);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, StopTest, ::testing::ValuesIn(stopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::app
