// Fills a web platform with the shell's kinds: their sizes, pivots, parts and state labels
// from the app's kind table, the same table the headless platform is filled from. Their looks
// are the page's (site/looks.js).
#pragma once

#include "dom.h"
#include "web_platform.h"

namespace orvane::app {

void registerKinds(platform::web::WebPlatform& platform);

}  // namespace orvane::app
