#include "web_thinking.h"

#include <emscripten.h>

#include <utility>

namespace {

orvane::platform::web::WebThinking* current = nullptr;
orvane::platform::web::WebReviewWork* currentReview = nullptr;

}  // namespace

// clang-format off
// One worker at a time, in Module.orvaneThinker; its answers and failures come back through the
// two exported functions below.
EM_JS(void, js_think_start, (double seed), {
    if (Module.orvaneThinker) return;
    let worker;
    try {
        worker = new Worker("think_worker.js");
    } catch (e) {
        Module.orvaneThinker = { failed: String(e) };
        return;
    }
    const toC = (text, fn) => {
        const n = lengthBytesUTF8(text) + 1;
        const p = _malloc(n);
        stringToUTF8(text, p, n);
        fn(p);
        _free(p);
    };
    worker.onmessage = (e) => {
        const d = e.data;
        toC(String(d.answer), (p) => Module._orvane_web_think_answered(d.number, p));
    };
    worker.onerror = (e) => {
        e.preventDefault();
        const why = "the thinking worker failed: " + (e.message || "no message");
        const pending = Module.orvaneThinker && Module.orvaneThinker.pending || 0;
        Module.orvaneThinker = { failed: why };
        worker.terminate();
        toC(why, (p) => Module._orvane_web_think_failed(pending, p));
    };
    worker.postMessage({ seed: seed });
    Module.orvaneThinker = { worker: worker, pending: 0 };
});
// 0 when the request went to the worker, else the reason none can take it.
EM_JS(int, js_think_post, (int number, const char* text), {
    const t = Module.orvaneThinker;
    if (!t || !t.worker) return 1;
    t.pending = number;
    t.worker.postMessage({ number: number, request: UTF8ToString(text) });
    return 0;
});
EM_JS(void, js_think_stop, (void), {
    const t = Module.orvaneThinker;
    if (t && t.worker) t.worker.terminate();
    Module.orvaneThinker = null;
});
// The review's worker, in Module.orvaneReviewer: the same script and module as the thinking
// worker's, a worker of its own so that a review and a think never stop each other.
EM_JS(void, js_review_start, (void), {
    if (Module.orvaneReviewer) return;
    let worker;
    try {
        worker = new Worker("think_worker.js");
    } catch (e) {
        Module.orvaneReviewer = { failed: String(e) };
        return;
    }
    const toC = (text, fn) => {
        const n = lengthBytesUTF8(text) + 1;
        const p = _malloc(n);
        stringToUTF8(text, p, n);
        fn(p);
        _free(p);
    };
    worker.onmessage = (e) => {
        const d = e.data;
        toC(String(d.answer), (p) => Module._orvane_web_review_answered(d.number, p));
    };
    worker.onerror = (e) => {
        e.preventDefault();
        const why = "the review worker failed: " + (e.message || "no message");
        const pending = Module.orvaneReviewer && Module.orvaneReviewer.pending || 0;
        Module.orvaneReviewer = { failed: why };
        worker.terminate();
        toC(why, (p) => Module._orvane_web_review_failed(pending, p));
    };
    Module.orvaneReviewer = { worker: worker, pending: 0 };
});
EM_JS(int, js_review_post, (int number, const char* text), {
    const t = Module.orvaneReviewer;
    if (!t || !t.worker) return 1;
    t.pending = number;
    t.worker.postMessage({ number: number, review: UTF8ToString(text) });
    return 0;
});
EM_JS(void, js_review_stop, (void), {
    const t = Module.orvaneReviewer;
    if (t && t.worker) t.worker.terminate();
    Module.orvaneReviewer = null;
});
// clang-format on

