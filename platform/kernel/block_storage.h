// BlockStorage: the bytes of the blocks of one block table, and which block
// an address lies in.
//
// Small blocks (at most 4 KB) take a slot of one of a few sizes, and slots
// of one size are carved from 64 KB slabs aligned to 64 KB. A slab begins
// with its header: which block owns each slot and a stack of its free
// slots. So a slot is taken or given back with a pop or a push, and the
// block behind an address is found by rounding the address down to its slab
// and dividing by the slot size. Larger blocks, which are few, have a heap
// allocation each and are found in a map ordered by address.
//
// Invariants:
// 1. Every slab of a table is in m_slabs; a slab with free slots is on its
//    size's list of open slabs, a full one is on none.
// 2. A slot's owner is 0 exactly while the slot is free; free slots below
//    a slab's `carved` mark are on its free stack, the slots above it have
//    never been used.
// 3. A slab whose last block goes stays, empty, while fewer than
//    kept_empty_slabs are: a form freed and loaded again, or one block
//    allocated and freed over and over, then takes no slab from the heap
//    each time. m_empty_slabs counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_set>

namespace platform {

class BlockStorage {
public:
    struct Bytes {
        uint8_t* data = nullptr; // nullptr when memory is short
        uint32_t capacity = 0;
    };

    BlockStorage() = default;
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;
    ~BlockStorage();

    // Room for `bytes` (1 or more) bytes, owned by block `owner`; the bytes
    // are not filled. Data is nullptr when memory is short.
    Bytes allocate(uint32_t bytes, uint16_t owner);
    // Gives back what allocate returned.
    void release(const Bytes& bytes);

    // The owner of the storage that holds `address` (its end included), or
    // 0; holds(owner, address) tells whether the owner's bytes reach it. An
    // address at the end of one block and the start of the next is the
    // next one's.
    template <typename Holds>
    uint16_t find(const uint8_t* address, Holds holds) const
    {
        auto at = reinterpret_cast<uintptr_t>(address);
        if (uint16_t owner = slot_owner_at(at); owner && holds(owner, address))
            return owner;
        auto large = m_large.upper_bound(address);
        if (large != m_large.begin() && holds(std::prev(large)->second.owner, address))
            return std::prev(large)->second.owner;
        if (uint16_t owner = slot_owner_at(at - 1); owner && holds(owner, address))
            return owner;
        return 0;
    }

    static constexpr uint32_t small_block_limit = 0x1000;
    static constexpr uint32_t slab_bytes = 0x10000;
    static constexpr unsigned max_size_classes = 32;
    static constexpr unsigned kept_empty_slabs = 32;

private:
    struct Slab;
    struct Large {
        uint16_t owner;
        uint32_t capacity;
    };

    static Slab* slab_of(const uint8_t* address);
    uint16_t slot_owner_at(uintptr_t address) const;
    Slab* open_slab(unsigned size_class);
    void close_slab(Slab* slab);

    Slab* m_open[max_size_classes] = {}; // by size class: slabs with free slots, linked
    std::unordered_set<uintptr_t> m_slabs; // the start of every slab
    unsigned m_empty_slabs = 0;
    std::map<const uint8_t*, Large> m_large;
};

} // namespace platform
