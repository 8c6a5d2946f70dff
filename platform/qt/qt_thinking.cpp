#include "qt_thinking.h"

#include <QtCore/QMetaObject>
#include <utility>

namespace orvane::platform::qt {

QtThinking::QtThinking() : context_(std::make_unique<QObject>()) {}

QtThinking::~QtThinking() { worker_.cancel(); }

void QtThinking::think(ThinkRequest request, Done done) {
    done_ = std::move(done);
    QObject* context = context_.get();
    // The number is known only once submit returns, and the answer may come before that: the
    // posted call runs on this thread, after think has returned.
    auto number = std::make_shared<std::uint64_t>(0);
    live_ = worker_.submit(std::move(request), [this, context, number](const ThinkAnswer& answer) {
        QMetaObject::invokeMethod(
            context,
            [this, number, answer] {
                if (*number == 0 || *number != live_) return;
                live_ = 0;
                const Done done = std::move(done_);
                done_ = {};
                if (done) done(answer);
            },
            Qt::QueuedConnection);
    });
    *number = live_;
}

void QtThinking::stopThinking() {
    live_ = 0;
    done_ = {};
    worker_.cancel();
}

QtReviewWork::QtReviewWork() : context_(std::make_unique<QObject>()) {}

QtReviewWork::~QtReviewWork() { worker_.cancel(); }

void QtReviewWork::judge(ReviewRequest request, Done done) {
    done_ = std::move(done);
    QObject* context = context_.get();
    auto number = std::make_shared<std::uint64_t>(0);
    live_ = worker_.submit(std::move(request), [this, context, number](const ReviewAnswer& answer) {
        QMetaObject::invokeMethod(
            context,
            [this, number, answer] {
                if (*number == 0 || *number != live_) return;
                live_ = 0;
                const Done done = std::move(done_);
                done_ = {};
                if (done) done(answer);
            },
            Qt::QueuedConnection);
    });
    *number = live_;
}

void QtReviewWork::stopJudging() {
    live_ = 0;
    done_ = {};
    worker_.cancel();
}

}  // namespace orvane::platform::qt
