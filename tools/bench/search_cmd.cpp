// orvane-bench search: iterative deepening over the fixed bench positions. The total node
// count is the search's signature: the same binary and seed always give the same count. The
// levels' search and the full-strength search (--full) each have their own.
#include <cstdlib>
#include <iostream>
#include <string>

#include "search_bench.h"

using namespace orvane;

namespace {

bool parseInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int searchCommand(int argc, char** argv) {
    long depth = 9, maxNodes = -1, seed = 1;
    SearchBenchOptions options;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        long* target = a == "--depth" ? &depth : a == "--nodes" ? &maxNodes : a == "--seed" ? &seed : nullptr;
        if (target && i + 1 < argc && parseInt(argv[i + 1], *target)) {
            i++;
        } else if (a == "--signature") {
            options.signatureOnly = true;
        } else if (a == "--full") {
            options.fullStrength = true;
        } else if (a == "--log") {
            options.log = true;
        } else {
            std::cerr << "usage: orvane-bench search [--depth N] [--nodes N] [--seed S] [--full] "
                         "[--signature] [--log]\n";
            return 2;
        }
    }
    if (depth < 1 || depth > 60) {
        std::cerr << "depth must be 1..60\n";
        return 2;
    }
    options.depth = static_cast<int>(depth);
    options.maxNodes = static_cast<int>(maxNodes);
    options.seed = static_cast<uint64_t>(seed);
    return runSearchBench(options);
}
