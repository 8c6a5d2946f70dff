/*
 * Checks the platform's app key and sets the SDK up from the constructor, then lets a request
 * through only while timerAD is true. A request clears that flag and starts a timer whose callback
 * sets it again. With a refused key sdk_ stays null and requests do nothing.
 */
#include "tavi_ads.h"

#include <utility>

#ifndef ORVANE_ADS_KEY_ANDROID
#define ORVANE_ADS_KEY_ANDROID ""
#endif
#ifndef ORVANE_ADS_KEY_IOS
#define ORVANE_ADS_KEY_IOS ""
#endif

namespace orvane::app {

AdKeys configuredAdKeys() { return {ORVANE_ADS_KEY_ANDROID, ORVANE_ADS_KEY_IOS}; }

TaviADS::TaviADS(platform::Platform& platform, AdKeys keys)
    : appKeyAndroid(std::move(keys.android)), appKeyIOS(std::move(keys.ios)), platform_(platform) {
    initADS();
}

TaviADS::~TaviADS() {
    // The timer's callback captures this, so a running wait must not outlive the object.
    if (adsInterval) platform_.stopTimer(adsInterval);
}

bool TaviADS::validAppKey(std::string_view key) {
    if (key.size() != 48) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void TaviADS::initADS() {
    const bool android = platform_.manufacturer().find("Android") != std::string::npos;
    const std::string& key = android ? appKeyAndroid : appKeyIOS;
    // A malformed key would only make the network refuse every request; leave the SDK alone.
    if (!validAppKey(key)) {
        platform_.log(std::string("ads: the ") + (android ? "Android" : "iOS") +
                      " app key is not 48 lower-case hexadecimal characters; adverts are off");
        return;
    }
    sdk_ = platform_.createAdvertisingSdk();
    sdk_->disableLocationPermissionCheck();
    sdk_->init(key, platform::AdType::Interstitial);
}

void TaviADS::lanciaFullAd() {
    // A request during the wait is dropped, not queued: after one at 0 s, one at 4 s does nothing.
    if (!timerAD || !sdk_) return;
    timerAD = false;
    sdk_->showInterstitial();
    adsInterval = platform_.startTimer(adsGapMs, [this] { setAdTimer(); });
}

void TaviADS::setAdTimer() {
    platform_.stopTimer(adsInterval);
    // With the id back at 0 the destructor leaves the ended timer alone.
    adsInterval = 0;
    timerAD = true;
}

}  // namespace orvane::app
