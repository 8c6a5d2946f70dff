// RateApp: the app's review page in the store of the device's platform, and the feedback mail.
#pragma once

#include <string>

#include "platform.h"

namespace orvane::app {

class RateApp {
public:
    static constexpr const char* mailSubject = "Problems with Orvane!";
    static constexpr const char* mailBody = "Please write here the issue.";

    // The addresses the build was configured with.
    static std::string androidReviewPage();
    static std::string iosReviewPage();
    static std::string supportMail();

    // The Android store's page when the manufacturer text holds "Android", else the iOS one.
    static void openRatePage(platform::Platform& platform);
    // A mail to the support address with the subject and body as link parameters.
    static void sendMail(platform::Platform& platform);
};

}  // namespace orvane::app
