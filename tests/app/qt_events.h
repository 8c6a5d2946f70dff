// Driving the real Qt app from a test: running its event loop for a while or until something
// holds, and clicking the window as a finger or a mouse would.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <string>

#include "qt_platform.h"

namespace orvane::app {

// Runs the event loop for ms milliseconds of wall time.
inline void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds (true) or maxMs have passed (false).
inline bool waitUntil(const std::function<bool()>& condition, int maxMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > maxMs) return false;
        pump(10);
    }
    return true;
}

// Runs the event loop until every slide of the platform has ended (no tween runs), at most
// maxMs. A slide that a click starts begins within the click, so this is the wait after one.
inline bool waitForRest(platform::qt::QtPlatform& p, int maxMs = 10000) {
    return waitUntil([&] { return p.runningTweens() == 0; }, maxMs);
}

// Asks the window to turn and runs the event loop until the app has arranged itself for the
// new orientation (a second after the window's turn) and its slides have ended.
template <class Loader>
bool turnAndSettle(platform::qt::QtPlatform& p, Loader& loader, platform::Orientation o, int maxMs = 10000) {
    const std::string want = platform::isLandscape(o) ? "landscape" : "portrait";
    p.requestOrientation(o);
    return waitUntil([&] { return loader.arrangement() == want && p.runningTweens() == 0; }, maxMs);
}

// A press and a release of the left button at a point of the window.
inline void click(platform::qt::QtPlatform& p, platform::Point at) {
    const QPointF q(at.x, at.y);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, q, q, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.window(), &e);
    }
}

}  // namespace orvane::app
