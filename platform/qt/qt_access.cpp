// The keyboard and the screen reader on the Qt platform: a graphic's role and name go to QML's
// Accessible properties of its item; the focusable ones take Qt Quick's active focus, Tab walks
// the items' focus chain, and a frame drawn over the window shows where the focus is. The live
// item's accessible name is each announcement in turn.
#include <QtQml/qqml.h>

#include <QtGui/QAccessible>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "access_focus.h"
#include "qt_graphic.h"
#include "qt_platform.h"

namespace orvane::platform::qt {

namespace {

const char* kFieldQml = R"(import QtQuick
Rectangle {
    property alias text: input.text
    property string label: ""
    color: "#fffaf0"
    radius: 4
    border.width: 2
    border.color: "#6b5a45"
    opacity: input.activeFocus || input.text.length > 0 ? 1 : 0
    TextInput {
        id: input
        objectName: "input"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: Math.max(12, parent.height * 0.5)
        color: "#2b1d0e"
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: parent.label
    }
    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        font: input.font
        color: "#6b5a45"
        text: parent.label
        visible: input.text.length === 0
        Accessible.ignored: true
    }
}
)";

const char* kFrameQml = R"(import QtQuick
Rectangle {
    color: "transparent"
    radius: 7
    border.width: 2
    border.color: "#ffffff"
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        radius: 5
        border.width: 3
        border.color: "#111111"
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            color: "transparent"
            radius: 3
            border.width: 2
            border.color: "#ffffff"
        }
    }
}
)";

QAccessible::Role qtRole(AccessRole role) {
    switch (role) {
        case AccessRole::Button:
        case AccessRole::Toggle:
            return QAccessible::Button;
        case AccessRole::Grid:
            return QAccessible::Table;
        case AccessRole::Row:
            return QAccessible::Row;
        case AccessRole::Cell:
            return QAccessible::Cell;
        case AccessRole::List:
            return QAccessible::List;
        case AccessRole::Status:
            return QAccessible::StaticText;
        case AccessRole::Slider:
            return QAccessible::Slider;
        case AccessRole::None:
        case AccessRole::Hidden:
            break;
    }
    return QAccessible::NoRole;
}

std::optional<Key> keyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Escape:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

QObject* QtPlatform::accessibleOf(QQuickItem* item) {
    if (!item) return nullptr;
    if (!accessibleType_) {
        // The attached type is private to Qt Quick: an item that uses it shows which it is.
        QQmlComponent probe(engine_.get());
        probe.setData("import QtQuick\nItem { Accessible.name: \"probe\" }\n", QUrl());
        std::unique_ptr<QObject> obj(probe.create());
        for (QObject* child : obj ? obj->children() : QObjectList()) {
            if (child->metaObject()->indexOfProperty("ignored") >= 0 && child->property("name") == "probe") {
                accessibleType_ = child->metaObject();
                break;
            }
        }
        if (!accessibleType_) {
            log("accessibility: QML's Accessible properties are not available");
            accessibleType_ = &QObject::staticMetaObject;
            return nullptr;
        }
    }
    if (accessibleType_ == &QObject::staticMetaObject) return nullptr;
    return qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, accessibleType_), true);
}

void QtPlatform::showAccess(QtGraphic& g) {
    QQuickItem* item = g.item();
    if (!item) return;
    const AccessInfo& a = g.access();
    const bool focusable = takesFocus(a.role);
    item->setActiveFocusOnTab(focusable && a.tabStop);
    if (focusable) {
        accessItems_[item] = g.weak_from_this();
    } else if (g.kind() != "field") {
        accessItems_.erase(item);
    }
    QObject* att = accessibleOf(item);
    if (!att) return;
    att->setProperty("ignored", a.role == AccessRole::Hidden);
    if (a.role == AccessRole::Hidden || a.role == AccessRole::None) return;
    att->setProperty("role", QVariant::fromValue(qtRole(a.role)));
    att->setProperty("name", QString::fromStdString(a.name));
    att->setProperty("focusable", focusable);
    att->setProperty("checkable", a.role == AccessRole::Toggle);
    att->setProperty("checked", a.role == AccessRole::Toggle && a.on);
}

