// One graphic of the headless display tree. Every graphic is a Node, the list control included
// (its list fields are unused by the other kinds).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphic_node.h"
#include "platform.h"

namespace orvane::platform::headless {

class HeadlessPlatform;

class Node final : public GraphicNode<Node> {
public:
    Node(HeadlessPlatform& platform, std::string kind);
    ~Node() override;

    void setX(double x) override;
    void setY(double y) override;
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setScale(double s) override {
        if (!isStage_) scale_ = s;
    }
    void setAlpha(double a) override { alpha_ = a; }
    void setVisible(bool v) override { visible_ = v; }
    void setEnabled(bool e) override { enabled_ = e; }

    void setState(int n) override;
    void setStateLabel(const std::string& label) override;

    void setText(const std::string& text) override { text_ = text; }

    GraphicPtr part(const std::string& name) override;

    void addChildAt(const GraphicPtr& child, int index) override;
    void setChildIndex(Graphic& child, int index) override;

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

    void showAccess() {}

private:
    friend class HeadlessPlatform;
    friend class GraphicNode<Node>;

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
    double width_ = 0;
    double height_ = 0;
    bool isStage_ = false;
    std::vector<std::shared_ptr<Node>> parts_;
    std::map<std::string, std::shared_ptr<Node>> placeholders_;

    std::uint32_t color_ = 0;
    std::vector<std::string> rows_;
    double rowHeight_ = 20;
    double textSize_ = 16;
    std::string font_;
    std::uint32_t textColor_ = 0;
    int topRow_ = 0;
    std::function<void(const std::string&)> fieldEnter_;  // a field's Enter
};

}  // namespace orvane::platform::headless
