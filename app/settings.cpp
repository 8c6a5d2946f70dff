#include "settings.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "excerpt.h"
#include "looks.h"

namespace orvane::app {

namespace {

constexpr int maxDifficulty = 199;
const char* const settingsHeader = "orvane-settings 1";

const char* sideName(Side s) { return s == Side::White ? "white" : s == Side::Black ? "black" : "random"; }

std::optional<int> wholeNumber(std::string_view s, int lo, int hi) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

std::string settingsText(const Settings& s) {
    std::string t = std::string(settingsHeader) + "\n";
    t += std::string("side=") + sideName(s.side) + "\n";
    t += std::string("opponent=") + (s.opponent == Opponent::Human ? "human" : "computer") + "\n";
    t += "difficulty=" + std::to_string(s.difficulty) + "\n";
    t += std::string("pieces=") + pieceLook(s.pieceType).name + "\n";
    t += std::string("review=") + (s.reviewAsked ? "asked" : "not asked") + "\n";
    t += std::string("reply=") + (s.quickReply ? "quick" : "pause") + "\n";
    t += std::string("sound=") + (s.soundOn ? "on" : "off") + "\n";
    return t;
}

SettingsRead readSettings(std::string_view text) {
    auto refuse = [](const std::string& why) { return SettingsRead{std::nullopt, why}; };
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return refuse("the text is cut short");
        const std::string line(text.substr(at, end - at));
        at = end + 1;
        if (first) {
            if (line != settingsHeader) return refuse("written by another version");
            first = false;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return refuse("a line without '='");
        if (!values.emplace(line.substr(0, eq), line.substr(eq + 1)).second)
            return refuse("a setting given twice");
    }
    if (first) return refuse("empty");
    const std::map<std::string, std::vector<std::string>> choices = {{"side", {"white", "black", "random"}},
                                                                     {"opponent", {"computer", "human"}},
                                                                     {"pieces", lookNames()},
                                                                     {"review", {"asked", "not asked"}}};
    for (const auto& [name, allowed] : choices) {
        const auto it = values.find(name);
        if (it == values.end()) return refuse("no " + name);
        if (std::find(allowed.begin(), allowed.end(), it->second) == allowed.end()) {
            return refuse(name + " \"" + excerpt(it->second) + "\" is not known");
        }
    }
    // Settings added later: stored values written before them go without, and keep the default.
    const std::map<std::string, std::vector<std::string>> optional = {{"reply", {"pause", "quick"}},
                                                                      {"sound", {"on", "off"}}};
    std::size_t known = choices.size() + 1;
    for (const auto& [name, allowed] : optional) {
        const auto it = values.find(name);
        if (it == values.end()) continue;
        known++;
        if (std::find(allowed.begin(), allowed.end(), it->second) == allowed.end()) {
            return refuse(name + " \"" + excerpt(it->second) + "\" is not known");
        }
    }
    const auto d = values.find("difficulty");
    const int difficulty = d == values.end() ? -1 : wholeNumber(d->second, 0, maxDifficulty).value_or(-1);
    if (difficulty < 0) return refuse("no difficulty from 0 to 199");
    if (values.size() != known) return refuse("a setting that is not known");

    Settings s;
    const std::string& side = values["side"];
    s.side = side == "white" ? Side::White : side == "black" ? Side::Black : Side::Random;
    s.opponent = values["opponent"] == "human" ? Opponent::Human : Opponent::Computer;
    s.difficulty = difficulty;
    s.pieceType = lookNumber(values["pieces"]).value_or(0);
    s.reviewAsked = values["review"] == "asked";
    s.quickReply = values["reply"] == "quick";
    s.soundOn = values["sound"] != "off";
    return {s, ""};
}

}  // namespace orvane::app
