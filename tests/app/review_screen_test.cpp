// The review screen by taps: "Review" offered for a pasted game, the review running away from
// the main loop with its progress, the graph and the move cells stepping to a marked move with the
// better move shown, "Copy game" writing the marks, "Try again" from the marked move, and the
// review kept across a relaunch.
#include "review_screen.h"

#include <algorithm>
#include <functional>

#include "headless_clipboard.h"
#include "shell_fixture.h"
#include "textio.h"

namespace orvane::app {
namespace {

// Black gives its queen away at its second move (move index 3); White does not take it.
constexpr const char* blunderGame = "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Qg5 3. d3 *";
constexpr int queenMove = 3;
constexpr const char* beforeQueenMove = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";

class ReviewScreenTest : public ShellFixture {
protected:
    explicit ReviewScreenTest(platform::Size screen = {1280, 720}) : ShellFixture(screen) {}

    ReviewScreen& screen() { return *m().reviewScreen(); }
    platform::headless::HeadlessClipboard& clip() { return p.memoryClipboard(); }

    void unfold() {
        p.tapOn(*m().options().optionsButton());
        p.advance(800);
    }
    void pasteGame(const char* pgn) {
        clip().put(pgn);
        unfold();
        p.tapOn(*m().options().button("paste_BTN"));
        if (m().options().button("paste_BTN")->text() == "Sure?") p.tapOn(*m().options().button("paste_BTN"));
        p.advance(20);
    }
    void openReview() {
        unfold();
        ASSERT_TRUE(m().options().button("review_BTN")->visible());
        p.tapOn(*m().options().button("review_BTN"));
        ASSERT_TRUE(screen().isOpen());
    }
    bool reviewDone() { return screen().review() && screen().review()->complete(); }
    void tapButton(const char* name) {
        const platform::GraphicPtr b = screen().button(name);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->visible()) << name;
        p.tapOn(*b);
    }
    void tapCell(int moveIndex) {
        const platform::GraphicPtr cell = screen().moveCell(moveIndex);
        ASSERT_TRUE(cell) << moveIndex;
        p.tap(cell->localToGlobal({30, 10}));
    }
    // A tap on the graph over the position after `ply` moves.
    void tapGraph(int ply) {
        const GAME_REVIEW& r = *screen().review();
        const double w = screen().graph()->bounds().width / r.positionCount();
        p.tap(screen().graph()->localToGlobal({w * (ply + 0.5), 10}));
    }
    // The app closed (destroyed) and started again on the same device.
    void relaunch() {
        loader.reset();
        record_ = std::make_shared<ServiceRecord>();
        loader = std::make_unique<GameMenuLoader>(
            p, [this](Main& main) { return recordCalls(makeShellServices(main), record_); });
        startUp();
    }
    std::string cellText(int moveIndex) {
        const platform::GraphicPtr cell = screen().moveCell(moveIndex);
        return cell ? cell->childAt(cell->numChildren() - 1)->text() : "";
    }
};

TEST_F(ReviewScreenTest, ReviewsAPastedGameByTapsAndTriesAgainFromTheBlunder) {
    startGame();
    p.advance(3000);
    // A game in play with no end yet: no review offered.
    EXPECT_FALSE(m().reviewOffered());

    pasteGame(blunderGame);
    ASSERT_EQ(game().currentMove, 5);
    openReview();
    EXPECT_FALSE(m().boardInputEnabled());
    // The progress bar shows part of the way after the first answers.
    p.advance(40);
    ASSERT_FALSE(reviewDone());
    EXPECT_TRUE(screen().progressFill()->visible());
    EXPECT_NE(screen().noteText().find("Reviewing..."), std::string::npos) << screen().noteText();
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));
    p.advance(20);
    EXPECT_FALSE(screen().progressFill()->visible());
    for (const bool white : {true, false}) {
        const std::string s = screen().summaryText(white);
        EXPECT_EQ(s.rfind(white ? "White: accuracy " : "Black: accuracy ", 0), 0u) << s;
        EXPECT_TRUE(s.ends_with(", ?? 1")) << s;
    }

    // The graph goes to the position after the queen move: the move marked ?? with the capture
    // as the better move, shown on the board by its squares and in words.
    tapGraph(queenMove + 1);
    EXPECT_EQ(screen().ply(), queenMove + 1);
    EXPECT_EQ(cellText(queenMove), "2... Qg5??");
    EXPECT_EQ(screen().noteText().rfind("Best was ", 0), 0u) << screen().noteText();
    const std::optional<MoveReview> shown = screen().shownMove();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, MoveClass::Blunder);
    EXPECT_EQ(screen().noteText().substr(9, shown->betterLine.front().size() + 1),
              shown->betterLine.front() + ":");

    // Back, forward and the move cells.
    tapButton("reviewNext");
    EXPECT_EQ(screen().ply(), queenMove + 2);
    tapButton("reviewBack");
    tapButton("reviewBack");
    EXPECT_EQ(screen().ply(), queenMove);
    EXPECT_FALSE(screen().button("reviewTry")->visible());  // 2. Nf3 is a book move
    tapCell(queenMove);
    EXPECT_EQ(screen().ply(), queenMove + 1);

    // "Copy game" writes the review's marks.
    tapButton("reviewCopy");
    p.advance(20);
    const std::string copied = clip().text().value_or("");
    EXPECT_NE(copied.find("2... Qg5 $4"), std::string::npos) << copied;
    EXPECT_NE(copied.find("[%eval "), std::string::npos) << copied;

    // Try again: the position before the queen move, the user on Black against the computer.
    tapButton("reviewTry");
    EXPECT_FALSE(screen().isOpen());
    EXPECT_EQ(m().reg()->TextIO.toFEN(game().pos), beforeQueenMove);
    EXPECT_TRUE(m().match().reverse());
    EXPECT_TRUE(game().blackPlayer->isHumanPlayer());
    EXPECT_FALSE(game().whitePlayer->isHumanPlayer());
    EXPECT_TRUE(m().boardInputEnabled());
    play("d8", "g5");
    ASSERT_TRUE(runUntil([&] { return game().currentMove == 2; }, 20000));
}

