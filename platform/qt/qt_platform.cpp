#include "qt_platform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEasingCurve>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QVariantAnimation>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QTouchEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>
#include <algorithm>
#include <cmath>

#if ORVANE_HAVE_MULTIMEDIA
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#endif
#if ORVANE_HAVE_GSTREAMER
#include <gst/gst.h>
#endif

#include "large_blocks.h"
#include "qt_graphic.h"

namespace orvane::platform::qt {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// NaN, infinity, zero and negative times all become 0, so an infinite delay fires as soon as
// possible and not never.
double safeSeconds(double s) { return std::isfinite(s) && s > 0 ? s : 0; }

// The cap is applied before rounding because 2.0e9 still fits a 32-bit int, whose limit is
// 2147483647. 0.25 s gives 250, and 0.0004 s rounds to 0.
int toMs(double seconds) { return static_cast<int>(std::lround(std::min(seconds * 1000, 2.0e9))); }

QEasingCurve curveOf(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return QEasingCurve::Linear;
        case Ease::Out:
            return QEasingCurve::OutCubic;
        case Ease::InOut:
            return QEasingCurve::InOutCubic;
    }
    // Reached only for an Ease value outside the three cases; it keeps the function from ending
    // without a result.
    return QEasingCurve::Linear;
}

// The rectangle is compiled from this text, so createRect needs no file. The black is replaced by
// setColor right after creation.
const char* kRectQml = "import QtQuick\nRectangle { color: \"black\" }\n";
const char* kListUrl = "qrc:/orvane/platform/OrvaneList.qml";

}  // namespace

// Mouse and touch events of the window become presses, moves and releases at stage points. The
// events go on to the items as well (the list flicks, QML buttons may react).
class QtPlatform::EventFilter : public QObject {
public:
    explicit EventFilter(QtPlatform& platform) : platform_(platform) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease: {
                const auto* m = static_cast<QMouseEvent*>(event);
                // Touches arrive as touch events; mouse events made from them are skipped.
                if (m->pointingDevice() &&
                    m->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
                    break;
                const Point at{m->scenePosition().x(), m->scenePosition().y()};
                if (event->type() == QEvent::MouseMove) {
                    platform_.touchMove(at);
                } else if (m->button() == Qt::LeftButton) {
                    if (event->type() == QEvent::MouseButtonPress) {
                        platform_.touchDown(at);
                    } else {
                        platform_.touchUp(at);
                    }
                }
                break;
            }
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel: {
                const auto* t = static_cast<QTouchEvent*>(event);
                if (t->points().isEmpty()) break;
                const QPointF s = t->points().front().scenePosition();
                const Point at{s.x(), s.y()};
                if (event->type() == QEvent::TouchBegin) {
                    platform_.touchDown(at);
                } else if (event->type() == QEvent::TouchUpdate) {
                    platform_.touchMove(at);
                } else {
                    platform_.touchUp(at);
                }
                break;
            }
            case QEvent::KeyPress: {
                const auto* k = static_cast<QKeyEvent*>(event);
                if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
                return platform_.keyPressed(k->key());
            }
            default:
                break;
        }
        return false;
    }

private:
    QtPlatform& platform_;
};

