// A key-addressed cache of 2^BITS slots whose storage comes into being page by page when a
// slot is first addressed, and is released by clear(). An empty table costs a page
// directory only; memory grows with the number of distinct pages touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvane {

template <class T, int BITS = 24, int PAGE_BITS = 10>
class SparseTable {
public:
    static constexpr uint32_t SLOTS = uint32_t(1) << BITS;
    static constexpr uint32_t MASK = SLOTS - 1;
    static constexpr uint32_t PAGE_SLOTS = uint32_t(1) << PAGE_BITS;
    static constexpr uint32_t PAGES = SLOTS >> PAGE_BITS;

    SparseTable() : pages(new std::unique_ptr<T[]>[PAGES]) {}

    // The slot for index (masked to BITS bits), made fresh (value-initialised) when its
    // page did not exist yet.
    T& at(uint32_t index) {
        index &= MASK;
        std::unique_ptr<T[]>& page = pages[index >> PAGE_BITS];
        if (!page) {
            page.reset(new T[PAGE_SLOTS]());
            pageCount++;
        }
        return page[index & (PAGE_SLOTS - 1)];
    }

    // The slot if its page exists, else nullptr; creates nothing.
    const T* find(uint32_t index) const {
        index &= MASK;
        const std::unique_ptr<T[]>& page = pages[index >> PAGE_BITS];
        return page ? &page[index & (PAGE_SLOTS - 1)] : nullptr;
    }

    void clear() {
        if (pageCount == 0) return;
        for (uint32_t i = 0; i < PAGES; i++) pages[i].reset();
        pageCount = 0;
    }

    size_t pagesInUse() const { return pageCount; }
    size_t bytesInUse() const { return pageCount * PAGE_SLOTS * sizeof(T); }

private:
    std::unique_ptr<std::unique_ptr<T[]>[]> pages;
    size_t pageCount = 0;
};

}  // namespace orvane
