// A key-addressed cache of 2^BITS slots whose storage comes into being page by page when a
// slot is first addressed, and is released by clear(). An empty table costs a page
// directory only; memory grows with the number of distinct pages touched.
//
// Every page that can exist has its place in one block, reserved from the table's block
// source (calloc unless another is handed in) when the first page is made: a block that
// large is address space whose memory the system makes, zeroed, only where it is first
// written (the directory is reserved the same way). Pages are handed out one after the
// other in the order they are first touched, so the pages in use lie side by side at the
// front of the block however the keys spread, and small pages keep the memory near what is
// actually used. A page handed out for the second time is
// zeroed then, one small write at the front of the block; a page never handed out before
// is zero already. The price is that T must be a plain record whose all-zero bytes are its
// fresh, value-initialised state.
//
// Releasing costs no pass over memory. A directory entry holds a page's number in its low
// bits and the table's epoch in its high bits, and names a page only when that epoch is the
// current one: clear() moves to the next epoch, which drops every page at once, and keeps
// directory and block for the pages to come. Only when the epochs run out is the directory
// zeroed. The destructor leaves directory and block in a spare store that holds at most one
// of each, where the next table of the same family takes them instead of reserving its own.
// Tables made by sibling() share a spare store; what is released while the store is full,
// or by the family's last table, is freed.
//
// Where memory exists as soon as it is reserved (WebAssembly's linear memory only grows, and
// all of it is made), a large table takes its directory and its pages piece by piece instead,
// each piece when it is first needed: the directory has two levels, whose untouched pieces
// all read one shared piece of zeros, and the pages come in chunks of about 64 KiB, handed
// out in the same first-touch order. Slots, epochs and spare store work as above.
//
// limitBits() narrows a table to its first 2^bits slots: indices are masked to that many
// bits, so the table never holds more than that however long it is used. A slot holds the
// same thing in a narrow table as in a wide one; only more keys share it.
//
// A table with a page limit (LIMIT, 0 for none) keeps the keys' slots where a table without
// one has them, but never holds more than LIMIT pages: once that many exist, the page that
// was handed out longest ago is taken back (its slots read fresh again), wiped and handed out
// anew. Until the limit is reached such a table holds exactly what one without a limit
// holds. Each page then records which directory entry names it, in a word beside the page
// data. A slot reference that at() gave stays valid over the next two at() calls: the
// pages of the last two at() calls are never the ones taken back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "block_source.h"

namespace orvane {

template <class T, int BITS = 24, int PAGE_BITS = 10, uint32_t LIMIT = 0>
class SparseTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "slots live in zero-filled memory without construction");
    static_assert(BITS - PAGE_BITS <= 24, "a directory entry keeps at least 8 bits of epoch");

