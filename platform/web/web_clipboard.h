// The clipboard in the browser: navigator.clipboard. Writing needs the page to be in a secure
// context and a recent tap (the tap that asks for it); without navigator.clipboard a copy
// through a hidden text field is tried. Reading asks the browser, which may ask the user, and
// answers when the promise settles; a refusal, or no clipboard API at all, answers "refused".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform.h"

namespace orvane::platform::web {

class WebClipboard final : public Clipboard {
public:
    WebClipboard();
    ~WebClipboard() override;
    WebClipboard(const WebClipboard&) = delete;
    WebClipboard& operator=(const WebClipboard&) = delete;

    void setText(const std::string& text, std::function<void(bool done)> done) override;
    void requestText(std::function<void(ClipboardText)> done) override;

    // From the page, when a promise has settled.
    void written(int request, bool ok);
    void read(int request, int status, const char* text);

private:
    int nextRequest_ = 1;
    std::map<int, std::function<void(bool)>> writes_;
    std::map<int, std::function<void(ClipboardText)>> reads_;
};

}  // namespace orvane::platform::web
