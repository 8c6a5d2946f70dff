// One graphic on the Qt platform: a wrapper around a QQuickItem. The wrapper keeps the
// platform's geometry (origin, pivot, scale about the origin) and maps it onto the item, whose
// transform origin is its top-left corner. Every graphic is a QtGraphic, the list included.
#pragma once

#include <QtCore/QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphic_node.h"
#include "platform.h"

class QQuickItem;
class QStringListModel;

namespace orvane::platform::qt {

class QtPlatform;

class QtGraphic final : public GraphicNode<QtGraphic> {
public:
    enum class Role { Stage, Owned, Part };

    QtGraphic(QtPlatform& platform, std::string kind, QQuickItem* item, Role role);
    ~QtGraphic() override;

    QQuickItem* item() const { return item_; }

    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setScale(double s) override;
    void setAlpha(double a) override;
    void setVisible(bool v) override;
    void setEnabled(bool e) override;

    void setState(int n) override;
    void setStateLabel(const std::string& label) override;

    std::string text() const override;
    void setText(const std::string& text) override;

    GraphicPtr part(const std::string& name) override;

    void addChildAt(const GraphicPtr& child, int index) override;
    void setChildIndex(Graphic& child, int index) override;

    Rect bounds() const override;
    Point localToGlobal(Point local) const override;
    Point globalToLocal(Point global) const override;

    double rowHeight() const override;
    void setRowHeight(double h) override;
    double textSize() const override;
    void setTextSize(double size) override;
    void setFont(const std::string& family) override;
    void setTextColor(std::uint32_t rgb) override;
    void removeAll() override;
    void addRow(const std::string& text) override;
    int rowCount() const override;
    std::string row(int index) const override;
    void scrollToRow(int index) override;

    void setColor(std::uint32_t rgb);  // of a rect
    void makeList();                   // gives the item its row model
    void showAccess();

private:
    friend class QtPlatform;
    friend class GraphicNode<QtGraphic>;

    Point pivotOffset() const;  // from the box's top-left corner to the origin, unscaled
    void place();               // puts the item where origin, pivot and scale say
    void restack();
    void detach();
    QtGraphic* topmostAt(Point scenePoint, bool needEnabled);

    QtPlatform& platform_;
    QPointer<QQuickItem> item_;
    Role role_;
    std::map<std::string, std::shared_ptr<QtGraphic>> parts_;  // wrappers made so far
    QPointer<QStringListModel> rows_;
};

}  // namespace orvane::platform::qt
