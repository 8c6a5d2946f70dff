// orvane-uci's UCI_Elo: the level nearest to it, among the calibrated ones.
#include <gtest/gtest.h>

#include "strength.h"

namespace orvane {
namespace {

TEST(UciStrength, TheNearestEloIsPlayedAndTheRangeClamps) {
    const Strength table[] = {{0, 1000}, {20, 1400}, {60, 1400}, {100, 1800}, {-1, 1700}};
    EXPECT_EQ(lowestElo(table), 1000);
    EXPECT_EQ(highestElo(table), 1800);
    struct Case {
        int elo, difficulty;
    };
    for (const Case c :
         {Case{-50, 0}, Case{1000, 0}, Case{1199, 0}, Case{1201, 20}, Case{1400, 20},  // a tie: the first
          Case{1560, -1}, Case{1749, -1}, Case{1751, 100}, Case{9999, 100}})
        EXPECT_EQ(nearestStrength(table, c.elo).difficulty, c.difficulty) << c.elo;
}

TEST(UciStrength, TheCalibratedLevelsArePlayable) {
    const std::vector<Strength> all = playableStrengths();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().difficulty, 0);
    for (const Strength& s : all) {
        EXPECT_GE(s.difficulty, -1);
        EXPECT_LE(s.difficulty, 199);
        EXPECT_GT(s.elo, 0);
    }
    EXPECT_LT(lowestElo(all), highestElo(all));
}

}  // namespace
}  // namespace orvane
