#include "shell_services.h"

#include "main_controller.h"

namespace orvane::app {

namespace {

using platform::Ease;
using platform::GraphicPtr;

// The menu reduced to what the start-up and the first games need: it opens over the board,
// and its new game panel's start button starts a game with the chosen side against the
// opponent chosen, then slides the menu away; the close button only slides it away.
class StandInMenu final : public MenuService {
public:
    StandInMenu(Main& main, std::shared_ptr<ServiceRecord> record)
        : main_(main), record_(std::move(record)) {}

    void createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) override {
        layer_ = &menuContainer;
        panel_ = main_.platform().createGraphic("newGameMc");
        menuContainer.addChild(panel_);
        main_.newGameMc = panel_;
        panel_->part("startBtn")->onTap([this, startHandler](platform::Graphic&) {
            if (startHandler) startHandler();
            openNewGame();
        });
        panel_->part("closeBtn")->onTap([this](platform::Graphic&) { commonEnd(); });
    }

    void onNewGame() override {
        record_->menuOpenings++;
        for (const GraphicPtr& b : main_.BTN_Container) b->setVisible(false);
        main_.ShowCursor("");
        main_.WhatPlayer = "computer";
        const platform::Size stage = main_.platform().stageSize();
        layer_->setVisible(true);
        open_ = true;
        main_.platform().tween(*layer_, 0.8, {.x = stage.width / 2, .y = stage.height / 2}, Ease::Out);
        main_.setBoardInput(false);
    }

    void tweenInitComplete() override {
        layer_->setVisible(false);
        if (main_.firstLaunch) return;
        for (const GraphicPtr& b : main_.BTN_Container) b->setVisible(true);
        main_.undo_BTN->setVisible(false);
        main_.help_BTN->setVisible(false);
        if (main_.achievementRankMatch) main_.gameOptBTN->setVisible(false);
        if (main_.IPAD) main_.orientBTN->setVisible(false);
    }

    int panelDifficulty() const override { return difficulty_; }
    bool isOpen() const override { return open_; }

private:
    void openNewGame() {
        if (!main_.Act) return;  // the first game is not made yet
        main_.difficulty() = difficulty_;
        main_.reverse =
            main_.playerSide == "b" || (main_.playerSide == "r" && main_.platform().random() > 0.5);
        main_.achievementRankMatch = false;
        main_.isPuzzleGameMatch = false;
        main_._chessMatchInfo->setVisible(false);
        main_.SetNewGame();
        commonEnd();
    }

    void commonEnd() {
        open_ = false;
        const double down = main_.platform().stageSize().height + layer_->bounds().height;
        main_.platform().tween(*layer_, 0.75, {.y = down}, Ease::InOut, [this] { tweenInitComplete(); });
        main_.setBoardInput(true);
    }

    Main& main_;
    std::shared_ptr<ServiceRecord> record_;
    platform::Graphic* layer_ = nullptr;
    GraphicPtr panel_;
    int difficulty_ = 60;
    bool open_ = false;
};

class StandInClocks final : public ClockService {
public:
    explicit StandInClocks(std::shared_ptr<ServiceRecord> record) : r_(std::move(record)) {}
    void startPlayer() override { set(r_->clocks.playerRunning, true, "startPlayer"); }
    void stopPlayer() override { set(r_->clocks.playerRunning, false, "stopPlayer"); }
    void startOpponent() override { set(r_->clocks.opponentRunning, true, "startOpponent"); }
    void stopOpponent() override { set(r_->clocks.opponentRunning, false, "stopOpponent"); }

private:
    void set(bool& flag, bool on, const char* call) {
        flag = on;
        r_->clocks.calls.emplace_back(call);
    }
    std::shared_ptr<ServiceRecord> r_;
};

class StandInMessages final : public MessageService {
public:
    explicit StandInMessages(std::shared_ptr<ServiceRecord> record) : r_(std::move(record)) {}
    void infoCheck(bool whiteToMove) override { r_->checks.push_back(whiteToMove); }
    void gameOver(const std::string& text) override { r_->gameOvers.push_back(text); }

private:
    std::shared_ptr<ServiceRecord> r_;
};

class StandInAudio final : public AudioService {
public:
    explicit StandInAudio(std::shared_ptr<ServiceRecord> record) : r_(std::move(record)) {}
    void playSound(const std::string& key) override { r_->sounds.push_back(key); }

private:
    std::shared_ptr<ServiceRecord> r_;
};

class StandInAds final : public AdsService {
public:
    explicit StandInAds(std::shared_ptr<ServiceRecord> record) : r_(std::move(record)) {}
    void showInterstitial() override { r_->interstitials++; }

private:
    std::shared_ptr<ServiceRecord> r_;
};

}  // namespace

ShellServices makeStandInServices(Main& main) {
    auto record = std::make_shared<ServiceRecord>();
    ShellServices s;
    s.audio = std::make_unique<StandInAudio>(record);
    s.ads = std::make_unique<StandInAds>(record);
    s.menu = std::make_unique<StandInMenu>(main, record);
    s.clocks = std::make_unique<StandInClocks>(record);
    s.messages = std::make_unique<StandInMessages>(record);
    s.record = std::move(record);
    return s;
}

}  // namespace orvane::app