#if ORVANE_HAVE_MULTIMEDIA
// Why the sound backend cannot play the app's MP3 sounds here; empty when it can. Qt's player
// is built from GStreamer elements and crashes when one of them is missing, so they are looked
// up first, and an MP3 decoder with them. Computed once.
const std::string& soundBackendProblem() {
    static const std::string problem = [] {
        // In a build without GStreamer nothing is added to this string, so the backend counts as
        // able to play.
        std::string missing;
#if ORVANE_HAVE_GSTREAMER
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            // The message is copied into a string first, because freeing the error also frees its
            // text.
            std::string text = error ? error->message : "unknown error";
            if (error) g_error_free(error);
            return "GStreamer does not start: " + text;
        }
        // A successful lookup returns a counted reference, which has to be given back; only
        // whether it existed is kept.
        const auto have = [](const char* name) {
            GstElementFactory* f = gst_element_factory_find(name);
            if (f) gst_object_unref(f);
            return f != nullptr;
        };
        for (const char* name : {"appsrc", "decodebin", "uridecodebin", "audioconvert", "audioresample",
                                 "volume", "queue", "identity"}) {
            if (have(name)) continue;
            missing += missing.empty() ? "" : ", ";
            missing += name;
        }
        // Any one of the three sinks is enough, so they are reported as a single missing part and
        // not by name.
        if (!have("pulsesink") && !have("autoaudiosink") && !have("alsasink")) {
            missing += missing.empty() ? "" : ", ";
            missing += "an audio sink";
        }
        if (!missing.empty()) return "missing GStreamer elements: " + missing;
        GList* decoders =
            gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
        GstCaps* mp3 = gst_caps_from_string("audio/mpeg, mpegversion=(int)1, layer=(int)3");
        // FALSE asks for decoders whose input caps merely overlap with MP3, not only those that
        // cover them entirely. The filtered list is separate from the full one, so both are freed.
        GList* mp3Decoders = gst_element_factory_list_filter(decoders, mp3, GST_PAD_SINK, FALSE);
        const bool decodes = mp3Decoders != nullptr;
        gst_plugin_feature_list_free(mp3Decoders);
        gst_caps_unref(mp3);
        gst_plugin_feature_list_free(decoders);
        // The explicit std::string is needed because every return of the lambda must have the same
        // deduced type; a bare literal would not compile beside the others.
        if (!decodes) return std::string("no MP3 decoder");
#endif
        return missing;
    }();
    return problem;
}
#endif

class QtSound final : public Sound {
public:
    QtSound(QtPlatform& platform, std::string path, QString file, QObject* context)
        : platform_(platform), path_(std::move(path)), file_(std::move(file)), context_(context) {}
    std::string path() const override { return path_; }

    // Returns at once when the file was not found or when context_ has been destroyed with the
    // platform. The checks for an output device and a usable backend come before any player is
    // created.
    void play() override {
#if ORVANE_HAVE_MULTIMEDIA
        if (file_.isEmpty() || !context_) return;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            if (!silentLogged_) platform_.log("sound: no audio output, '" + path_ + "' stays silent");
            silentLogged_ = true;
            return;
        }
        // A player made without the backend's parts takes the app down, so none is made.
        if (const std::string& problem = soundBackendProblem(); !problem.empty()) {
            if (!silentLogged_)
                platform_.log("sound: the sound backend cannot play here (" + problem + "), '" + path_ +
                              "' stays silent");
            silentLogged_ = true;
            return;
        }
        // One player per play, so that plays overlap; each removes itself when done.
        auto* player = new QMediaPlayer(context_);
        auto* output = new QAudioOutput(player);
        player->setAudioOutput(output);
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [player](QMediaPlayer::MediaStatus s) {
                             // Deletion is deferred because the player is still emitting this
                             // signal. A failure may raise both this and errorOccurred; asking
                             // twice for deleteLater is harmless.
                             if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                                 player->deleteLater();
                         });
        // The error handler captures the platform and a copy of the path instead of this, since
        // the sound object may be released while its player is still running.
        QtPlatform& platform = platform_;
        const std::string path = path_;
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [player, &platform, path](QMediaPlayer::Error, const QString& text) {
                             platform.log("sound: '" + path + "': " + text.toStdString());
                             player->deleteLater();
                         });
        // Qt resource files need URL form: ":/a.mp3" becomes "qrc:/a.mp3". Other paths are treated
        // as local files.
        player->setSource(file_.startsWith(":/") ? QUrl("qrc" + file_) : QUrl::fromLocalFile(file_));
        player->play();
#endif
    }

private:
    QtPlatform& platform_;
    std::string path_;
    QString file_;  // "" when the file was not found
    QPointer<QObject> context_;
    // Shared by both silent cases in play(), so one sound logs its silence once, however often it
    // is played.
    bool silentLogged_ = false;
};

