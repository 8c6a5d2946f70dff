// The platform on Qt 6 Quick: a window whose content is the stage, graphics as QQuickItems made
// from QML components by kind, Qt timers and animations, Qt Multimedia sound and links through
// QDesktopServices. A QGuiApplication must exist before the platform is made, and the event loop
// must run for anything to happen. platform/qt/README.md gives the QML side's conventions.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "press_tracker.h"
#include "qt_clipboard.h"
#include "qt_store.h"
#include "qt_thinking.h"
#include "stage_turn.h"
#include "tween_props.h"

class QObject;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QTimer;
class QVariantAnimation;

namespace orvane::platform::qt {

class QtGraphic;

class QtPlatform : public Platform {
public:
    // Makes the stage window (not shown yet). On the offscreen platform the scene is drawn by
    // Qt Quick's software renderer, so grabbing the window works without a GPU.
    explicit QtPlatform(Size windowSize = {1280, 720});
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    QQuickWindow& window();
    QQmlEngine& engine();

    // Where kinds are found: each source is a folder on disk, or a resource prefix (":/kinds"
    // or "qrc:/kinds"), holding KIND.qml files; sources are searched in the order added.
    void addKindFolder(const std::string& folderOrPrefix);
    // A folder of QML modules that the kind files may import.
    void addImportPath(const std::string& path);
    // Where relative sound paths are looked up (default: the executable's folder, then the
    // resource root ":/").
    void setFilesRoot(const std::string& folder);

    // The tweens not yet ended, and the delayed calls not yet run: what a test waits on until
    // the screen is at rest.
    int runningTweens() const { return static_cast<int>(tweens_.size()); }
    int runningTweensOf(const Graphic& g) const;
    int pendingCalls() const { return static_cast<int>(calls_.size()); }

    // The pointer, in stage coordinates, as the window's mouse and touch events feed it.
    void touchDown(Point stagePoint);
    void touchMove(Point stagePoint);
    void touchUp(Point stagePoint);

    // Platform -----------------------------------------------------------------------------
    Graphic& stage() override;
    GraphicPtr createGraphic(const std::string& kind) override;
    GraphicPtr createContainer() override;
    GraphicPtr createRect(double w, double h, std::uint32_t rgb) override;
    std::shared_ptr<ListControl> createList() override;
    GraphicPtr createField(const std::string& label,
                           std::function<void(const std::string&)> onEnter) override;

    void onKey(std::function<bool(Key, Graphic*)> handler) override { keyHandler_ = std::move(handler); }
    void focus(Graphic& g) override;
    Graphic* focused() const override;
    void announce(const std::string& text) override;
    // The last text announced (what the live item's accessible name says).
    std::string lastAnnouncement() const { return lastAnnouncement_; }
    // A key pressed in the window, as its event filter hands it over; true when it was used.
    bool keyPressed(int qtKey);

    double nowMs() const override;
    double random() override;

    TimerId startTimer(int periodMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;
    void delayedCall(double seconds, const std::string& target, std::function<void()> fn) override;
    void killDelayedCallsTo(const std::string& target) override;

    void tween(Graphic& graphic, double seconds, const TweenTo& to, Ease ease,
               std::function<void()> onComplete = {}, bool yoyoOnce = false) override;
    void killTweensOf(Graphic& graphic) override;

    void startDrag(Graphic& graphic, double minX, double maxX, std::function<void()> onFrame,
                   std::function<void()> onRelease) override;
    void stopDrag() override;

    std::shared_ptr<Sound> loadSound(const std::string& path) override;
    void openUrl(const std::string& url) override;
    void openMail(const std::string& to, const std::string& subject, const std::string& body) override;

    std::string osText() const override;
    std::string manufacturer() const override;
    Size fullScreenSize() const override;
    Size stageSize() const override;
    Orientation orientation() const override { return turn_.orientation(); }
    void onResize(std::function<void()> handler) override { turn_.onResize(std::move(handler)); }
    void onOrientationChange(std::function<void(Orientation)> handler) override {
        turn_.onOrientationChange(std::move(handler));
    }
    void requestOrientation(Orientation o) override;
    void keepAwake(bool on) override;

    std::unique_ptr<AdvertisingSdk> createAdvertisingSdk() override;
    // Large-page blocks (platform/memory).
    MemoryBlocks memoryBlocks() const override;

    // Files in the app's data location; failures go to the diagnostic log.
    StoredValues& storedValues() override;
    // The application's QClipboard.
    Clipboard& clipboard() override { return clipboard_; }
    ComputerThinking& computerThinking() override { return thinking_; }
    ReviewWork& reviewWork() override { return review_; }

private:
    friend class QtGraphic;
    class EventFilter;

    struct TweenEntry {
        std::shared_ptr<QtGraphic> graphic;
        Ease ease;
        bool yoyo;
        std::vector<TweenProp> props;
        std::function<void()> onComplete;
        QPointer<QVariantAnimation> animation;
    };
    struct CallEntry {
        std::string target;
        QPointer<QTimer> timer;
    };

    QQuickItem* makeItem(const std::string& kind);
    QQmlComponent* componentFor(const std::string& kind);
    QString resolveFile(const std::string& path) const;
    void applyTween(TweenEntry& t, double phase);
    void finishTween(std::uint64_t id);
    void windowResized();
    // The accessible properties of an item (QML's Accessible attached object), made on first use.
    QObject* accessibleOf(QQuickItem* item);
    void showAccess(QtGraphic& g);
    void placeFocusFrame();

    QElapsedTimer clock_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QObject> context_;  // parent of timers and animations; receives their signals
    std::unique_ptr<EventFilter> filter_;
    std::shared_ptr<QtGraphic> stage_;
    std::vector<QString> kindSources_;
    std::map<std::string, std::unique_ptr<QQmlComponent>> components_;
    QString filesRoot_;

    std::uint64_t nextId_ = 1;
    std::map<TimerId, QPointer<QTimer>> timers_;
    std::map<std::uint64_t, CallEntry> calls_;
    std::map<std::uint64_t, TweenEntry> tweens_;

    QPointer<QTimer> dragFrames_;
    PressTracker<QtGraphic> press_;

    StageTurn turn_;
    bool resizePending_ = false;
    bool keepAwakeLogged_ = false;
    std::function<bool(Key, Graphic*)> keyHandler_;
    std::map<const QQuickItem*, std::weak_ptr<Graphic>> accessItems_;  // focusable items and theirs
    std::map<const Graphic*, std::function<void(const std::string&)>> fieldEnters_;
    QPointer<QQuickItem> focusFrame_;
    QPointer<QQuickItem> liveItem_;
    std::string lastAnnouncement_;
    const QMetaObject* accessibleType_ = nullptr;
    std::unique_ptr<QtStoredValues> store_;
    QtClipboard clipboard_{*this};
    QtThinking thinking_;
    QtReviewWork review_;
};

}  // namespace orvane::platform::qt
