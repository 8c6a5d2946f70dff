#include "excerpt.h"

#include <cstdint>

namespace orvane {

namespace {

// The length of the valid UTF-8 sequence of a printable character at the start of s, or 0.
std::size_t printableLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t c = b(0);
    if (c < 0x80) return c >= 0x20 && c < 0x7F ? 1 : 0;
    std::size_t n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; i++) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    const bool control = cp >= 0x80 && cp < 0xA0;  // C1 controls
    if (overlong || surrogate || control || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

std::string excerpt(std::string_view text, std::size_t maxChars) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    std::size_t chars = 0;
    while (!text.empty()) {
        if (chars == maxChars) {
            out += "...";
            break;
        }
        const std::size_t n = printableLength(text);
        if (n > 0) {
            out.append(text.data(), n);
            text.remove_prefix(n);
        } else {
            const auto c = static_cast<uint8_t>(text[0]);
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
            text.remove_prefix(1);
        }
        chars++;
    }
    return out;
}

}  // namespace orvane