// The advertising network has no SDK on this system: the calls are only logged.
class QtAds final : public AdvertisingSdk {
public:
    explicit QtAds(QtPlatform& platform) : platform_(platform) { platform_.log("ads: create (stand-in)"); }
    void disableLocationPermissionCheck() override { platform_.log("ads: disableLocationPermissionCheck"); }
    void init(const std::string& appKey, AdType) override {
        platform_.log("ads: init " + appKey + " interstitial");
    }
    void showInterstitial() override { platform_.log("ads: showInterstitial (nothing shown)"); }

private:
    QtPlatform& platform_;
};

QtPlatform::QtPlatform(Size windowSize) {
    clock_.start();
    // The scene is a few flat items that change a few times a second at most: Qt Quick's software
    // renderer draws it without a graphics context. On a machine without a GPU that context is a
    // JIT-compiled GL emulation, about 90 MB resident; on the offscreen platform there is none.
    // QT_QUICK_BACKEND or QSG_RHI_BACKEND in the environment choose another renderer.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    engine_ = std::make_unique<QQmlEngine>();
    window_ = std::make_unique<QQuickWindow>();
    window_->setTitle("Orvane");
    window_->resize(static_cast<int>(windowSize.width), static_cast<int>(windowSize.height));
    context_ = std::make_unique<QObject>();
    filter_ = std::make_unique<EventFilter>(*this);
    window_->installEventFilter(filter_.get());
    filesRoot_ = QCoreApplication::applicationDirPath();

    auto* stageItem = new QQuickItem(window_->contentItem());
    stageItem->setSize(QSizeF(window_->width(), window_->height()));
    stage_ = std::make_shared<QtGraphic>(*this, "stage", stageItem, QtGraphic::Role::Stage);
    turn_.start(stageSize());
    QObject::connect(window_.get(), &QWindow::widthChanged, context_.get(), [this] { windowResized(); });
    QObject::connect(window_.get(), &QWindow::heightChanged, context_.get(), [this] { windowResized(); });
    // The focus frame follows the focus, and the focused item while it moves.
    QObject::connect(window_.get(), &QQuickWindow::activeFocusItemChanged, context_.get(),
                     [this] { placeFocusFrame(); });
    QObject::connect(window_.get(), &QQuickWindow::afterAnimating, context_.get(),
                     [this] { placeFocusFrame(); });
}

StoredValues& QtPlatform::storedValues() {
    // Created on first use, so an app that never asks for stored values never opens them. The log
    // callback holds this, which ties the store to the platform's lifetime.
    if (!store_) {
        store_ = std::make_unique<QtStoredValues>();
        store_->setLog([this](std::string_view line) { log(line); });
    }
    return *store_;
}

QtPlatform::~QtPlatform() {
    press_.stopDrag();
    for (auto& [id, t] : tweens_) {
        if (t.animation) t.animation->stop();
    }
    tweens_.clear();
    calls_.clear();
    timers_.clear();
    context_.reset();  // timers, animations and players go with it
    window_->removeEventFilter(filter_.get());
}

QQuickWindow& QtPlatform::window() { return *window_; }
QQmlEngine& QtPlatform::engine() { return *engine_; }

void QtPlatform::addKindFolder(const std::string& folderOrPrefix) {
    QString s = qs(folderOrPrefix);
    if (s.startsWith("qrc:")) s = s.mid(3);  // "qrc:/kinds" -> ":/kinds"
    while (s.size() > 1 && s.endsWith('/')) s.chop(1);
    kindSources_.push_back(s);
    // The cache also remembers kinds that were not found, and the new folder may hold them. The
    // rectangle and list components are dropped too and are rebuilt when next needed.
    components_.clear();
}

void QtPlatform::addImportPath(const std::string& path) { engine_->addImportPath(qs(path)); }

void QtPlatform::setFilesRoot(const std::string& folder) { filesRoot_ = qs(folder); }

