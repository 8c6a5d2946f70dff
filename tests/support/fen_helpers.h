// Positions for tests, read from FEN text.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "registry.h"

namespace orvane {

// The position the text describes. Text that does not read fails the test (with the reader's
// message) and gives the registry's empty template position.
inline POSITION fenOrFail(const Registry& reg, std::string_view text) {
    FenResult r = reg.TextIO.readFEN(text);
    EXPECT_TRUE(r.pos.has_value()) << text << ": " << r.error;
    return r.pos ? *r.pos : reg.Position;
}

}  // namespace orvane
