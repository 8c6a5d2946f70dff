// The headless display tree: kinds, parts and states, hit testing, taps, drags, the list
// control, device events and the recorded services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless_platform.h"

namespace orvane::platform::headless {
namespace {

// Sets up the scene whose numbers the tests below rely on. The panel covers x 100 to 400 and y 100
// to 300 of the stage. Its button is centred on (150, 160), so it covers x 100 to 200 and y 140 to
// 180.
class DisplayTest : public ::testing::Test {
protected:
    DisplayTest() {
        p.registerKind("button", {.size = {100, 40}, .pivot = {0.5, 0.5}, .stateLabels = {"up", "down"}});
        p.registerKind(
            "panel", {.size = {300, 200},
                      .parts = {{.name = "ok", .kind = "button", .position = {50, 60}},
                                {.name = "infoText", .position = {0, 0}, .size = {300, 30}, .text = "hi"}}});
        p.registerKind("deck", {.size = {60, 80}, .stateLabels = {"Jane", "Abby", "", "Eve"}});
        p.registerKind("outer", {.size = {400, 300},
                                 .parts = {{.name = "inner", .kind = "panel", .position = {10, 10}}}});
        // The kinds must be registered before this call, as an unknown kind gives an empty graphic
        // without parts.
        panel = p.createGraphic("panel");
        panel->setPosition(100, 100);
        p.stage().addChild(panel);
        ok = panel->part("ok");
    }

