// Zobrist keys. Drawn once per run from the injected random source, never stored.
#pragma once

#include <cstdint>

#include "services.h"

namespace orvane {

class HASH {
public:
    uint32_t psHashKeys[13][64] = {};  // piece code (EMPTY included) x square
    uint32_t whiteHashKey = 0;         // in a position's key when black is to move
    uint32_t castleHashKeys[16] = {};
    uint32_t epHashKeys[9] = {};  // 0: no en-passant square, else its file + 1
    uint32_t moveCntKeys[101] = {};

    // Key n (in the order above, 0..958) is four bytes, most significant first, each
    // (r + n) mod 256 with r a fresh random integer 0..255.
    void initHash(const Random& random) {
        int n = 0;
        auto next = [&]() {
            uint32_t key = 0;
            for (int b = 0; b < 4; b++) {
                int r = static_cast<int>(random() * 256.0);
                if (r > 255) r = 255;
                key = (key << 8) | static_cast<uint32_t>((r + n) & 255);
            }
            n++;
            return key;
        };
        for (auto& row : psHashKeys)
            for (auto& k : row) k = next();
        whiteHashKey = next();
        for (auto& k : castleHashKeys) k = next();
        for (auto& k : epHashKeys) k = next();
        for (auto& k : moveCntKeys) k = next();
    }
};

}  // namespace orvane
