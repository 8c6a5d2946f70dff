// The headless platform's stored values: names, sizes, all-or-nothing writes and the test hooks.
#include <gtest/gtest.h>

#include <string>

#include "headless_platform.h"

namespace orvane::platform::headless {
namespace {

// Each name goes through set, get and remove on a platform of its own, so no case sees another's
// values. The store ends empty either way: a valid name is removed again, and a refused one never
// gets in.
TEST(StoredValuesTest, NamesTakenAndRefused) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The length limit is inclusive: maxStoredNameLength characters pass and one more fails. The
    // explicit 3 keeps the NUL inside the name; without it the string would end there and the case
    // would test plain "a".
    const Case cases[] = {
        {"game", true},        {"settings-v1", true},
        {"A_9", true},         {std::string(StoredValues::maxStoredNameLength, 'x'), true},
        {"", false},           {std::string(StoredValues::maxStoredNameLength + 1, 'x'), false},
        {"a.b", false},        {"..", false},
        {"a/b", false},        {"a\\b", false},
        {"a b", false},        {std::string("a\0b", 3), false},
        {"sp\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlatform p;
        StoredValues& store = p.storedValues();
        EXPECT_EQ(StoredValues::validName(c.name), c.valid);
        EXPECT_EQ(store.set(c.name, "value"), c.valid);
        EXPECT_EQ(store.get(c.name), c.valid ? std::optional<std::string>("value") : std::nullopt);
        EXPECT_EQ(store.remove(c.name), c.valid);
        EXPECT_EQ(store.get(c.name), std::nullopt);
        EXPECT_TRUE(p.store().values().empty());
    }
}

// A second set under the same name replaces the first value, and an empty value is still a value:
// get returns "" for it, not nullopt.
TEST(StoredValuesTest, SetGetRemoveAndSizes) {
    HeadlessPlatform p;
    StoredValues& store = p.storedValues();
    EXPECT_EQ(store.get("game"), std::nullopt);
    EXPECT_TRUE(store.remove("game"));  // nothing there: still nothing there
    EXPECT_TRUE(store.set("game", "1. e4 *"));
    EXPECT_TRUE(store.set("game", "1. d4 *"));
    EXPECT_TRUE(store.set("empty", ""));
    EXPECT_EQ(store.get("game"), "1. d4 *");
    EXPECT_EQ(store.get("empty"), "");

    const std::string largest(StoredValues::maxStoredValueSize, 'a');
    EXPECT_TRUE(store.set("big", largest));
    EXPECT_EQ(store.get("big"), largest);
    // One byte over the limit is refused outright, neither cut to fit nor allowed to disturb the
    // value already there.
    EXPECT_FALSE(store.set("big", largest + "a"));
    EXPECT_EQ(store.get("big"), largest);

    EXPECT_TRUE(store.remove("game"));
    EXPECT_EQ(store.get("game"), std::nullopt);
    // The two left are "empty" and "big".
    EXPECT_EQ(p.store().values().size(), 2u);
}

TEST(StoredValuesTest, RefusedWritesKeepTheLastGoodValues) {
    HeadlessPlatform p;
    StoredValues& store = p.storedValues();
    ASSERT_TRUE(store.set("game", "old"));
    // Taken after the first successful set, so the later comparison shows that neither the refused
    // calls nor the remove of an absent name raised the count.
    const int writes = p.store().writeCount();
    p.store().setRefuseWrites(true);
    EXPECT_FALSE(store.set("game", "new"));
    EXPECT_FALSE(store.set("other", "new"));
    EXPECT_FALSE(store.remove("game"));
    EXPECT_TRUE(store.remove("other"));  // nothing stored under it, so nothing to refuse
    EXPECT_EQ(store.get("game"), "old");
    EXPECT_EQ(store.get("other"), std::nullopt);
    EXPECT_EQ(p.store().writeCount(), writes);
    p.store().setRefuseWrites(false);
    EXPECT_TRUE(store.set("game", "new"));
    EXPECT_EQ(store.get("game"), "new");
}

TEST(StoredValuesTest, PreloadedValuesReadBack) {
    HeadlessPlatform p;
    // The length of 10 covers the two raw bytes, the space and "garbage". The space also ends the
    // \xff escape, which would otherwise take in any hex digits after it.
    p.store().preload("game", std::string("\x01\xff garbage", 10));
    p.store().preload("bad.name", "x");  // what a damaged store might hold: never handed out
    EXPECT_EQ(p.storedValues().get("game"), std::string("\x01\xff garbage", 10));
    EXPECT_EQ(p.storedValues().get("bad.name"), std::nullopt);
    p.store().clear();
    EXPECT_EQ(p.storedValues().get("game"), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform::headless
