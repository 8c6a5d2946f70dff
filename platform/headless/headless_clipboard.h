// The clipboard held in memory, for tests: a test can put text in it, read what the app put
// there, leave it empty, make it refuse (as a browser that was not allowed), or hold its answers
// back (as a browser waiting for the user) and let them go later.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace orvane::platform::headless {

class HeadlessClipboard final : public Clipboard {
public:
    // Answers are delayed calls of the platform, at its next turn of the loop.
    explicit HeadlessClipboard(Platform& platform) : platform_(platform) {}

    void setText(const std::string& text, std::function<void(bool done)> done) override;
    void requestText(std::function<void(ClipboardText)> done) override;

    // For tests.
    const std::optional<std::string>& text() const { return text_; }
    void put(std::string text) { text_ = std::move(text); }
    void clear() { text_.reset(); }
    // While refusing, reads and writes are refused and the text stays as it is.
    void setRefusing(bool refuse) { refusing_ = refuse; }
    // While holding, answers wait; releasing sends those that waited, in order.
    void setHolding(bool hold);
    int heldAnswers() const { return static_cast<int>(held_.size()); }

private:
    void answer(std::function<void()> fn);

    Platform& platform_;
    std::optional<std::string> text_;
    bool refusing_ = false;
    bool holding_ = false;
    std::vector<std::function<void()>> held_;
};

}  // namespace orvane::platform::headless
