// Word operations on the edge words: the empty word, the full word and the top bit.

#include "int64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Bit 63 alone, the word whose doubling leaves nothing within 64 bits and whose scans from both
// ends meet at the same index.
constexpr U64 top = U64(1) << 63;

struct ScanCase {
    U64 w;
    int count, lowest, highest;
};

TEST(Int64Test, CountAndScanEdgeWords) {
    // The empty word has no bit to point at, so both scans answer -1 for it. In 0x8100000000000081
    // bits 0, 7, 56 and 63 are set, which gives count 4, lowest 0 and highest 63.
    const ScanCase cases[] = {
        {0, 0, -1, -1},
        {INT64::MAX_VALUE, 64, 0, 63},
        {INT64::one, 1, 0, 0},
        {top, 1, 63, 63},
        {0x8100000000000081ULL, 4, 0, 63},
        {0x0000000100000000ULL, 1, 32, 32},
        {0x0000000000010000ULL, 1, 16, 16},
        {0x000000000000FFFFULL, 16, 0, 15},
        {0x0001800000000000ULL, 2, 47, 48},
        {0x7F7F7F7F7F7F7F7FULL, 56, 0, 62},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(INT64::toString(c.w));
        EXPECT_EQ(INT64::bitcount(c.w), c.count);
        EXPECT_EQ(INT64::bitlowestat(c.w), c.lowest);
        EXPECT_EQ(INT64::bithighestat(c.w), c.highest);
    }
    for (int n = 0; n < 64; n++) {
        // The one is widened before the shift, since shifting a plain int this far would overflow
        // from n = 31 on.
        EXPECT_EQ(INT64::bitObj(n), U64(1) << n);
        EXPECT_EQ(INT64::bitlowestat(INT64::bitObj(n)), n);
        EXPECT_EQ(INT64::bithighestat(INT64::bitObj(n)), n);
    }
}

TEST(Int64Test, ArithmeticWrapsModulo64Bits) {
    EXPECT_EQ(INT64::sub(0, INT64::one), INT64::MAX_VALUE);
    EXPECT_EQ(INT64::add(INT64::MAX_VALUE, INT64::one), 0u);
    EXPECT_EQ(INT64::neg(0), 0u);
    EXPECT_EQ(INT64::neg(INT64::one), INT64::MAX_VALUE);
    EXPECT_EQ(INT64::mul(top, 2), 0u);
    // (2^64 - 1) squared is 2^128 - 2^65 + 1, and only the final 1 survives modulo 2^64.
    EXPECT_EQ(INT64::mul(0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL), 1u);
    const U64 w = 0x00F0000000000A00ULL;
    EXPECT_EQ(INT64::and_(w, INT64::neg(w)), 0x200u);  // isolates the lowest set bit
    EXPECT_EQ(INT64::lshift(0x00000000DEADBEEFULL, 32), 0xDEADBEEF00000000ULL);
    // The right shift has to fill with zeros: a sign-carrying shift would turn the full word into
    // all ones here instead of 1.
    EXPECT_EQ(INT64::rshift(INT64::MAX_VALUE, 63), 1u);
    EXPECT_EQ(INT64::rshift(0x7FFFFFFFFFFFFFFFULL, 63), 0u);
    EXPECT_EQ(INT64::lshift(INT64::MAX_VALUE, 63), top);
    EXPECT_EQ(INT64::ax(0x12345678u, 0x9ABCDEF0u), 0x123456789ABCDEF0ULL);
    // Widening must not extend the sign, or the upper half would come out as ones.
    EXPECT_EQ(INT64::v(0xFFFFFFFFu), 0x00000000FFFFFFFFULL);
    EXPECT_EQ(INT64::xor_(INT64::MAX_VALUE, 0x0F0F0F0F0F0F0F0FULL), 0xF0F0F0F0F0F0F0F0ULL);
    EXPECT_EQ(INT64::not_(0), INT64::MAX_VALUE);
    EXPECT_EQ(INT64::or_(0x0F, 0xF0), 0xFFu);
    // The in-place forms change their first argument, so t carries the result of each step into
    // the next.
    U64 t = 0xFF;
    INT64::andIn(t, 0x3C);
    EXPECT_EQ(t, 0x3Cu);
    INT64::orIn(t, top);
    EXPECT_EQ(t, top | 0x3C);
    EXPECT_TRUE(INT64::is0(0));
    EXPECT_FALSE(INT64::is0(top));
    EXPECT_TRUE(INT64::not0(top));
}

struct ParseCase {
    const char* text;
    U64 value;
};

TEST(Int64Test, ParsesAndFormatsConstants) {
    LOG log;
    std::vector<std::string> lines;
    // The view is copied into a string, so the collected lines stay valid whatever happens to the
    // logged text after the call.
    log.sink = [&](std::string_view s) { lines.emplace_back(s); };
    const INT64 ll(log);
    // The constants end in "L", hex digits may be of either case, and leading blanks and trailing
    // text are tolerated.
    const ParseCase cases[] = {
        {"0xFEFEFEFEFEFEFEFEL", 0xFEFEFEFEFEFEFEFEULL},
        {"0x8100000000000081L", 0x8100000000000081ULL},
        {"0x7f7f7f7f7f7f7f7fL", 0x7F7F7F7F7F7F7F7FULL},
        {"0xFFFFFFFFFFFFFFFFL", INT64::MAX_VALUE},
        {"0x0000000000000000L", 0},
        {"  0x0000000100000002L trailing", 0x0000000100000002ULL},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ll.s(c.text), c.value) << c.text;
        EXPECT_EQ(ll.fromString(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(INT64::toString(0xFEFEFEFEFEFEFEFEULL), "0xFEFEFEFEFEFEFEFE");
    EXPECT_EQ(INT64::toString(0), "0x0000000000000000");
    EXPECT_EQ(INT64::toString(0x00000000000000abULL), "0x00000000000000AB");
    // Formatting writes no "L", so it is appended to obtain the form used in the table above.
    for (U64 w : {U64(0), INT64::MAX_VALUE, top, U64(0x0123456789ABCDEFULL)})
        EXPECT_EQ(ll.s(INT64::toString(w) + "L"), w);

    // Without "0x": the zero word and one diagnostic line each.
    EXPECT_EQ(ll.s("FEFEFEFEFEFEFEFE"), 0u);
    EXPECT_EQ(ll.s(""), 0u);
    // Stops the test here if the count is off, because lines[0] would not exist in an empty
    // vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "fromString error");
    EXPECT_EQ(ll.s("0x"), 0u);
}

}  // namespace
}  // namespace orvane
