// Fills a headless platform with the shell's kinds (test support; the app itself never uses
// the headless platform).
#pragma once

#include "headless_platform.h"

namespace orvane::app {

void registerKinds(platform::headless::HeadlessPlatform& platform);

}  // namespace orvane::app