// Absolute and ":/" paths are taken as they are. With root "/opt/app", "snd/a.mp3" is tried as
// "/opt/app/snd/a.mp3" and then as ":/snd/a.mp3", so a file on disk overrides a built-in one.
// Empty means not found.
QString QtPlatform::resolveFile(const std::string& path) const {
    const QString p = qs(path);
    // Without this check an empty path would resolve to the root folder itself, which exists.
    if (p.isEmpty()) return {};
    if (QFileInfo(p).isAbsolute() || p.startsWith(":/")) return QFile::exists(p) ? p : QString();
    const QString onDisk = QDir(filesRoot_).filePath(p);
    if (QFile::exists(onDisk)) return onDisk;
    const QString inResources = ":/" + p;
    return QFile::exists(inResources) ? inResources : QString();
}

// Display tree -------------------------------------------------------------------------------

Graphic& QtPlatform::stage() { return *stage_; }

QQmlComponent* QtPlatform::componentFor(const std::string& kind) {
    // The test is for the key and not the pointer: a null entry means the search already failed,
    // and it is neither repeated nor its errors logged again.
    if (const auto it = components_.find(kind); it != components_.end()) return it->second.get();
    std::unique_ptr<QQmlComponent> found;
    // Folders are searched in the order they were added and the first usable file wins. A file
    // with errors is logged and passed over, so a later folder can still supply the kind.
    for (const QString& source : kindSources_) {
        const QString file = source + "/" + qs(kind) + ".qml";
        if (!QFile::exists(file)) continue;
        const QUrl url = file.startsWith(":/") ? QUrl("qrc" + file) : QUrl::fromLocalFile(file);
        auto c = std::make_unique<QQmlComponent>(engine_.get(), url, QQmlComponent::PreferSynchronous);
        if (c->isError()) {
            log("createGraphic: kind '" + kind + "': " + c->errorString().trimmed().toStdString());
            continue;
        }
        found = std::move(c);
        break;
    }
    // The raw pointer is read before the move, which leaves found empty. The cache stays the
    // owner, so callers must not keep the pointer past addKindFolder.
    QQmlComponent* raw = found.get();
    components_[kind] = std::move(found);
    return raw;
}

// The result is never null: an unknown kind, a failed creation or a root that is not an Item gives
// an empty item, so the caller gets an invisible graphic instead of a crash.
QQuickItem* QtPlatform::makeItem(const std::string& kind) {
    QQmlComponent* c = componentFor(kind);
    if (!c) {
        log("createGraphic: unknown kind '" + kind + "'");
        return new QQuickItem;
    }
    QObject* object = c->create();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        log("createGraphic: kind '" + kind + "' is not an Item: " + c->errorString().trimmed().toStdString());
        // The object may be null when creation failed; deleting null does nothing.
        delete object;
        return new QQuickItem;
    }
    return item;
}

GraphicPtr QtPlatform::createGraphic(const std::string& kind) {
    auto g = std::make_shared<QtGraphic>(*this, kind, makeItem(kind), QtGraphic::Role::Owned);
    // A graphic made from a kind starts in state 1; containers, rectangles and lists are left
    // without this call.
    g->setState(1);
    return g;
}

GraphicPtr QtPlatform::createContainer() {
    return std::make_shared<QtGraphic>(*this, "", new QQuickItem, QtGraphic::Role::Owned);
}

GraphicPtr QtPlatform::createRect(double w, double h, std::uint32_t rgb) {
    // Shares the cache with the kinds; the "@" keeps the key apart from ordinary kind names. The
    // component is compiled once and creates a new item for each call.
    auto& c = components_["@rect"];
    if (!c) {
        c = std::make_unique<QQmlComponent>(engine_.get());
        c->setData(kRectQml, QUrl());
    }
    auto* item = qobject_cast<QQuickItem*>(c->create());
    auto g = std::make_shared<QtGraphic>(*this, "rect", item ? item : new QQuickItem, QtGraphic::Role::Owned);
    g->setSize(w, h);
    g->setColor(rgb);
    return g;
}

