// Wrappers around the shell's services that note every call in a record, so that a test can
// ask which sounds played, how often the menu opened or whether a clock runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell_services.h"

namespace orvane::app {

struct ClockRecord {
    bool playerRunning = false;
    bool opponentRunning = false;
    std::vector<std::string> calls;  // "startPlayer", "stopPlayer", ...
};

struct ServiceRecord {
    ClockRecord clocks;
    std::vector<bool> checks;            // infoCheck arguments
    std::vector<std::string> gameOvers;  // gameOver texts
    std::vector<std::string> notices;    // notice texts
    std::vector<std::string> sounds;     // played keys
    int interstitials = 0;
    int menuOpenings = 0;
};

// The services, each behind a wrapper that notes its calls in the record on the way.
ShellServices recordCalls(ShellServices inner, const std::shared_ptr<ServiceRecord>& record);

}  // namespace orvane::app
