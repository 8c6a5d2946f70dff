// orvane-think: the engine and the game for the page's thinking worker (site/think_worker.js).
// The worker gives the seed of the tables once, then the requests as text, one at a time; each
// answer is text too.
#include <emscripten.h>

#include <memory>
#include <string>

#include "think.h"

namespace {

std::unique_ptr<orvane::THINKER> thinker;
std::string lastAnswer;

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
}