std::shared_ptr<ListControl> QtPlatform::createList() {
    auto& c = components_["@list"];
    if (!c)
        c = std::make_unique<QQmlComponent>(engine_.get(), QUrl(kListUrl), QQmlComponent::PreferSynchronous);
    auto* item = qobject_cast<QQuickItem*>(c->create());
    if (!item) log("createList: " + c->errorString().trimmed().toStdString());
    auto g = std::make_shared<QtGraphic>(*this, "list", item ? item : new QQuickItem, QtGraphic::Role::Owned);
    g->makeList();
    // A starting size, so the list has an area before the caller sets its own.
    g->setSize(200, 100);
    return g;
}

// Time and chance ----------------------------------------------------------------------------

double QtPlatform::nowMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

// Uniform from 0 up to but not including 1, so multiplying by n and truncating gives 0 to n - 1.
double QtPlatform::random() { return QRandomGenerator::global()->generateDouble(); }

TimerId QtPlatform::startTimer(int periodMs, std::function<void()> tick) {
    // Timers, delayed calls and tweens draw from the same counter, so an id is not reused between
    // them.
    const TimerId id = nextId_++;
    auto* t = new QTimer(context_.get());
    t->setTimerType(Qt::PreciseTimer);
    // A Qt interval of 0 would fire on every pass of the event loop and keep the processor busy,
    // so 0 and negative periods become 1 ms.
    t->setInterval(std::max(1, periodMs));
    QObject::connect(t, &QTimer::timeout, context_.get(), [tick = std::move(tick)] {
        const auto f = tick;  // the tick may stop its own timer
        if (f) f();
    });
    timers_[id] = t;
    t->start();
    return id;
}

void QtPlatform::stopTimer(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    if (QTimer* t = it->second) {
        t->stop();
        // Deletion is deferred because stopTimer may be called from the tick, while this timer is
        // still emitting. An unknown or already stopped id is ignored.
        t->deleteLater();
    }
    timers_.erase(it);
}

void QtPlatform::delayedCall(double seconds, const std::string& target, std::function<void()> fn) {
    const std::uint64_t id = nextId_++;
    auto* t = new QTimer(context_.get());
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    // The entry is erased before fn runs, so fn may schedule again for the same target or kill
    // that target's calls without touching the one in progress. No entry means the call was
    // killed.
    QObject::connect(t, &QTimer::timeout, context_.get(), [this, id, fn = std::move(fn)] {
        const auto it = calls_.find(id);
        if (it == calls_.end()) return;
        if (QTimer* timer = it->second.timer) timer->deleteLater();
        calls_.erase(it);
        const auto f = fn;
        if (f) f();
    });
    calls_[id] = {target, t};
    // Even a delay of 0 goes through the event loop, so fn never runs inside delayedCall itself.
    t->start(toMs(safeSeconds(seconds)));
}

// Removes every pending call whose target text matches exactly, without running it. The iterator
// returned by erase continues the loop, as the old one is no longer valid.
void QtPlatform::killDelayedCallsTo(const std::string& target) {
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->second.target == target) {
            if (QTimer* t = it->second.timer) {
                t->stop();
                t->deleteLater();
            }
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
}

// Tweens ---------------------------------------------------------------------------------------

void QtPlatform::applyTween(TweenEntry& t, double phase) {
    // A yoyo runs its phase from 0 to 2 and folds the second half back: 1.25 becomes 0.75. Folding
    // happens before easing, so the way back mirrors the way out.
    if (t.yoyo && phase > 1) phase = 2 - phase;
    applyTweenProps(*t.graphic, t.props, curveOf(t.ease).valueForProgress(std::clamp(phase, 0.0, 1.0)));
}

