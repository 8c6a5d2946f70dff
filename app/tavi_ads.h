// TaviADS, the advert wrapper: sets the advertising SDK up for interstitial adverts at start-up
// and asks for one at each match start, at most once every 10 seconds.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform.h"
#include "shell_services.h"

namespace orvane::app {

// The advertising network's app keys, one per platform.
struct AdKeys {
    std::string android;
    std::string ios;
};

// The keys the build was configured with.
AdKeys configuredAdKeys();

class TaviADS final : public AdsService {
public:
    static constexpr int adsGapMs = 10000;

    // Sets the SDK up at once (initADS).
    explicit TaviADS(platform::Platform& platform, AdKeys keys = configuredAdKeys());
    ~TaviADS() override;
    TaviADS(const TaviADS&) = delete;
    TaviADS& operator=(const TaviADS&) = delete;

    // 48 lower-case hexadecimal characters.
    static bool validAppKey(std::string_view key);

    void initADS();
    // Asks for an interstitial unless one was asked for less than 10 s ago.
    void lanciaFullAd();
    void setAdTimer();
    void showInterstitial() override { lanciaFullAd(); }

    // Whether the SDK was set up; false when the key was refused.
    bool adsOn() const { return sdk_ != nullptr; }

    bool timerAD = true;
    platform::TimerId adsInterval = 0;  // 0 while no wait runs
    std::string appKeyAndroid;
    std::string appKeyIOS;

private:
    platform::Platform& platform_;
    std::unique_ptr<platform::AdvertisingSdk> sdk_;
};

}  // namespace orvane::app
