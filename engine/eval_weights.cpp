#include "eval_weights.h"

namespace orvane {

const EvalWeights fullStrengthEvalWeights = {
#include "../data/eval/full_strength_weights.inc"
};

}  // namespace orvane