namespace orvane::platform::web {

namespace {

const std::string kLocalTarget = "@thinking";
const std::string kReviewLocalTarget = "@review";

}  // namespace

WebThinking::WebThinking(Platform& platform) : platform_(platform) { current = this; }

WebThinking::~WebThinking() {
    stopThinking();
    delete local_;
    if (current == this) current = nullptr;
}

void WebThinking::think(ThinkRequest request, Done done) {
    stopThinking();
    const int number = nextNumber_++;
    live_ = number;
    done_ = std::move(done);
    request.tables.reset();
    // A whole number of 53 bits, exact as a JavaScript number.
    if (tableSeed_ < 0) tableSeed_ = static_cast<double>(static_cast<uint64_t>(platform_.random() * 0x1p53));
    js_think_start(tableSeed_);
    if (js_think_post(number, toText(request).c_str()) != 0) {
        request_ = std::move(request);
        failed(number, "no worker can run here");
        return;
    }
    request_ = std::move(request);
}

void WebThinking::stopThinking() {
    platform_.killDelayedCallsTo(kLocalTarget);
    if (live_ == 0) return;
    live_ = 0;
    done_ = {};
    js_think_stop();
    // The next worker is ready before the next request.
    js_think_start(tableSeed_);
}

void WebThinking::answered(int number, const char* text) {
    if (number == 0 || number != live_) return;
    ThinkAnswerText read = answerFromText(text ? text : "");
    ThinkAnswer answer;
    if (read.answer) {
        answer = std::move(*read.answer);
    } else {
        answer.error = "the thinking worker's answer does not read: " + read.error;
    }
    if (!answer.error.empty()) platform_.log(answer.error);
    live_ = 0;
    const Done done = std::move(done_);
    done_ = {};
    if (done) done(answer);
}

// The page answers the request itself, at a later turn of the loop, holding it meanwhile.
void WebThinking::failed(int number, const char* why) {
    platform_.log(why ? why : "the thinking worker failed");
    if (number == 0 || number != live_) return;
    platform_.delayedCall(0, kLocalTarget, [this, number] {
        if (number != live_) return;
        if (!local_) local_ = new THINKER(static_cast<uint64_t>(tableSeed_));
        const ThinkAnswer answer = local_->answer(request_);
        live_ = 0;
        const Done done = std::move(done_);
        done_ = {};
        if (done) done(answer);
    });
}

WebReviewWork::WebReviewWork(Platform& platform) : platform_(platform) { currentReview = this; }

WebReviewWork::~WebReviewWork() {
    stopJudging();
    if (currentReview == this) currentReview = nullptr;
}

void WebReviewWork::judge(ReviewRequest request, Done done) {
    // A request while one runs replaces it: the worker is stopped and a fresh one started, as a
    // search in a worker cannot be interrupted otherwise.
    if (live_ != 0) stopJudging();
    platform_.killDelayedCallsTo(kReviewLocalTarget);
    const int number = nextNumber_++;
    live_ = number;
    done_ = std::move(done);
    js_review_start();
    const int refused = js_review_post(number, toText(request).c_str());
    request_ = std::move(request);
    if (refused != 0) failed(number, "no worker can run here");
}

void WebReviewWork::stopJudging() {
    platform_.killDelayedCallsTo(kReviewLocalTarget);
    if (live_ == 0) return;
    live_ = 0;
    done_ = {};
    js_review_stop();
}

void WebReviewWork::answered(int number, const char* text) {
    if (number == 0 || number != live_) return;
    ReviewAnswerText read = reviewAnswerFromText(text ? text : "");
    ReviewAnswer answer;
    if (read.answer) {
        answer = std::move(*read.answer);
    } else {
        answer.ply = request_.ply;
        answer.error = "the review worker's answer does not read: " + read.error;
    }
    if (!answer.error.empty()) platform_.log(answer.error);
    live_ = 0;
    const Done done = std::move(done_);
    done_ = {};
    if (done) done(answer);
}

// The page judges the position itself, at a later turn of the loop.
void WebReviewWork::failed(int number, const char* why) {
    platform_.log(why ? why : "the review worker failed");
    if (number == 0 || number != live_) return;
    platform_.delayedCall(0, kReviewLocalTarget, [this, number] {
        if (number != live_) return;
        if (!local_) local_ = std::make_unique<REVIEW_JUDGE>();
        const ReviewAnswer answer = local_->answer(request_);
        live_ = 0;
        const Done done = std::move(done_);
        done_ = {};
        if (done) done(answer);
    });
}

}  // namespace orvane::platform::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void orvane_web_review_answered(int number, const char* text) {
    if (currentReview) currentReview->answered(number, text);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_review_failed(int number, const char* why) {
    if (currentReview) currentReview->failed(number, why);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_think_answered(int number, const char* text) {
    if (current) current->answered(number, text);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_think_failed(int number, const char* why) {
    if (current) current->failed(number, why);
}
}
