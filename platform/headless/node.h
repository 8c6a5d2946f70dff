// One graphic of the headless display tree. Every graphic is a Node, the list control included
// (its list fields are unused by the other kinds).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

namespace orvane::platform::headless {

class HeadlessPlatform;

class Node final : public ListControl {
public:
    Node(HeadlessPlatform& platform, std::string kind);
    ~Node() override;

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
    void setScale(double s) override {
        if (!isStage_) scale_ = s;
    }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override { enabled_ = e; }

    int state() const override { return state_; }
    void setState(int n) override;
    std::string stateLabel() const override { return stateLabel_; }
    void setStateLabel(const std::string& label) override;

    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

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
    void setTextSize(double size) override { textSize_ = size; }
    void setFont(const std::string& family) override { font_ = family; }
    void setTextColor(std::uint32_t rgb) override { textColor_ = rgb; }
    void removeAll() override;
    void addRow(const std::string& text) override { rows_.push_back(text); }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string row(int index) const override;
    void scrollToRow(int index) override;

private:
    friend class HeadlessPlatform;

    Point pivotOffset() const;
    Point origin() const;  // in the parent's coordinates
    Point toParent(Point local) const;
    Point fromParent(Point p) const;
    // Topmost node of the subtree (this one included) whose box holds the point, p in the
    // parent's coordinates. Hidden subtrees never count; disabled ones only when needEnabled
    // is false. kind restricts the answer to one kind.
    Node* topmostAt(Point p, bool needEnabled, const std::string* kind);
    void detach();  // from its parent, as a part or as a child
    void collect(const std::string* kind, const std::string* name, std::vector<GraphicPtr>& out);
    int visibleRows() const;

    HeadlessPlatform& platform_;
    std::string kind_;
    std::string name_;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    double alpha_ = 1;
    bool visible_ = true;
    bool enabled_ = true;
    int state_ = 1;
    std::string stateLabel_;
    std::string text_;
    Point pivot_;
    std::vector<std::string> stateLabels_;
    bool isStage_ = false;
    bool isPart_ = false;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> parts_;
    std::vector<std::shared_ptr<Node>> children_;
    std::map<std::string, std::shared_ptr<Node>> placeholders_;
    TapHandler tapHandler_;
    TouchHandler touchHandler_;

    std::uint32_t color_ = 0;
    std::vector<std::string> rows_;
    double rowHeight_ = 20;
    double textSize_ = 16;
    std::string font_;
    std::uint32_t textColor_ = 0;
    int topRow_ = 0;
};

}  // namespace orvane::platform::headless
