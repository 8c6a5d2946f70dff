#include "headless_thinking.h"

#include <utility>

namespace orvane::platform::headless {

namespace {

const std::string kAnswerTarget = "@thinking";
const std::string kReviewTarget = "@review";

}  // namespace

void HeadlessThinking::think(ThinkRequest request, Done done) {
    stopThinking();
    requests_++;
    const ThinkAnswer answer = thinker_.answer(request);
    last_ = std::move(request);
    lastAnswer_ = answer;
    thinking_ = true;
    platform_.delayedCall(seconds_, kAnswerTarget, [this, answer, done = std::move(done)] {
        thinking_ = false;
        if (done) done(answer);
    });
}

void HeadlessThinking::stopThinking() {
    platform_.killDelayedCallsTo(kAnswerTarget);
    thinking_ = false;
}

void HeadlessReviewWork::judge(ReviewRequest request, Done done) {
    stopJudging();
    requests_++;
    const ReviewAnswer answer = judge_.answer(request);
    judging_ = true;
    platform_.delayedCall(millis_ / 1000, kReviewTarget, [this, answer, done = std::move(done)] {
        judging_ = false;
        if (done) done(answer);
    });
}

void HeadlessReviewWork::stopJudging() {
    platform_.killDelayedCallsTo(kReviewTarget);
    judging_ = false;
}

}  // namespace orvane::platform::headless
