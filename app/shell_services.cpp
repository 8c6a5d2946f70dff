#include "shell_services.h"

#include "audio.h"
#include "controls.h"
#include "info_game.h"
#include "main_controller.h"
#include "menu.h"
#include "tavi_ads.h"

namespace orvane::app {

namespace {

using platform::Ease;
using platform::GraphicPtr;

// The menu and the clocks are the real ones; these note the openings and the clock calls.
class StandInMenu final : public MenuService {
public:
    StandInMenu(std::shared_ptr<ServiceRecord> record, std::unique_ptr<MenuService> inner)
        : record_(std::move(record)), inner_(std::move(inner)) {}

    void createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) override {
        inner_->createPanels(menuContainer, std::move(startHandler));
    }
    void onNewGame() override {
        record_->menuOpenings++;
        inner_->onNewGame();
    }
    void tweenInitComplete() override { inner_->tweenInitComplete(); }
    int panelDifficulty() const override { return inner_->panelDifficulty(); }
    bool isOpen() const override { return inner_->isOpen(); }
    platform::GraphicPtr navRight() const override { return inner_->navRight(); }
    platform::GraphicPtr navLeft() const override { return inner_->navLeft(); }
    MenuService& inner() { return *inner_; }

private:
    std::shared_ptr<ServiceRecord> record_;
    std::unique_ptr<MenuService> inner_;
};

class StandInClocks final : public ClockService {
public:
    StandInClocks(std::shared_ptr<ServiceRecord> record, std::unique_ptr<ClockService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void startPlayer() override {
        set(r_->clocks.playerRunning, true, "startPlayer");
        inner_->startPlayer();
    }
    void stopPlayer() override {
        set(r_->clocks.playerRunning, false, "stopPlayer");
        inner_->stopPlayer();
    }
    void startOpponent() override {
        set(r_->clocks.opponentRunning, true, "startOpponent");
        inner_->startOpponent();
    }
    void stopOpponent() override {
        set(r_->clocks.opponentRunning, false, "stopOpponent");
        inner_->stopOpponent();
    }
    void reset() override {
        r_->clocks.playerRunning = false;
        r_->clocks.opponentRunning = false;
        r_->clocks.calls.emplace_back("reset");
        inner_->reset();
    }
    void setUpTimer() override {
        r_->clocks.calls.emplace_back("setUpTimer");
        inner_->setUpTimer();
    }
    ClockService& inner() { return *inner_; }

private:
    void set(bool& flag, bool on, const char* call) {
        flag = on;
        r_->clocks.calls.emplace_back(call);
    }
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<ClockService> inner_;
};

// The banner, the sounds and the adverts are the real ones; these note each call on the way.
class StandInMessages final : public MessageService {
public:
    StandInMessages(std::shared_ptr<ServiceRecord> record, std::unique_ptr<MessageService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void onStage(const platform::GraphicPtr& banner) override { inner_->onStage(banner); }
    void infoCheck(bool whiteToMove) override {
        r_->checks.push_back(whiteToMove);
        inner_->infoCheck(whiteToMove);
    }
    void gameOver(const std::string& text) override {
        r_->gameOvers.push_back(text);
        inner_->gameOver(text);
    }

private:
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<MessageService> inner_;
};

class StandInAudio final : public AudioService {
public:
    StandInAudio(std::shared_ptr<ServiceRecord> record, std::unique_ptr<AudioService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void playSound(const std::string& key) override {
        r_->sounds.push_back(key);
        inner_->playSound(key);
    }

private:
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<AudioService> inner_;
};

class StandInAds final : public AdsService {
public:
    StandInAds(std::shared_ptr<ServiceRecord> record, std::unique_ptr<AdsService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void showInterstitial() override {
        r_->interstitials++;
        inner_->showInterstitial();
    }

private:
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<AdsService> inner_;
};

}  // namespace

ShellServices makeStandInServices(Main& main) {
    auto record = std::make_shared<ServiceRecord>();
    ShellServices s;
    s.audio = std::make_unique<StandInAudio>(record, std::make_unique<AUDIO>(main.platform()));
    s.ads = std::make_unique<StandInAds>(record, std::make_unique<TaviADS>(main.platform()));
    s.menu = std::make_unique<StandInMenu>(record, std::make_unique<Menu>(main));
    s.clocks = std::make_unique<StandInClocks>(record, std::make_unique<MatchClocks>(main));
    s.messages = std::make_unique<StandInMessages>(record, std::make_unique<INFO_GAME>(main.platform()));
    s.record = std::move(record);
    return s;
}

}  // namespace orvane::app
