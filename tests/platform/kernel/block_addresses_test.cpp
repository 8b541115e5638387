// Which block holds an address, checked against a map of the blocks by
// their start along a long mixed run of adds and removals: small
// blocks sharing granules, blocks across many granules, large blocks, and
// enough of them to grow the table and wrap its probes.
#include "kernel/block_addresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

using platform::BlockAddresses;

namespace {

struct Extent {
    uintptr_t start;
    uint32_t size;
};

const uint8_t* at(uintptr_t address) { return reinterpret_cast<const uint8_t*>(address); }

} // namespace

TEST(BlockAddresses, AgreesWithAMapOfTheBlocksByStart)
{
    BlockAddresses index;
    std::map<uint16_t, Extent> live;
    std::map<uintptr_t, uint16_t> by_start;
    auto holds = [&](uint16_t handle, const uint8_t* a) {
        auto it = live.find(handle);
        uintptr_t x = reinterpret_cast<uintptr_t>(a);
        return it != live.end() && x >= it->second.start && x <= it->second.start + it->second.size;
    };
    // Blocks do not overlap: only the last one starting at or before x can hold it.
    auto searched = [&](uintptr_t x) -> uint16_t {
        auto it = by_start.upper_bound(x);
        if (it == by_start.begin())
            return 0;
        --it;
        return x <= it->first + live[it->second].size ? it->second : 0;
    };
    // Blocks lie apart by 16 bytes or more, as a heap places them; sizes run
    // from 1 byte to past the small-block limit.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    uintptr_t place = 0x100000;
    std::vector<uint16_t> handles;
    for (int step = 0; step < 6000; ++step) {
        if (handles.empty() || next() % 3 != 0) {
            uint32_t size = next() % 5 == 0 ? 4000 + next() % 9000 : 1 + next() % 300;
            auto handle = static_cast<uint16_t>(step + 1);
            live[handle] = Extent{place, size};
            by_start[place] = handle;
            index.add(handle, at(place), size);
            handles.push_back(handle);
            place += (size + 16 + next() % 64) & ~uintptr_t(15);
        } else {
            size_t pick = next() % handles.size();
            uint16_t handle = handles[pick];
            index.remove(handle, at(live[handle].start), live[handle].size);
            by_start.erase(live[handle].start);
            live.erase(handle);
            handles[pick] = handles.back();
            handles.pop_back();
        }
        if (step % 250 != 0)
            continue;
        for (const auto& [handle, e] : live)
            for (uintptr_t x : {e.start, e.start + e.size / 2, e.start + e.size, e.start + e.size + 1})
                ASSERT_EQ(index.find(at(x), holds), searched(x)) << "step " << step << " address " << x;
    }
    EXPECT_EQ(index.find(at(0x10), holds), 0);
}
