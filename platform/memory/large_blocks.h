// Large zero-filled blocks for the engine's key-addressed caches, backed by large pages where
// the system offers them. Their slots are read in random order all over a block, so with
// ordinary 4 KiB pages nearly every read also misses the address-translation cache; 2 MiB
// pages take that miss away. The memory still comes into being only where it is first written.
#pragma once

#include <cstddef>

namespace orvane::platform {

// bytes of zero-filled memory aligned to 2 MiB, or nullptr when none is to be had.
void* reserveLargeBlock(size_t bytes);
// Gives back a block that reserveLargeBlock made with the same size.
void releaseLargeBlock(void* block, size_t bytes);

}  // namespace orvane::platform
