// orvane-bench eval <FEN>: the static evaluation of one position, term by term.
// orvane-bench evalspeed [<games>] [<passes>]: evalPos time per call over positions from
// seeded random games, with warm caches.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "large_block_source.h"
#include "registry.h"

using namespace orvane;

namespace {

// Returns 1 for a FEN that does not read, after printing the reader's error to stdout; evalCmd
// keeps 2 for wrong usage.
int printBreakdown(Registry& reg, const std::string& fen) {
    FenResult r = reg.TextIO.readFEN(fen);
    if (!r) {
        std::cout << r.error << "\n";
        return 1;
    }
    const EvalBreakdown t = reg.Evaluate.evalBreakdown(*r.pos);
    std::printf("score: %d\n", t.score);
    const std::pair<const char*, int> rows[] = {
        {"material", t.material}, {"pieceSquare", t.pieceSquare}, {"pawn", t.pawn},
        {"trade", t.trade},       {"castle", t.castle},           {"rook", t.rook},
        {"bishop", t.bishop},     {"threat", t.threat},           {"kingSafety", t.kingSafety},
        {"endGame", t.endGame}};
    for (const auto& [name, value] : rows) std::printf("%s: %d\n", name, value);
    return 0;
}

// Positions along random legal games; a game ends at mate, stalemate or after maxPlies.
std::vector<POSITION> randomGamePositions(Registry& reg, int games, int maxPlies, uint64_t seed) {
    SeededRandom rnd(seed);
    std::vector<POSITION> out;
    const POSITION start = *reg.TextIO.readFEN(TEXTIO::startPosFEN).pos;
    MoveList moves;
    UNDOINFO undo;
    for (int g = 0; g < games; g++) {
        POSITION pos = start;
        for (int ply = 0; ply < maxPlies; ply++) {
            reg.MoveGen.legalMoves(pos, moves);
            // Must come before the draw below, which takes the random number modulo the move
            // count.
            if (moves.size == 0) break;
            // The undo record is overwritten at each ply and never used, since every game starts
            // from a fresh copy of the start position.
            pos.makeMove(moves.m[rnd.next() % static_cast<uint64_t>(moves.size)], undo);
            reg.TextIO.fixupEPSquare(pos);
            out.push_back(pos);
        }
    }
    return out;
}

// Gives the fallback only when the argument is absent. Text that is not wholly a positive number,
// such as "0", "12x" or "", gives -1, which evalCmd answers with the usage line.
long parseCount(const char* text, long fallback) {
    if (text == nullptr) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return (*end == '\0' && v > 0) ? v : -1;
}

int evalSpeed(Registry& reg, long games, long passes) {
    const std::vector<POSITION> positions = randomGamePositions(reg, static_cast<int>(games), 160, 12345);
    if (positions.empty()) return 1;
    EVALUATE& ev = reg.Evaluate;
    ev.ClearHash();
    // Takes in every result, the warm-up pass included, and is printed at the end, so the calls
    // cannot be optimized away. Compare checksums only between runs with equal games and passes.
    long long sum = 0;
    for (const POSITION& p : positions) sum += ev.evalPos(p);  // warm the caches
    const double t0 = steadyMillis();
    for (long i = 0; i < passes; i++)
        for (const POSITION& p : positions) sum += ev.evalPos(p);
    const double ms = steadyMillis() - t0;
    // Leaves out the warm-up pass, which runs before the clock starts. For example, 32000
    // positions and 20 passes are 640000 calls; 64 ms then prints as 100.0 ns/call.
    const double calls = static_cast<double>(positions.size()) * static_cast<double>(passes);
    std::printf("%zu positions, %ld passes, %.0f ms, %.1f ns/call (checksum %lld)\n", positions.size(),
                passes, ms, ms * 1e6 / calls, sum);
    std::printf("cache pages: pawn %zu, king safety %zu, %.1f MiB\n", ev.pawnHashPages(),
                ev.kingSafetyHashPages(), static_cast<double>(ev.hashBytesInUse()) / (1024.0 * 1024.0));
    return 0;
}

}  // namespace

int evalCmd(int argc, char** argv) {
    const std::string cmd = argv[1];
    auto reg = makeRegistry(1, largeBlockSource());
    if (cmd == "evalspeed") {
        const long games = parseCount(argc > 2 ? argv[2] : nullptr, 200);
        const long passes = parseCount(argc > 3 ? argv[3] : nullptr, 20);
        if (games < 0 || passes < 0) {
            std::cerr << "usage: orvane-bench evalspeed [<games>] [<passes>]\n";
            return 2;
        }
        return evalSpeed(*reg, games, passes);
    }
    std::string fen;
    // A FEN contains spaces, so without shell quotes it arrives as several arguments; they are
    // joined again with single spaces.
    for (int i = 2; i < argc; i++) {
        if (i > 2) fen += ' ';
        fen += argv[i];
    }
    if (fen.empty()) {
        std::cerr << "usage: orvane-bench eval <FEN>\n";
        return 2;
    }
    return printBreakdown(*reg, fen);
}