public:
    static constexpr uint32_t SLOTS = uint32_t(1) << BITS;
    static constexpr uint32_t MASK = SLOTS - 1;
    static constexpr uint32_t PAGE_SLOTS = uint32_t(1) << PAGE_BITS;
    static constexpr uint32_t PAGES = SLOTS >> PAGE_BITS;
    static constexpr size_t PAGE_BYTES = size_t(PAGE_SLOTS) * sizeof(T);
    // The most pages the table holds at once.
    static constexpr uint32_t MAX_PAGES = LIMIT != 0 && LIMIT < PAGES ? LIMIT : PAGES;

    explicit SparseTable(BlockSource source = {}) : SparseTable(std::make_shared<Spare>(source)) {}
    // An empty table that shares this one's spare store.
    SparseTable sibling() const { return SparseTable(spare); }

    ~SparseTable() { release(spare.use_count() > 1); }
    SparseTable(SparseTable&& o) noexcept { take(o); }
    SparseTable& operator=(SparseTable&& o) noexcept {
        if (this != &o) {
            release(false);
            take(o);
        }
        return *this;
    }
    SparseTable(const SparseTable&) = delete;
    SparseTable& operator=(const SparseTable&) = delete;

    // The slot for index (masked to BITS bits), made fresh (all zero) when its page did
    // not exist yet.
    T& at(uint32_t index) {
        index &= mask;
        uint32_t* entry = entryFor(index);
        uint32_t page = *entry - epochBase;
        if (page >= pageCount) [[unlikely]] {
            if constexpr (PIECEWISE) entry = ownEntry(index);
            page = newPage();
            *entry = epochBase + page;
            if constexpr (RECYCLES) ownerOf(page) = index >> PAGE_BITS;
        }
        if constexpr (RECYCLES) {
            recent[1] = recent[0];
            recent[0] = page;
        }
        return slotOf(page, index);
    }

    // The slot if its page exists, else nullptr; creates nothing.
    const T* find(uint32_t index) const {
        index &= mask;
        const uint32_t page = *entryFor(index) - epochBase;
        return page < pageCount ? &slotOf(page, index) : nullptr;
    }

    // Starts loading the slot for index into the cache when its page exists. Creates nothing.
    void prefetch(uint32_t index) const {
        index &= mask;
        const uint32_t page = *entryFor(index) - epochBase;
        if (page < pageCount) __builtin_prefetch(&slotOf(page, index));
    }

    // Starts loading the directory entry of index into the cache.
    void prefetchEntry(uint32_t index) const { __builtin_prefetch(entryFor(index & mask)); }

    // Keeps the table to its first 2^bits slots from now on, bits clamped to PAGE_BITS..BITS.
    // Drops every page.
    void limitBits(int bits) {
        bits = bits < PAGE_BITS ? PAGE_BITS : bits > BITS ? BITS : bits;
        mask = (uint32_t(1) << bits) - 1;
        clear();
    }
    uint32_t capacity() const { return mask + 1; }

    // Makes every page of the table exist, so that at() writes no directory entry from now on
    // until the next clear(): the table may then be read and written by several threads at
    // once, slot by slot. (A page limit below the table's pages still holds: only the last
    // pages made are kept, and later at() calls go on taking pages back.)
    void makeAllPages() {
        for (uint32_t i = 0; i <= mask; i += PAGE_SLOTS) at(i);
    }

    // Drops every page. Directory and block stay with the table for the pages to come.
    void clear() {
        if (pageCount == 0) return;
        nextEpoch();
        pageCount = 0;
        nextVictim = 0;
    }

    size_t pagesInUse() const { return pageCount; }
    size_t bytesInUse() const { return size_t(pageCount) * PAGE_BYTES; }

private:
    // The directory: one entry per page, epochBase + the page's number in the block where
    // the page exists. Epoch 0 is never current, so a zeroed directory names no page. The
    // pages follow each other in their block from a system page boundary on.
    static constexpr int PAGE_NUMBER_BITS = BITS - PAGE_BITS;
    static constexpr uint32_t LAST_EPOCH = (uint32_t(1) << (32 - PAGE_NUMBER_BITS)) - 1;
#ifdef __EMSCRIPTEN__
    static constexpr bool PIECEWISE = BITS >= 20;
#else
    static constexpr bool PIECEWISE = false;
