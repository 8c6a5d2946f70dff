// The playing strength of the computer player's levels on the Elo scale, as measured by the
// level calibration (tools/calibrate) and built in from its table, data/levels/elo.tsv.
#pragma once

#include <optional>
#include <span>

namespace orvane {

struct LevelElo {
    int difficulty;  // 0..199
    int elo;
    int low;  // 95% interval
    int high;
};

// The measured levels, by difficulty, lowest first; the table starts at difficulty 0.
std::span<const LevelElo> measuredLevels();

// The strength of any difficulty 0..199 (clamped): that of the highest measured level at or
// below it. The measured levels include the first difficulty of every search depth, and the
// levels in between play like the one below them as far as the depth goes.
const LevelElo& levelElo(int difficulty);

// The full-strength player (no difficulty limits, about a second a move), when measured.
std::optional<LevelElo> fullStrengthElo();

}  // namespace orvane
