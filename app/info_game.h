// INFO_GAME, the banner at the top of the screen: check and game-over messages that slide in
// and out, and once per run of the app the question whether the user likes it, which leads to
// the store's review page or to a feedback mail (RateApp).
#pragma once

#include <string>

#include "platform.h"
#include "shell_services.h"

namespace orvane::app {

class INFO_GAME final : public MessageService {
public:
    static constexpr double slideSeconds = 3;     // each way of a message
    static constexpr double questionSeconds = 1;  // the question's slide in
    // A short notice ("Game copied") is read at once: a quick slide each way, a pause between.
    static constexpr double noticeSlideSeconds = 0.25;
    static constexpr double noticeHoldSeconds = 2.5;

    static constexpr const char* whiteInCheck = "White King in Check!";
    static constexpr const char* blackInCheck = "Black King in Check!";
    static constexpr const char* question = "Do you like Orvane?";
    static constexpr const char* afterLike = "Great, please review the app!";
    static constexpr const char* afterDislike = "Sorry, please tell us more!";

    explicit INFO_GAME(platform::Platform& platform);
    ~INFO_GAME() override;
    INFO_GAME(const INFO_GAME&) = delete;
    INFO_GAME& operator=(const INFO_GAME&) = delete;

    // Wires the banner's buttons and hides ok, like and dislike.
    void onStage(const platform::GraphicPtr& banner) override;

    void infoCheck(bool whiteToMove) override;
    void gameOver(const std::string& text) override;
    void notice(const std::string& text) override;
    bool reviewAsked() const override { return stopAskin4Review; }
    void setReviewAsked(bool asked) override { stopAskin4Review = asked; }

    void startTween();
    void makeThisInvisible();
    void askReview();
    void makeaReview();
    void iDontLike();
    void okBTNevent();

    const platform::GraphicPtr& banner() const { return banner_; }

    bool willAsk4Review = false;
    bool stopAskin4Review = false;
    bool iLikeApp = true;

private:
    // Stops what the banner was doing and puts it, shown and fitted to the stage's width,
    // above the screen.
    void placeAbove();
    void setText(const std::string& text);
    void showAnswers(bool like, bool ok);

    platform::Platform& platform_;
    platform::GraphicPtr banner_;
};

}  // namespace orvane::app
