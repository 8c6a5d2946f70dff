/*
 * Keeps one optional text in memory and answers reads and writes from it. Results go through
 * answer(), which parks them while holding and otherwise posts them as zero-delay calls.
 */
#include "headless_clipboard.h"

namespace orvane::platform::headless {

namespace {

const std::string kAnswerTarget = "@clipboard";

}  // namespace

// What the clipboard answers is decided when it is asked; only the delivery waits.
void HeadlessClipboard::setText(const std::string& text, std::function<void(bool done)> done) {
    const bool ok = !refusing_;
    if (ok) text_ = text;
    answer([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void HeadlessClipboard::requestText(std::function<void(ClipboardText)> done) {
    ClipboardText read;
    if (refusing_) {
        // A text of exactly maxTextSize still passes; an empty clipboard gives a read without
        // text.
        read.refused = true;
    } else if (text_ && text_->size() > maxTextSize) {
        read.tooLong = true;
    } else {
        read.text = text_;
    }
    answer([done = std::move(done), read = std::move(read)] {
        if (done) done(read);
    });
}

void HeadlessClipboard::setHolding(bool hold) {
    holding_ = hold;
    if (hold) return;
    // holding_ is already false and held_ is emptied first, so each answer is posted in its old
    // order instead of being parked again.
    std::vector<std::function<void()>> waiting;
    waiting.swap(held_);
    for (auto& fn : waiting) answer(std::move(fn));
}

void HeadlessClipboard::answer(std::function<void()> fn) {
    if (holding_) {
        held_.push_back(std::move(fn));
        return;
    }
    platform_.delayedCall(0, kAnswerTarget, std::move(fn));
}

}  // namespace orvane::platform::headless
