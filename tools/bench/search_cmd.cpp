// orvane-bench search: iterative deepening over the fixed bench positions. The total node
// count is the search's signature: the same binary and seed always give the same count.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "registry.h"
#include "search_positions.inc"  // benchPositions: the text of data/bench/positions.txt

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
    bool quiet = false, log = false;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        long* target = a == "--depth" ? &depth : a == "--nodes" ? &maxNodes : a == "--seed" ? &seed : nullptr;
        if (target && i + 1 < argc && parseInt(argv[i + 1], *target)) {
            i++;
        } else if (a == "--signature") {
            quiet = true;  // print the node count only
        } else if (a == "--log") {
            log = true;
        } else {
            std::cerr
                << "usage: orvane-bench search [--depth N] [--nodes N] [--seed S] [--signature] [--log]\n";
            return 2;
        }
    }
    if (depth < 1 || depth > 60) {
        std::cerr << "depth must be 1..60\n";
        return 2;
    }
    auto reg = makeRegistry(static_cast<uint64_t>(seed));
    if (log) reg->log.sink = [](std::string_view l) { std::cerr << l << "\n"; };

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
        POSITION pos = *r.pos;
        // Each position starts from the state of a new game, killers included, so that its
        // count does not depend on the positions before it.
        TRANSP_TABLE tt = reg->TranspositionTable.clone();
        reg->KillerTable.Init1();
        reg->Evaluate.ClearHash();
        tt.nextGeneration();
        SEARCH search(reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable, reg->History, reg->log,
                      reg->clock);
        std::vector<uint32_t> hashList;
        search.Search(pos, hashList, 0, tt);
        MoveList moves;
        reg->MoveGen.legalMoves(pos, moves);
        if (moves.size == 0) continue;
        search.scoreMoveList(moves, 0, 0);
        const MOVE best =
            search.iterativeDeepening(moves, static_cast<int>(depth) - 1, static_cast<int>(maxNodes), false);
        total += search.totalNodes;
        if (!quiet)
            std::printf("%2d %-6s score %6d nodes %10d\n", index, TEXTIO::moveToUCIString(best).c_str(),
                        best.score, search.totalNodes);
    }
    const double ms = steadyMillis() - t0;
    if (quiet) {
        std::printf("%lld\n", total);
        return 0;
    }
    std::printf("\nNodes searched : %lld\n", total);
    std::printf("Nodes/second : %lld\n",
                ms > 0 ? static_cast<long long>(static_cast<double>(total) * 1000.0 / ms) : 0LL);
    std::printf("Time (ms) : %.0f\n", ms);
    return 0;
}
