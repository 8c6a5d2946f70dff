// AUDIO and TaviADS: the three sounds by key, the moments the shell plays them, and the
// interstitial requests with their 10 s gap and the app key checks.
#include <algorithm>
#include <string>
#include <vector>

#include "audio.h"
#include "shell_fixture.h"
#include "tavi_ads.h"

namespace orvane::app {
namespace {

using platform::headless::HeadlessPlatform;

// Two different keys of 48 lowercase hex digits each, so the key seen in the init call tells which
// of the pair was chosen.
const std::string keyA = "0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string keyB = "ffffffffffffffffffffffff000000000000000000000000";

std::vector<std::string> paths(const HeadlessPlatform& p) {
    std::vector<std::string> out;
    for (const auto& s : p.soundPlays()) out.push_back(s.path);
    return out;
}

// Counts by call name because adCalls() also holds the three set-up calls, which are no request
// for an advert.
int shows(const HeadlessPlatform& p) {
    return static_cast<int>(std::count_if(p.adCalls().begin(), p.adCalls().end(),
                                          [](const auto& c) { return c.call == "showInterstitial"; }));
}

TEST(AudioTest, LoadsItsSoundsAndPlaysEachByItsKey) {
    HeadlessPlatform p;
    AUDIO audio(p);
    EXPECT_EQ(p.loadedSounds(),
              (std::vector<std::string>{"audio/ChessIntro.mp3", "audio/win.mp3", "audio/loose.mp3",
                                        "audio/move.mp3", "audio/capture.mp3", "audio/check.mp3"}));
    audio.playSound("WIN");
    audio.playSound("WIN");  // plays overlap: each starts afresh
    audio.playSound("INTRO");
    audio.playSound("LOOSE");
    audio.playSound("MOVE");
    audio.playSound("CAPTURE");
    audio.playSound("CHECK");
    EXPECT_EQ(paths(p), (std::vector<std::string>{"audio/win.mp3", "audio/win.mp3", "audio/ChessIntro.mp3",
                                                  "audio/loose.mp3", "audio/move.mp3", "audio/capture.mp3",
                                                  "audio/check.mp3"}));
}

TEST(AudioTest, AnyOtherKeyPlaysNothing) {
    HeadlessPlatform p;
    AUDIO audio(p);
    // Near misses of the real keys: wrong case, LOSE for LOOSE, a trailing space, a file path and
    // two keys run together. The match must be exact.
    for (const char* key : {"", "win", "LOSE", "INTRO ", "audio/win.mp3", "WINLOOSE"}) audio.playSound(key);
    EXPECT_TRUE(p.soundPlays().empty());
}

struct KeyCase {
    const char* manufacturer;
    std::string used;
};

TEST(TaviAdsTest, SetsTheSdkUpWithTheKeyOfTheDevicesPlatform) {
    // Only the maker that names Android gets the first key of the pair. Neither of the others
    // does, so "Qt Debian" falls to the second key just as "Apple iOS" does.
    for (const KeyCase& c :
         {KeyCase{"Android samsung", keyA}, KeyCase{"Apple iOS", keyB}, KeyCase{"Qt Debian", keyB}}) {
        SCOPED_TRACE(c.manufacturer);
        HeadlessPlatform p;
        p.setManufacturer(c.manufacturer);
        TaviADS ads(p, {keyA, keyB});
        EXPECT_TRUE(ads.adsOn());
        EXPECT_TRUE(ads.timerAD);
        // Stops the test here when a call is missing, since the indexing below would run past the
        // end.
        ASSERT_EQ(p.adCalls().size(), 3u);
        EXPECT_EQ(p.adCalls()[0].call, "create");
        EXPECT_EQ(p.adCalls()[1].call, "disableLocationPermissionCheck");
        EXPECT_EQ(p.adCalls()[2].call, "init");
        EXPECT_EQ(p.adCalls()[2].appKey, c.used);
    }
}

TEST(TaviAdsTest, AKeyOfAnyOtherFormIsRefusedAndAdvertsStayOff) {
    const std::vector<std::string> bad = {
        "",
        keyA.substr(1),  // 47 characters
        keyA + "0",      // 49
        "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF",
        "0123456789abcdeg0123456789abcdef0123456789abcdef",
        "0123456789abcdef 123456789abcdef0123456789abcdef",
    };
    for (const std::string& key : bad) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(TaviADS::validAppKey(key));
        HeadlessPlatform p;
        p.setManufacturer("Android");
        TaviADS ads(p, {key, keyB});  // the iOS key is fine but not this device's
        EXPECT_FALSE(ads.adsOn());
        ads.lanciaFullAd();
        // Twenty seconds is well past the 10 s gap, so the second request cannot be held back by
        // the gap. Only the refused key explains why nothing is asked.
        p.advance(20000);
        ads.lanciaFullAd();
        // Empty means that not even "create" was called: the key is checked before the SDK is
        // touched.
        EXPECT_TRUE(p.adCalls().empty());
        ASSERT_FALSE(p.logLines().empty());
        EXPECT_NE(p.logLines().back().find("adverts are off"), std::string::npos);
    }
    EXPECT_TRUE(TaviADS::validAppKey(keyA));
    EXPECT_TRUE(TaviADS::validAppKey(configuredAdKeys().android));
    EXPECT_TRUE(TaviADS::validAppKey(configuredAdKeys().ios));
}

TEST(TaviAdsTest, AtMostOneInterstitialEveryTenSeconds) {
    HeadlessPlatform p;
    TaviADS ads(p, {keyA, keyB});
    ads.lanciaFullAd();
    EXPECT_EQ(shows(p), 1);
    EXPECT_FALSE(ads.timerAD);
    p.advance(4000);
    ads.lanciaFullAd();  // a second match start within 10 s
    // The clock is now at 4000 + 5990 = 9990 ms, 10 ms short of the gap, so this request is
    // dropped as well.
    p.advance(5990);
    ads.lanciaFullAd();
    EXPECT_EQ(shows(p), 1);
    // The clock reaches 10010 ms. The wait runs from the request at 0 and the dropped ones at 4000
    // and 9990 must not restart it, or the timer would still be running here.
    p.advance(20);  // 10.01 s after the request
    EXPECT_TRUE(ads.timerAD);
    EXPECT_FALSE(p.timerRunning(ads.adsInterval));
    ads.lanciaFullAd();
    // The count goes from 1 to 2 with this request alone, so the dropped ones were not kept and
    // sent when the timer fired.
    EXPECT_EQ(shows(p), 2);
    EXPECT_EQ(p.adCalls().back().atMs, 10010);
    // Waiting longer changes nothing: the timer stopped when it fired.
    p.advance(30000);
    ads.lanciaFullAd();
    EXPECT_EQ(shows(p), 3);
}

TEST(TaviAdsTest, StopsItsWaitWhenItGoes) {
    HeadlessPlatform p;
    // The timer's id is copied out here because ads is destroyed at the end of the block, before
    // the last check needs it.
    platform::TimerId wait = 0;
    {
        TaviADS ads(p, {keyA, keyB});
        ads.lanciaFullAd();
        wait = ads.adsInterval;
        EXPECT_TRUE(p.timerRunning(wait));
    }
    EXPECT_FALSE(p.timerRunning(wait));
    // Runs past the moment the wait would have ended. A timer left behind would now call into an
    // object that is gone.
    p.advance(11000);
}

// The whole shell on the headless platform: what reaches the platform's sound player.
class ShellSoundTest : public ShellFixture {};

TEST_F(ShellSoundTest, IntroPlaysWhenTheFirstGameIsReady) {
    ASSERT_TRUE(runUntil([&] { return !p.soundPlays().empty(); }));
    EXPECT_TRUE(m().Act);
    EXPECT_EQ(paths(p), std::vector<std::string>{"audio/ChessIntro.mp3"});
    startGame();
    p.advance(5000);
    // Still one play after a game was started and 5 s went by: the intro belongs to the first
    // readiness, not to each match.
    EXPECT_EQ(p.soundPlays().size(), 1u);
}

TEST_F(ShellSoundTest, WinPlaysOneSecondAfterAMateByTheUsersSide) {
    startGame();
    // White mates in one: the queen on h5 takes f7, guarded by the bishop on c4, and the king on
    // e8 has no way out.
    setPosition("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
    tapSquare("h5");
    tapSquare("f7");
    ASSERT_TRUE(runUntil([&] { return !record().gameOvers.empty(); }, 200));
    const double mate = p.nowMs();
    EXPECT_EQ(m().infoBoard->part("infoText")->text(), "Game over, white mates!");
    // The intro is the first play on the list, so the result's sound is the second.
    ASSERT_TRUE(runUntil([&] { return p.soundPlays().size() == 2; }, 3000));
    EXPECT_EQ(p.soundPlays().back().path, "audio/win.mp3");
    // The time is measured from the clock reading taken once the game over was seen. The sound may
    // start from 1000 ms up to, but not including, 1020 ms after it.
    EXPECT_GE(p.soundPlays().back().atMs - mate, 1000);
    EXPECT_LT(p.soundPlays().back().atMs - mate, 1020);
    EXPECT_TRUE(p.graphicsOfKind("rect").empty());
}

TEST_F(ShellSoundTest, LossPlaysWithTheFadeWhenTheComputerMates) {
    startGame();
    // After 1. f3 e5 2. g4 the computer, on black, mates with Qh4.
    setPosition("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2");
    // The limit is 8000 here against 200 for the user's mate, because the computer has to find and
    // show its move first.
    ASSERT_TRUE(runUntil([&] { return !record().gameOvers.empty(); }, 8000));
    EXPECT_EQ(record().gameOvers.back(), "Game over, black mates!");
    const double mate = p.nowMs();
    ASSERT_TRUE(runUntil([&] { return p.soundPlays().size() == 2; }, 3000));
    EXPECT_EQ(p.soundPlays().back().path, "audio/loose.mp3");
    EXPECT_GE(p.soundPlays().back().atMs - mate, 1000);
    EXPECT_LT(p.soundPlays().back().atMs - mate, 1020);
    ASSERT_TRUE(m().assolvenza);
    EXPECT_TRUE(p.isShown(*m().assolvenza));
    // Shown but still almost transparent when the sound starts, so the fade has only just begun at
    // that moment.
    EXPECT_LT(m().assolvenza->alpha(), 0.1);
    EXPECT_TRUE(m().services().menu->isOpen());
}

// Match starts from the new game panel reach the SDK through the advert wrapper of the shell.
TEST_F(ShellSoundTest, MatchStartsWithinTenSecondsAskTheSdkOnce) {
    startUp();
    ASSERT_GE(p.adCalls().size(), 3u);
    EXPECT_EQ(p.adCalls()[0].call, "create");
    EXPECT_EQ(p.adCalls()[1].call, "disableLocationPermissionCheck");
    EXPECT_EQ(p.adCalls()[2].call, "init");
    EXPECT_EQ(p.adCalls()[2].appKey, configuredAdKeys().ios);  // the headless maker is not Android
    EXPECT_EQ(shows(p), 0);
    // One start takes 2.5 s of virtual time and taps the button 1 s in. The times noted below are
    // those of the taps.
    const auto start = [&] {
        m().onNewGame();
        p.advance(1000);
        p.tapOn(*m().newGameMc->part("startBtn"));
        p.advance(1500);
    };
    // The first start taps the panel without calling onNewGame. This tap is time 0: 1.5 s and 6 s
    // follow, then 1 s inside start(), which puts the second tap at 8.5 s.
    p.tapOn(*m().newGameMc->part("startBtn"));
    p.advance(1500);
    EXPECT_EQ(shows(p), 1);
    p.advance(6000);
    start();  // 8.5 s after the first
    EXPECT_EQ(shows(p), 1);
    // The shell's own count has reached 2 while the SDK saw one request, so the shell asks at each
    // start and the gap is kept further down.
    EXPECT_EQ(record().interstitials, 2);
    // The second start ended at 10 s, so this tap falls at 11 s, past the gap.
    start();  // 11 s after the first
    EXPECT_EQ(shows(p), 2);
}

}  // namespace
}  // namespace orvane::app
