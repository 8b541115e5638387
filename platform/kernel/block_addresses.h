// BlockAddresses: which block's bytes hold a native address.
//
// Blocks of at most 4 KB of capacity are entered in a flat hash table under
// the 128-byte granule their bytes start in (a few blocks may share one);
// larger blocks, which are few, in a map ordered by address. The bytes of a
// small block end at most 32 granules after the one they start in, so the
// block holding an address starts in that address's granule or one of the
// 32 before it, or is large. Entering and removing a small block cost a hash
// and a short probe; finding an address, at most 33 probes and a map look-up.
//
// Invariants:
// 1. A block is entered once, under the start and capacity it was entered
//    with, and removed with the same two before its bytes move or go.
// 2. The table is linear probing without tombstones (removal shifts the
//    entries behind back), never more than half full: an empty entry ends
//    every probe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace platform {

class BlockAddresses {
public:
    void add(uint16_t handle, const uint8_t* start, uint32_t capacity);
    void remove(uint16_t handle, const uint8_t* start, uint32_t capacity);

    // The handle of the block whose bytes, one past the end included, hold
    // `address`, or 0; holds(handle, address) tells whether a candidate does.
    template <typename Holds>
    uint16_t find(const uint8_t* address, Holds holds) const
    {
        auto large = m_large.upper_bound(address);
        if (large != m_large.begin() && holds(std::prev(large)->second, address))
            return std::prev(large)->second;
        if (m_entries.empty())
            return 0;
        uintptr_t granule = granule_of(address);
        for (uintptr_t back = 0; back <= granules_per_small_block && back <= granule; ++back)
            for (size_t i = start_of(granule - back); m_entries[i].handle; i = next_of(i))
                if (m_entries[i].granule == granule - back && holds(m_entries[i].handle, address))
                    return m_entries[i].handle;
        return 0;
    }

private:
    struct Entry {
        uintptr_t granule = 0;
        uint16_t handle = 0; // 0: empty
    };

    static constexpr unsigned granule_shift = 7;
    static constexpr uint32_t small_block_limit = 0x1000;
    static constexpr uintptr_t granules_per_small_block = small_block_limit >> granule_shift;

    static bool is_large(uint32_t capacity) { return capacity > small_block_limit; }
    static uintptr_t granule_of(const uint8_t* address) { return reinterpret_cast<uintptr_t>(address) >> granule_shift; }
    size_t start_of(uintptr_t granule) const
    {
        return static_cast<size_t>((granule * 0x9E3779B97F4A7C15ull) >> 32) & (m_entries.size() - 1);
    }
    size_t next_of(size_t i) const { return (i + 1) & (m_entries.size() - 1); }
    void insert(uintptr_t granule, uint16_t handle);
    void grow();

    std::vector<Entry> m_entries; // a power of two of entries, or none yet
    size_t m_used = 0;
    std::map<const uint8_t*, uint16_t> m_large;
};

} // namespace platform
