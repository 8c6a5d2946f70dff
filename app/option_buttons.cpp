#include "option_buttons.h"

#include "layout.h"

namespace orvane::app {

using platform::Ease;
using platform::GraphicPtr;

namespace {

constexpr double slideSeconds = 0.75;

}  // namespace

OptionButtons::~OptionButtons() {
    if (!container_) return;
    for (const Item& i : items_) platform_.killTweensOf(*i.graphic);
    platform_.killTweensOf(*container_);
    container_->removeFromParent();
}

void OptionButtons::create(platform::Graphic& stage, platform::Point at, std::function<void()> optionsTap,
                           std::vector<Entry> entries) {
    container_ = platform_.createContainer();
    container_->setPosition(at.x, at.y);
    for (Entry& e : entries) {
        GraphicPtr g = platform_.createGraphic(e.kind);
        g->setName(e.name);
        g->setVisible(false);
        if (e.text) g->setText(e.text());
        g->onTap([tap = e.tap](platform::Graphic&) { tap(); });
        container_->addChild(g);
        items_.push_back({std::move(e), std::move(g)});
    }
    optionsBTN_ = platform_.createGraphic("GameOptions");
    optionsBTN_->setName("gameOptBTN");
    optionsBTN_->onTap([tap = std::move(optionsTap)](platform::Graphic&) { tap(); });
    container_->addChild(optionsBTN_);  // over the option buttons while they are folded
    stage.addChild(container_);
}

void OptionButtons::unfold() {
    const bool landscape = platform::isLandscape(platform_.orientation());
    const double ox = optionsBTN_->x();
    const double oy = optionsBTN_->y();
    const double w = optionsBTN_->width();
    const double h = optionsBTN_->height();
    for (const Item& i : items_) {
        if (i.entry.offered && !i.entry.offered()) continue;
        const std::optional<OptionSlot> slot = optionSlot(i.entry.name, landscape);
        if (!slot) continue;
        if (i.entry.text) i.graphic->setText(i.entry.text());
        platform_.killTweensOf(*i.graphic);
        i.graphic->setVisible(true);
        platform_.tween(*i.graphic, slideSeconds, {.x = ox + slot->across * w, .y = oy + slot->down * h},
                        Ease::Out);
    }
}

void OptionButtons::fold() {
    const double ox = optionsBTN_->x();
    const double oy = optionsBTN_->y();
    for (const Item& i : items_) {
        if (!i.graphic->visible()) continue;
        platform_.tween(*i.graphic, slideSeconds, {.x = ox, .y = oy}, Ease::Out,
                        [g = i.graphic.get()] { g->setVisible(false); });
    }
}

void OptionButtons::hide() {
    for (const Item& i : items_) {
        platform_.killTweensOf(*i.graphic);
        i.graphic->setPosition(optionsBTN_->x(), optionsBTN_->y());
        i.graphic->setVisible(false);
    }
}

void OptionButtons::refreshTexts() {
    for (const Item& i : items_)
        if (i.entry.text) i.graphic->setText(i.entry.text());
}

GraphicPtr OptionButtons::button(std::string_view name) const {
    for (const Item& i : items_)
        if (name == i.entry.name) return i.graphic;
    return nullptr;
}

std::vector<GraphicPtr> OptionButtons::buttons() const {
    std::vector<GraphicPtr> all;
    for (const Item& i : items_) all.push_back(i.graphic);
    return all;
}

}  // namespace orvane::app
