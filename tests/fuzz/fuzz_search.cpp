// A short search of every position the FEN reader accepts: it ends within its node limit and
// answers with one of the legal moves, or with no move when there is none; the position it
// was given is unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registry.h"

using namespace orvane;

namespace {

constexpr long long kNodes = 2000;

Registry& registry() {
    static std::unique_ptr<Registry> reg = makeRegistry(19);
    return *reg;
}

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "violation: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Registry& reg = registry();
    const std::string fen(reinterpret_cast<const char*>(data), size);
    FenResult r = reg.TextIO.readFEN(fen);
    if (!r) return 0;
    const POSITION pos = *r.pos;
    POSITION p = pos;
    const MoveList legal = reg.MoveGen.legalMoves(p);
    MoveList moves = legal;
    TRANSP_TABLE tt = reg.TranspositionTable.clone();
    SearchLimits limits;
    limits.maxDepth = 60;
    limits.hardNodes = kNodes;
    limits.checkInterval = 100;
    const SearchResult s = SEARCH::run(reg.searchParts(), pos, {}, moves, tt, limits);
    if (s.nodes > kNodes) fail("node limit passed", fen);
    if (legal.size == 0) {
        if (!s.best.isEmpty()) fail("a move where there is none", fen);
    } else if (std::none_of(legal.begin(), legal.end(),
                            [&](const MOVE& m) { return m.equalsMove(s.best); })) {
        fail("answer is not a legal move", fen);
    }
    if (!(p == pos) || !p.consistencyError().empty()) fail("position changed", fen);
    return 0;
}
