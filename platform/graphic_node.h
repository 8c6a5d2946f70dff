// What every platform's graphic keeps the same way: its kind and name, position, scale, alpha,
// visibility, states by number and label, text, its place in the display tree and its touch
// handlers. Self is the platform's graphic class, so that parents and children are of it; the
// platform's class sets these through its own setters, mirroring them where it draws. A Self
// that draws has a place() that puts its drawn item where x, y, scale and the parent say;
// moving the graphic calls it, and placeChildren() calls it on every child.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphic_geometry.h"
#include "platform.h"

namespace orvane::platform {

template <class Self>
class PressTracker;

template <class Self>
class GraphicNode : public ListControl {
public:
    std::string kind() const override { return kind_; }
    std::string name() const override { return name_; }
    void setName(const std::string& name) override { name_ = name; }

    void setX(double x) override {
        x_ = x;
        placeSelf();
    }
    void setY(double y) override {
        y_ = y;
        placeSelf();
    }
    double x() const override { return x_; }
    double y() const override { return y_; }
    double scale() const override { return scale_; }
    double alpha() const override { return alpha_; }
    bool visible() const override { return visible_; }
    bool enabled() const override { return enabled_; }

    int state() const override { return state_; }
    std::string stateLabel() const override { return stateLabel_; }
    std::string text() const override { return text_; }

    Graphic* parent() const override { return parent_; }
    int numChildren() const override { return static_cast<int>(children_.size()); }
    GraphicPtr childAt(int index) const override { return geometry::childAt(children_, index); }
    int childIndex(const Graphic& child) const override { return geometry::indexOf(children_, child); }
    void addChild(const GraphicPtr& child) override { addChildAt(child, numChildren()); }
    void removeChild(Graphic& child) override {
        if (child.parent() != this) return;
        const auto keep = std::dynamic_pointer_cast<Self>(child.shared_from_this());
        if (keep) keep->detach();
    }

    void setAccess(const AccessInfo& info) override {
        if (info == access_) return;
        access_ = info;
        static_cast<Self*>(this)->showAccess();
    }
    const AccessInfo& access() const override { return access_; }

    void onTap(TapHandler handler) override { tapHandler_ = std::move(handler); }
    void onTouchDown(TouchHandler handler) override { touchHandler_ = std::move(handler); }

protected:
    explicit GraphicNode(std::string kind) : kind_(std::move(kind)) {}

    void placeSelf() {
        if constexpr (requires(Self & s) { s.place(); }) static_cast<Self*>(this)->place();
    }
    void placeChildren() {
        for (auto& c : children_) c->placeSelf();
    }

    // State n (at least 1) and the label the kind gives it, none past the kind's labels.
    void takeState(int n) {
        state_ = std::max(1, n);
        const auto index = static_cast<std::size_t>(state_ - 1);
        stateLabel_ = index < stateLabels_.size() ? stateLabels_[index] : std::string();
    }

    // The number of a state label of the kind; 0 for an empty label or one the kind lacks.
    int stateOf(const std::string& label) const {
        const auto it = std::find(stateLabels_.begin(), stateLabels_.end(), label);
        if (it == stateLabels_.end() || label.empty()) return 0;
        return static_cast<int>(it - stateLabels_.begin()) + 1;
    }

    std::string kind_;
    std::string name_;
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
    Self* parent_ = nullptr;
    bool isPart_ = false;
    std::vector<std::shared_ptr<Self>> children_;
    TapHandler tapHandler_;
    TouchHandler touchHandler_;
    AccessInfo access_;

private:
    friend class PressTracker<Self>;
    // Copies of the handlers run, so that a handler may replace itself.
    void fireTouchDown(Point stagePoint) {
        if (!touchHandler_) return;
        const auto handler = touchHandler_;
        handler(*this, this->globalToLocal(stagePoint));
    }
    void fireTap() {
        if (!tapHandler_) return;
        const auto handler = tapHandler_;
        handler(*this);
    }
};

}  // namespace orvane::platform
