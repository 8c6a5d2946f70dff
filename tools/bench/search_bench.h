// The search bench shared by orvane-bench search and orvane-uci bench: iterative deepening
// over the fixed bench positions, one line per position and the total node count, which is
// the search's signature.
#pragma once

#include <cstdint>

namespace orvane {

struct SearchBenchOptions {
    int depth = 9;
    int maxNodes = -1;
    uint64_t seed = 1;
    bool signatureOnly = false;  // print the node count only
    bool fullStrength = false;   // the full-strength search, which has a signature of its own
    bool log = false;            // the diagnostic log to stderr
};

// Prints to stdout; returns the exit status (1 when a bench position does not read).
int runSearchBench(const SearchBenchOptions& options);

}  // namespace orvane
