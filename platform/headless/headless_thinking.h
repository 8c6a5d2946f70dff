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

// The review's searches on the virtual clock: judged when asked for, on the caller's thread, and
// answered as a delayed call after a virtual time a test can set (15 ms by default, less than
// a tick of the main loop, so the loop's ticks and other calls run between answers).
class HeadlessReviewWork final : public ReviewWork {
public:
    explicit HeadlessReviewWork(Platform& platform) : platform_(platform) {}

    void judge(ReviewRequest request, Done done) override;
    void stopJudging() override;
    bool judging() const override { return judging_; }

    void setJudgingMillis(double ms) { millis_ = ms; }
    int requests() const { return requests_; }

private:
    Platform& platform_;
    REVIEW_JUDGE judge_;
    bool judging_ = false;
    double millis_ = 15;
    int requests_ = 0;
};

}  // namespace orvane::platform::headless