#endif
    static constexpr bool RECYCLES = MAX_PAGES < PAGES;
    static_assert(!RECYCLES || (MAX_PAGES >= 3 && PAGE_BYTES % sizeof(uint32_t) == 0),
                  "room for the pages of the last two at() calls and one more; owner words aligned");
    // Piecewise: the directory's top level points to pieces of DIR_PIECE entries, and the
    // block is the list of the page chunks, each of CHUNK_PAGES pages.
    static constexpr int DIR_PIECE_BITS = PAGE_NUMBER_BITS < 10 ? PAGE_NUMBER_BITS : 10;
    static constexpr uint32_t DIR_PIECE = uint32_t(1) << DIR_PIECE_BITS;
    static constexpr size_t DIR_PIECE_BYTES = DIR_PIECE * sizeof(uint32_t);
    static constexpr int chunkPageBits() {
        int b = 0;
        while (b < PAGE_NUMBER_BITS && (PAGE_BYTES << (b + 1)) <= 65536) b++;
        return b;
    }
    static constexpr int CHUNK_PAGE_BITS = chunkPageBits();
    static constexpr uint32_t CHUNK_PAGES = uint32_t(1) << CHUNK_PAGE_BITS;
    static constexpr uint32_t CHUNKS = (MAX_PAGES + CHUNK_PAGES - 1) / CHUNK_PAGES;
    // The owner words (see ownerOf) follow the page data of a chunk, or of the whole block.
    static constexpr size_t OWNER_BYTES = RECYCLES ? sizeof(uint32_t) : 0;
    static constexpr size_t CHUNK_BYTES = (PAGE_BYTES + OWNER_BYTES) * CHUNK_PAGES;
    static constexpr size_t DIRECTORY_BYTES =
        PIECEWISE ? size_t(PAGES / DIR_PIECE) * sizeof(uint32_t*) : size_t(PAGES) * sizeof(uint32_t);
    static constexpr size_t BLOCK_BYTES = PIECEWISE ? size_t(CHUNKS) * sizeof(unsigned char*)
                                                    : 4096 + size_t(MAX_PAGES) * (PAGE_BYTES + OWNER_BYTES);
    // The piece every untouched part of a piecewise directory reads; never written.
    static inline const uint32_t zeroPiece[DIR_PIECE] = {};

    // The family's block source, and at most one released directory and one released
    // block for the next table of the family, each with what it takes to go on using it.
    struct Spare {
        explicit Spare(BlockSource s) : source(s) {}
        ~Spare() { giveBack(pages, block); }
        // Hands a directory and a block (either may be nullptr) back to the source.
        void giveBack(uint32_t* directory, void* pageBlock) const {
            if constexpr (PIECEWISE) {
                if (directory != nullptr) {
                    auto** top = reinterpret_cast<uint32_t**>(directory);
                    for (size_t i = 0; i < PAGES / DIR_PIECE; i++)
                        if (top[i] != zeroPiece) source.release(top[i], DIR_PIECE_BYTES);
                }
                if (pageBlock != nullptr) {
                    auto** chunks = static_cast<unsigned char**>(pageBlock);
                    for (size_t i = 0; i < CHUNKS && chunks[i] != nullptr; i++)
                        source.release(chunks[i], CHUNK_BYTES);
                }
            }
            if (directory != nullptr) source.release(directory, DIRECTORY_BYTES);
            if (pageBlock != nullptr) source.release(pageBlock, BLOCK_BYTES);
        }
        BlockSource source;
        uint32_t* pages = nullptr;
        uint32_t epoch = 0;  // the directory's last epoch
        void* block = nullptr;
        uint32_t dirtyPages = 0;  // the block's pages ever handed out
    };

    explicit SparseTable(std::shared_ptr<Spare> s) : spare(std::move(s)) {
        if (spare->pages != nullptr) {
            pages = spare->pages;
            epoch = spare->epoch;
            spare->pages = nullptr;
            nextEpoch();
        } else {
            pages = static_cast<uint32_t*>(spare->source.reserve(DIRECTORY_BYTES));
            if (pages == nullptr) throw std::bad_alloc();
            if constexpr (PIECEWISE) {
                for (size_t i = 0; i < PAGES / DIR_PIECE; i++) top()[i] = const_cast<uint32_t*>(zeroPiece);
            }
            epoch = 1;
            epochBase = uint32_t(1) << PAGE_NUMBER_BITS;
        }
    }

    void nextEpoch() {
        if (epoch == LAST_EPOCH) {
            if constexpr (PIECEWISE) {
                for (size_t i = 0; i < PAGES / DIR_PIECE; i++)
                    if (top()[i] != zeroPiece) std::memset(top()[i], 0, DIR_PIECE_BYTES);
            } else {
                std::memset(pages, 0, DIRECTORY_BYTES);
            }
            epoch = 0;
        }
        epoch++;
        epochBase = epoch << PAGE_NUMBER_BITS;
    }

    // The number of the next page in the block, zeroed. The block is taken on the first page.
    // With every page of a limited table in use, the page handed out longest ago.
    uint32_t newPage() {
        if (block == nullptr) {
            if (spare->block != nullptr) {
                block = spare->block;
                dirtyPages = spare->dirtyPages;
                spare->block = nullptr;
            } else {
                block = spare->source.reserve(BLOCK_BYTES);
                if (block == nullptr) throw std::bad_alloc();
            }
            base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(block) + 4095) &
                                                    ~uintptr_t(4095));
        }
        if constexpr (RECYCLES) {
            if (pageCount == MAX_PAGES) return takeBack();
        }
        const uint32_t page = pageCount;
        if constexpr (PIECEWISE) {
            unsigned char*& chunk = static_cast<unsigned char**>(block)[page >> CHUNK_PAGE_BITS];
            if (chunk == nullptr) {
                chunk = static_cast<unsigned char*>(spare->source.reserve(CHUNK_BYTES));
                if (chunk == nullptr) throw std::bad_alloc();
            }
        }
        pageCount++;
        if (page < dirtyPages)
            std::memset(pageAt(page), 0, PAGE_BYTES);
        else
            dirtyPages = page + 1;
        return page;
    }

    // The oldest page but those of the last two at() calls, dropped from the directory and
    // wiped.
    uint32_t takeBack() {
        uint32_t page = nextVictim;
        while (page == recent[0] || page == recent[1]) page = page + 1 == MAX_PAGES ? 0 : page + 1;
        nextVictim = page + 1 == MAX_PAGES ? 0 : page + 1;
        *entryFor(ownerOf(page) << PAGE_BITS) = 0;
        std::memset(pageAt(page), 0, PAGE_BYTES);
        return page;
    }

    // The number of the directory entry that names a page (in a limited table).
    uint32_t& ownerOf(uint32_t page) const {
        uint32_t* owners;
        if constexpr (PIECEWISE)
            owners =
                reinterpret_cast<uint32_t*>(static_cast<unsigned char**>(block)[page >> CHUNK_PAGE_BITS] +
                                            size_t(CHUNK_PAGES) * PAGE_BYTES);
        else
            owners = reinterpret_cast<uint32_t*>(base + size_t(MAX_PAGES) * PAGE_BYTES);
        return owners[PIECEWISE ? page & (CHUNK_PAGES - 1) : page];
    }

    unsigned char* pageAt(uint32_t page) const {
        if constexpr (PIECEWISE)
            return static_cast<unsigned char**>(block)[page >> CHUNK_PAGE_BITS] +
                   size_t(page & (CHUNK_PAGES - 1)) * PAGE_BYTES;
        else
            return base + size_t(page) * PAGE_BYTES;
    }

    T& slotOf(uint32_t page, uint32_t index) const {
        return reinterpret_cast<T*>(pageAt(page))[index & (PAGE_SLOTS - 1)];
    }

    // The directory entry of a masked index (in the shared zero piece while the piece of a
    // piecewise directory is untouched: read only).
    uint32_t* entryFor(uint32_t index) const {
        const uint32_t p = index >> PAGE_BITS;
        if constexpr (PIECEWISE)
            return top()[p >> DIR_PIECE_BITS] + (p & (DIR_PIECE - 1));
        else
            return pages + p;
    }

    // Piecewise: the entry in a piece of the table's own, made when the index is the first
    // of its piece to get a page.
    uint32_t* ownEntry(uint32_t index) {
        const uint32_t p = index >> PAGE_BITS;
        uint32_t*& piece = top()[p >> DIR_PIECE_BITS];
        if (piece == zeroPiece) {
            auto* made = static_cast<uint32_t*>(spare->source.reserve(DIR_PIECE_BYTES));
            if (made == nullptr) throw std::bad_alloc();
            piece = made;
        }
        return piece + (p & (DIR_PIECE - 1));
    }

    uint32_t** top() const { return reinterpret_cast<uint32_t**>(pages); }

    // Gives the directory and the block up: into the spare store when keep is asked and
    // the store has room, freed otherwise.
    void release(bool keep) {
        if (pages == nullptr) return;
        keep = keep && spare->pages == nullptr && (block == nullptr || spare->block == nullptr);
        if (keep) {
            spare->pages = pages;
            spare->epoch = epoch;
            if (block != nullptr) {
                spare->block = block;
                spare->dirtyPages = dirtyPages;
            }
        } else {
            spare->giveBack(pages, block);
        }
        forget();
    }

    void take(SparseTable& o) noexcept {
        spare = std::move(o.spare);
        pages = o.pages;
        block = o.block;
        base = o.base;
        pageCount = o.pageCount;
        dirtyPages = o.dirtyPages;
        epoch = o.epoch;
        epochBase = o.epochBase;
        mask = o.mask;
        nextVictim = o.nextVictim;
        recent[0] = o.recent[0];
        recent[1] = o.recent[1];
        o.forget();
    }

    // Holds no memory any more; what it held is someone else's.
    void forget() {
        pages = nullptr;
        block = nullptr;
        base = nullptr;
        pageCount = 0;
        nextVictim = 0;
    }

    std::shared_ptr<Spare> spare;
    uint32_t* pages = nullptr;      // the directory
    void* block = nullptr;          // as the source gave it; nullptr until the first page
    unsigned char* base = nullptr;  // the first page, inside block
    uint32_t pageCount = 0;         // pages handed out in this epoch
    uint32_t dirtyPages = 0;        // pages of the block ever handed out; the rest are zero
    uint32_t epoch = 0;
    uint32_t epochBase = 0;  // epoch << PAGE_NUMBER_BITS
    uint32_t mask = MASK;    // the slots in use: see limitBits
    // A limited table's next page to take back, and the pages of the last two at() calls.
    uint32_t nextVictim = 0;
    uint32_t recent[2] = {0, 0};
};

}  // namespace orvane
