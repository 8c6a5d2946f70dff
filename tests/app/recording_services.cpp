/*
 * Puts a decorator around each of five shell services: the decorator notes chosen calls in a
 * shared ServiceRecord, then hands them on to the service it owns. The app behaves as it would
 * without the wrapping, while a test reads from the record what was asked for. Notes are made
 * before the inner call, so they tell of requests and not of their outcome. Queries and several
 * setters pass through without a trace in the record.
 */
#include "recording_services.h"

namespace orvane::app {

namespace {

class RecordingMenu final : public MenuService {
public:
    RecordingMenu(std::shared_ptr<ServiceRecord> record, std::unique_ptr<MenuService> inner)
        : record_(std::move(record)), inner_(std::move(inner)) {}

    void createPanels(platform::Graphic& menuContainer, std::function<void()> startHandler) override {
        inner_->createPanels(menuContainer, std::move(startHandler));
    }
    void onNewGame() override {
        // Counted before forwarding, so code that the inner menu runs during this call already
        // sees the new count.
        record_->menuOpenings++;
        inner_->onNewGame();
    }
    void tweenInitComplete() override { inner_->tweenInitComplete(); }
    void setPanelDifficulty(int difficulty) override { inner_->setPanelDifficulty(difficulty); }
    int panelDifficulty() const override { return inner_->panelDifficulty(); }
    bool isOpen() const override { return inner_->isOpen(); }
    platform::GraphicPtr navRight() const override { return inner_->navRight(); }
    platform::GraphicPtr navLeft() const override { return inner_->navLeft(); }

private:
    std::shared_ptr<ServiceRecord> record_;
    std::unique_ptr<MenuService> inner_;
};

// The running flags mirror the calls made here, not the inner clock's own state; the seconds are
// read from the inner clock.
class RecordingClocks final : public ClockService {
public:
    RecordingClocks(std::shared_ptr<ServiceRecord> record, std::unique_ptr<ClockService> inner)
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
        // Both flags are cleared directly because going through set() would log stop calls that
        // nobody made; a reset leaves the single entry "reset".
        r_->clocks.playerRunning = false;
        r_->clocks.opponentRunning = false;
        r_->clocks.calls.emplace_back("reset");
        inner_->reset();
    }
    void setUpTimer() override {
        // Logged only: the running flags keep their values.
        r_->clocks.calls.emplace_back("setUpTimer");
        inner_->setUpTimer();
    }
    int playerSeconds() const override { return inner_->playerSeconds(); }
    int opponentSeconds() const override { return inner_->opponentSeconds(); }
    void setSeconds(int player, int opponent) override { inner_->setSeconds(player, opponent); }

private:
    // The flag is a reference into the shared record. Both clocks write to one list, which keeps
    // their order: startPlayer, stopPlayer, startOpponent leaves three entries and only
    // opponentRunning true. A repeated start adds an entry though the flag doesn't change.
    void set(bool& flag, bool on, const char* call) {
        flag = on;
        r_->clocks.calls.emplace_back(call);
    }
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<ClockService> inner_;
};

class RecordingMessages final : public MessageService {
public:
    RecordingMessages(std::shared_ptr<ServiceRecord> record, std::unique_ptr<MessageService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void onStage(const platform::GraphicPtr& banner) override { inner_->onStage(banner); }
    void infoCheck(bool whiteToMove) override {
        // One entry for each call, repeats included, so the size of the list is the number of
        // checks announced.
        r_->checks.push_back(whiteToMove);
        inner_->infoCheck(whiteToMove);
    }
    void gameOver(const std::string& text) override {
        r_->gameOvers.push_back(text);
        inner_->gameOver(text);
    }
    void notice(const std::string& text) override {
        r_->notices.push_back(text);
        inner_->notice(text);
    }
    bool reviewAsked() const override { return inner_->reviewAsked(); }
    void setReviewAsked(bool asked) override { inner_->setReviewAsked(asked); }

private:
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<MessageService> inner_;
};

class RecordingAudio final : public AudioService {
public:
    RecordingAudio(std::shared_ptr<ServiceRecord> record, std::unique_ptr<AudioService> inner)
        : r_(std::move(record)), inner_(std::move(inner)) {}
    void playSound(const std::string& key) override {
        // The key is noted whether or not the sound will be heard. With the sound switched off,
        // the list still grows with each request while the platform plays nothing.
        r_->sounds.push_back(key);
        inner_->playSound(key);
    }
    void setSoundOn(bool on) override { inner_->setSoundOn(on); }

private:
    std::shared_ptr<ServiceRecord> r_;
    std::unique_ptr<AudioService> inner_;
};

class RecordingAds final : public AdsService {
public:
    RecordingAds(std::shared_ptr<ServiceRecord> record, std::unique_ptr<AdsService> inner)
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

// Takes the services by value and moves each into its decorator. All five pointers and the record
// must be set, since the decorators use them unchecked. Nothing is cleared here: a record passed
// again for a second launch goes on from its earlier counts and lists.
ShellServices recordCalls(ShellServices inner, const std::shared_ptr<ServiceRecord>& record) {
    ShellServices s;
    s.menu = std::make_unique<RecordingMenu>(record, std::move(inner.menu));
    s.clocks = std::make_unique<RecordingClocks>(record, std::move(inner.clocks));
    s.messages = std::make_unique<RecordingMessages>(record, std::move(inner.messages));
    s.audio = std::make_unique<RecordingAudio>(record, std::move(inner.audio));
    s.ads = std::make_unique<RecordingAds>(record, std::move(inner.ads));
    return s;
}

}  // namespace orvane::app
