// The banner INFO_GAME: the check and game-over messages with their 6 s slide, the review
// question once per run, the answers and where ok leads (RateApp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_kinds.h"
#include "headless_platform.h"
#include "info_game.h"
#include "rate_app.h"

namespace orvane::app {
namespace {

using platform::GraphicPtr;

// Drives INFO_GAME on a headless platform, where p.advance moves time on and taps land on named
// parts of the banner. A message enters through infoCheck or gameOver, or a part is tapped, and
// the tests then read back the text, the position and what is shown. GoogleTest builds a new
// fixture for each test, so the question that comes once per run is available again every time.
// Many waits stop 100 ms before or after the 6 s end, to pin the moment of change from both sides.
class BannerTest : public ::testing::Test {
protected:
    BannerTest() : p({1280, 720}, 7), info(p) {
        registerKinds(p);
        banner = p.createGraphic("INFO_GAME");
        banner->setPosition(640, 360);
        // Hidden from the start, so a banner seen later was shown by the message itself.
        banner->setVisible(false);
        p.stage().addChild(banner);
        info.onStage(banner);
    }

    std::string text() { return banner->part("infoText")->text(); }
    bool shown(const char* part) { return p.isShown(*banner->part(part)); }
    bool questionButtons() { return shown("_like") && shown("_dislike") && !shown("_okBTN"); }
    void tap(const char* part) { p.tapOn(*banner->part(part)); }
    double h() { return banner->height(); }
    // The first game-over message of the run, played to its end: the question is up.
    void toTheQuestion() {
        // 6100 ms is just past the 6 s message, so the question is still sliding in when this
        // returns.
        info.gameOver("Game over, white mates!");
        p.advance(6100);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(text(), INFO_GAME::question);
    }

    // Declared before info, which is constructed from it; members are also destroyed in reverse
    // order, so the platform outlives info.
    platform::headless::HeadlessPlatform p;
    INFO_GAME info;
    GraphicPtr banner;
};

TEST_F(BannerTest, StartsWithItsAnswerButtonsHidden) {
    // Made visible first, so the check below is about the buttons themselves; _close serves as the
    // contrast.
    banner->setVisible(true);
    EXPECT_FALSE(shown("_like") || shown("_dislike") || shown("_okBTN"));
    EXPECT_TRUE(shown("_close"));
}

TEST_F(BannerTest, CheckMessageSlidesInAndOutThenHidesItselfWithoutTheQuestion) {
    // The second colour starts from the banner the first one left hidden, so showing it again is
    // covered too.
    for (const bool white : {true, false}) {
        SCOPED_TRACE(white);
        info.infoCheck(white);
        EXPECT_EQ(text(), white ? "White King in Check!" : "Black King in Check!");
        EXPECT_TRUE(p.isShown(*banner));
        EXPECT_EQ(banner->x(), 640);
        EXPECT_EQ(banner->y(), -h());
        // Ease-in-out over 3 s from -h to h/2: slow at the start, half way at 1.5 s.
        p.advance(750);
        // The path is 1.5 h long, and 750 of 3000 ms is a quarter of the time, hence easeValue at
        // 0.25.
        EXPECT_NEAR(banner->y(), -h() + 1.5 * h() * platform::easeValue(platform::Ease::InOut, 0.25), 0.01);
        p.advance(750);
        EXPECT_NEAR(banner->y(), -h() + 0.75 * h(), 0.01);
        p.advance(1500);
        EXPECT_NEAR(banner->y(), h() / 2, 0.01);
        // The steps add up to 5900 ms here and to 6100 ms after the next one.
        p.advance(2900);
        EXPECT_TRUE(p.isShown(*banner));
        p.advance(200);
        EXPECT_FALSE(p.isShown(*banner));
        EXPECT_FALSE(info.stopAskin4Review);
        p.advance(10000);
        EXPECT_FALSE(p.isShown(*banner));
        EXPECT_EQ(p.runningTweensOf(*banner), 0);
    }
}

TEST_F(BannerTest, ANewMessageRestartsTheSlide) {
    info.infoCheck(true);
    p.advance(4000);
    info.infoCheck(false);
    EXPECT_EQ(banner->y(), -h());
    // 4000 + 5900 = 9900 ms, just short of the second message's end at 10000 ms.
    p.advance(5900);  // the first message would have ended at 6 s
    EXPECT_TRUE(p.isShown(*banner));
    EXPECT_EQ(text(), "Black King in Check!");
    p.advance(200);
    EXPECT_FALSE(p.isShown(*banner));
}

TEST_F(BannerTest, FirstGameOverMessageLeadsToTheQuestionWhenItEnds) {
    info.gameOver("Game over, black mates!");
    EXPECT_EQ(text(), "Game over, black mates!");
    // Set as soon as the message starts; when the question appears this flag drops and
    // stopAskin4Review takes over, which marks the question as used for the run.
    EXPECT_TRUE(info.willAsk4Review);
    p.advance(5900);
    EXPECT_EQ(text(), "Game over, black mates!");
    EXPECT_FALSE(shown("_like"));
    p.advance(200);
    EXPECT_EQ(text(), "Do you like Orvane?");
    EXPECT_TRUE(questionButtons());
    EXPECT_FALSE(info.willAsk4Review);
    EXPECT_TRUE(info.stopAskin4Review);
    // One second in from above, then it stays.
    EXPECT_LT(banner->y(), 0);
    p.advance(1000);
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);
    p.advance(20000);
    EXPECT_TRUE(p.isShown(*banner));
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);

