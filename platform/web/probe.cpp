// orvane-probe: the computer plays a whole game against itself at a chosen difficulty, with
// the engine caches in the platform's memory blocks, and prints one line per move with the
// time it took, then the evaluation caches' bytes in use and (under WebAssembly) the size the memory
// grew to. The same program built natively and for the browser gives comparable figures.
//
//   orvane-probe [difficulty 0-199, default 199] [seed, default 7]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "large_blocks.h"
#include "registry.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

using namespace orvane;

int main(int argc, char** argv) {
    const int difficulty = argc > 1 ? std::atoi(argv[1]) : 199;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7;
    auto reg = makeRegistry(seed, BlockSource{platform::reserveLargeBlock, platform::releaseLargeBlock});
    reg->difficulty = difficulty;
    reg->newGame([&](bool) { return reg->ComputerPlayer.clone(); });
    GAME& game = *reg->Game;
    double total = 0, longest = 0;
    int plies = 0;
    while (game.getGameState() == GAMESTATE::ALIVE && plies < 400) {
        PLAYER* p = game.pos.whiteMove ? game.whitePlayer.get() : game.blackPlayer.get();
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
#ifdef __EMSCRIPTEN__
    std::printf("wasm memory %.1f MB\n", emscripten_get_heap_size() / 1048576.0);
#endif
    return 0;
}
