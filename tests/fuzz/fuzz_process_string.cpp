// Feeds the lines of each input to a fresh game's processString and checks after every
// line that the position and the move line are still consistent; aborts on a violation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game.h"
#include "registry.h"

using namespace orvane;

namespace {

Registry& registry() {
    static std::unique_ptr<Registry> reg = makeRegistry(11);
    return *reg;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "violation: %s %s\n", what, detail.c_str());
    std::abort();
}

void checkPosition(const POSITION& p, const char* where) {
    const std::string err = p.consistencyError();
    if (!err.empty()) fail(where, err);
    if (p.hashKey != p.computeHashKey()) fail(where, "hash key");
    if (p.pHashKey != p.computePawnHashKey()) fail(where, "pawn hash key");
}

void checkGame(const GAME& g) {
    checkPosition(g.pos, "pos");
    const size_t n = g.moveList.size();
    if (g.hist.size() != n || g.uiInfoList.size() != n || g.drawOfferList.size() != n)
        fail("lists", "length");
    if (g.currentMove < 0 || static_cast<size_t>(g.currentMove) > n)
        fail("currentMove", std::to_string(g.currentMove));
    if (g.currentMove > 0) checkPosition(g.hist[g.currentMove - 1], "hist");
    if (!g.whitePlayer || !g.blackPlayer) fail("players", "missing");
}

// Replaying the whole line from its first position passes through every entry of hist
// and reaches pos after currentMove moves.
void checkLine(const Registry& reg, const GAME& g) {
    const size_t n = g.moveList.size();
    if (n == 0) return;
    POSITION p = g.hist[0];
    if (g.currentMove == 0 && !(p == g.pos)) fail("line", "pos at move 0");
    for (size_t i = 0; i < n; i++) {
        if (!(p == g.hist[i])) fail("line", "hist " + std::to_string(i));
        UNDOINFO ui;
        p.makeMove(g.moveList[i], ui);
        reg.TextIO.fixupEPSquare(p);
        if (i + 1 == static_cast<size_t>(g.currentMove) && !(p == g.pos)) fail("line", "pos");
    }
}

// Lines whose work grows without bound are left out: deep leaf counts.
bool tooSlow(std::string_view line) {
    if (!line.starts_with("perft ")) return false;
    const std::string_view arg = line.substr(6);
    size_t i = 0;
    while (i < arg.size() && arg[i] == ' ') i++;
    if (i < arg.size() && arg[i] == '+') i++;
    int depth = 0;
    for (; i < arg.size() && arg[i] >= '0' && arg[i] <= '9'; i++) {
        depth = depth * 10 + (arg[i] - '0');
        if (depth > 3) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Registry& reg = registry();
    GAME& g = reg.newGame(reg.HumanPlayer.clone(), reg.HumanPlayer.clone());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int lines = 0;
    while (start <= input.size() && lines++ < 200) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (tooSlow(line)) continue;
        g.processString(line);
        checkGame(g);
        (void)g.getGameStateString();
    }
    (void)g.GetPGN();
    for (const POSITION& p : g.getHistory()) checkPosition(p, "history");
    checkLine(reg, g);
    return 0;
}
