#include "qt_graphic.h"

#include <QtCore/QStringListModel>
#include <QtGui/QColor>
#include <QtGui/QFontDatabase>
#include <QtQml/QJSValue>
#include <QtQml/QQmlListReference>
#include <QtQml/QQmlProperty>
#include <QtQuick/QQuickItem>
#include <algorithm>
#include <cmath>

#include "graphic_geometry.h"
#include "qt_platform.h"

namespace orvane::platform::qt {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// An invalid QVariant means that there is no item or no such property; callers rely on this to
// keep their defaults.
QVariant readProperty(QQuickItem* item, const char* name) {
    if (!item) return {};
    QQmlProperty p(item, QString::fromLatin1(name));
    return p.isValid() ? p.read() : QVariant();
}

bool writeProperty(QQuickItem* item, const char* name, const QVariant& value) {
    if (!item) return false;
    QQmlProperty p(item, QString::fromLatin1(name));
    return p.isValid() && p.write(value);
}

QStringList toStringList(const QVariant& v) {
    // A QML var property holding a JavaScript array arrives as a QJSValue and has to be unwrapped
    // before it converts to strings.
    if (v.canConvert<QJSValue>()) return v.value<QJSValue>().toVariant().toStringList();
    return v.toStringList();
}

bool hasQmlState(QQuickItem* item, const QString& name) {
    if (!item || name.isEmpty()) return false;
    QQmlListReference states(item, "states");
    for (qsizetype i = 0; states.isValid() && i < states.count(); ++i) {
        if (QObject* s = states.at(i); s && s->property("name").toString() == name) return true;
    }
    return false;
}

// Takes the bytes from the top down: 0xFF8000 gives red 255, green 128, blue 0.
QColor rgbColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

}  // namespace

QtGraphic::QtGraphic(QtPlatform& platform, std::string kind, QQuickItem* item, Role role)
    : GraphicNode(std::move(kind)), platform_(platform), item_(item), role_(role) {
    if (!item_) return;
    bool ok = false;
    const double px = readProperty(item_, "pivotX").toDouble(&ok);
    if (ok) pivot_.x = px;
    const double py = readProperty(item_, "pivotY").toDouble(&ok);
    if (ok) pivot_.y = py;
    for (const QString& label : toStringList(readProperty(item_, "stateLabels"))) {
        stateLabels_.push_back(label.toStdString());
    }
    if (!stateLabels_.empty()) stateLabel_ = stateLabels_.front();
    scale_ = item_->scale();
    alpha_ = item_->opacity();
    // isVisible() is the effective visibility: under a hidden parent it says false whatever
    // the item's own flag is. The own flag is then taken as set; hit tests still ask the
    // item itself, so a part the component hides stays out of reach.
    const QQuickItem* parentItem = item_->parentItem();
    visible_ = item_->isVisible() || (parentItem && !parentItem->isVisible());
    enabled_ = item_->isEnabled();
    if (role_ == Role::Part) {
        // A part stays where its component put it; its origin is read back from the item.
        const Point off = pivotOffset();
        // Inverse of what place() does: an item at x = 10, 40 wide, with pivot 0.5 and scale 2 has
        // its origin at 10 + 2 * 20 = 50.
        x_ = item_->x() + scale_ * off.x;
        y_ = item_->y() + scale_ * off.y;
        if (kind_.empty()) kind_ = readProperty(item_, "kind").toString().toStdString();
    }
    // Qt scales about the item's centre by default. The position arithmetic here expects the
    // top-left corner to stay put under scaling.
    item_->setTransformOrigin(QQuickItem::TopLeft);
}

QtGraphic::~QtGraphic() {
    // Children and parts may outlive this graphic when others hold them, so their raw back
    // pointers must be cleared.
    for (auto& c : children_) c->parent_ = nullptr;
    for (auto& [name, p] : parts_) p->parent_ = nullptr;
    if (role_ == Role::Owned && item_) {
        // Added children are child items, not owned ones: they live on with their wrappers.
        for (auto& c : children_) {
            if (c->item_) c->item_->setParentItem(nullptr);
        }
        // This also destroys the component's own items, which the part wrappers refer to.
        delete item_.data();
    }
}

