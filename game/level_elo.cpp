#include "level_elo.h"

#include <iterator>

namespace orvane {

namespace {
// kLevels[] and kFullStrength (a std::optional<LevelElo>), made from data/levels/elo.tsv.
#include "level_elo.inc"
}  // namespace

std::span<const LevelElo> measuredLevels() { return kLevels; }

const LevelElo& levelElo(int difficulty) {
    const LevelElo* found = &kLevels[0];
    for (const LevelElo& l : kLevels)
        if (l.difficulty <= difficulty) found = &l;
    return *found;
}

std::optional<LevelElo> fullStrengthElo() { return kFullStrength; }

}  // namespace orvane
