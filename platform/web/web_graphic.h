// One graphic on the web platform: the platform's geometry (origin, pivot, scale about the
// origin) kept here and mirrored onto a DOM element whose transform origin is its top-left
// corner. Every graphic is a WebGraphic, the list included.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphic_geometry.h"
#include "graphic_node.h"
#include "platform.h"

namespace orvane::platform::web {

class WebPlatform;

class WebGraphic final : public GraphicNode<WebGraphic> {
public:
    enum class Role { Stage, Owned, Part, Placeholder };

    WebGraphic(WebPlatform& platform, std::string kind, int dom, Role role);
    ~WebGraphic() override;

    int dom() const { return dom_; }

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setScale(double s) override;
    void setAlpha(double a) override;
    void setVisible(bool v) override;
    void setEnabled(bool e) override;

    void setState(int n) override;
    void setStateLabel(const std::string& label) override;

    // A field's text is what the page's input holds.
    std::string text() const override;
    void setText(const std::string& text) override;

    GraphicPtr part(const std::string& name) override;

    void addChildAt(const GraphicPtr& child, int index) override;
    void setChildIndex(Graphic& child, int index) override;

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

    void showAccess();

private:
    friend class WebPlatform;
    friend class GraphicNode<WebGraphic>;

    Point pivotOffset() const { return geometry::pivotOffset(pivot_, width_, height_); }
    Point origin() const;  // in the parent's coordinates (for a part: the holder's)
    // From this graphic's coordinates to its parent's.
    Point toParent(Point local) const;
    Point fromParent(Point p) const;
    void place();
    void restack();
    void detach();
    void listStyle();
    WebGraphic* topmostAt(Point stagePoint);

    WebPlatform& platform_;
    int dom_;
    Role role_;
    double width_ = 0;
    double height_ = 0;
    std::vector<std::shared_ptr<WebGraphic>> parts_;  // in table order, the last on top
    std::map<std::string, std::shared_ptr<WebGraphic>> placeholders_;

    std::vector<std::string> rows_;
    double rowHeight_ = 20;
    double textSize_ = 16;
    std::string font_;
    std::uint32_t textColor_ = 0;
};

}  // namespace orvane::platform::web