Point QtGraphic::pivotOffset() const { return geometry::pivotOffset(pivot_, width(), height()); }

double QtGraphic::width() const { return item_ ? item_->width() : 0; }
double QtGraphic::height() const { return item_ ? item_->height() : 0; }

void QtGraphic::place() {
    if (!item_ || role_ == Role::Stage) return;
    // An added child counts from its parent's pivot, while Qt counts from the parent's top-left
    // corner. In a centred 100 x 40 parent the base is (50, 20), so a child at (0, 0) with a
    // top-left pivot gets its corner there. A part already counts from the corner and needs no
    // base.
    const Point base = parent_ && !isPart_ ? parent_->pivotOffset() : Point{};
    const Point corner = geometry::boxCornerInParent(x_, y_, scale_, pivotOffset(), base);
    item_->setPosition(QPointF(corner.x, corner.y));
}

void QtGraphic::setWidth(double w) {
    if (!item_ || role_ == Role::Stage) return;
    item_->setWidth(std::max(0.0, w));
    place();
    placeChildren();
}
void QtGraphic::setHeight(double h) {
    if (!item_ || role_ == Role::Stage) return;
    item_->setHeight(std::max(0.0, h));
    place();
    placeChildren();
}
void QtGraphic::setScale(double s) {
    scale_ = s;
    if (!item_ || role_ == Role::Stage) return;
    item_->setScale(s);
    place();
}
void QtGraphic::setAlpha(double a) {
    alpha_ = a;
    if (item_) item_->setOpacity(a);
}
void QtGraphic::setVisible(bool v) {
    visible_ = v;
    if (item_) item_->setVisible(v);
}
void QtGraphic::setEnabled(bool e) {
    enabled_ = e;
    if (item_) item_->setEnabled(e);
}

// Offers the state to the component in two ways: as the properties stateNumber and stateLabel, and
// as a QML state. For the latter the label is tried first, then the number as text, so state 2
// labelled "Flat" looks for "Flat" and then "2". State 1 with neither falls back to the item's
// base state.
void QtGraphic::setState(int n) {
    takeState(n);
    writeProperty(item_, "stateNumber", state_);
    writeProperty(item_, "stateLabel", qs(stateLabel_));
    const QString label = qs(stateLabel_);
    const QString number = QString::number(state_);
    if (item_) {
        if (hasQmlState(item_, label)) {
            item_->setState(label);
        } else if (hasQmlState(item_, number)) {
            item_->setState(number);
        } else if (state_ == 1) {
            item_->setState(QString());
        }
    }
}

void QtGraphic::setStateLabel(const std::string& label) {
    // A known label goes through setState, so that number and label change together; 0 means the
    // kind does not know the label.
    if (const int n = stateOf(label)) {
        setState(n);
        return;
    }
    if (!label.empty()) platform_.log("setStateLabel: kind '" + kind_ + "' has no state '" + label + "'");
    stateLabel_ = label;
    writeProperty(item_, "stateLabel", qs(label));
    if (hasQmlState(item_, qs(label))) item_->setState(qs(label));
}

std::string QtGraphic::text() const {
    // The item's own text comes first, as the component may have set it itself; text_ serves items
    // without a text property.
    const QVariant v = readProperty(item_, "text");
    return v.isValid() ? v.toString().toStdString() : text_;
}

void QtGraphic::setText(const std::string& text) {
    text_ = text;
    writeProperty(item_, "text", qs(text));
}

GraphicPtr QtGraphic::part(const std::string& name) {
    if (const auto it = parts_.find(name); it != parts_.end()) return it->second;
    // Matches the QML objectName at any depth below the item. The wrapper is then cached, so later
    // calls return the same object.
    QQuickItem* found = item_ ? item_->findChild<QQuickItem*>(qs(name)) : nullptr;
    std::shared_ptr<QtGraphic> wrapper;
    if (found) {
        wrapper = std::make_shared<QtGraphic>(platform_, "", found, Role::Part);
        wrapper->parent_ = this;
        wrapper->isPart_ = true;
    } else {
        platform_.log("part: kind '" + kind_ + "' has no part '" + name + "'");
        // The placeholder owns its bare item and gets no parent, so bounds and hit tests pass over
        // it. Being cached, it is logged once per name.
        wrapper = std::make_shared<QtGraphic>(platform_, "", new QQuickItem, Role::Owned);
    }
    wrapper->name_ = name;
    parts_[name] = wrapper;
    return wrapper;
}