// A game played here to its end (a mate between two people): Review comes with the options
// once the menu that the mate opens is closed, and finds the move that allowed the mate.
TEST_F(ReviewScreenTest, IsOfferedOnceAGamePlayedHereHasEnded) {
    twoPersonGame();
    p.advance(1500);
    for (const char* mv : {"f2f3", "e7e5", "g2g4"}) {
        play(std::string(mv, 2), std::string(mv + 2, 2));
        EXPECT_FALSE(m().reviewOffered());
    }
    play("d8", "h4");
    p.advance(3000);
    if (m().services().menu->isOpen()) {
        p.tapOn(*m().newGameMc->part("closeBtn"));
        p.advance(1000);
    }
    openReview();
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));
    const std::vector<MoveReview> moves = screen().review()->moves();
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[2].kind, MoveClass::Blunder);  // 2. g4 allows the mate
    EXPECT_EQ(moves[3].kind, MoveClass::Good);
    tapCell(2);
    EXPECT_EQ(screen().ply(), 3);
    EXPECT_TRUE(screen().button("reviewTry")->visible());
}

TEST_F(ReviewScreenTest, ARelaunchDuringTheReviewGoesOnWhereItWas) {
    startGame();
    p.advance(3000);
    pasteGame(blunderGame);
    openReview();
    p.advance(60);
    const int doneBefore = screen().review()->positionsDone();
    ASSERT_GT(doneBefore, 0);
    ASSERT_FALSE(reviewDone());
    screen().goTo(2);
    p.advance(20);

    // The app closed and started again: the screen is back at the same move and goes on.
    relaunch();
    ASSERT_TRUE(screen().isOpen());
    EXPECT_EQ(screen().ply(), 2);
    EXPECT_GE(screen().review()->positionsDone(), doneBefore);
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));

    // The same judgement as a review run through at once.
    auto whole = GAME_REVIEW::make(m().reg()->TextIO.toFEN(screen().review()->startPosition()),
                                   screen().review()->gameMoves());
    ASSERT_TRUE(whole);
    whole->run();
    EXPECT_EQ(whole->store(), screen().review()->store());

    // Closed, it stays closed at the next launch, and Review goes on with the same review.
    tapButton("reviewClose");
    EXPECT_FALSE(screen().isOpen());
    EXPECT_TRUE(m().boardInputEnabled());
    p.advance(20);
    relaunch();
    EXPECT_FALSE(screen().isOpen());
    openReview();
    EXPECT_TRUE(reviewDone());
    EXPECT_EQ(screen().ply(), 2);
}

