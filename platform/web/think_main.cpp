// orvane-think: the engine and the game for the page's thinking worker (site/think_worker.js).
// The worker gives the seed of the tables once, then the requests as text, one at a time; each
// answer is text too. The review's worker runs the same module and asks orvane_review.
#include <emscripten.h>

#include <memory>
#include <string>

#include "review.h"
#include "think.h"

namespace {

std::unique_ptr<orvane::THINKER> thinker;
std::string lastAnswer;
std::unique_ptr<orvane::REVIEW_JUDGE> judge;
std::string lastReview;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void orvane_think_init(double tableSeed) {
    thinker = std::make_unique<orvane::THINKER>(static_cast<uint64_t>(tableSeed));
}

// The answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orvane_think(const char* requestText) {
    if (!thinker) thinker = std::make_unique<orvane::THINKER>();
    orvane::ThinkAnswer answer;
    const orvane::ThinkRequestText read = orvane::requestFromText(requestText ? requestText : "");
    if (read.request) {
        answer = thinker->answer(*read.request);
    } else {
        answer.error = "the request does not read: " + read.error;
    }
    lastAnswer = orvane::toText(answer);
    return lastAnswer.c_str();
}

// A review request's answer; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orvane_review(const char* requestText) {
    if (!judge) judge = std::make_unique<orvane::REVIEW_JUDGE>();
    orvane::ReviewAnswer answer;
    const orvane::ReviewRequestText read = orvane::reviewRequestFromText(requestText ? requestText : "");
    if (read.request) {
        answer = judge->answer(*read.request);
    } else {
        answer.error = "the request does not read: " + read.error;
    }
    lastReview = orvane::toText(answer);
    return lastReview.c_str();
}
}
