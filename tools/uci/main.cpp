// orvane-uci: the engine for any chess GUI that speaks the Universal Chess Interface.
//   orvane-uci                   the protocol on standard input and output
//   orvane-uci bench [--depth N] the search bench of orvane-bench search
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>

#include "search_bench.h"
#include "uci_engine.h"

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

// Lines from standard input, with a timeout, so that the loop can wait for a search and
// still see stop and quit.
class LineReader {
public:
    enum Result { LINE, TIMEOUT, END };

    // timeoutMillis < 0 waits for as long as it takes.
    Result next(std::string& line, int timeoutMillis) {
        for (;;) {
            const size_t nl = buffer.find('\n');
            if (nl != std::string::npos) {
                line.assign(buffer, 0, nl);
                buffer.erase(0, nl + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return LINE;
            }
            if (ended) {
                if (buffer.empty()) return END;
                line.swap(buffer);  // a last line without its newline
                buffer.clear();
                return LINE;
            }
            pollfd p{STDIN_FILENO, POLLIN, 0};
            const int ready = poll(&p, 1, timeoutMillis);
            if (ready == 0) return TIMEOUT;
            if (ready < 0) {
                if (errno == EINTR) continue;
                ended = true;
                continue;
            }
            char chunk[4096];
            const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ended = true;
            else
                buffer.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    std::string buffer;
    bool ended = false;
};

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
    LineReader reader;
    std::deque<std::string> held;  // lines read ahead while a search finished, in order
    for (;;) {
        std::string line;
        if (!held.empty()) {
            line = std::move(held.front());
            held.pop_front();
        } else if (reader.next(line, -1) == LineReader::END) {
            break;
        }
        // A command given while a search under limits runs takes effect after its answer, as
        // a script of several go commands expects; stop, isready and quit are answered
        // meanwhile.
        bool inputEnded = false;
        while (engine.waitsForSearch(line) && engine.searchRunning()) {
            std::string more;
            const LineReader::Result r = inputEnded ? LineReader::TIMEOUT : reader.next(more, 5);
            if (inputEnded) usleep(5000);
            if (r == LineReader::END) inputEnded = true;
            if (r != LineReader::LINE) continue;
            // Behind held lines only quit jumps the queue; stop and isready keep their turn.
            if (UciEngine::isImmediate(more) && (held.empty() || more.rfind("quit", 0) == 0)) {
                if (!engine.command(more)) return 0;
            } else {
                held.push_back(std::move(more));
            }
        }
        if (!engine.command(line)) return 0;
        if (inputEnded && held.empty()) break;
    }
    engine.finish();
    return 0;
}
