#include "excerpt.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvane;

TEST(Excerpt, KeepsPrintableTextShortAndEscapesTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain", "e2e4", 40, "e2e4"},
        {"empty", "", 40, ""},
        {"exactly the length", "abcd", 4, "abcd"},
        {"one more", "abcde", 4, "abcd..."},
        {"a million bytes", std::string(1000000, 'x'), 40, std::string(40, 'x') + "..."},
        {"NUL and controls", std::string("a\0b\n\x1b\x7f", 6), 40, "a\\x00b\\x0a\\x1b\\x7f"},
        {"valid UTF-8 kept", "K\xc3\xb6nig \xe2\x99\x94 \xf0\x9f\x98\x80", 40,
         "K\xc3\xb6nig \xe2\x99\x94 \xf0\x9f\x98\x80"},
        {"a character counts once", "\xc3\xb6\xc3\xb6\xc3\xb6", 2, "\xc3\xb6\xc3\xb6..."},
        {"a lone continuation byte", "a\x80z", 40, "a\\x80z"},
        {"a cut sequence at the end", "ab\xe2\x99", 40, "ab\\xe2\\x99"},
        {"an overlong form of '/'", "\xc0\xaf", 40, "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", 40, "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", 40, "\\xed\\xa0\\x80"},
        {"past the last code point", "\xf4\x90\x80\x80", 40, "\\xf4\\x90\\x80\\x80"},
        {"a C1 control", "\xc2\x9b", 40, "\\xc2\\x9b"},
        {"escapes count as one character", std::string(10, '\0'), 3, "\\x00\\x00\\x00..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(excerpt(c.text, c.max), c.quoted);
    }
}
