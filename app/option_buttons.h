// The options button and the buttons that come out of it: each option button slides out to its
// slot of the layout's table for the arrangement, slides back onto the options button and hides,
// or goes back at once (as when the screen turns). The buttons are one list, each with its tap
// handler, whether it is offered now and its text; a new option is one entry of the list and
// one slot in each of the layout's tables.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace orvane::app {

class OptionButtons {
public:
    struct Entry {
        const char* name = "";  // the graphic's name, the key of its slot in the layout
        const char* kind = "";
        std::function<void()> tap = {};
        // Whether it comes out on the next unfold; null for always.
        std::function<bool()> offered = {};
        // Its text, asked again at every unfold and refresh; null for a button without text.
        std::function<std::string()> text = {};
    };

    explicit OptionButtons(platform::Platform& platform) : platform_(platform) {}
    ~OptionButtons();
    OptionButtons(const OptionButtons&) = delete;
    OptionButtons& operator=(const OptionButtons&) = delete;

    // The container at its start place, the options button with its handler, and the buttons
    // of the list, folded and hidden under it.
    void create(platform::Graphic& stage, platform::Point at, std::function<void()> optionsTap,
                std::vector<Entry> entries);

    // Slides out each button offered now; a fold still running stops where it is.
    void unfold();
    // Slides the buttons that are out back onto the options button, hidden at the end.
    void fold();
    // All the buttons back onto the options button and hidden, at once.
    void hide();
    // The texts of the buttons, asked again (a button waiting for a second tap says so).
    void refreshTexts();

    platform::Graphic& container() { return *container_; }
    platform::GraphicPtr containerPtr() const { return container_; }
    platform::GraphicPtr optionsButton() const { return optionsBTN_; }
    // The option button of the name, null for a name not in the list.
    platform::GraphicPtr button(std::string_view name) const;
    // The option buttons in the list's order.
    std::vector<platform::GraphicPtr> buttons() const;

private:
    struct Item {
        Entry entry;
        platform::GraphicPtr graphic;
    };
    platform::Platform& platform_;
    platform::GraphicPtr container_;
    platform::GraphicPtr optionsBTN_;  // gameOptBTN
    std::vector<Item> items_;
};

}  // namespace orvane::app