void QtGraphic::detach() {
    QtGraphic* p = parent_;
    if (!p) return;
    parent_ = nullptr;
    const bool wasPart = isPart_;
    isPart_ = false;
    if (item_) item_->setParentItem(nullptr);
    if (wasPart) return;                  // the holder keeps the wrapper, so part(name) still finds it
    geometry::erase(p->children_, this);  // may release the last owner: touch nothing after
}

void QtGraphic::addChildAt(const GraphicPtr& child, int index) {
    // A null pointer, or a graphic of another implementation, gives null here and is ignored.
    const auto g = std::dynamic_pointer_cast<QtGraphic>(child);
    if (!g) return;
    if (g->role_ == Role::Stage || geometry::isWithin(*this, *g)) {
        platform_.log("addChild: a graphic cannot go inside itself or be added to another");
        return;
    }
    // Detaching comes first, so within the same parent the index counts the list without the
    // child. The local pointer g keeps the child alive while its old parent lets go of it.
    g->detach();
    geometry::insertAt(children_, g, index);
    g->parent_ = this;
    if (g->item_ && item_) g->item_->setParentItem(item_);
    // Needs parent_ already set, because the position depends on the new parent's pivot.
    g->place();
    restack();
}

void QtGraphic::setChildIndex(Graphic& child, int index) {
    const int from = childIndex(child);
    if (from < 0) return;
    geometry::moveTo(children_, from, index);
    restack();
}

void QtGraphic::restack() {
    if (!item_) return;
    // The added children follow the component's own items, in list order: all of them, or those
    // up to an item named addedChildren, whose followers come after the children (in the tab
    // order and on top).
    QQuickItem* previous = nullptr;
    for (QQuickItem* c : item_->childItems()) {
        const bool added =
            std::any_of(children_.begin(), children_.end(), [c](const auto& g) { return g->item_ == c; });
        if (added) continue;
        previous = c;
        if (c->objectName() == QLatin1String(kAddedChildren)) break;
    }
    for (auto& g : children_) {
        if (!g->item_) continue;
        if (previous) g->item_->stackAfter(previous);
        previous = g->item_;
    }
}

Rect QtGraphic::bounds() const {
    geometry::LocalBounds r(pivotOffset(), width(), height());
    for (const auto& [name, p] : parts_) {
        // A part moved elsewhere with addChild stays in parts_, so the parent is checked. One
        // added back to this same holder is also in children_, and the isPart_ test keeps it from
        // being counted twice.
        if (p->parent_ == this && p->isPart_ && p->visible_) r.add(p->bounds());
    }
    for (const auto& c : children_) {
        if (c->visible_) r.add(c->bounds());
    }
    if (role_ == Role::Stage) return r.inParent({0, 0}, 1);
    const Point holder = parent_ ? parent_->pivotOffset() : Point{};
    return r.inParent(geometry::origin(x_, y_, isPart_ && parent_, holder), scale_);
}

Point QtGraphic::localToGlobal(Point local) const {
    if (!item_) return local;
    const Point off = pivotOffset();
    // Item coordinates start at the top-left corner: in a centred 80 x 20 graphic, local (0, 0) is
    // item point (40, 10). mapToScene then applies the scales and positions up the tree.
    const QPointF p = item_->mapToScene(QPointF(local.x + off.x, local.y + off.y));
    return {p.x(), p.y()};
}

Point QtGraphic::globalToLocal(Point global) const {
    if (!item_) return global;
    const Point off = pivotOffset();
    const QPointF p = item_->mapFromScene(QPointF(global.x, global.y));
    return {p.x() - off.x, p.y() - off.y};
}