// The review's searches run away from the main loop: between two answers the loop's other
// delayed calls and ticks run, and the judgements are those of a review run through at once.
TEST_F(ReviewScreenTest, TheMainLoopRunsBetweenTheReviewsAnswers) {
    startGame();
    p.advance(3000);
    pasteGame(blunderGame);
    openReview();
    // A call every 5 ms, noting how many positions are judged each time it runs.
    std::vector<int> seen;
    std::function<void()> probe = [&] {
        seen.push_back(screen().review()->positionsDone());
        if (!reviewDone()) p.delayedCall(0.005, "probe", probe);
    };
    p.delayedCall(0.005, "probe", probe);
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));
    p.killDelayedCallsTo("probe");
    // The probe ran while each position but the last was under way.
    for (int done = 0; done < screen().review()->positionCount(); done++)
        EXPECT_NE(std::find(seen.begin(), seen.end(), done), seen.end()) << done;
    EXPECT_EQ(p.virtualReview().requests(), screen().review()->positionCount());

    auto whole = GAME_REVIEW::make(m().reg()->TextIO.toFEN(screen().review()->startPosition()),
                                   screen().review()->gameMoves());
    ASSERT_TRUE(whole);
    whole->run();
    EXPECT_EQ(whole->store(), screen().review()->store());
}

// Closed in the middle of a position, the review drops that position's answer and asks for
// nothing more; opened again it goes on from the same position.
TEST_F(ReviewScreenTest, ClosingMidReviewDropsTheAnswerUnderWay) {
    startGame();
    p.advance(3000);
    pasteGame(blunderGame);
    openReview();
    ASSERT_TRUE(
        runUntil([&] { return screen().review()->positionsDone() == 2 && screen().judging(); }, 5000));
    ASSERT_TRUE(p.virtualReview().judging());
    const int requests = p.virtualReview().requests();
    tapButton("reviewClose");
    EXPECT_FALSE(screen().isOpen());
    EXPECT_FALSE(p.virtualReview().judging());
    p.advance(2000);
    EXPECT_EQ(screen().review()->positionsDone(), 2);
    EXPECT_EQ(p.virtualReview().requests(), requests);

    openReview();
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));
    auto whole = GAME_REVIEW::make(m().reg()->TextIO.toFEN(screen().review()->startPosition()),
                                   screen().review()->gameMoves());
    ASSERT_TRUE(whole);
    whole->run();
    EXPECT_EQ(whole->store(), screen().review()->store());
}

class ReviewScreenPhoneTest : public ReviewScreenTest {
protected:
    ReviewScreenPhoneTest() : ReviewScreenTest({390, 844}) {}
};

// On a phone held upright every part of the screen lies on it, none over another.
TEST_F(ReviewScreenPhoneTest, FitsAPhoneScreen) {
    startGame();
    p.advance(3000);
    pasteGame(blunderGame);
    openReview();
    ASSERT_TRUE(runUntil([&] { return reviewDone(); }, 5000));
    const platform::Size stage = p.stageSize();
    for (const char* name : {"reviewBack", "reviewNext", "reviewCopy", "reviewClose"}) {
        const platform::Point c = p.centreOf(*screen().button(name));
        EXPECT_TRUE(c.x > 0 && c.x < stage.width && c.y > 0 && c.y < stage.height) << name;
        EXPECT_EQ(p.hitTest(c).get(), screen().button(name).get()) << name;
    }
    const platform::Rect g = screen().graph()->bounds();
    const platform::Point corner = screen().graph()->parent()->localToGlobal({g.x + g.width, g.y + g.height});
    EXPECT_LE(corner.x, stage.width);
    EXPECT_LE(corner.y, stage.height);
}

}  // namespace
}  // namespace orvane::app
