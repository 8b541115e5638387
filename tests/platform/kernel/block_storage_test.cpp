// The storage behind blocks, checked against a map of what is live along a
// long mixed run of allocations and releases: sizes of every slot size and
// past the small-block limit, enough of them to fill slabs, reopen full
// ones and free empty ones, and groups of blocks made at once whose members
// go one by one in any order; large blocks are also grown where they lie.
#include "kernel/block_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

using platform::BlockStorage;

namespace {

struct Live {
    BlockStorage::Bytes bytes;
    uint32_t size;
};

} // namespace

TEST(BlockStorage, FindsTheOwnerOfEveryAddressAndNeverOverlaps)
{
    BlockStorage storage;
    std::map<uint16_t, Live> live;
    std::map<const uint8_t*, uint16_t> by_start;
    auto holds = [&](uint16_t owner, const uint8_t* a) {
        auto it = live.find(owner);
        return it != live.end() && a >= it->second.bytes.data && a <= it->second.bytes.data + it->second.size;
    };
    // Storage never overlaps, so only the last block starting at or before
    // x can hold it: a block starting at x is found before one ending there.
    auto expected = [&](const uint8_t* x) -> uint16_t {
        auto it = by_start.upper_bound(x);
        if (it == by_start.begin())
            return 0;
        --it;
        return x <= it->first + live[it->second].size ? it->second : 0;
    };
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<uint16_t> owners;
    uint16_t next_owner = 1;
    for (int step = 0; step < 20000; ++step) {
        bool grows = step % 8000 < 5000; // fill, then mostly empty, twice over
        auto take = [&](const BlockStorage::Bytes& bytes, uint32_t size, uint16_t owner) {
            ASSERT_NE(bytes.data, nullptr);
            ASSERT_GE(bytes.capacity, size);
            // Large blocks begin on 64 bytes, however they were made or grown.
            if (BlockStorage::is_large(bytes)) {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes.data) % 64, 0u) << "a block of " << size << " bytes";
            }
            std::memset(bytes.data, 0x5A, bytes.capacity);
            auto after = by_start.upper_bound(bytes.data);
            ASSERT_TRUE(after == by_start.end() || after->first >= bytes.data + bytes.capacity) << "overlaps";
            ASSERT_TRUE(after == by_start.begin() ||
                        std::prev(after)->first + live[std::prev(after)->second].bytes.capacity <= bytes.data)
                << "overlaps";
            live[owner] = Live{bytes, size};
            by_start[bytes.data] = owner;
            owners.push_back(owner);
        };
        if (next() % 50 == 0) {
            // Members of multiples of 16 bytes end where the next begins.
            uint32_t count = 1 + next() % 40;
            std::vector<uint32_t> sizes(count);
            uint64_t group_bytes = 0;
            for (uint32_t i = 0; i < count; ++i) {
                sizes[i] = next() % 3 == 0 ? 16 * (1 + next() % 8) : 1 + next() % 300;
                group_bytes += BlockStorage::member_capacity(sizes[i]);
            }
            BlockStorage::Group* group = storage.open_group(count, group_bytes);
            ASSERT_NE(group, nullptr);
            for (uint32_t i = 0; i < count; ++i) {
                uint16_t owner = next_owner++;
                take(storage.add_member(*group, sizes[i], owner), sizes[i], owner);
            }
        } else if (owners.empty() || next() % 4 < (grows ? 3u : 1u)) {
            uint32_t size = next() % 9 == 0 ? 4000 + next() % 9000 : 1 + next() % 700;
            uint16_t owner = next_owner++;
            take(storage.allocate(size, owner), size, owner);
        } else if (size_t pick = next() % owners.size(); BlockStorage::is_large(live[owners[pick]].bytes) && next() % 2) {
            // A large block grown in place of being freed keeps its bytes
            // and its owner, wherever it now lies.
            uint16_t owner = owners[pick];
            Live old = live[owner];
            uint32_t size = old.size + 1 + next() % 70000;
            BlockStorage::Bytes grown = storage.reallocate_large(old.bytes, size);
            ASSERT_NE(grown.data, nullptr);
            for (uint32_t i = 0; i < old.size; i += 97)
                ASSERT_EQ(grown.data[i], 0x5A) << "byte " << i << " of a grown block";
            by_start.erase(old.bytes.data);
            live.erase(owner);
            owners[pick] = owners.back();
            owners.pop_back();
            take(grown, size, owner);
        } else {
            uint16_t owner = owners[pick];
            storage.release(live[owner].bytes);
            by_start.erase(live[owner].bytes.data);
            live.erase(owner);
            owners[pick] = owners.back();
            owners.pop_back();
        }
        if (step % 500 != 0)
            continue;
        for (const auto& [owner, l] : live) {
            const uint8_t* d = l.bytes.data;
            for (const uint8_t* x : {d, d + l.size / 2, d + l.size, d + l.size + 1})
                ASSERT_EQ(storage.find(x, holds), expected(x)) << "step " << step;
        }
    }
    int on_stack = 0;
    EXPECT_EQ(storage.find(reinterpret_cast<const uint8_t*>(&on_stack), holds), 0);
}
