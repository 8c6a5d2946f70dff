// orvane-probe: the computer plays a whole game against itself at a chosen difficulty, with
// the engine caches in the platform's memory blocks, and prints one line per move with the
// time it took, then the evaluation caches' bytes in use, the most the caches' blocks held and (under
// WebAssembly) the size the memory grew to. The same program built natively and for the browser gives
// comparable figures.
//
// One computer player finds the moves of both sides, so the caches are those of the app,
// which has one computer player (its opponent is the person at the screen); with "two" each
// side has its own player and its own transposition table.
//
//   orvane-probe [difficulty 0-199, default 199] [seed, default 7] [one|two]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "large_blocks.h"
#include "registry.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

using namespace orvane;

namespace {

// The platform's blocks, counted: the caches' memory at its peak.
size_t liveBytes = 0;
size_t peakBytes = 0;
void* reserve(size_t bytes) {
    void* block = platform::reserveLargeBlock(bytes);
    if (block != nullptr) liveBytes += bytes;
    peakBytes = liveBytes > peakBytes ? liveBytes : peakBytes;
    return block;
}
void release(void* block, size_t bytes) {
    if (block != nullptr) liveBytes -= bytes;
    platform::releaseLargeBlock(block, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const int difficulty = argc > 1 ? std::atoi(argv[1]) : 199;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7;
    auto reg = makeRegistry(seed, BlockSource{reserve, release});
    const bool two = argc > 3 && std::string(argv[3]) == "two";
    reg->difficulty = difficulty;
    reg->newGame([&](bool) { return two ? reg->ComputerPlayer.clone() : reg->HumanPlayer.clone(); });
    GAME& game = *reg->Game;
    const std::unique_ptr<PLAYER> mover = reg->ComputerPlayer.clone();
    double total = 0, longest = 0;
    int plies = 0;
    while (game.getGameState() == GAMESTATE::ALIVE && plies < 400) {
        PLAYER* p = !two ? mover.get() : game.pos.whiteMove ? game.whitePlayer.get() : game.blackPlayer.get();
        const double start = steadyMillis();
        const std::string cmd = p->getCommand(game.pos);
        const double ms = steadyMillis() - start;
        if (cmd.empty() || !game.processString(cmd)) break;
        total += ms;
        longest = ms > longest ? ms : longest;
        std::printf("move %d %s %.1f ms\n", ++plies, cmd.c_str(), ms);
    }
    std::printf("plies %d total %.0f ms longest %.0f ms state %s\n", plies, total, longest,
                game.getGameStateString().c_str());
    std::printf("evaluation caches in use %.1f MB\n", reg->Evaluate.hashBytesInUse() / 1048576.0);
    std::printf("caches' blocks at most %.1f MB\n", peakBytes / 1048576.0);
#ifdef __EMSCRIPTEN__
    std::printf("wasm memory %.1f MB\n", emscripten_get_heap_size() / 1048576.0);
#endif
    return 0;
}
