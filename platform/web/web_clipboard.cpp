/*
 * Gives the page's promise-based clipboard a callback interface. A call stores its callback under
 * a fresh request number and passes that number to JavaScript, which later hands it back through
 * one of the exported C functions. Those find the live WebClipboard through a file-wide pointer,
 * and it looks up the callback, removes it and runs it. Answers for a number no longer in the
 * table, or arriving when no clipboard exists, are dropped.
 */
#include "web_clipboard.h"

#include <emscripten.h>

namespace {

// The exported functions carry no object, so this tells them where to deliver; the newest
// WebClipboard wins.
orvane::platform::web::WebClipboard* current = nullptr;

}  // namespace

// clang-format off
// The answer always comes from a settled promise, after the call has returned.
EM_JS(void, js_clipboard_write, (int request, const char* text), {
    const value = UTF8ToString(text);
    const answer = (ok) => Module._orvane_web_clipboard_written(request, ok ? 1 : 0);
    const byHand = () => {
        // Without the clipboard API (a page that is not in a secure context): a hidden text
        // field, selected and copied.
        let ok = false;
        try {
            // The field must be in the document to be selected, so it is placed far off screen for
            // the moment of the copy.
            const field = document.createElement("textarea");
            field.value = value;
            field.setAttribute("readonly", "");
            field.style.position = "fixed";
            field.style.left = "-10000px";
            document.body.appendChild(field);
            field.select();
            ok = document.execCommand("copy");
            field.remove();
        } catch (e) { ok = false; }
        return ok;
    };
    try {
        // Returning here keeps the text field from giving a second answer. A rejected promise
        // answers false without trying the field; an exception thrown at once does reach it.
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(value).then(() => answer(true), () => answer(false));
            return;
        }
    } catch (e) { /* falls through to the text field */ }
    const ok = byHand();
    Promise.resolve().then(() => answer(ok));
});
// Status: 0 a text, 1 no text, 2 refused, 3 too long.
EM_JS(void, js_clipboard_read, (int request, double maxBytes), {
    const answer = (status, value) => {
        if (status !== 0) {
            Module._orvane_web_clipboard_read(request, status, 0);
            return;
        }
        const n = lengthBytesUTF8(value) + 1;
        const p = _malloc(n);
        stringToUTF8(value, p, n);
        Module._orvane_web_clipboard_read(request, 0, p);
        _free(p);
    };
    try {
        if (!navigator.clipboard || !navigator.clipboard.readText) {
            Promise.resolve().then(() => answer(2));
            return;
        }
        // Size is counted in UTF-8 bytes without the closing zero, so text of exactly maxBytes is
        // accepted.
        navigator.clipboard.readText().then(
            (value) => {
                if (typeof value !== "string" || value.length === 0) answer(1);
                else if (lengthBytesUTF8(value) > maxBytes) answer(3);
                else answer(0, value);
            },
            () => answer(2));
    } catch (e) {
        Promise.resolve().then(() => answer(2));
    }
});
// clang-format on

namespace orvane::platform::web {

WebClipboard::WebClipboard() { current = this; }

WebClipboard::~WebClipboard() {
    // An older object destroyed after a newer one was made must not cut the newer one off.
    if (current == this) current = nullptr;
}

void WebClipboard::setText(const std::string& text, std::function<void(bool done)> done) {
    const int request = nextRequest_++;
    // Stored before the JavaScript call so the answer finds it.
    writes_[request] = std::move(done);
    js_clipboard_write(request, text.c_str());
}

void WebClipboard::requestText(std::function<void(ClipboardText)> done) {
    const int request = nextRequest_++;
    reads_[request] = std::move(done);
    js_clipboard_read(request, static_cast<double>(maxTextSize));
}

void WebClipboard::written(int request, bool ok) {
    const auto it = writes_.find(request);
    if (it == writes_.end()) return;
    // Moved out and erased before it runs, so the callback may start another request without
    // disturbing this one, and a repeated answer finds nothing.
    const std::function<void(bool)> done = std::move(it->second);
    writes_.erase(it);
    if (done) done(ok);
}

void WebClipboard::read(int request, int status, const char* text) {
    const auto it = reads_.find(request);
    if (it == reads_.end()) return;
    const std::function<void(ClipboardText)> done = std::move(it->second);
    reads_.erase(it);
    ClipboardText answer;
    // Copied because the JavaScript side frees its buffer as soon as this call returns. With
    // status 1, text, refused and tooLong all keep their unset values.
    if (status == 0 && text) answer.text = std::string(text);
    answer.refused = status == 2;
    answer.tooLong = status == 3;
    if (done) done(answer);
}

}  // namespace orvane::platform::web

extern "C" {

// C linkage gives the plain name that JavaScript calls with a leading underscore, and
// EMSCRIPTEN_KEEPALIVE stops the linker from dropping a function no C++ code calls.
EMSCRIPTEN_KEEPALIVE void orvane_web_clipboard_written(int request, int ok) {
    if (current) current->written(request, ok != 0);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_clipboard_read(int request, int status, const char* text) {
    if (current) current->read(request, status, text);
}
}