void QtPlatform::tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
                       std::function<void()> onComplete, bool yoyoOnce) {
    const auto g = std::dynamic_pointer_cast<QtGraphic>(graphic.shared_from_this());
    if (!g) return;
    seconds = safeSeconds(seconds);
    // The new tween reads the graphic before the older ones are adjusted, and its entry holds the
    // graphic by shared pointer, keeping it alive until the tween finishes or is killed.
    TweenEntry t{g, ease, yoyoOnce, tweenPropsOf(*g, to), std::move(onComplete), nullptr};
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        auto& old = it->second;
        if (old.graphic == g) {
            // Each older tween of this graphic gives way where the new targets overlap it. When
            // the helper returns true the old tween is removed without its onComplete; otherwise
            // it keeps running beside the new one.
            if (takeOverTweenProps(old.props, to)) {
                if (old.animation) {
                    old.animation->stop();
                    old.animation->deleteLater();
                }
                it = tweens_.erase(it);
                continue;
            }
        }
        ++it;
    }
    const std::uint64_t id = nextId_++;
    // An instant tween is still stored and finishes on the next pass of the event loop, so the
    // caller returns before onComplete runs and killTweensOf can still cancel it.
    if (seconds <= 0) {
        tweens_.emplace(id, std::move(t));
        QTimer::singleShot(0, context_.get(), [this, id] { finishTween(id); });
        return;
    }
    auto* a = new QVariantAnimation(context_.get());
    a->setStartValue(0.0);
    a->setEndValue(yoyoOnce ? 2.0 : 1.0);
    // A yoyo takes the given time each way: 0.3 s gives 600 ms, with phase 1 reached after 300 ms.
    a->setDuration(toMs(seconds) * (yoyoOnce ? 2 : 1));
    QObject::connect(a, &QVariantAnimation::valueChanged, context_.get(), [this, id](const QVariant& v) {
        if (const auto it = tweens_.find(id); it != tweens_.end()) applyTween(it->second, v.toDouble());
    });
    QObject::connect(a, &QAbstractAnimation::finished, context_.get(), [this, id] { finishTween(id); });
    t.animation = a;
    // Stored before start(), so that a value reported while starting already finds its entry.
    tweens_.emplace(id, std::move(t));
    a->start();
}

int QtPlatform::runningTweensOf(const Graphic& g) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](const auto& t) { return t.second.graphic.get() == &g; }));
}

// The entry is moved out and erased first, so onComplete may start or kill tweens of the same
// graphic. The end values are set before the callback, which therefore sees the finished graphic.
void QtPlatform::finishTween(std::uint64_t id) {
    const auto it = tweens_.find(id);
    if (it == tweens_.end()) return;
    TweenEntry t = std::move(it->second);
    tweens_.erase(it);
    if (t.animation) t.animation->deleteLater();
    finishTweenProps(*t.graphic, t.props, t.yoyo);
    if (t.onComplete) t.onComplete();
}

void QtPlatform::killTweensOf(Graphic& graphic) {
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        if (it->second.graphic.get() == &graphic) {
            // The animation pointer is copied out before erase destroys the entry. onComplete is
            // not called for a killed tween.
            QPointer<QVariantAnimation> a = it->second.animation;
            it = tweens_.erase(it);
            if (a) {
                a->stop();
                a->deleteLater();
            }
        } else {
            ++it;
        }
    }
}

// Press-and-drag and touches -------------------------------------------------------------------

void QtPlatform::startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                           std::function<void()> onRelease) {
    if (!press_.startDrag(graphic, minX, maxX, std::move(onFrame), std::move(onRelease))) return;
    if (!dragFrames_) {
        dragFrames_ = new QTimer(context_.get());
        dragFrames_->setInterval(16);
        QObject::connect(dragFrames_, &QTimer::timeout, context_.get(), [this] {
            if (!press_.dragging()) {
                dragFrames_->stop();
                return;
            }
            press_.frame();
        });
    }
    dragFrames_->start();
}

void QtPlatform::stopDrag() {
    press_.stopDrag();
    if (dragFrames_) dragFrames_->stop();
}

void QtPlatform::touchDown(Point stagePoint) {
    press_.press(stage_->topmostAt(stagePoint, true), stagePoint);
}

