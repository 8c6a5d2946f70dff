#include "game_menu_loader.h"

#include <optional>

#include "layout.h"
#include "review_screen.h"

namespace orvane::app {

using platform::Ease;
using platform::Orientation;

namespace {

constexpr double slideSeconds = 0.8;
constexpr double turnDelaySeconds = 1;
constexpr double reapplySeconds = 3;

}  // namespace

GameMenuLoader::GameMenuLoader(platform::Platform& platform, ShellServicesFactory services)
    : platform_(platform), services_(std::move(services)) {
    init();
}

GameMenuLoader::~GameMenuLoader() {
    platform_.onResize({});
    platform_.onOrientationChange({});
    for (const char* target : {call::landscapeView, call::portraitView, call::checkPositions})
        platform_.killDelayedCallsTo(target);
    if (giocoContainer) {
        platform_.killTweensOf(*giocoContainer);
        giocoContainer->removeFromParent();
    }
    if (gioco) gioco->onMatchInfoChanged = {};
    gioco.reset();
}

void GameMenuLoader::init() {
    platform_.keepAwake(true);
    // The stage is top-left aligned and unscaled on every platform. A resize makes the game if
    // it has not been made yet, and otherwise lays the screen out again for the new size.
    platform_.onResize([this] { onResize(); });
    initGame();
}

void GameMenuLoader::onResize() {
    if (firstStart) {
        initGame();
        return;
    }
    arrange(kind_);
}

void GameMenuLoader::initGame() {
    if (!firstStart) return;
    firstStart = false;
    giocoContainer = platform_.createContainer();
    gioco = std::make_unique<Main>(platform_, services_);
    platform_.stage().addChild(giocoContainer);
    giocoContainer->addChild(gioco->viewPtr());
    gioco->inseritoInStage();
    gioco->view().setPosition(mainOffset.x, mainOffset.y);
    gioco->onMatchInfoChanged = [this] { arrange(kind_); };
    // Nothing is on the screen yet to slide from: the first frame has everything in place.
    arrange(platform::isLandscape(platform_.orientation()) ? "landscape" : "portrait", false);
    listenToOrientation();
}

void GameMenuLoader::listenToOrientation() {
    platform_.onOrientationChange([this](Orientation o) { onChange(o); });
}

// Each change is applied a second later; a second change within that second does not cancel
// the first, so both arrangements follow in order.
void GameMenuLoader::onChange(Orientation o) {
    if (platform::isLandscape(o)) {
        platform_.delayedCall(turnDelaySeconds, call::landscapeView, [this] { landscapeView(); });
    } else {
        platform_.delayedCall(turnDelaySeconds, call::portraitView, [this] { portraitView(); });
    }
}

void GameMenuLoader::landscapeView() {
    arrange("landscape");
    reapplyLater("landscape");
}

void GameMenuLoader::portraitView() {
    arrange("portrait");
    reapplyLater("portrait");
}

void GameMenuLoader::checkPositions(const std::string& kind) {
    if (kind == "portrait") {
        portraitView();
    } else {
        landscapeView();
    }
}

void GameMenuLoader::arrange(const std::string& kind, bool animate) {
    Main& m = *gioco;
    // The option buttons unfold along the column or the row; turned the other way they go back
    // at once, as they do for the orientation button.
    if (kind != kind_) m.hideGameOptions();
    kind_ = kind;
    const bool landscape = kind == "landscape";
    const ScreenLayout l = computeLayout({.screen = platform_.fullScreenSize(),
                                          .landscape = landscape,
                                          .matchInfoShown = m._chessMatchInfo->visible()});

    // The board side changes at once; the container and the overlay slide.
    m.board().setBoardSide(l.side);
    const platform::Rect& back = l.side.listBackdrop;
    for (const char* name : {"tacquino_right", "tacquino_down"}) {
        const platform::GraphicPtr part = m.bg->part(name);
        part->setPosition(back.x, back.y);
        part->setSize(back.width, back.height);
    }
    m.bg->part("tacquino_right")->setVisible(landscape);
    m.bg->part("tacquino_down")->setVisible(!landscape);
    if (m.list) {
        m.list->setPosition(l.side.list.x, l.side.list.y);
        m.list->setSize(l.side.list.width, l.side.list.height);
    }
    if (m.moreGamesMc) m.moreGamesMc->setPosition(l.side.moreGames.x, l.side.moreGames.y);
    if (m.boardOrderDisplayer) m.boardOrderDisplayer->setPosition(l.side.boardOrder.x, l.side.boardOrder.y);
    m.board().placeTrays();

    // A slide only where something is to move: the re-apply every 3 s then draws nothing.
    const auto slide = [this, animate](platform::Graphic& g, const platform::TweenTo& to) {
        const auto differs = [](const std::optional<double>& want, double now) {
            return want && *want != now;
        };
        if (!differs(to.x, g.x()) && !differs(to.y, g.y()) && !differs(to.scale, g.scale())) return;
        if (animate) {
            platform_.tween(g, slideSeconds, to, Ease::Out);
            return;
        }
        if (to.x) g.setX(*to.x);
        if (to.y) g.setY(*to.y);
        if (to.scale) g.setScale(*to.scale);
    };
    slide(*giocoContainer, {.x = l.container.x, .y = l.container.y, .scale = l.scale});
    // While the menu is closed or sliding away its layer keeps its height, so a re-apply never
    // brings it back or cuts its closing slide short.
    if (m.services().menu->isOpen()) {
        slide(*m.menuContainer, {.x = l.menu.x, .y = l.menu.y, .scale = l.menuScale});
    } else {
        slide(*m.menuContainer, {.x = l.menu.x, .scale = l.menuScale});
    }
    slide(*m.orientBTN, {.x = l.orient.x, .y = l.orient.y});
    slide(*m.pieceSwapMC, {.x = l.pieceSwap.x, .y = l.pieceSwap.y});
    slide(*m.menuBTN, {.x = l.menuButton.x, .y = l.menuButton.y});
    slide(*m._chessMatchInfo, {.x = l.matchInfo.x, .y = l.matchInfo.y});
    slide(m.options().container(), {.x = l.options.x, .y = l.options.y});
    if (m.loadingMc) m.loadingMc->setPosition(l.loading.x, l.loading.y);
    if (const auto right = m.services().menu->navRight()) right->setX(l.arrowX);
    if (const auto left = m.services().menu->navLeft()) left->setX(-l.arrowX);
    if (m.reviewScreen()) m.reviewScreen()->relayout();
}

// The current arrangement comes back every 3 s until another change replaces it.
void GameMenuLoader::reapplyLater(const std::string& kind) {
    platform_.killDelayedCallsTo(call::checkPositions);
    platform_.delayedCall(reapplySeconds, call::checkPositions, [this, kind] { checkPositions(kind); });
}

// Tap on the orientation button: the first asks for upright, the next for landscape, and so on.
void Main::reOrientScreen() {
    hideGameOptions();
    platform_.requestOrientation(orientType ? Orientation::Upright : Orientation::RotatedRight);
    orientType = !orientType;
}

}  // namespace orvane::app
