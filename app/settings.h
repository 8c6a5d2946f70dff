// The settings kept across runs, as one record, and their stored text: "name=value" lines under
// a header line. Reading refuses the whole text on the first fault, with the reason; the caller
// then keeps what it has.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell_types.h"

namespace orvane::app {

struct Settings {
    Side side = Side::White;
    Opponent opponent = Opponent::Computer;
    int difficulty = 0;  // the new game panel's slider
    int pieceType = 1;   // the piece look, an index into pieceTypeArray
    bool reviewAsked = false;
    bool quickReply = false;
    bool soundOn = true;
};

std::string settingsText(const Settings& s);

struct SettingsRead {
    std::optional<Settings> settings;
    std::string error;  // why there are none
};
SettingsRead readSettings(std::string_view text);

}  // namespace orvane::app