    // Declared first, so the platform is built before the graphics and outlives the pointers to
    // them.
    HeadlessPlatform p;
    GraphicPtr panel;
    GraphicPtr ok;
};

TEST_F(DisplayTest, KindGivesSizePivotPartsAndText) {
    EXPECT_EQ(panel->kind(), "panel");
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(ok->kind(), "button");
    EXPECT_EQ(ok->name(), "ok");
    EXPECT_EQ(ok->parent(), panel.get());
    EXPECT_EQ(ok->width(), 100);
    EXPECT_EQ(panel->part("infoText")->text(), "hi");
    // Parts stand relative to the holder's top-left corner; this button's pivot is its centre.
    const Point okCentre = ok->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(okCentre.x, 150);
    EXPECT_DOUBLE_EQ(okCentre.y, 160);
    EXPECT_EQ(panel->numChildren(), 0);  // parts are not added children
}

TEST_F(DisplayTest, NestedPartsAreFoundNearestFirst) {
    const GraphicPtr outer = p.createGraphic("outer");
    const GraphicPtr inner = outer->part("inner");
    EXPECT_EQ(inner->kind(), "panel");
    // The outer kind has no part called ok itself, so the search has to go down into the panel it
    // holds.
    EXPECT_EQ(outer->part("ok").get(), inner->part("ok").get());
    EXPECT_EQ(inner->part("ok")->parent(), inner.get());
}

TEST_F(DisplayTest, UnknownKindAndPartDegradeQuietlyWithALogLine) {
    std::vector<std::string> sink;
    p.setLogSink([&](std::string_view line) { sink.emplace_back(line); });
    const GraphicPtr g = p.createGraphic("noSuchMc");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kind(), "noSuchMc");
    EXPECT_EQ(g->width(), 0);
    const GraphicPtr missing = panel->part("nothing");
    ASSERT_TRUE(missing);
    missing->setText("kept");
    // A text set on a placeholder is still there at the next lookup, and asking again adds no
    // second log line.
    EXPECT_EQ(panel->part("nothing")->text(), "kept");  // the same placeholder each time
    missing->removeFromParent();                        // harmless
    ASSERT_EQ(sink.size(), 2u);
    EXPECT_NE(sink[0].find("noSuchMc"), std::string::npos);
    EXPECT_NE(sink[1].find("nothing"), std::string::npos);
    // A sink receives the lines as well as the platform's own log, not in its place.
    EXPECT_EQ(p.logLines(), sink);
}

TEST_F(DisplayTest, StatesByNumberAndByLabel) {
    const GraphicPtr deck = p.createGraphic("deck");
    EXPECT_EQ(deck->state(), 1);
    EXPECT_EQ(deck->stateLabel(), "Jane");
    deck->setStateLabel("Eve");
    EXPECT_EQ(deck->state(), 4);
    deck->setState(2);
    EXPECT_EQ(deck->stateLabel(), "Abby");
    deck->setState(3);  // an unlabelled state
    EXPECT_EQ(deck->stateLabel(), "");
    // States count from 1, so 0 is raised to the first state. Unlike the unknown label below, this
    // is not logged.
    deck->setState(0);
    EXPECT_EQ(deck->state(), 1);
    deck->setState(2);
    deck->setStateLabel("Basic");  // unknown: kept as the label, the number stays
    EXPECT_EQ(deck->stateLabel(), "Basic");
    EXPECT_EQ(deck->state(), 2);
    EXPECT_EQ(p.logLines().size(), 1u);
}

TEST_F(DisplayTest, StackingOrderOfAddedChildren) {
    const GraphicPtr a = p.createContainer(), b = p.createContainer(), c = p.createContainer();
    panel->addChild(a);
    panel->addChild(b);
    panel->addChildAt(c, 0);
    EXPECT_EQ(panel->childIndex(*c), 0);
    EXPECT_EQ(panel->childIndex(*b), 2);
    // An index past the end means the top. The order goes from c, a, b to a, b, c here.
    panel->setChildIndex(*c, 99);
    EXPECT_EQ(panel->childAt(2), c);
    EXPECT_EQ(panel->childAt(3), nullptr);
    panel->addChild(a);  // re-adding moves it to the top
    EXPECT_EQ(panel->childAt(2), a);
    p.stage().addChild(b);  // a child with a parent is moved
    // Adding a again gave b, c, a; moving b to the stage then leaves c and a.
    EXPECT_EQ(panel->numChildren(), 2);
    EXPECT_EQ(b->parent(), &p.stage());
    // The panel already contains a, so allowing this would close a loop in the tree, and a walk up
    // through the parents would never end.
    a->addChild(panel);  // would put the panel inside itself: refused
    EXPECT_EQ(panel->parent(), &p.stage());
    panel->removeChild(*b);  // not a child: nothing happens
    EXPECT_EQ(b->parent(), &p.stage());
}

TEST_F(DisplayTest, HitTestFindsTheTopmostVisibleEnabledBox) {
    struct Case {
        Point at;
        std::string expect;  // name of the hit, "stage" or "none"
    };
    const auto nameAt = [&](Point at) {
        // The stage is the last thing that can be hit, so nothing at all is found only for points
        // outside it.
        const GraphicPtr hit = p.hitTest(at);
        if (!hit) return std::string("none");
        return hit.get() == &p.stage() ? std::string("stage") : hit->name();
    };
    panel->setName("panel");
    const Case cases[] = {
        {{150, 160}, "ok"},    {{100, 140}, "ok"},     // left and top edges hold
        {{200, 160}, "panel"}, {{150, 180}, "panel"},  // right and bottom edges do not
        {{399, 299}, "panel"}, {{400, 100}, "stage"}, {{99, 99}, "stage"}, {{-1, 10}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameAt(c.at), c.expect) << c.at.x << "," << c.at.y;

    ok->setAlpha(0);
    EXPECT_EQ(nameAt({150, 160}), "ok");  // opacity 0 still takes presses
    ok->setVisible(false);
    EXPECT_EQ(nameAt({150, 160}), "panel");
    ok->setVisible(true);
    panel->setEnabled(false);
    EXPECT_EQ(nameAt({150, 160}), "stage");  // everything inside a disabled graphic lets presses through
    panel->setEnabled(true);

    const GraphicPtr cover = p.createRect(10, 10, 0xff0000);
    cover->setName("cover");
    // A rectangle's origin is its top-left corner, so on the stage this one covers 145 to 155
    // across and 155 to 165 down. Added children lie above parts: (150, 160) hits the cover, and
    // (144, 160) just misses it.
    cover->setPosition(45, 55);  // panel coordinates: over the button part
    panel->addChild(cover);
    EXPECT_EQ(nameAt({150, 160}), "cover");
    EXPECT_EQ(nameAt({144, 160}), "ok");

    panel->setScale(2);
    EXPECT_EQ(nameAt({240, 220}), "ok");  // (70, 60) of the panel now lies at (240, 220)
    // At scale 2 about the panel's corner, (192, 222) maps to (46, 61) in the panel, inside the
    // cover's 45 to 55 by 55 to 65.
    EXPECT_EQ(nameAt({192, 222}), "cover");
}

TEST_F(DisplayTest, GraphicAtLooksOnlyAtOneKindAndOnlyAtShownGraphics) {
    const GraphicPtr layer = p.createContainer();
    layer->setPosition(-240, -175);
    p.stage().addChild(layer);
    const GraphicPtr king = p.createGraphic("deck");
    // The layer's offset takes this to (440 - 240, 510 - 175) = (200, 335) on the stage. The query
    // below therefore asks for exactly its top-left corner, which belongs to the box.
    king->setPosition(440, 510);
    layer->addChild(king);
    EXPECT_EQ(p.graphicAt({200, 335}, "deck"), king);
    EXPECT_EQ(p.graphicAt({200, 200}, "panel"), panel);
    EXPECT_EQ(p.graphicAt({200, 200}, "deck"), nullptr);
    layer->setEnabled(false);
    EXPECT_EQ(p.graphicAt({200, 335}, "deck"), king);  // a query, not a press
    layer->setVisible(false);
    EXPECT_EQ(p.graphicAt({200, 335}, "deck"), nullptr);
    // The king itself is still visible; being shown also requires that of its ancestors and a
    // place on the stage.
    EXPECT_FALSE(p.isShown(*king));
    EXPECT_TRUE(p.isShown(*ok));
    // Searches by kind and by name reach parts as well as added children; ok is only ever a part.
    EXPECT_EQ(p.graphicsOfKind("button"), (std::vector<GraphicPtr>{ok}));
    EXPECT_EQ(p.findByName("ok"), ok);
    EXPECT_FALSE(p.isShown(*p.createContainer()));  // not on the stage
}

// A part's position is measured from its holder's top-left corner, an added child's from its
// parent's origin (the pivot); each scales about its own origin.
TEST_F(DisplayTest, LocalToGlobalThroughPivotsPartsAndScales) {
    p.registerKind("dial", {.size = {80, 60},
                            .pivot = {0.5, 0.5},
                            .parts = {{.name = "knob", .kind = "button", .position = {20, 10}}}});
    // The dial's top-left corner is (-40, -30) from its centre. The knob at (20, 10) from that
    // corner has its origin at (-20, -20), halved to (-10, -10), which gives (190, 90). The added
    // child counts from the centre instead: (10, -10) halves to (5, -5) and gives (205, 95).
    const GraphicPtr dial = p.createGraphic("dial");
    dial->setPosition(200, 100);
    dial->setScale(0.5);
    p.stage().addChild(dial);
    const GraphicPtr knob = dial->part("knob");
    const GraphicPtr child = p.createGraphic("button");
    child->setPosition(10, -10);
    child->setScale(2);
    dial->addChild(child);
    const struct {
        const char* what;
        GraphicPtr g;
        Point local;
        Point global;
    } cases[] = {
        {"dial origin", dial, {0, 0}, {200, 100}},  {"dial corner", dial, {40, 30}, {220, 115}},
        {"part origin", knob, {0, 0}, {190, 90}},   {"part point", knob, {50, 20}, {215, 100}},
        {"child origin", child, {0, 0}, {205, 95}}, {"child point", child, {5, 5}, {210, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Point g = c.g->localToGlobal(c.local);
        EXPECT_DOUBLE_EQ(g.x, c.global.x);
        EXPECT_DOUBLE_EQ(g.y, c.global.y);
        // Runs the same pair backwards, so the inverse must undo pivot, scale and position in the
        // opposite order.
        const Point back = c.g->globalToLocal(c.global);
        EXPECT_DOUBLE_EQ(back.x, c.local.x);
        EXPECT_DOUBLE_EQ(back.y, c.local.y);
    }
}

TEST_F(DisplayTest, BoundsCoverBoxPartsAndShownChildren) {
    const GraphicPtr layer = p.createContainer();
    layer->setPosition(10, 20);
    layer->setScale(2);
    const GraphicPtr b = p.createGraphic("button");
    b->setPosition(100, 0);
    layer->addChild(b);
    // The button's centre pivot puts its box at 50 to 150 by -20 to 20 in the layer. Doubled and
    // moved by (10, 20), it starts at (110, -20) and measures 200 by 80. The result includes the
    // layer's own position and scale.
    const Rect r = layer->bounds();
    EXPECT_DOUBLE_EQ(r.x, 10 + 2 * 50);
    EXPECT_DOUBLE_EQ(r.y, 20 - 2 * 20);
    EXPECT_DOUBLE_EQ(r.width, 200);
    EXPECT_DOUBLE_EQ(r.height, 80);
    b->setVisible(false);
    // A container has no box of its own, so with its only child hidden an empty rectangle is left
    // at its position.
    const Rect empty = layer->bounds();
    EXPECT_DOUBLE_EQ(empty.width, 0);
    EXPECT_DOUBLE_EQ(empty.x, 10);
    EXPECT_DOUBLE_EQ(panel->bounds().width, 300);
}

class TouchTest : public DisplayTest {
protected:
    // Runs after the base constructor, so the panel and its button already exist and can be given
    // recorders.
    TouchTest() {
        panel->setName("panel");
        for (Graphic* g : {ok.get(), panel.get(), &p.stage()}) {
            g->onTouchDown([this](Graphic& self, Point local) {
                downs.push_back(self.name() + "@" + std::to_string(int(local.x)) + "," +
                                std::to_string(int(local.y)));
            });
            g->onTap([this](Graphic& self) { taps.push_back(self.name()); });
        }
        // Naming the stage after its handlers are set is fine, because they read the name only
        // when they run.
        p.stage().setName("stage");
    }
    std::vector<std::string> downs;
    std::vector<std::string> taps;
};

TEST_F(TouchTest, TouchDownBubblesWithThePointInEachGraphicsCoordinates) {
    p.touchDown({160, 170});
    // The press goes from the innermost graphic outwards, and the point is converted for each one.
    // The button measures from its centre, so (160, 170) is (10, 10) there but (60, 70) in the
    // panel.
    EXPECT_EQ(downs, (std::vector<std::string>{"ok@10,10", "panel@60,70", "stage@160,170"}));
    EXPECT_TRUE(taps.empty());
    p.touchUp({160, 170});
    EXPECT_EQ(taps, (std::vector<std::string>{"ok", "panel", "stage"}));
    taps.clear();
    const Point centre = p.centreOf(*ok);
    EXPECT_DOUBLE_EQ(centre.x, 150);
    EXPECT_DOUBLE_EQ(centre.y, 160);
    p.tapOn(*panel);  // (250, 200): the panel itself
    EXPECT_EQ(taps, (std::vector<std::string>{"panel", "stage"}));
}

TEST_F(TouchTest, TapRunsOnlyOnGraphicsHoldingPressAndRelease) {
    p.touchDown({150, 160});
    p.touchUp({350, 160});  // released on the panel, off the button
    // Press and release both lie within the panel and the stage, so those two are tapped while the
    // button is not.
    EXPECT_EQ(taps, (std::vector<std::string>{"panel", "stage"}));
    taps.clear();
    p.touchDown({150, 160});
    p.touchUp({600, 600});
    EXPECT_EQ(taps, (std::vector<std::string>{"stage"}));
    taps.clear();
    p.touchUp({150, 160});  // a release without a press is no tap
    EXPECT_TRUE(taps.empty());
}

TEST_F(TouchTest, HandlersMayRemoveThemselvesAndChangeTheTree) {
    // A graphic has one touch-down handler at a time, so this replaces the button's recorder and
    // no "ok@" entry appears.
    ok->onTouchDown([this](Graphic& self, Point) {
        downs.push_back("once");
        // Clears the handler while it is running, yet the next line still needs its captured
        // pointer. The platform must therefore keep the running function alive until it returns.
        self.onTouchDown({});
        panel->removeFromParent();
    });
    p.touchDown({150, 160});
    p.touchUp({150, 160});
    // The panel hears the press although it was taken off the stage midway, so the removal does
    // not break off a press on its way up.
    EXPECT_EQ(downs, (std::vector<std::string>{"once", "panel@50,60", "stage@150,160"}));
    EXPECT_EQ(taps, (std::vector<std::string>{"stage"}));  // the panel is gone at the release
    EXPECT_EQ(panel->parent(), nullptr);
}

class DragTest : public DisplayTest {
protected:
    DragTest() {
        slider->setPosition(200, 300);
        p.stage().addChild(slider);
        // The pin's x is the difficulty minus 100, so the drag range of -100 to 99 stands for 0 to
        // 199. At difficulty 60 the pin's origin lies at stage x 160.
        pin->setPosition(60 - 100, 0);  // difficulty 60
        slider->addChild(pin);
        pin->onTouchDown([this](Graphic& self, Point) {
            // The press handler goes before the drag starts, so a second press cannot start
            // another drag.
            self.onTouchDown({});
            p.startDrag(
                self, -100, 99, [this] { frames.push_back(pin->x()); }, [this] { released = true; });
        });
    }
    GraphicPtr slider = p.createContainer();
    GraphicPtr pin = p.createGraphic("deck");  // 60 x 80, top-left pivot
    std::vector<double> frames;
    bool released = false;
};

TEST_F(DragTest, DragKeepsTheOffsetToTheFingerAndClampsToTheRange) {
    p.touchDown({165, 310});  // 5 units right of the pin's origin at stage x 160
    EXPECT_TRUE(p.dragging());
    struct Case {
        double fingerX;
        double pinX;
    };
    // Finger 195 minus the offset of 5 puts the origin at stage 190, which is -10 in the slider.
    // The last case follows two clamped ones and still gives 150 - 5 - 200 = -55, so clamping must
    // not alter the stored offset.
    const Case cases[] = {{195, -10}, {1000, 99}, {-500, -100}, {150, -55}};
    for (const Case& c : cases) {
        p.touchMove({c.fingerX, 900});  // the vertical position does not matter
        EXPECT_DOUBLE_EQ(pin->x(), c.pinX) << c.fingerX;
        EXPECT_EQ(pin->y(), 0);
    }
    p.advance(100);
    // There are more calls than the four moves, so the frame callback does not depend on the
    // finger moving.
    EXPECT_EQ(frames.size(), 6u);
    EXPECT_FALSE(released);
    p.touchUp({400, 0});  // released anywhere, after a final move
    EXPECT_TRUE(released);
    EXPECT_FALSE(p.dragging());
    // The release first counts as a move to its own point, clamped to 99 with one more frame call,
    // and the release call sees that final place.
    EXPECT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames.back(), 99);
    p.touchMove({150, 310});
    EXPECT_EQ(pin->x(), 99);
}

TEST_F(DragTest, DragInAScaledParentMovesInParentUnits) {
    slider->setScale(2);
    // In the doubled slider the pin's origin lies at stage 200 - 80 = 120, and the press is one
    // unit inside it. The 50 stage units moved next are worth only 25 in the slider.
    p.touchDown({200 + 2 * -40 + 1, 301});
    p.touchMove({200 + 2 * -40 + 1 + 50, 301});
    EXPECT_DOUBLE_EQ(pin->x(), -40 + 25);
}

TEST_F(DragTest, StopDragEndsWithoutTheReleaseCall) {
    p.touchDown({165, 310});
    // Whoever stops a drag already knows that it has ended, so the release call is left out and
    // the pin stays where it was.
    p.stopDrag();
    p.touchMove({195, 310});
    p.touchUp({195, 310});
    EXPECT_FALSE(released);
    EXPECT_EQ(pin->x(), -40);
}

// The list control --------------------------------------------------------------------------

TEST(HeadlessListTest, RowsAndScrolling) {
    HeadlessPlatform p;
    const auto list = p.createList();
    EXPECT_EQ(list->kind(), "list");
    list->setSize(220, 150);
    list->setRowHeight(20);  // 7 rows in view
    list->setTextSize(16);
    list->setFont("Font1");
    EXPECT_EQ(p.fontOf(*list), "Font1");
    for (int i = 1; i <= 12; ++i) list->addRow(std::to_string(i) + ". e4 e5");
    EXPECT_EQ(list->rowCount(), 12);
    EXPECT_EQ(list->row(0), "1. e4 e5");
    EXPECT_EQ(list->row(12), "");
    EXPECT_EQ(list->row(-1), "");
    struct Case {
        int scrollTo;
        int top;
    };
    // The cases run in turn on one list, each from the top row the last one left. With 12 rows and
    // 7 in view the top row can be 5 at most. Row 8 becomes the last one in view, so the top is 8
    // - 6 = 2; row 3 is then already visible and nothing moves.
    const Case cases[] = {{12, 5}, {0, 0}, {8, 2}, {3, 2}, {-5, 0}, {99, 5}};
    for (const Case& c : cases) {
        list->scrollToRow(c.scrollTo);
        EXPECT_EQ(p.topRowOf(*list), c.top) << c.scrollTo;
    }
    list->removeAll();
    EXPECT_EQ(list->rowCount(), 0);
    // Scrolling an empty list must leave the top at 0, not at a negative row worked out from the
    // missing ones.
    list->scrollToRow(0);
    EXPECT_EQ(p.topRowOf(*list), 0);
}

// Device ------------------------------------------------------------------------------------

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        // Done before the handlers are attached, so setting up the device leaves nothing in
        // events.
        p.setFullScreenSize({1920, 1080});
        p.onResize([this] {
            events.push_back("resize " + std::to_string(int(p.stageSize().width)) + "x" +
                             std::to_string(int(p.stageSize().height)));
        });
        p.onOrientationChange([this](Orientation o) { events.push_back(std::string(orientationName(o))); });
    }
    HeadlessPlatform p{{1920, 1080}};
    std::vector<std::string> events;
};

TEST_F(DeviceTest, TurningBetweenLandscapeAndPortraitSwapsSizesAndResizesFirst) {
    EXPECT_EQ(p.orientation(), Orientation::RotatedRight);
    p.setOrientation(Orientation::Upright);
    // The resize comes first, so a handler for the orientation can already lay things out for the
    // new stage size.
    EXPECT_EQ(events, (std::vector<std::string>{"resize 1080x1920", "upright"}));
    EXPECT_EQ(p.fullScreenSize().width, 1080);
    EXPECT_EQ(p.stage().width(), 1080);
    events.clear();
    p.setOrientation(Orientation::UpsideDown);  // still portrait: no resize
    p.setOrientation(Orientation::UpsideDown);  // no change: no event
    EXPECT_EQ(events, (std::vector<std::string>{"upsideDown"}));
    events.clear();
    p.setStageSize({800, 600});
    EXPECT_EQ(events, (std::vector<std::string>{"resize 800x600"}));
    // Resizing the stage alone does not turn the device: 800 by 600 is wide, yet the orientation
    // stays portrait.
    EXPECT_EQ(p.orientation(), Orientation::UpsideDown);
}

TEST_F(DeviceTest, OrientationRequestTurnsTheDeviceLaterOrNotAtAll) {
    p.requestOrientation(Orientation::Upright);
    EXPECT_TRUE(events.empty());
    // The request is recorded at once, but the device turns only when pending work runs, so the
    // caller gets no event in the middle of its own code.
    EXPECT_EQ(p.orientationRequests(), (std::vector<Orientation>{Orientation::Upright}));
    p.runPending();
    EXPECT_EQ(events, (std::vector<std::string>{"resize 1080x1920", "upright"}));
    EXPECT_EQ(p.pendingDelayedCalls(), 0);
    events.clear();
    // Stands for a device that ignores requests: the second one is still recorded, but no event
    // follows however long the clock runs.
    p.setFollowOrientationRequests(false);
    p.requestOrientation(Orientation::RotatedRight);
    p.advance(1000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(p.orientation(), Orientation::Upright);
    EXPECT_EQ(p.orientationRequests().size(), 2u);
}

TEST(HeadlessRecordsTest, SoundsLinksAdvertsAndKeepAwake) {
    HeadlessPlatform p;
    p.setManufacturer("Android Linux");
    EXPECT_EQ(p.manufacturer(), "Android Linux");
    const auto win = p.loadSound("audio/win.mp3");
    p.advance(1000);
    win->play();
    win->play();
    // Loading is recorded once per loadSound and playing separately, each play with the clock time
    // at which it happened.
    EXPECT_EQ(p.loadedSounds(), (std::vector<std::string>{"audio/win.mp3"}));
    ASSERT_EQ(p.soundPlays().size(), 2u);
    EXPECT_EQ(p.soundPlays()[1].path, "audio/win.mp3");
    EXPECT_EQ(p.soundPlays()[1].atMs, 1000);

    p.openUrl("https://example.org/page");
    p.openMail("help@example.org", "Problems with Orvane!", "Please write here the issue.");
    // The subject and body are percent-encoded, with a space as %20 and not as a plus sign, while
    // the address keeps its @.
    EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{
                                  "https://example.org/page",
                                  "mailto:help@example.org?subject=Problems%20with%20Orvane%21"
                                  "&body=Please%20write%20here%20the%20issue.",
                              }));
    // Characters outside ASCII are encoded byte by byte from their UTF-8 form, so the last letter
    // becomes two escapes.
    EXPECT_EQ(percentEncode("a&b=c/\xc3\xa9"), "a%26b%3Dc%2F%C3%A9");

    const auto ads = p.createAdvertisingSdk();
    ads->disableLocationPermissionCheck();
    ads->init("0123abcd", AdType::Interstitial);
    ads->showInterstitial();
    // Creating the SDK object counts as a call too, so the location check sits at index 1 and init
    // at index 2.
    ASSERT_EQ(p.adCalls().size(), 4u);
    EXPECT_EQ(p.adCalls()[0].call, "create");
    EXPECT_EQ(p.adCalls()[2].call, "init");
    EXPECT_EQ(p.adCalls()[2].appKey, "0123abcd");
    EXPECT_EQ(p.adCalls()[3].call, "showInterstitial");

    EXPECT_FALSE(p.keptAwake());
    p.keepAwake(true);
    EXPECT_TRUE(p.keptAwake());
}

}  // namespace
}  // namespace orvane::platform::headless
