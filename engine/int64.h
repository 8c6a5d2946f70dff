// 64-bit word operations. Words are plain uint64_t; this component names the operations
// the rest of the engine relies on, with -1 for scans of the empty word.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "log.h"

namespace orvane {

using U64 = uint64_t;

// Names the operations on plain 64-bit words: building from halves, bitwise logic, wrapping
// arithmetic, shifts, bit scans and conversion to and from hex text. Nearly all of it is static
// and keeps no state. Only the hex parser and its short alias need an object, because the parser
// reports unusable text to the log given at construction, which is held by reference and must
// outlive the object.
class INT64 {
public:
    explicit INT64(const LOG& log) : log(log) {}

    static constexpr U64 one = 1;
    static constexpr U64 MIN_VALUE = 0;
    static constexpr U64 MAX_VALUE = ~U64(0);

    static constexpr U64 v(uint32_t n) { return n; }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // ax(1, 2) gives 0x100000002.
    static constexpr U64 ax(uint32_t high, uint32_t low) { return (U64(high) << 32) | low; }
    static constexpr U64 c(U64 w) { return w; }
    static constexpr U64 clone(U64 w) { return w; }
    static constexpr U64 and_(U64 a, U64 b) { return a & b; }
    static constexpr U64 or_(U64 a, U64 b) { return a | b; }
    static constexpr U64 xor_(U64 a, U64 b) { return a ^ b; }
    static constexpr U64 not_(U64 a) { return ~a; }
    static constexpr void andIn(U64& target, U64 b) { target &= b; }
    static constexpr void orIn(U64& target, U64 b) { target |= b; }
    static constexpr U64 add(U64 a, U64 b) { return a + b; }
    static constexpr U64 sub(U64 a, U64 b) { return a - b; }
    static constexpr U64 mul(U64 a, U64 b) { return a * b; }
    static constexpr U64 neg(U64 a) { return U64(0) - a; }
    // n must be 0..63; a shift by 64 or more is undefined.
    static constexpr U64 lshift(U64 a, int n) { return a << n; }
    static constexpr U64 rshift(U64 a, int n) { return a >> n; }
    static constexpr int bitcount(U64 a) { return std::popcount(a); }
    static constexpr int bitlowestat(U64 a) { return a ? std::countr_zero(a) : -1; }
    // For 0x10 there are 59 leading zeros, so the result is 63 - 59 = 4.
    static constexpr int bithighestat(U64 a) { return a ? 63 - std::countl_zero(a) : -1; }
    static constexpr U64 bitObj(int n) { return U64(1) << n; }
    static constexpr bool is0(U64 a) { return a == 0; }
    static constexpr bool not0(U64 a) { return a != 0; }

    // "0x" + 16 hex digits (+ "L"); the 8 digits after "0x" are the high half, the next 8
    // the low half. Without "0x" the word is 0 and "fromString error" goes to the log.
    U64 s(std::string_view text) const { return fromString(text); }
    U64 fromString(std::string_view text) const {
        size_t at = text.find("0x");
        if (at == std::string_view::npos) {
            log.line("fromString error");
            return 0;
        }
        // Reads at most eight digits and stops early at a non-digit or at the end of the text.
        // Each half starts at a fixed offset, so "0x12" fills the high half with 0x12 and leaves
        // the low half 0.
        auto half = [&](size_t start) {
            uint32_t r = 0;
            for (size_t i = start; i < start + 8 && i < text.size(); i++) {
                int d = hexDigit(text[i]);
                if (d < 0) break;
                r = r * 16 + static_cast<uint32_t>(d);
            }
            return r;
        };
        return ax(half(at + 2), half(at + 10));
    }
    static std::string toString(U64 w) {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string r = "0x";
        // Going from the top nibble down keeps leading zeros, so the text has the full 16 digits
        // that fromString expects.
        for (int i = 60; i >= 0; i -= 4) r += hex[(w >> i) & 15];
        return r;
    }

private:
    static int hexDigit(char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    }
    const LOG& log;
};

}  // namespace orvane