GraphicPtr QtPlatform::createField(const std::string& label,
                                   std::function<void(const std::string&)> onEnter) {
    auto& c = components_["@field"];
    if (!c) {
        c = std::make_unique<QQmlComponent>(engine_.get());
        c->setData(kFieldQml, QUrl());
    }
    auto* item = qobject_cast<QQuickItem*>(c->create());
    if (!item) log("createField: " + c->errorString().trimmed().toStdString());
    auto g =
        std::make_shared<QtGraphic>(*this, "field", item ? item : new QQuickItem, QtGraphic::Role::Owned);
    g->setSize(200, 32);
    g->setAccess({.name = label});
    if (item) {
        item->setProperty("label", QString::fromStdString(label));
        if (auto* input = item->findChild<QQuickItem*>("input")) accessItems_[input] = g;
    }
    fieldEnters_[g.get()] = std::move(onEnter);
    return g;
}

void QtPlatform::focus(Graphic& g) {
    auto* q = dynamic_cast<QtGraphic*>(&g);
    if (!q || !q->item()) return;
    QQuickItem* target = q->item();
    if (g.kind() == "field") {
        if (auto* input = target->findChild<QQuickItem*>("input")) target = input;
    }
    target->forceActiveFocus(Qt::TabFocusReason);
    placeFocusFrame();
}

Graphic* QtPlatform::focused() const {
    const QQuickItem* item = window_->activeFocusItem();
    const auto it = accessItems_.find(item);
    if (it == accessItems_.end()) return nullptr;
    const GraphicPtr g = it->second.lock();
    return g.get();
}

void QtPlatform::announce(const std::string& text) {
    lastAnnouncement_ = text;
    if (!liveItem_) {
        liveItem_ = new QQuickItem(window_->contentItem());
        liveItem_->setSize(QSizeF(1, 1));
        if (QObject* att = accessibleOf(liveItem_)) {
            att->setProperty("role", QVariant::fromValue(QAccessible::StaticText));
        }
    }
    if (QObject* att = accessibleOf(liveItem_)) att->setProperty("name", QString::fromStdString(text));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(liveItem_.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool QtPlatform::keyPressed(int qtKey) {
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) {
        QQuickItem* from = window_->activeFocusItem();
        if (!from) from = window_->contentItem();
        QQuickItem* next = from->nextItemInFocusChain(qtKey == Qt::Key_Tab);
        if (next && next != from) next->forceActiveFocus(Qt::TabFocusReason);
        placeFocusFrame();
        return true;
    }
    const std::optional<Key> key = keyOf(qtKey);
    if (!key) return false;
    Graphic* now = focused();
    if (now && now->kind() == "field") {
        if (*key == Key::Enter) {
            const auto it = fieldEnters_.find(now);
            if (it != fieldEnters_.end() && it->second) {
                const auto enter = it->second;
                enter(now->text());
            }
            return true;
        }
        if (*key != Key::Escape) return false;  // the field edits its text with them
    }
    if (const auto handler = keyHandler_; handler && handler(*key, now)) {
        placeFocusFrame();
        return true;
    }
    now = focused();
    if (now && (*key == Key::Enter || *key == Key::Space) && actsOnEnter(now->access().role)) {
        auto* q = dynamic_cast<QtGraphic*>(now);
        const Point at = middleOnStage(*now, q ? q->pivot_ : Point{});
        touchDown(at);
        touchUp(at);
        placeFocusFrame();
        return true;
    }
    return false;
}

void QtPlatform::placeFocusFrame() {
    Graphic* g = focused();
    auto* q = dynamic_cast<QtGraphic*>(g);
    const bool show =
        q && q->item() && q->item()->isVisible() && (takesFocus(g->access().role) || g->kind() == "field");
    if (!show) {
        if (focusFrame_) focusFrame_->setVisible(false);
        return;
    }
    if (!focusFrame_) {
        auto& c = components_["@focusFrame"];
        if (!c) {
            c = std::make_unique<QQmlComponent>(engine_.get());
            c->setData(kFrameQml, QUrl());
        }
        focusFrame_ = qobject_cast<QQuickItem*>(c->create());
        if (!focusFrame_) return;
        focusFrame_->setParentItem(window_->contentItem());
        focusFrame_->setZ(1e6);
        if (QObject* att = accessibleOf(focusFrame_)) att->setProperty("ignored", true);
    }
    QQuickItem* item = q->item();
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    focusFrame_->setPosition(r.topLeft() - QPointF(3, 3));
    focusFrame_->setSize(r.size() + QSizeF(6, 6));
    focusFrame_->setVisible(true);
}

}  // namespace orvane::platform::qt
