// The computer player's thinking in the browser: a Web Worker (site/think_worker.js) runs the
// engine and the game in a wasm module of their own (orvane-think); the page posts the request
// as text and gets the answer as a message, so the page never searches. A stop ends the worker
// at once (terminate: a search cannot be interrupted otherwise without shared memory) and starts
// a fresh one for the next request. The worker draws its own keys and book from a seed the
// page gives it. Where no worker can run, the request is answered on the page instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform.h"

namespace orvane::platform::web {

class WebThinking final : public ComputerThinking {
public:
    explicit WebThinking(Platform& platform);
    ~WebThinking() override;
    WebThinking(const WebThinking&) = delete;
    WebThinking& operator=(const WebThinking&) = delete;

    void think(ThinkRequest request, Done done) override;
    void stopThinking() override;
    bool thinking() const override { return live_ != 0; }

    // From the page: the worker's answer to a request, or the worker failed (then the request
    // is answered here).
    void answered(int number, const char* text);
    void failed(int number, const char* why);

private:
    Platform& platform_;
    double tableSeed_ = -1;  // drawn at the first request
    int nextNumber_ = 1;
    int live_ = 0;  // the request whose answer is awaited, 0 for none
    Done done_;
    ThinkRequest request_;      // the live request, for an answer on the page
    THINKER* local_ = nullptr;  // made when a worker fails
};

// The review's searches in the browser: a worker of their own (the same script and module as
// the thinking worker's) judges each position, the page posting the request as text and getting
// the answer as a message. A stop ends the worker; the next request starts a fresh one. Where
// no worker can run, the page judges the position itself.
class WebReviewWork final : public ReviewWork {
public:
    explicit WebReviewWork(Platform& platform);
    ~WebReviewWork() override;
    WebReviewWork(const WebReviewWork&) = delete;
    WebReviewWork& operator=(const WebReviewWork&) = delete;

    void judge(ReviewRequest request, Done done) override;
    void stopJudging() override;
    bool judging() const override { return live_ != 0; }

    // From the page: the worker's answer, or the worker failed (then the page judges).
    void answered(int number, const char* text);
    void failed(int number, const char* why);

private:
    Platform& platform_;
    int nextNumber_ = 1;
    int live_ = 0;
    Done done_;
    ReviewRequest request_;
    std::unique_ptr<REVIEW_JUDGE> local_;
};

}  // namespace orvane::platform::web
