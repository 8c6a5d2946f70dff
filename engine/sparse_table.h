// A key-addressed cache of 2^BITS slots whose storage comes into being page by page when a
// slot is first addressed, and is released by clear(). An empty table costs a page
// directory only; memory grows with the number of distinct pages touched.
//
// Every page that can exist has its place in one block, reserved with calloc when the
// first page is made: a block that large is address space whose memory the system makes,
// zeroed, only where it is first written (the directory is reserved the same way). Pages
// are handed out one after the other in the order they are first touched, so the pages in
// use lie side by side at the front of the block however the keys spread, a fresh page
// costs neither an allocation nor a clearing pass of its own, and small pages keep the
// memory near what is actually used. The price is that T must be a plain record whose
// all-zero bytes are its fresh, value-initialised state.
//
// Releasing: clear() zeroes what was used (one sequential pass, far cheaper than the
// system making that memory anew) and keeps it for the pages to come. The destructor does
// the same and leaves directory and block in a spare store that holds at most one of each,
// where the next table of the same family takes them instead of reserving its own. Tables
// made by sibling() share a spare store; what is released while the store is full, or by
// the family's last table, is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace orvane {

template <class T, int BITS = 24, int PAGE_BITS = 10>
class SparseTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "slots live in zero-filled memory without construction");

public:
    static constexpr uint32_t SLOTS = uint32_t(1) << BITS;
    static constexpr uint32_t MASK = SLOTS - 1;
    static constexpr uint32_t PAGE_SLOTS = uint32_t(1) << PAGE_BITS;
    static constexpr uint32_t PAGES = SLOTS >> PAGE_BITS;
    static constexpr size_t PAGE_BYTES = size_t(PAGE_SLOTS) * sizeof(T);

    SparseTable() : SparseTable(std::make_shared<Spare>()) {}
    // An empty table that shares this one's spare store.
    SparseTable sibling() const { return SparseTable(spare); }

    ~SparseTable() { release(spare.use_count() > 1); }
    SparseTable(SparseTable&& o) noexcept
        : spare(std::move(o.spare)), pages(o.pages), block(o.block), base(o.base), pageCount(o.pageCount) {
        o.pages = nullptr;
        o.block = nullptr;
        o.base = nullptr;
        o.pageCount = 0;
    }
    SparseTable& operator=(SparseTable&& o) noexcept {
        if (this != &o) {
            release(false);
            spare = std::move(o.spare);
            pages = o.pages;
            block = o.block;
            base = o.base;
            pageCount = o.pageCount;
            o.pages = nullptr;
            o.block = nullptr;
            o.base = nullptr;
            o.pageCount = 0;
        }
        return *this;
    }
    SparseTable(const SparseTable&) = delete;
    SparseTable& operator=(const SparseTable&) = delete;

    // The slot for index (masked to BITS bits), made fresh (all zero) when its page did
    // not exist yet.
    T& at(uint32_t index) {
        index &= MASK;
        uint32_t& page = pages[index >> PAGE_BITS];
        if (page == 0) [[unlikely]]
            page = newPage();
        return slotOf(page, index);
    }

    // The slot if its page exists, else nullptr; creates nothing.
    const T* find(uint32_t index) const {
        index &= MASK;
        const uint32_t page = pages[index >> PAGE_BITS];
        return page ? &slotOf(page, index) : nullptr;
    }

    // Starts loading the slot for index into the cache when its page exists. Creates nothing.
    void prefetch(uint32_t index) const {
        index &= MASK;
        const uint32_t page = pages[index >> PAGE_BITS];
        if (page != 0) __builtin_prefetch(&slotOf(page, index));
    }

    // Drops every page. The block stays with the table, zeroed, for the pages to come.
    void clear() {
        if (pageCount == 0) return;
        wipe();
    }

    size_t pagesInUse() const { return pageCount; }
    size_t bytesInUse() const { return pageCount * PAGE_BYTES; }

private:
    // The directory: one page number per page, 0 where the page does not exist. The pages
    // follow each other in their block from a system page boundary on.
    static constexpr size_t DIRECTORY_BYTES = size_t(PAGES) * sizeof(uint32_t);
    static constexpr size_t BLOCK_BYTES = 4096 + size_t(PAGES) * PAGE_BYTES;

    // At most one released directory and one released block, all zero, for the next table
    // of the family.
    struct Spare {
        uint32_t* pages = nullptr;
        void* block = nullptr;
        ~Spare() {
            std::free(pages);
            std::free(block);
        }
    };

    explicit SparseTable(std::shared_ptr<Spare> s) : spare(std::move(s)) {
        if (spare->pages != nullptr) {
            pages = spare->pages;
            spare->pages = nullptr;
        } else {
            pages = static_cast<uint32_t*>(std::calloc(DIRECTORY_BYTES, 1));
            if (pages == nullptr) throw std::bad_alloc();
        }
    }

    // Page numbers start at 1. The block is taken on the first page.
    uint32_t newPage() {
        if (block == nullptr) {
            if (spare->block != nullptr) {
                block = spare->block;
                spare->block = nullptr;
            } else {
                block = std::calloc(BLOCK_BYTES, 1);
                if (block == nullptr) throw std::bad_alloc();
            }
            base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(block) + 4095) &
                                                    ~uintptr_t(4095));
        }
        return static_cast<uint32_t>(++pageCount);
    }

    T& slotOf(uint32_t page, uint32_t index) const {
        return reinterpret_cast<T*>(base + size_t(page - 1) * PAGE_BYTES)[index & (PAGE_SLOTS - 1)];
    }

    // Zeroes what was used: the directory and the pages handed out.
    void wipe() {
        std::memset(pages, 0, DIRECTORY_BYTES);
        std::memset(base, 0, pageCount * PAGE_BYTES);
        pageCount = 0;
    }

    // Gives the directory and the block up: zeroed into the spare store when keep is asked
    // and the store has room, freed otherwise.
    void release(bool keep) {
        if (pages == nullptr) return;
        keep = keep && spare->pages == nullptr && (block == nullptr || spare->block == nullptr);
        if (keep) {
            if (pageCount != 0) wipe();
            spare->pages = pages;
            if (block != nullptr) spare->block = block;
        } else {
            std::free(pages);
            std::free(block);
        }
        pages = nullptr;
        block = nullptr;
        base = nullptr;
        pageCount = 0;
    }

    std::shared_ptr<Spare> spare;
    uint32_t* pages = nullptr;      // the directory
    void* block = nullptr;          // as calloc gave it; nullptr until the first page
    unsigned char* base = nullptr;  // the first page, inside block
    size_t pageCount = 0;
};

}  // namespace orvane