    tap("_close");
    EXPECT_FALSE(p.isShown(*banner));
    EXPECT_FALSE(shown("_like") || shown("_dislike") || shown("_okBTN"));

    // Later game-over messages of the run end like a check message.
    info.gameOver("Game over, white mates!");
    p.advance(6100);
    EXPECT_FALSE(p.isShown(*banner));
    EXPECT_EQ(text(), "Game over, white mates!");
}

TEST_F(BannerTest, ClosingTheFirstGameOverMessageAsksAtOnceAndTheQuestionStays) {
    info.gameOver("Game over, white mates!");
    p.advance(2000);
    tap("_close");
    EXPECT_EQ(text(), "Do you like Orvane?");
    EXPECT_TRUE(questionButtons());
    // The question starts its own slide from the top, not from where the closed message stood.
    EXPECT_EQ(banner->y(), -h());
    // The message's slide would have ended at 6 s and hidden the banner.
    p.advance(8000);
    EXPECT_TRUE(p.isShown(*banner));
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);
    EXPECT_EQ(text(), "Do you like Orvane?");

    tap("_close");
    EXPECT_FALSE(p.isShown(*banner));
    info.gameOver("Game over, draw by stalemate!");
    p.advance(1000);
    tap("_close");
    EXPECT_FALSE(p.isShown(*banner));
}

TEST_F(BannerTest, CloseHidesACheckMessageAtOnce) {
    info.infoCheck(true);
    p.advance(1000);
    tap("_close");
    EXPECT_FALSE(p.isShown(*banner));
    EXPECT_EQ(p.runningTweensOf(*banner), 0);
    // Closing a check message does not use up the question.
    EXPECT_FALSE(info.stopAskin4Review);
}

TEST_F(BannerTest, AMessageDuringTheQuestionReplacesItAndKeepsItsButtonsUntilHidden) {
    toTheQuestion();
    info.infoCheck(false);
    EXPECT_EQ(text(), "Black King in Check!");
    // The check message changes the text but leaves the answer buttons up; they go when its 6 s
    // are over.
    EXPECT_TRUE(questionButtons());
    p.advance(6100);
    EXPECT_FALSE(p.isShown(*banner));
    EXPECT_FALSE(shown("_like") || shown("_dislike"));
}

struct AnswerCase {
    const char* manufacturer;
    const char* answer;  // "_like" or "_dislike"
    const char* text;
    std::string url;
};

