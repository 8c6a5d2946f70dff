// Where the key-addressed caches take their large blocks from: zero-filled memory that the
// system makes only where it is first written. The standard source is calloc; a platform
// that can back such blocks with large pages (far fewer address-translation misses on a
// cache whose slots are read in random order) hands in its own.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace orvane {

struct BlockSource {
    // bytes of zero-filled memory, or nullptr when there is none to be had
    void* (*reserve)(size_t bytes) = [](size_t bytes) { return std::calloc(bytes, 1); };
    // gives back a block that reserve made with the same size
    void (*release)(void* block, size_t bytes) = [](void* block, size_t) { std::free(block); };
};

}  // namespace orvane
