// The piece looks. Every piece graphic can be drawn in each of them (the pieces' kinds label
// their states with the looks' names, in this order), the piece-set button goes through them in
// this order and shows the caption of the look the pieces have, and the stored settings keep a
// look by its name. A platform draws a look by its name: a new look is one entry here, plus its
// drawing in the pieces' QML and in the page's style.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::app {

struct PieceLook {
    const char* name;
    const char* caption;  // on the piece-set button
};

inline constexpr std::array<PieceLook, 2> pieceTypeArray = {{{"3D", "3D"}, {"Flat", "flat"}}};
inline constexpr int lookCount = static_cast<int>(pieceTypeArray.size());

inline const PieceLook& pieceLook(int pieceType) {
    return pieceTypeArray[static_cast<std::size_t>(pieceType >= 0 && pieceType < lookCount ? pieceType : 0)];
}

// The look the piece-set button selects after pieceType.
inline int nextLook(int pieceType) { return (pieceType + 1) % lookCount; }

// The look's number in the list, none for a name that is not there.
inline std::optional<int> lookNumber(std::string_view name) {
    for (int i = 0; i < lookCount; i++)
        if (name == pieceTypeArray[static_cast<std::size_t>(i)].name) return i;
    return std::nullopt;
}

// The looks' names in order: the state labels of the pieces' and the piece-set button's kinds.
inline std::vector<std::string> lookNames() {
    std::vector<std::string> names;
    for (const PieceLook& l : pieceTypeArray) names.emplace_back(l.name);
    return names;
}

}  // namespace orvane::app
