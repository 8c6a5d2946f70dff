// Layout and orientation: the scales, the overlay's start positions, the two arrangements,
// the delayed and repeated re-apply, and the orientation button.
#include <cmath>

#include "kinds.h"
#include "shell_fixture.h"

namespace orvane::app {
namespace {

using platform::Orientation;

class LayoutTest : public ShellFixture {
protected:
    LayoutTest() : ShellFixture({1920, 1080}) {}

    void expectContainer(double x, double y, double scale) {
        EXPECT_NEAR(loader->giocoContainer->x(), x, 0.05);
        EXPECT_NEAR(loader->giocoContainer->y(), y, 0.05);
        EXPECT_NEAR(loader->giocoContainer->scale(), scale, 1e-9);
    }
    void expectAt(const platform::Graphic& g, double x, double y) {
        SCOPED_TRACE(g.kind());
        EXPECT_NEAR(g.x(), x, 1e-9);
        EXPECT_NEAR(g.y(), y, 1e-9);
    }
};

TEST_F(LayoutTest, StartScalesContainerAndOverlayPositions) {
    EXPECT_TRUE(p.keptAwake());
    EXPECT_DOUBLE_EQ(loader->scalaStageLandscape, 2.56);
    EXPECT_NEAR(loader->scalaStagePortrait, 2.454545, 1e-6);
    EXPECT_EQ(m().view().x(), -240);
    EXPECT_EQ(m().view().y(), -175);
    p.advance(800);
    expectContainer(960, 432, 2.56);

    const double b = overlayButtonSize;
    expectAt(*m().orientBTN, b, 540 + b);
    expectAt(*m().gameOptionsContainer, b, 540);
    expectAt(*m().menuBTN, b, 540 - b);
    expectAt(*m().pieceSwapMC, b, 540 - 2 * b);
    expectAt(*m()._chessMatchInfo, 1920 - 120, 45);
    EXPECT_DOUBLE_EQ(m().menuContainer->scale(), 2.56);
    EXPECT_EQ(m().menuContainer->x(), 960);
    ASSERT_TRUE(runUntil([&] { return m().loadingMc != nullptr; }));
    expectAt(*m().loadingMc, 960, 540);
}

TEST_F(LayoutTest, PortraitTurnAndBack) {
    startUp();
    p.advance(1000);
    p.setOrientation(Orientation::Upright);
    p.advance(990);
    expectContainer(960, 432, 2.56);  // a second passes before anything moves
    p.advance(10 + 800);
    expectContainer(1080 / 1.75, 768, loader->scalaStagePortrait);
    EXPECT_NEAR(loader->giocoContainer->x(), 617.1, 0.05);
    EXPECT_EQ(m().list->x(), 50);
    EXPECT_EQ(m().list->y(), 450);
    EXPECT_EQ(m().list->height(), 100);
    EXPECT_FALSE(p.isShown(*m().bg->part("tacquino_right")));
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_down")));
    const double b = overlayButtonSize;
    expectAt(*m().orientBTN, 540 + b, b / 2);
    expectAt(*m().pieceSwapMC, 540 - 2 * b, b / 2);
    expectAt(*m().menuBTN, 540 - b, b / 2);
    expectAt(*m()._chessMatchInfo, 1080 - 120, 1920 - 90);
    expectAt(*m().gameOptionsContainer, 540, b / 2);
    EXPECT_NEAR(m().menuContainer->scale(), loader->scalaStagePortrait, 1e-9);

    p.setOrientation(Orientation::RotatedRight);
    p.advance(1800);
    expectContainer(960, 432, 2.56);
    EXPECT_EQ(m().list->x(), 410);
    EXPECT_EQ(m().list->width(), 220);
    EXPECT_EQ(m().list->height(), 150);
    EXPECT_TRUE(p.isShown(*m().bg->part("tacquino_right")));
}

TEST_F(LayoutTest, TurnAndTurnBackWithinASecondEndsInLandscapeReappliedEveryThreeSeconds) {
    startUp();
    p.advance(1000);
    p.setOrientation(Orientation::Upright);
    p.advance(500);
    p.setOrientation(Orientation::RotatedLeft);
    p.advance(500);  // the portrait arrangement is applied first
    EXPECT_NEAR(loader->scalaStagePortrait, loader->giocoContainer->scale(), 0.2);
    p.advance(500 + 800);
    expectContainer(960, 432, 2.56);
    EXPECT_EQ(m().list->y(), 110);
    EXPECT_EQ(p.pendingDelayedCalls("checkPositions"), 1);
    // Knocked out of place, the arrangement comes back with the next re-apply.
    for (int round = 0; round < 2; round++) {
        loader->giocoContainer->setPosition(0, 0);
        m().list->setPosition(0, 0);
        p.advance(3000 + 800);
        expectContainer(960, 432, 2.56);
        EXPECT_EQ(m().list->x(), 410);
        EXPECT_EQ(p.pendingDelayedCalls("checkPositions"), 1);
    }
}

TEST_F(LayoutTest, TurnBeforeTheListExistsMovesEverythingElse) {
    p.setOrientation(Orientation::Upright);
    p.advance(1010);  // the portrait arrangement is applied while the tables are still being built
    EXPECT_FALSE(m().list);
    p.advance(800);
    expectContainer(1080 / 1.75, 768, loader->scalaStagePortrait);
    startUp();
    ASSERT_TRUE(m().list);
    EXPECT_EQ(m().list->y(), 110);
    p.advance(3000);  // the re-apply now moves the list too
    EXPECT_EQ(m().list->y(), 450);
}

TEST_F(LayoutTest, ReopenedMenuFollowsTheArrangementButAClosedOneStaysAway) {
    startGame();
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    p.setOrientation(Orientation::Upright);
    p.advance(1000 + 800 + 3000 + 800);
    EXPECT_FALSE(p.isShown(*m().menuContainer));
    // Buttons in the in-game group are shown once the menu has gone.
    EXPECT_TRUE(p.isShown(*m().menuBTN));
    p.tapOn(*m().menuBTN);
    p.advance(3000 + 800);
    EXPECT_TRUE(p.isShown(*m().menuContainer));
    EXPECT_NEAR(m().menuContainer->y(), 960, 1e-9);
}

TEST_F(LayoutTest, OrientationButtonAlternatesItsRequests) {
    startGame();
    p.setFollowOrientationRequests(false);
    ASSERT_TRUE(p.isShown(*m().orientBTN));
    for (int i = 0; i < 3; i++) p.tapOn(*m().orientBTN);
    EXPECT_EQ(
        p.orientationRequests(),
        (std::vector<Orientation>{Orientation::Upright, Orientation::RotatedRight, Orientation::Upright}));
    EXPECT_FALSE(p.isShown(*m().undo_BTN));
    EXPECT_FALSE(p.isShown(*m().help_BTN));
}

TEST(LayoutOnAnIpad, OrientationButtonStaysHidden) {
    platform::headless::HeadlessPlatform p({1024, 768}, 3);
    p.setOsText("iPadOS 17");
    registerKinds(p);
    GameMenuLoader loader(p);
    Main& m = *loader.gioco;
    for (double t = 0; t < 10000 && !m.Act; t += 20) p.advance(20);
    ASSERT_TRUE(m.Act);
    p.tapOn(*m.newGameMc->part("startBtn"));
    p.advance(1500);
    EXPECT_TRUE(m.IPAD);
    EXPECT_TRUE(p.isShown(*m.menuBTN));
    EXPECT_FALSE(p.isShown(*m.orientBTN));
}

}  // namespace
}  // namespace orvane::app
