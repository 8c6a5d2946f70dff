// One graphic on the Qt platform: a wrapper around a QQuickItem. The wrapper keeps the
// platform's geometry (origin, pivot, scale about the origin) and maps it onto the item, whose
// transform origin is its top-left corner. Every graphic is a QtGraphic, the list included.
#pragma once

#include <QtCore/QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

class QQuickItem;
class QStringListModel;

namespace orvane::platform::qt {

class QtPlatform;

class QtGraphic final : public ListControl {
public:
    enum class Role { Stage, Owned, Part };

    QtGraphic(QtPlatform& platform, std::string kind, QQuickItem* item, Role role);
    ~QtGraphic() override;

    QQuickItem* item() const { return item_; }

    std::string kind() const override { return kind_; }
    std::string name() const override { return name_; }
    void setName(const std::string& name) override { name_ = name; }

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double x) override;
    void setY(double y) override;
    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    double scale() const override { return scale_; }
    void setScale(double s) override;
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override;
    bool visible() const override { return visible_; }
    void setVisible(bool v) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override;

    int state() const override { return state_; }
    void setState(int n) override;
    std::string stateLabel() const override { return stateLabel_; }
    void setStateLabel(const std::string& label) override;

    std::string text() const override;
    void setText(const std::string& text) override;

    GraphicPtr part(const std::string& name) override;

    Graphic* parent() const override { return parent_; }
    int numChildren() const override { return static_cast<int>(children_.size()); }
    GraphicPtr childAt(int index) const override;
    int childIndex(const Graphic& child) const override;
    void addChild(const GraphicPtr& child) override;
    void addChildAt(const GraphicPtr& child, int index) override;
    void removeChild(Graphic& child) override;
    void setChildIndex(Graphic& child, int index) override;

    void onTap(TapHandler handler) override { tapHandler_ = std::move(handler); }
    void onTouchDown(TouchHandler handler) override { touchHandler_ = std::move(handler); }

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

private:
    friend class QtPlatform;

    Point pivotOffset() const;  // from the box's top-left corner to the origin, unscaled
    void place();               // puts the item where origin, pivot and scale say
    void placeChildren();
    void restack();
    void detach();
    QtGraphic* topmostAt(Point scenePoint, bool needEnabled);

    QtPlatform& platform_;
    std::string kind_;
    std::string name_;
    QPointer<QQuickItem> item_;
    Role role_;
    double x_ = 0;
    double y_ = 0;
    double scale_ = 1;
    double alpha_ = 1;
    bool visible_ = true;
    bool enabled_ = true;
    Point pivot_;
    int state_ = 1;
    std::string stateLabel_;
    std::vector<std::string> stateLabels_;
    std::string text_;
    QtGraphic* parent_ = nullptr;
    bool isPart_ = false;
    std::vector<std::shared_ptr<QtGraphic>> children_;
    std::map<std::string, std::shared_ptr<QtGraphic>> parts_;  // wrappers made so far
    TapHandler tapHandler_;
    TouchHandler touchHandler_;
    QPointer<QStringListModel> rows_;
};

}  // namespace orvane::platform::qt
