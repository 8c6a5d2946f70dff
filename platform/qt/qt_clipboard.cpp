/*
 * Reads and writes clipboard text at once, but reports the outcome through a zero-second delayed
 * call, so the caller's callback runs at a later turn of the loop. Without a GUI application the
 * outcome is a refusal and a log line.
 */
#include "qt_clipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace orvane::platform::qt {

namespace {

const std::string kAnswerTarget = "@clipboard";

// QGuiApplication::clipboard() needs a GUI application object, so a plain QCoreApplication, or
// none, gives nullptr.
QClipboard* systemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

}  // namespace

void QtClipboard::setText(const std::string& text, std::function<void(bool done)> done) {
    QClipboard* clipboard = systemClipboard();
    if (clipboard) clipboard->setText(QString::fromStdString(text));
    const bool ok = clipboard != nullptr;
    if (!ok) platform_.log("clipboard: there is no clipboard to write to");
    platform_.delayedCall(0, kAnswerTarget, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

// A clipboard without text (empty, or holding only an image) reads as holding none.
void QtClipboard::requestText(std::function<void(ClipboardText)> done) {
    ClipboardText read;
    if (QClipboard* clipboard = systemClipboard()) {
        const std::string text = clipboard->text().toStdString();
        // The limit counts UTF-8 bytes, not characters: 600,000 two-byte letters make 1,200,000
        // bytes, over the limit of 1,048,576.
        if (text.size() > maxTextSize) {
            read.tooLong = true;
        } else if (!text.empty()) {
            read.text = text;
        }
    } else {
        read.refused = true;
        platform_.log("clipboard: there is no clipboard to read");
    }
    platform_.delayedCall(0, kAnswerTarget, [done = std::move(done), read = std::move(read)] {
        if (done) done(read);
    });
}

}  // namespace orvane::platform::qt
