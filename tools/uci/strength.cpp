/*
 * Joins the measured levels and, when it has an Elo, full strength into one list, then finds the
 * entry nearest a wanted Elo and the list's extremes.
 */
#include "strength.h"

#include <algorithm>
#include <cstdlib>

#include "level_elo.h"

namespace orvane {

std::vector<Strength> playableStrengths() {
    std::vector<Strength> all;
    for (const LevelElo& l : measuredLevels()) all.push_back({l.difficulty, l.elo});
    // Difficulty -1 marks full strength.
    if (const std::optional<LevelElo> full = fullStrengthElo()) all.push_back({-1, full->elo});
    return all;
}

// Needs a non-empty span, and the result refers into it. Ties keep the earlier entry: 1300 between
// 1200 and 1400, in that order, gives 1200.
const Strength& nearestStrength(std::span<const Strength> strengths, int elo) {
    const Strength* best = &strengths[0];
    for (const Strength& s : strengths)
        if (std::abs(s.elo - elo) < std::abs(best->elo - elo)) best = &s;
    return *best;
}

namespace {
bool weaker(const Strength& a, const Strength& b) { return a.elo < b.elo; }
}  // namespace

// Entries may be in any order, but an empty span would dereference the end iterator.
int lowestElo(std::span<const Strength> strengths) {
    return std::min_element(strengths.begin(), strengths.end(), weaker)->elo;
}

int highestElo(std::span<const Strength> strengths) {
    return std::max_element(strengths.begin(), strengths.end(), weaker)->elo;
}

}  // namespace orvane
