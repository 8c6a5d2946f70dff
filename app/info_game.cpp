#include "info_game.h"

#include "rate_app.h"
#include "shell_types.h"

namespace orvane::app {

using platform::Ease;

namespace {

const char* const buttonParts[] = {"_close", "_like", "_dislike", "_okBTN"};

}  // namespace

INFO_GAME::INFO_GAME(platform::Platform& platform) : platform_(platform) {}

INFO_GAME::~INFO_GAME() {
    if (!banner_) return;
    platform_.killTweensOf(*banner_);
    platform_.killDelayedCallsTo(call::noticeHold);
    for (const char* name : buttonParts) banner_->part(name)->onTap({});
}

void INFO_GAME::onStage(const platform::GraphicPtr& banner) {
    banner_ = banner;
    banner_->part("_close")->onTap([this](platform::Graphic&) { makeThisInvisible(); });
    banner_->part("_like")->onTap([this](platform::Graphic&) { makeaReview(); });
    banner_->part("_dislike")->onTap([this](platform::Graphic&) { iDontLike(); });
    banner_->part("_okBTN")->onTap([this](platform::Graphic&) { okBTNevent(); });
    // The text and the close button are always on while the banner is; said outright, since
    // the banner may be hidden while its parts are first looked up.
    banner_->part("infoText")->setVisible(true);
    banner_->part("_close")->setVisible(true);
    showAnswers(false, false);
}

void INFO_GAME::infoCheck(bool whiteToMove) {
    setText(whiteToMove ? whiteInCheck : blackInCheck);
    startTween();
}

void INFO_GAME::gameOver(const std::string& text) {
    setText(text);
    willAsk4Review = true;
    startTween();
}

void INFO_GAME::notice(const std::string& text) {
    setText(text);
    if (!banner_) return;
    placeAbove();
    const double h = banner_->height();
    platform_.tween(*banner_, noticeSlideSeconds, {.y = h / 2}, Ease::Out, [this, h] {
        platform_.delayedCall(noticeHoldSeconds, call::noticeHold, [this, h] {
            if (!banner_) return;
            platform_.tween(*banner_, noticeSlideSeconds, {.y = -h}, Ease::InOut,
                            [this] { makeThisInvisible(); });
        });
    });
}

void INFO_GAME::placeAbove() {
    platform_.killTweensOf(*banner_);
    platform_.killDelayedCallsTo(call::noticeHold);
    const double stageWidth = platform_.stageSize().width;
    banner_->setX(stageWidth / 2);
    // Narrow screens get the whole banner, its close button included, a little inside the edges.
    const double room = stageWidth - 8;
    const double w = banner_->width();
    banner_->setScale(w > room && w > 0 ? room / w : 1);
    banner_->setVisible(true);
    banner_->setY(-banner_->height());
}

// 3 s in from above the screen, 3 s back out, then the end of the message.
void INFO_GAME::startTween() {
    if (!banner_) return;
    placeAbove();
    const double h = banner_->height();
    platform_.tween(
        *banner_, slideSeconds, {.y = h / 2}, Ease::InOut, [this] { makeThisInvisible(); }, true);
}

void INFO_GAME::makeThisInvisible() {
    if (willAsk4Review && !stopAskin4Review) {
        askReview();
        return;
    }
    if (!banner_) return;
    platform_.killTweensOf(*banner_);
    platform_.killDelayedCallsTo(call::noticeHold);
    showAnswers(false, false);
    banner_->setVisible(false);
}

// The question stays on screen until the close button hides it. A tap on the close button in
// the middle of a message gets here with that message's slide still running; it is stopped
// so that its end cannot take the question away.
void INFO_GAME::askReview() {
    willAsk4Review = false;
    stopAskin4Review = true;
    if (!banner_) return;
    placeAbove();
    setText(question);
    showAnswers(true, false);
    const double h = banner_->height();
    platform_.tween(*banner_, questionSeconds, {.y = h / 2}, Ease::InOut);
}

void INFO_GAME::makeaReview() {
    setText(afterLike);
    iLikeApp = true;
    showAnswers(false, true);
}

void INFO_GAME::iDontLike() {
    setText(afterDislike);
    iLikeApp = false;
    showAnswers(false, true);
}

void INFO_GAME::okBTNevent() {
    if (iLikeApp) {
        RateApp::openRatePage(platform_);
    } else {
        RateApp::sendMail(platform_);
    }
}

void INFO_GAME::setText(const std::string& text) {
    if (banner_) banner_->part("infoText")->setText(text);
}

void INFO_GAME::showAnswers(bool likeAndDislike, bool ok) {
    if (!banner_) return;
    banner_->part("_like")->setVisible(likeAndDislike);
    banner_->part("_dislike")->setVisible(likeAndDislike);
    banner_->part("_okBTN")->setVisible(ok);
}

}  // namespace orvane::app
