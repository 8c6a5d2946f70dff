#include "large_blocks.h"

#ifdef __EMSCRIPTEN__

#include <cstdlib>

namespace orvane::platform {

// WebAssembly has one linear memory that only grows, with nothing like pages made on first
// write: the caches take their memory piece by piece as they first need it (the sparse
// table's piecewise form), and each piece is an ordinary zeroed heap block, given back to the
// heap for the next one when the table goes.
void* reserveLargeBlock(size_t bytes) { return bytes == 0 ? nullptr : std::calloc(bytes, 1); }

void releaseLargeBlock(void* block, size_t) { std::free(block); }

}  // namespace orvane::platform

#else

#include <sys/mman.h>

#include <cstdint>

namespace orvane::platform {

namespace {
constexpr size_t LARGE_PAGE = size_t(1) << 21;

size_t roundUp(size_t bytes) { return (bytes + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1); }
}  // namespace

// Maps one large page more than asked and trims the ends so that the block starts on a large
// page boundary; anonymous mappings are zero-filled and made on first write.
void* reserveLargeBlock(size_t bytes) {
    if (bytes == 0) return nullptr;
    const size_t size = roundUp(bytes);
    void* mapped =
        mmap(nullptr, size + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + LARGE_PAGE - 1) & ~uintptr_t(LARGE_PAGE - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + size + LARGE_PAGE;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without large pages the block still works
#endif
    return block;
}

void releaseLargeBlock(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, roundUp(bytes));
}

}  // namespace orvane::platform

#endif
