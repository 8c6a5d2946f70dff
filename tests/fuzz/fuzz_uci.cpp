// Feeds the lines of each input to orvane-uci's engine through its session, as the program's
// reader does, and checks the answers: every go gets one well-formed bestmove, every isready
// its readyok, and a readyok never waits for more than the search that ran when its isready
// came and one begun after it (each search here is cut at SEARCH_NODES nodes, so this is a
// bound in nodes whatever the machine's load). Aborts on a violation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "uci_engine.h"
#include "uci_session.h"

using namespace orvane;

namespace {

constexpr int MAX_LINES = 64;
constexpr const char* SEARCH_NODES = " nodes 1000";
// Between an isready and its readyok: the end of the search running when it came, and of the
// one a go before it in the queue began.
constexpr int MAX_SEARCHES_BEFORE_READYOK = 2;

std::mutex outputMutex;
std::vector<std::string> output;

UciEngine& engine() {
    static UciEngine e([](std::string_view line) {
        std::lock_guard<std::mutex> lock(outputMutex);
        output.emplace_back(line);
    });
    static const bool small = [] {
        e.command("setoption name Hash value 1");
        return true;
    }();
    (void)small;
    return e;
}

std::size_t outputSize() {
    std::lock_guard<std::mutex> lock(outputMutex);
    return output.size();
}

// Called once the session has ended, with outputMutex held.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "violation: %s\n", what.c_str());
    for (const std::string& l : output) std::fprintf(stderr, "  > %s\n", l.c_str());
    std::abort();
}

std::string_view firstWord(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0;
    while (b < line.size() && blank(line[b])) b++;
    std::size_t e = b;
    while (e < line.size() && !blank(line[e])) e++;
    return line.substr(b, e - b);
}

bool containsNoCase(std::string_view s, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= s.size(); i++) {
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; k++) same = (s[i + k] | 0x20) == word[k];
        if (same) return true;
    }
    return false;
}

bool wellFormedBestmove(const std::string& l) {
    const std::string_view m = std::string_view(l).substr(9);
    if (m == "0000") return true;
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (m.size() != 4 && m.size() != 5) return false;
    if (!file(m[0]) || !rank(m[1]) || !file(m[2]) || !rank(m[3])) return false;
    return m.size() == 4 || std::string_view("qrbn").find(m[4]) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UciEngine& e = engine();
    {
        std::lock_guard<std::mutex> lock(outputMutex);
        output.clear();
    }
    UciSession session(e);
    std::thread applier([&session] { session.run(); });
    // Each input starts from the same state.
    for (const char* reset : {"setoption name MultiPV value 1", "setoption name Difficulty value -1",
                              "setoption name UCI_LimitStrength value false",
                              "setoption name OwnBook value true", "ucinewgame", "position startpos"})
        session.offer(reset);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    int gos = 0;
    std::vector<std::size_t> isreadyAt;  // the output's length when each isready was given
    bool quit = false;
    std::size_t start = 0;
    for (int n = 0; start < input.size() && n < MAX_LINES && !quit; n++) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string line(input.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view cmd = firstWord(line);
        // The table's size and the thread count only cost memory and time here.
        if (cmd == "setoption" && (containsNoCase(line, "hash") || containsNoCase(line, "threads"))) continue;
        if (cmd == "go") {
            line += SEARCH_NODES;
            gos++;
        }
        if (cmd == "isready") isreadyAt.push_back(outputSize());
        quit = !session.offer(std::move(line));
    }
    session.end();
    applier.join();

    std::lock_guard<std::mutex> lock(outputMutex);
    int bestmoves = 0;
    std::size_t readyoks = 0;
    for (std::size_t i = 0; i < output.size(); i++) {
        const std::string& l = output[i];
        if (l.starts_with("bestmove")) {
            bestmoves++;
            if (!l.starts_with("bestmove ") || !wellFormedBestmove(l)) fail("malformed " + l);
        } else if (l == "readyok") {
            if (readyoks >= isreadyAt.size()) fail("a readyok without its isready");
            int searches = 0;
            for (std::size_t k = isreadyAt[readyoks]; k < i; k++)
                if (output[k].starts_with("info nodes ")) searches++;
            if (searches > MAX_SEARCHES_BEFORE_READYOK)
                fail("readyok " + std::to_string(readyoks + 1) + " after " + std::to_string(searches) +
                     " searches");
            readyoks++;
        }
    }
    // After quit, what was still waiting is dropped unanswered.
    if (quit ? bestmoves > gos : bestmoves != gos)
        fail(std::to_string(gos) + " go, " + std::to_string(bestmoves) + " bestmove");
    if (!quit && readyoks != isreadyAt.size())
        fail(std::to_string(isreadyAt.size()) + " isready, " + std::to_string(readyoks) + " readyok");
    return 0;
}
