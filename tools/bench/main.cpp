// orvane-bench: perft and search figures. Prints numbers, asserts nothing.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "perft.h"
#include "registry.h"

using namespace orvane;

namespace {

// Every verb, with its arguments.
int usage() {
    std::cerr
        << "usage: orvane-bench perft <depth> [<FEN>]\n"
           "       orvane-bench divide <depth> [<FEN>]\n"
           "       orvane-bench eval <FEN>\n"
           "       orvane-bench evalspeed [<games>] [<passes>]\n"
           "       orvane-bench search [--depth N] [--nodes N] [--seed S] [--full] [--signature] [--log]\n";
    return 2;
}

// Nodes per millisecond divided by 1000 are millions per second: 5000000 nodes in 250 ms give
// 20.00 Mnps. A time of zero prints 0.00 instead of dividing by it.
void printCount(uint64_t nodes, double ms) {
    const double mnps = ms > 0 ? static_cast<double>(nodes) / ms / 1000.0 : 0.0;
    std::printf("%llu nodes %.0f ms %.2f Mnps\n", static_cast<unsigned long long>(nodes), ms, mnps);
}

std::string joinArgs(int argc, char** argv, int from) {
    std::string s;
    for (int i = from; i < argc; i++) {
        if (i > from) s += ' ';
        s += argv[i];
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "search") {
        // Declared here rather than in a header; the definition must keep this signature and stay
        // in the global namespace, or the link fails.
        int searchCommand(int, char**);
        return searchCommand(argc, argv);
    }
    if (cmd == "eval" || cmd == "evalspeed") {
        int evalCmd(int, char**);
        return evalCmd(argc, argv);
    }
    // Built only after the search and eval verbs have been handed on, because those set up a
    // registry of their own.
    auto reg = makeRegistry(1);

    if (cmd == "perft" || cmd == "divide") {
        if (argc < 3) return usage();
        char* end = nullptr;
        const long depth = std::strtol(argv[2], &end, 10);
        // Rejects trailing text such as "5x" and keeps depth within 0 to 20, so the casts to int
        // below lose nothing.
        if (*end != '\0' || depth < 0 || depth > 20) return usage();
        const std::string fen = argc > 3 ? joinArgs(argc, argv, 3) : TEXTIO::startPosFEN;
        FenResult r = reg->TextIO.readFEN(fen);
        if (!r) {
            std::cout << r.error << "\n";
            return 1;
        }
        POSITION pos = *r.pos;
        const double t0 = steadyMillis();
        uint64_t total = 0;
        if (cmd == "perft") {
            total = perft(reg->MoveGen, pos, static_cast<int>(depth));
        } else {
            // Divide splits the count by root move: each move is made, its subtree counted one ply
            // shallower and the move taken back. The printed counts add up to what perft gives for
            // the same depth, which helps to find the move where two generators differ.
            MoveList moves;
            reg->MoveGen.legalMoves(pos, moves);
            UNDOINFO undo;
            for (const MOVE& m : moves) {
                pos.makeMove(m, undo);
                const uint64_t n = perft(reg->MoveGen, pos, static_cast<int>(depth) - 1);
                // Has to run before the next root move, as all of them share one position and one
                // undo record.
                pos.unMakeMove(m, undo);
                std::printf("%s: %llu\n", TEXTIO::moveToUCIString(m).c_str(),
                            static_cast<unsigned long long>(n));
                total += n;
            }
            // At depth 0 the position itself is the single leaf, so the sum from the loop is
            // replaced.
            if (depth == 0) total = 1;
        }
        printCount(total, steadyMillis() - t0);
        return 0;
    }
    return usage();
}