TEST_F(BannerTest, OkAfterAnAnswerOpensTheReviewPageOrTheFeedbackMail) {
    // The expected subject and body are percent-encoded: %20 is a space and %21 an exclamation
    // mark.
    const std::string mail = "mailto:" + RateApp::supportMail() +
                             "?subject=Problems%20with%20Orvane%21&body=Please%20write%20here%20the%20issue.";
    // "Android" counts anywhere in the manufacturer text, but case matters: "Google Android 14"
    // gives the Android page, while "android" gives the iOS one. A dislike leads to the same mail
    // on both.
    const std::vector<AnswerCase> cases = {
        {"Android samsung", "_like", "Great, please review the app!", RateApp::androidReviewPage()},
        {"Google Android 14", "_like", "Great, please review the app!", RateApp::androidReviewPage()},
        {"Apple iOS", "_like", "Great, please review the app!", RateApp::iosReviewPage()},
        {"android", "_like", "Great, please review the app!", RateApp::iosReviewPage()},
        {"Android samsung", "_dislike", "Sorry, please tell us more!", mail},
        {"Apple iOS", "_dislike", "Sorry, please tell us more!", mail},
    };
    // Were the two pages equal, the cases could not tell which one was chosen.
    ASSERT_NE(RateApp::androidReviewPage(), RateApp::iosReviewPage());
    toTheQuestion();
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::string(c.manufacturer) + " " + c.answer);
        // The answer buttons come back with the question; here they are shown by hand.
        banner->part("_like")->setVisible(true);
        banner->part("_dislike")->setVisible(true);
        p.setManufacturer(c.manufacturer);
        tap(c.answer);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(info.iLikeApp, std::string(c.answer) == "_like");
        EXPECT_FALSE(shown("_like") || shown("_dislike"));
        ASSERT_TRUE(shown("_okBTN"));
        // The list of opened addresses grows over the cases, so the count is taken before each ok
        // to prove that one tap opens exactly one.
        const size_t opened = p.openedUrls().size();
        tap("_okBTN");
        ASSERT_EQ(p.openedUrls().size(), opened + 1);
        EXPECT_EQ(p.openedUrls().back(), c.url);
        EXPECT_TRUE(p.isShown(*banner));  // the banner stays until closed
    }
    tap("_close");
    EXPECT_FALSE(p.isShown(*banner));
}

// A short notice is down within 0.3 s, stays to be read, and goes by itself; a message that
// comes meanwhile takes the banner over.
TEST_F(BannerTest, ANoticeIsDownAtOnceAndGoesAfterAWhile) {
    info.notice("Game copied");
    p.advance(300);
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);
    EXPECT_EQ(text(), "Game copied");
    p.advance(2000);
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);
    p.advance(1000);
    EXPECT_FALSE(p.isShown(*banner));

    info.notice("Draw offer declined");
    p.advance(1000);
    info.infoCheck(true);
    p.advance(3000);  // past the notice's end: the check message is still down
    EXPECT_EQ(text(), INFO_GAME::whiteInCheck);
    EXPECT_NEAR(banner->y(), h() / 2, 0.01);
}

// On a phone narrower than the banner, every message fits the screen, its close button on it.
TEST(BannerOnAPhoneTest, TheBannerFitsTheScreensWidth) {
    platform::headless::HeadlessPlatform p({390, 844}, 7);
    registerKinds(p);
    INFO_GAME info(p);
    const GraphicPtr banner = p.createGraphic("INFO_GAME");
    banner->setVisible(false);
    p.stage().addChild(banner);
    info.onStage(banner);
    ASSERT_GT(banner->width(), 390);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i == 0 ? "a notice" : "a game over");
        if (i == 0) {
            info.notice("Game copied");
        } else {
            info.gameOver("Game over, white mates!");
        }
        p.advance(i == 0 ? 300 : 3000);
        for (const GraphicPtr& g : {banner, banner->part("_close")}) {
            const platform::Rect r = g->bounds();
            const platform::Graphic* parent = g->parent();
            const platform::Point a = parent->localToGlobal({r.x, r.y});
            const platform::Point b = parent->localToGlobal({r.x + r.width, r.y + r.height});
            EXPECT_GE(a.x, 0);
            EXPECT_LE(b.x, 390);
            EXPECT_GE(a.y, 0);
        }
    }
}

}  // namespace
}  // namespace orvane::app
