// The computer player's thinking on the virtual clock: the answer is worked out when it is asked
// for, on the caller's thread, and delivered as a delayed call after the thinking time a test
// sets (none by default: at the next turn of the loop), so shell tests stay deterministic and
// can act while the computer "thinks".
#pragma once

#include "platform.h"

namespace orvane::platform::headless {

class HeadlessThinking final : public ComputerThinking {
public:
    explicit HeadlessThinking(Platform& platform) : platform_(platform) {}

    void think(ThinkRequest request, Done done) override;
    void stopThinking() override;
    bool thinking() const override { return thinking_; }

    // For tests: how long, in virtual seconds, an answer takes to arrive.
    void setThinkingSeconds(double seconds) { seconds_ = seconds; }
    int requests() const { return requests_; }
    const ThinkRequest& lastRequest() const { return last_; }
    const ThinkAnswer& lastAnswer() const { return lastAnswer_; }
    THINKER& thinker() { return thinker_; }

private:
    Platform& platform_;
    THINKER thinker_;
    bool thinking_ = false;
    double seconds_ = 0;
    int requests_ = 0;
    ThinkRequest last_;
    ThinkAnswer lastAnswer_;
};

}  // namespace orvane::platform::headless
