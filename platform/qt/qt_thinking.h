// The computer player's thinking and the review's searches on Qt: a worker thread of the game
// (THINK_WORKER, REVIEW_WORKER) works on the request; its answer is posted to the event loop
// and handed over there, unless the request was stopped or replaced meanwhile.
#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform.h"

namespace orvane::platform::qt {

// One request at a time on Worker, its answer handed to done on the event loop's thread.
template <class Worker, class Request, class Answer, class Done>
class PostedWork {
public:
    PostedWork() : context_(std::make_unique<QObject>()) {}
    ~PostedWork() { worker_.cancel(); }
    PostedWork(const PostedWork&) = delete;
    PostedWork& operator=(const PostedWork&) = delete;

    void submit(Request request, Done done) {
        done_ = std::move(done);
        QObject* context = context_.get();
        // The number is known only once submit returns, and the answer may come before that: the
        // posted call runs on this thread, after submit has returned.
        auto number = std::make_shared<std::uint64_t>(0);
        live_ = worker_.submit(std::move(request), [this, context, number](const Answer& answer) {
            QMetaObject::invokeMethod(
                context,
                [this, number, answer] {
                    if (*number == 0 || *number != live_) return;
                    live_ = 0;
                    const Done finished = std::move(done_);
                    done_ = {};
                    if (finished) finished(answer);
                },
                Qt::QueuedConnection);
        });
        *number = live_;
    }

    void stop() {
        live_ = 0;
        done_ = {};
        worker_.cancel();
    }

    bool busy() const { return live_ != 0; }

private:
    // Receives the posted answers; deleted after the worker, so that none arrives after it.
    std::unique_ptr<QObject> context_;
    Worker worker_;
    std::uint64_t live_ = 0;  // the request whose answer is awaited, 0 for none
    Done done_;
};

class QtThinking final : public ComputerThinking {
public:
    void think(ThinkRequest request, Done done) override {
        work_.submit(std::move(request), std::move(done));
    }
    void stopThinking() override { work_.stop(); }
    bool thinking() const override { return work_.busy(); }

private:
    PostedWork<THINK_WORKER, ThinkRequest, ThinkAnswer, Done> work_;
};

class QtReviewWork final : public ReviewWork {
public:
    void judge(ReviewRequest request, Done done) override {
        work_.submit(std::move(request), std::move(done));
    }
    void stopJudging() override { work_.stop(); }
    bool judging() const override { return work_.busy(); }

private:
    PostedWork<REVIEW_WORKER, ReviewRequest, ReviewAnswer, Done> work_;
};

}  // namespace orvane::platform::qt
