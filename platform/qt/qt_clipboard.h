// The clipboard on Qt: the application's QClipboard (the system clipboard of the desktop; on
// the offscreen platform one held inside the process). Answers come at the next turn of the
// event loop, as on the platforms whose clipboard answers later.
#pragma once

#include "platform.h"

namespace orvane::platform::qt {

class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(Platform& platform) : platform_(platform) {}

    void setText(const std::string& text, std::function<void(bool done)> done) override;
    void requestText(std::function<void(ClipboardText)> done) override;

private:
    Platform& platform_;
};

}  // namespace orvane::platform::qt
