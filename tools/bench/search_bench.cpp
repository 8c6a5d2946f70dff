#include "search_bench.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "large_block_source.h"
#include "registry.h"
#include "search_positions.inc"  // benchPositions: the text of data/bench/positions.txt

namespace orvane {

int runSearchBench(const SearchBenchOptions& options) {
    auto reg = makeRegistry(options.seed, largeBlockSource());
    if (options.log) reg->log.sink = [](std::string_view l) { std::cerr << l << "\n"; };

    std::vector<std::string> fens;
    std::istringstream in(benchPositions);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line);

    long long total = 0;
    const double t0 = steadyMillis();
    int index = 0;
    for (const std::string& fen : fens) {
        index++;
        FenResult r = reg->TextIO.readFEN(fen);
        if (!r) {
            std::cerr << "bad bench position " << index << ": " << r.error << "\n";
            return 1;
        }
        const FreshSearch s =
            searchFromNewGame(*reg, *r.pos, options.depth - 1, options.maxNodes, options.fullStrength);
        if (!s.searched) continue;
        total += s.nodes;
        if (!options.signatureOnly)
            std::printf("%2d %-6s score %6d nodes %10d\n", index, TEXTIO::moveToUCIString(s.best).c_str(),
                        s.best.score, s.nodes);
    }
    const double ms = steadyMillis() - t0;
    if (options.signatureOnly) {
        std::printf("%lld\n", total);
        std::fflush(stdout);
        return 0;
    }
    std::printf("\n%s : %lld\n", options.fullStrength ? "Nodes searched (full strength)" : "Nodes searched",
                total);
    std::printf("Nodes/second : %lld\n",
                ms > 0 ? static_cast<long long>(static_cast<double>(total) * 1000.0 / ms) : 0LL);
    std::printf("Time (ms) : %.0f\n", ms);
    std::fflush(stdout);
    return 0;
}

}  // namespace orvane
