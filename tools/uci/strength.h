// The strengths orvane-uci can play when a GUI limits it (UCI_LimitStrength, UCI_Elo): the
// calibrated levels of the computer player and full strength, each with its Elo.
#pragma once

#include <span>
#include <vector>

namespace orvane {

struct Strength {
    int difficulty;  // 0..199, or -1 for full strength
    int elo;
};

// The measured levels, lowest difficulty first, then full strength when it was measured.
std::vector<Strength> playableStrengths();

// The strength whose Elo is nearest to elo, the first of them in list order on a tie; an elo
// outside the list's range gets its weakest or its strongest. strengths is not empty.
const Strength& nearestStrength(std::span<const Strength> strengths, int elo);
int lowestElo(std::span<const Strength> strengths);
int highestElo(std::span<const Strength> strengths);

}  // namespace orvane
