// Outside text (a move, a FEN, a command, a stored value) as a message may quote it: at most
// a few characters of it, so that a huge input makes a short message, and every byte that is
// not printable or not part of valid UTF-8 written as \xNN, so that the message is valid
// UTF-8 without control characters whatever came in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::size_t EXCERPT_CHARS = 40;

// The first maxChars characters of text, escaped, with "..." after them when text goes on.
std::string excerpt(std::string_view text, std::size_t maxChars = EXCERPT_CHARS);

}  // namespace orvane
