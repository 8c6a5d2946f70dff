// One graphic on the web platform: the platform's geometry (origin, pivot, scale about the
// origin) kept here and mirrored onto a DOM element whose transform origin is its top-left
// corner. Every graphic is a WebGraphic, the list included.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphic_geometry.h"
#include "platform.h"

namespace orvane::platform::web {

class WebPlatform;

class WebGraphic final : public ListControl {
public:
    enum class Role { Stage, Owned, Part, Placeholder };

    WebGraphic(WebPlatform& platform, std::string kind, int dom, Role role);
    ~WebGraphic() override;

    int dom() const { return dom_; }

    std::string kind() const override { return kind_; }
    std::string name() const override { return name_; }
    void setName(const std::string& name) override { name_ = name; }

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double x) override;
    void setY(double y) override;
    double width() const override { return width_; }
    double height() const override { return height_; }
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

    std::string text() const override { return text_; }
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

    double rowHeight() const override { return rowHeight_; }
    void setRowHeight(double h) override;
    double textSize() const override { return textSize_; }
    void setTextSize(double size) override;
    void setFont(const std::string& family) override;
    void setTextColor(std::uint32_t rgb) override;
    void removeAll() override;
    void addRow(const std::string& text) override;
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string row(int index) const override;
    void scrollToRow(int index) override;

private:
    friend class WebPlatform;

    Point pivotOffset() const { return geometry::pivotOffset(pivot_, width_, height_); }
    Point origin() const;  // in the parent's coordinates (for a part: the holder's)
    // From this graphic's coordinates to its parent's.
    Point toParent(Point local) const;
    Point fromParent(Point p) const;
    void place();
    void placeChildren();
    void restack();
    void detach();
    void listStyle();
    WebGraphic* topmostAt(Point stagePoint);

    WebPlatform& platform_;
    std::string kind_;
    std::string name_;
    int dom_;
    Role role_;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    double alpha_ = 1;
    bool visible_ = true;
    bool enabled_ = true;
    Point pivot_;
    int state_ = 1;
    std::string stateLabel_;
    std::vector<std::string> stateLabels_;
    std::string text_;
    WebGraphic* parent_ = nullptr;
    bool isPart_ = false;
    std::vector<std::shared_ptr<WebGraphic>> children_;
    std::vector<std::shared_ptr<WebGraphic>> parts_;  // in table order, the last on top
    std::map<std::string, std::shared_ptr<WebGraphic>> placeholders_;
    TapHandler tapHandler_;
    TouchHandler touchHandler_;

    std::vector<std::string> rows_;
    double rowHeight_ = 20;
    double textSize_ = 16;
    std::string font_;
    std::uint32_t textColor_ = 0;
};

}  // namespace orvane::platform::web
