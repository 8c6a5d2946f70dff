// The built-in table of the levels' Elo.
#include "level_elo.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LevelElo, TheTableCoversEveryDifficultyInOrder) {
    const auto levels = measuredLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front().difficulty, 0);
    for (std::size_t i = 0; i < levels.size(); i++) {
        EXPECT_LE(levels[i].low, levels[i].elo);
        EXPECT_GE(levels[i].high, levels[i].elo);
        EXPECT_LE(levels[i].difficulty, 199);
        if (i > 0) {
            EXPECT_LT(levels[i - 1].difficulty, levels[i].difficulty);
        }
    }
}

TEST(LevelElo, ADifficultyTakesTheMeasuredLevelAtOrBelowIt) {
    const auto levels = measuredLevels();
    for (std::size_t i = 0; i < levels.size(); i++) {
        // The last level has no successor, so its range ends before 200.
        const int next = i + 1 < levels.size() ? levels[i + 1].difficulty : 200;
        for (int d = levels[i].difficulty; d < next; d++) EXPECT_EQ(levelElo(d).elo, levels[i].elo) << d;
    }
    // Addresses are compared: out-of-range difficulties must return the table's own end entries,
    // not equal copies.
    EXPECT_EQ(&levelElo(-5), &levels.front());
    EXPECT_EQ(&levelElo(500), &levels.back());
}

}  // namespace
}  // namespace orvane
