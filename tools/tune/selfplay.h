// Self-play games for the tuner's data: the full-strength search against itself at a fixed
// node count per move, from openings of a few random plies. Each game yields its quiet
// positions (side to move not in check, best move neither a capture nor a promotion, score
// not decided) labelled with the game's result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eval_weights.h"

namespace orvane {

class Registry;

struct SelfPlayOptions {
    int nodes = 10000;         // per move: a soft limit, and three times it as a hard one
    int minRandomPlies = 6;    // the opening: uniformly random legal moves, this many
    int maxRandomPlies = 9;    // to this many (drawn per game)
    int maxPlies = 400;        // then a draw
    int adjudicateWin = 1000;  // a side this far ahead at adjudicatePlies plies in a row wins
    int adjudicatePlies = 4;
    int adjudicateDrawAfter = 80;  // from this ply, drawDrawPlies plies within drawScore: a draw
    int drawScore = 10;
    int drawPlies = 20;
    const EvalWeights* weights = &defaultEvalWeights;
};

struct LabelledPosition {
    std::string fen;
    double result = 0.5;  // White's score: 1, 0.5 or 0
};

struct SelfPlayGame {
    double result = 0.5;  // White's score
    int plies = 0;
    std::vector<LabelledPosition> positions;
};

// One game; seed picks the opening. reg is a fully built registry (makeRegistry).
SelfPlayGame playSelfPlayGame(Registry& reg, const SelfPlayOptions& options, uint64_t seed);

// "1.0", "0.5" or "0.0" for the dataset's lines: "<FEN> [<result>]".
std::string resultTag(double result);

}  // namespace orvane
