#include "game_menu_loader.h"

namespace orvane::app {

using platform::Ease;
using platform::Orientation;

namespace {

constexpr double slideSeconds = 0.8;
// Main's place inside the game container, in game units.
constexpr double mainX = -240;
constexpr double mainY = -175;

}  // namespace

// Where an arrangement puts things; W and H are the full-screen size when it is applied.
struct GameMenuLoader::Arrangement {
    bool landscape;
    platform::Point container;
    double scale;
};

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
    gioco.reset();
}

void GameMenuLoader::init() {
    platform_.keepAwake(true);
    // The stage is top-left aligned and unscaled on every platform; the first resize makes the
    // game if it has not been made yet.
    platform_.onResize([this] { onResize(); });
    initGame();
}

void GameMenuLoader::onResize() {
    platform_.onResize({});
    initGame();
}

void GameMenuLoader::initGame() {
    if (!firstStart) return;
    firstStart = false;
    const platform::Size full = platform_.fullScreenSize();
    giocoContainer = platform_.createContainer();
    gioco = std::make_unique<Main>(platform_, services_);
    platform_.stage().addChild(giocoContainer);
    giocoContainer->addChild(gioco->viewPtr());
    gioco->inseritoInStage();
    gioco->view().setPosition(mainX, mainY);
    scalaStageLandscape = full.width / 2 / 375;
    scalaStagePortrait = full.height / 2 / 220;
    platform_.tween(*giocoContainer, slideSeconds,
                    {.x = full.width / 2, .y = full.height / 2.5, .scale = scalaStageLandscape}, Ease::Out);
    listenToOrientation();
}

void GameMenuLoader::listenToOrientation() {
    platform_.onOrientationChange([this](Orientation o) { onChange(o); });
}

// Each change is applied a second later; a second change within that second does not cancel
// the first, so both arrangements follow in order.
void GameMenuLoader::onChange(Orientation o) {
    if (platform::isLandscape(o)) {
        platform_.delayedCall(1, call::landscapeView, [this] { landscapeView(); });
    } else {
        platform_.delayedCall(1, call::portraitView, [this] { portraitView(); });
    }
}

void GameMenuLoader::landscapeView() {
    const platform::Size full = platform_.fullScreenSize();
    apply({true, {full.width / 2, full.height / 2.5}, scalaStageLandscape}, "landscape");
}

void GameMenuLoader::portraitView() {
    const platform::Size full = platform_.fullScreenSize();
    apply({false, {full.width / 1.75, full.height / 2.5}, scalaStagePortrait}, "portrait");
}

void GameMenuLoader::checkPositions(const std::string& kind) {
    if (kind == "portrait") {
        portraitView();
    } else {
        landscapeView();
    }
}

void GameMenuLoader::apply(const Arrangement& a, const std::string& kind) {
    Main& m = *gioco;
    const platform::Size full = platform_.fullScreenSize();
    const double W = full.width;
    const double H = full.height;

    m.bg->part("tacquino_right")->setVisible(a.landscape);
    m.bg->part("tacquino_down")->setVisible(!a.landscape);
    if (m.list) {
        if (a.landscape) {
            m.list->setPosition(410, 110);
            m.list->setSize(220, 150);
        } else {
            m.list->setPosition(50, 450);
            m.list->setSize(220, 100);
        }
    }

    platform_.tween(*giocoContainer, slideSeconds, {.x = a.container.x, .y = a.container.y, .scale = a.scale},
                    Ease::Out);
    // While the menu is closed or sliding away its layer keeps its height, so a re-apply never
    // brings it back or cuts its closing slide short.
    if (m.services().menu->isOpen()) {
        platform_.tween(*m.menuContainer, slideSeconds, {.x = W / 2, .y = H / 2, .scale = a.scale},
                        Ease::Out);
    } else {
        platform_.tween(*m.menuContainer, slideSeconds, {.x = W / 2, .scale = a.scale}, Ease::Out);
    }

    const double orientW = m.orientBTN->width();
    const double orientH = m.orientBTN->height();
    const double menuW = m.menuBTN->width();
    const double menuH = m.menuBTN->height();
    const double swapW = m.pieceSwapMC->width();
    const double infoW = m._chessMatchInfo->width();
    const double infoH = m._chessMatchInfo->height();
    const auto slide = [this](platform::Graphic& g, double x, double y) {
        platform_.tween(g, slideSeconds, {.x = x, .y = y}, Ease::Out);
    };
    if (a.landscape) {
        slide(*m.orientBTN, orientW, H / 2 + orientH);
        slide(*m.pieceSwapMC, swapW, H / 2 - 2 * menuH);
        slide(*m.menuBTN, menuW, H / 2 - menuH);
        slide(*m._chessMatchInfo, W - infoW / 2, infoH / 2);
        slide(*m.gameOptionsContainer, menuW, H / 2);
    } else {
        slide(*m.orientBTN, W / 2 + orientW, orientH / 2);
        slide(*m.pieceSwapMC, W / 2 - 2 * menuW, menuH / 2);
        slide(*m.menuBTN, W / 2 - menuW, menuH / 2);
        slide(*m._chessMatchInfo, W - infoW / 2, H - infoH);
        slide(*m.gameOptionsContainer, W / 2, menuH / 2);
    }
    if (const auto right = m.services().menu->navRight()) right->setX(a.landscape ? 230 : 190);
    if (const auto left = m.services().menu->navLeft()) left->setX(a.landscape ? -230 : -190);

    reapplyLater(kind);
}

// The current arrangement comes back every 3 s until another change replaces it.
void GameMenuLoader::reapplyLater(const std::string& kind) {
    platform_.killDelayedCallsTo(call::checkPositions);
    platform_.delayedCall(3, call::checkPositions, [this, kind] { checkPositions(kind); });
}

// Tap on the orientation button: the first asks for upright, the next for landscape, and so on.
void Main::reOrientScreen() {
    for (const platform::GraphicPtr& b : {undo_BTN, help_BTN}) {
        b->setPosition(gameOptBTN->x(), gameOptBTN->y());
        b->setVisible(false);
    }
    platform_.requestOrientation(orientType ? Orientation::Upright : Orientation::RotatedRight);
    orientType = !orientType;
}

}  // namespace orvane::app
