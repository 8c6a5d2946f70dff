// Texel tuning: the game result as a logistic function of the static evaluation,
// sigmoid(K * eval), fitted first in K and then in the weights of an EvalWeights set by a
// local search on the mean squared error over labelled quiet positions.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "eval_weights.h"
#include "evaluate.h"
#include "position.h"

namespace orvane {

class Registry;

struct TuneSample {
    POSITION pos;
    float result;  // White's score
};

// Reads "<FEN> [<result>]" lines (result 1.0, 0.5 or 0.0, White's view; "1-0", "1/2-1/2"
// and "0-1" are taken too). Blank lines and lines starting with '#' are skipped; any other
// line that does not read is counted in rejected and its first such error kept in error.
struct DatasetRead {
    std::vector<TuneSample> samples;
    long rejected = 0;
    std::string error;
};
DatasetRead readDataset(const Registry& reg, std::istream& in);

// The expected score for White of a White-view evaluation in centipawns.
double expectedScore(double k, int whiteEval);

class TexelTuner {
public:
    // reg (a built registry) and samples must outlive the tuner; threads evaluate in parallel.
    TexelTuner(const Registry& reg, const std::vector<TuneSample>& samples, int threads);
    ~TexelTuner();

    // Mean squared error of the results against the expected scores under the set.
    double error(const EvalWeights& w, double k) const;
    // The K of least error for the set (the curve is unimodal in K).
    double fitK(const EvalWeights& w) const;

    struct Progress {
        int round = 0;
        double error = 0;
        int changed = 0;  // weights changed in the round
    };
    // Local search from start: each weight in turn is moved by its step up, else down, and
    // kept where the error falls; a weight that moves neither way has its step halved. Ends
    // after a round in which nothing moved at step 1, after maxRounds rounds, or once
    // stopAfterRound says so.
    EvalWeights localSearch(const EvalWeights& start, double k, int maxRounds,
                            const std::function<bool(const Progress&)>& stopAfterRound) const;

private:
    const std::vector<TuneSample>& samples;
    // The set being scored, and one evaluation per thread on it (an evaluation is not
    // reentrant); their caches are cleared whenever the set is replaced.
    std::unique_ptr<EvalWeights> current;
    std::vector<std::unique_ptr<EVALUATE>> evals;
};

// The set as C++ designated initialisers, one weight a line, for the table the build embeds.
std::string weightsInitializer(const EvalWeights& w, const std::string& headerComment);

}  // namespace orvane