// Searches from top to bottom: added children from last to first, then parts, then the own box.
// Children are tried before the box, so one that sticks out of its parent can still be hit. A
// hidden graphic ends the search for everything inside it, as does a disabled one when needEnabled
// is set; scale 0 covers no area and cannot be mapped back.
QtGraphic* QtGraphic::topmostAt(Point scenePoint, bool needEnabled) {
    if (!item_ || !visible_ || !item_->isVisible() || (needEnabled && !enabled_) || scale_ == 0)
        return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (QtGraphic* hit = (*it)->topmostAt(scenePoint, needEnabled)) return hit;
    }
    for (auto& [name, p] : parts_) {
        if (p->parent_ != this || !p->isPart_) continue;
        if (QtGraphic* hit = p->topmostAt(scenePoint, needEnabled)) return hit;
    }
    // The item's own coordinates have their origin at the box's top-left corner.
    const QPointF corner = item_->mapFromScene(QPointF(scenePoint.x, scenePoint.y));
    const bool in = geometry::boxHolds({corner.x(), corner.y()}, {0, 0}, width(), height());
    return in ? this : nullptr;
}

void QtGraphic::showAccess() { platform_.showAccess(*this); }

// The list control ---------------------------------------------------------------------------

void QtGraphic::makeList() {
    if (!item_) return;
    // The item is the model's QObject parent, so both go together. For graphics that are not lists
    // rows_ stays null, and the row methods then do nothing or report an empty list.
    rows_ = new QStringListModel(item_);
    item_->setProperty("model", QVariant::fromValue<QObject*>(rows_.data()));
}

void QtGraphic::setColor(std::uint32_t rgb) { writeProperty(item_, "color", rgbColor(rgb)); }

double QtGraphic::rowHeight() const { return readProperty(item_, "rowHeight").toDouble(); }
void QtGraphic::setRowHeight(double h) {
    if (h > 0) writeProperty(item_, "rowHeight", h);
}
double QtGraphic::textSize() const { return readProperty(item_, "textSize").toDouble(); }
void QtGraphic::setTextSize(double size) {
    if (size > 0) writeProperty(item_, "textSize", size);
}

void QtGraphic::setFont(const std::string& family) {
    QString name = qs(family);
    const QString file = platform_.resolveFile(family);
    // An empty result means that the name is no file, and it is then used as a family name. For a
    // file, the family comes from the loaded font; if loading fails, the present font stays.
    if (!file.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            platform_.log("setFont: cannot load the font file '" + family + "'");
            return;
        }
        name = families.front();
    }
    writeProperty(item_, "fontFamily", name);
}

void QtGraphic::setTextColor(std::uint32_t rgb) { writeProperty(item_, "textColor", rgbColor(rgb)); }

void QtGraphic::removeAll() {
    if (rows_) rows_->setStringList({});
}

void QtGraphic::addRow(const std::string& text) {
    if (!rows_) return;
    const int n = rows_->rowCount();
    // Inserting a single row lets the view keep its other rows, where setting the whole string
    // list would reset the model.
    rows_->insertRows(n, 1);
    rows_->setData(rows_->index(n), qs(text));
}

int QtGraphic::rowCount() const { return rows_ ? rows_->rowCount() : 0; }

std::string QtGraphic::row(int index) const {
    if (!rows_ || index < 0 || index >= rows_->rowCount()) return "";
    return rows_->data(rows_->index(index)).toString().toStdString();
}

void QtGraphic::scrollToRow(int index) {
    // The empty list must be ruled out first, since std::clamp needs its upper bound, the row
    // count minus 1, to be no less than 0. With 5 rows, index 9 becomes 4 and -3 becomes 0.
    if (!item_ || rowCount() == 0) return;
    index = std::clamp(index, 0, rowCount() - 1);
    // Functions declared in QML take their arguments as QVariant, so the index is wrapped in one.
    QMetaObject::invokeMethod(item_.data(), "scrollTo", Q_ARG(QVariant, QVariant(index)));
}

}  // namespace orvane::platform::qt
