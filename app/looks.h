// The piece looks: every piece graphic can be drawn in each of them, the piece-set button goes
// through them in this order, and the stored settings keep one by its name. Each platform draws
// a look by its label (the state labels of the piece kinds).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orvane::app {

inline constexpr std::array<const char*, 2> pieceTypeArray = {"3D", "Flat"};
inline constexpr int lookCount = static_cast<int>(pieceTypeArray.size());

// The look's number in the list, none for a name that is not there.
inline std::optional<int> lookNumber(std::string_view name) {
    for (int i = 0; i < lookCount; i++)
        if (name == pieceTypeArray[static_cast<std::size_t>(i)]) return i;
    return std::nullopt;
}

}  // namespace orvane::app
