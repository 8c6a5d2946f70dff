// orvane-uci: the engine for any chess GUI that speaks the Universal Chess Interface.
//   orvane-uci                   the protocol on standard input and output
//   orvane-uci bench [--depth N] the search bench of orvane-bench search
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "line_reader.h"
#include "search_bench.h"
#include "uci_engine.h"
#include "uci_session.h"

using namespace orvane;

namespace {

int bench(int argc, char** argv) {
    SearchBenchOptions options;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        char* end = nullptr;
        const long v = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (a == "--depth" && i + 1 < argc && end != argv[i + 1] && *end == '\0' && v >= 1 && v <= 60) {
            options.depth = static_cast<int>(v);
            i++;
        } else {
            std::cerr << "usage: orvane-uci bench [--depth N]   (N in 1..60)\n";
            return 2;
        }
    }
    return runSearchBench(options);
}

// Longer lines are refused: far more than a position command with the moves of any game.
constexpr std::size_t MAX_LINE = 1 << 20;

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "bench") return bench(argc, argv);
    if (argc >= 2) {
        std::cerr << "usage: orvane-uci [bench [--depth N]]\n";
        return 2;
    }
    UciEngine engine([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    // Input is read here; the engine applies it on a thread of its own, so that isready and
    // stop are seen while it waits for a search.
    UciSession session(engine);
    std::thread applier([&session] { session.run(); });
    LineReader reader(STDIN_FILENO, MAX_LINE);
    for (;;) {
        std::string line;
        const LineReader::Result r = reader.next(line);
        if (r == LineReader::Result::END) {
            session.end();
            break;
        }
        if (r == LineReader::Result::TOO_LONG) {
            engine.info("line too long: more than " + std::to_string(MAX_LINE) + " bytes; ignored");
            continue;
        }
        if (r == LineReader::Result::LINE && !session.offer(std::move(line))) break;
    }
    applier.join();
    return 0;
}
