#include "rate_app.h"

#ifndef ORVANE_REVIEW_URL_ANDROID
#define ORVANE_REVIEW_URL_ANDROID "https://play.google.com/store/apps/details?id=example.orvane"
#endif
#ifndef ORVANE_REVIEW_URL_IOS
#define ORVANE_REVIEW_URL_IOS "https://apps.apple.com/app/id0000000000?action=write-review"
#endif
#ifndef ORVANE_SUPPORT_MAIL
#define ORVANE_SUPPORT_MAIL "support@orvane.example"
#endif

namespace orvane::app {

std::string RateApp::androidReviewPage() { return ORVANE_REVIEW_URL_ANDROID; }
std::string RateApp::iosReviewPage() { return ORVANE_REVIEW_URL_IOS; }
std::string RateApp::supportMail() { return ORVANE_SUPPORT_MAIL; }

void RateApp::openRatePage(platform::Platform& platform) {
    const bool android = platform.manufacturer().find("Android") != std::string::npos;
    platform.openUrl(android ? androidReviewPage() : iosReviewPage());
}

void RateApp::sendMail(platform::Platform& platform) {
    platform.openMail(supportMail(), mailSubject, mailBody);
}

}  // namespace orvane::app