void QtPlatform::touchMove(Point stagePoint) { press_.move(stagePoint); }

void QtPlatform::touchUp(Point stagePoint) {
    press_.release(stage_->topmostAt(stagePoint, true), stagePoint);
    if (dragFrames_ && !press_.dragging()) dragFrames_->stop();
}

// Sound and links ------------------------------------------------------------------------------

std::shared_ptr<Sound> QtPlatform::loadSound(const std::string& path) {
    const QString file = resolveFile(path);
    // A missing file is logged, but the caller still gets a Sound, whose play() does nothing; no
    // null check is needed.
    if (file.isEmpty()) log("loadSound: no file '" + path + "'");
#if !ORVANE_HAVE_MULTIMEDIA
    log("loadSound: built without Qt Multimedia, '" + path + "' stays silent");
#endif
    return std::make_shared<QtSound>(*this, path, file, context_.get());
}

void QtPlatform::openUrl(const std::string& url) {
    log("openUrl " + url);
    // The text is already encoded (mailtoUrl): taken as it stands, not encoded again.
    if (!QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)))) {
        log("openUrl: nothing here opens '" + url + "'");
    }
}

void QtPlatform::openMail(const std::string& to, const std::string& subject, const std::string& body) {
    openUrl(mailtoUrl(to, subject, body));
}

// Device -----------------------------------------------------------------------------------------

std::string QtPlatform::osText() const { return QSysInfo::prettyProductName().toStdString(); }

std::string QtPlatform::manufacturer() const {
    const QString type = QSysInfo::productType();
    // The kernel type is appended, which gives "Android linux"; elsewhere the readable system name
    // follows "Qt ".
    if (type == "android") return "Android " + QSysInfo::kernelType().toStdString();
    if (type == "ios") return "Apple iOS";
    return "Qt " + QSysInfo::prettyProductName().toStdString();
}

// On a desktop the window stands in for the device, and so its size for the device's screen.
Size QtPlatform::fullScreenSize() const {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    // A window may have no screen, and then the primary one is used; with neither, the stage size
    // is the answer.
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return stageSize();
    return {static_cast<double>(screen->size().width()), static_cast<double>(screen->size().height())};
#else
    return stageSize();
#endif
}

Size QtPlatform::stageSize() const {
    return {static_cast<double>(window_->width()), static_cast<double>(window_->height())};
}

// On a desktop the window stands in for the device: portrait while it is taller than wide.
void QtPlatform::windowResized() {
    if (QQuickItem* s = stage_->item()) s->setSize(QSizeF(window_->width(), window_->height()));
    if (resizePending_) return;
    resizePending_ = true;
    // Width and height change one after the other; the handlers see the settled size once.
    QTimer::singleShot(0, context_.get(), [this] {
        resizePending_ = false;
        turn_.settled(stageSize());
    });
}

void QtPlatform::requestOrientation(Orientation o) {
    log("requestOrientation " + std::string(orientationName(o)));
    switch (turn_.request(o)) {
        case StageTurn::Request::Resize:
            window_->resize(window_->height(), window_->width());
            break;
        case StageTurn::Request::Later:
            QTimer::singleShot(0, context_.get(), [this, o] { turn_.flip(o); });
            break;
        case StageTurn::Request::None:
            break;
    }
}

void QtPlatform::keepAwake(bool on) {
    if (on && !keepAwakeLogged_) log("keepAwake: nothing to keep awake on this system");
    // Stays true after the first request to keep awake, so the message appears once; turning it
    // off logs nothing.
    keepAwakeLogged_ = keepAwakeLogged_ || on;
}

// The returned object refers back to this platform for logging, so it must be released before the
// platform.
std::unique_ptr<AdvertisingSdk> QtPlatform::createAdvertisingSdk() { return std::make_unique<QtAds>(*this); }

MemoryBlocks QtPlatform::memoryBlocks() const { return {reserveLargeBlock, releaseLargeBlock}; }

}  // namespace orvane::platform::qt
