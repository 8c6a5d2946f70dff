// The computer player's thinking on Qt: the game's worker thread (THINK_WORKER) works on the
// request; its answer is posted to the event loop and handed over there, unless the request was
// stopped or replaced meanwhile.
#pragma once

#include <QtCore/QObject>
#include <cstdint>
#include <memory>

#include "platform.h"

namespace orvane::platform::qt {

class QtThinking final : public ComputerThinking {
public:
    QtThinking();
    ~QtThinking() override;

    void think(ThinkRequest request, Done done) override;
    void stopThinking() override;
    bool thinking() const override { return live_ != 0; }

private:
    // Receives the posted answers; deleted after the worker, so that none arrives after it.
    std::unique_ptr<QObject> context_;
    THINK_WORKER worker_;
    std::uint64_t live_ = 0;  // the request whose answer is awaited, 0 for none
    Done done_;
};

// The review's searches on Qt: a REVIEW_WORKER thread judges the position; its answer is posted
// to the event loop and handed over there, unless the request was stopped or replaced meanwhile.
class QtReviewWork final : public ReviewWork {
public:
    QtReviewWork();
    ~QtReviewWork() override;

    void judge(ReviewRequest request, Done done) override;
    void stopJudging() override;
    bool judging() const override { return live_ != 0; }

private:
    std::unique_ptr<QObject> context_;
    REVIEW_WORKER worker_;
    std::uint64_t live_ = 0;
    Done done_;
};

}  // namespace orvane::platform::qt
