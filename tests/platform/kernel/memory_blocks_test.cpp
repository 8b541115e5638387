// The block table's paths for many blocks at once against the single calls
// they stand for: two tables run the same steps, one freeing a list of
// handles in one call and the other handle by handle, and must then answer
// alike (results, sizes, flags, contents, and the handles that later
// allocations reuse, most recently freed first).
#include "kernel/memory_blocks.h"

#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using platform::BlockTable;

namespace {

constexpr uint32_t table_capacity = 400;
constexpr uint32_t largest_block = 0x40000;

// Blocks of every kind a table holds: empty, small, in a group made at
// once, large with tile selectors.
std::vector<uint16_t> fill_table(BlockTable& table)
{
    std::vector<uint16_t> handles;
    for (uint32_t size : {0u, 1u, 40u, 300u, 5000u, 70000u, 16u})
        handles.push_back(table.allocate(GHND, size));
    std::vector<std::vector<uint8_t>> contents;
    for (uint32_t i = 0; i < 30; ++i)
        contents.emplace_back(i % 7 * 9 + 1, static_cast<uint8_t>(i + 1));
    std::vector<const uint8_t*> sources;
    std::vector<uint32_t> sizes;
    for (const auto& c : contents) {
        sources.push_back(c.data());
        sizes.push_back(static_cast<uint32_t>(c.size()));
    }
    std::vector<uint16_t> group(contents.size());
    table.allocate_copies(GMEM_MOVEABLE, static_cast<uint32_t>(group.size()), sources.data(), sizes.data(),
                          group.data());
    handles.insert(handles.end(), group.begin(), group.end());
    for (uint32_t size : {8u, 0x20000u, 64u})
        handles.push_back(table.allocate(GMEM_MOVEABLE, size));
    return handles;
}

// What a table shows of its live handles.
struct Seen {
    uint32_t size;
    uint16_t flags;
    std::vector<uint8_t> bytes;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> look_at(BlockTable& table, uint16_t highest)
{
    std::vector<Seen> seen;
    for (uint16_t h = 1; h <= highest; ++h) {
        Seen s{table.size(h), table.flags(h), {}};
        if (auto* p = static_cast<uint8_t*>(table.lock(h))) {
            s.bytes.assign(p, p + s.size);
            table.unlock(h);
        }
        seen.push_back(s);
    }
    return seen;
}

} // namespace

TEST(BlockTable, FreeingManyAtOnceIsFreeingEachInTurn)
{
    const struct {
        const char* name;
        std::vector<int> picks; // indexes into the filled handles; -1 a handle 0, -2 one never made
    } cases[] = {
        {"a whole group in order", {7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"a group backwards, its last member first", {36, 35, 34, 33, 20, 10, 7}},
        {"every kind, mixed", {0, 5, 9, 1, 38, 2, 3, 22, 4, 6, 37, 39}},
        {"the same handle twice, 0 and an unknown handle", {9, 9, -1, 12, -2, 0, 0}},
        {"a locked block stays", {3, 4, 5}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockTable one_by_one(table_capacity, true, largest_block);
        BlockTable at_once(table_capacity, true, largest_block);
        std::vector<uint16_t> handles = fill_table(one_by_one);
        ASSERT_EQ(fill_table(at_once), handles);
        // The 300-byte block is locked in both.
        ASSERT_NE(one_by_one.lock(handles[3]), nullptr);
        ASSERT_NE(at_once.lock(handles[3]), nullptr);
        std::vector<uint16_t> picked;
        for (int pick : c.picks)
            picked.push_back(pick == -1 ? 0 : pick == -2 ? 0x123 : handles[static_cast<size_t>(pick)]);
        std::vector<uint16_t> results_one;
        for (uint16_t h : picked)
            results_one.push_back(one_by_one.release(h));
        std::vector<uint16_t> results_at_once = picked;
        at_once.release_all(static_cast<uint32_t>(results_at_once.size()), results_at_once.data());
        EXPECT_EQ(results_at_once, results_one);
        EXPECT_EQ(at_once.live_count(), one_by_one.live_count());
        EXPECT_EQ(look_at(at_once, 0x140), look_at(one_by_one, 0x140));
        std::vector<uint16_t> reused_one, reused_at_once;
        for (uint32_t size : {10u, 0u, 100u, 90000u, 20u, 20u, 3000u, 1u}) {
            reused_one.push_back(one_by_one.allocate(GHND, size));
            reused_at_once.push_back(at_once.allocate(GHND, size));
        }
        EXPECT_EQ(reused_at_once, reused_one) << "freed handles come back in the same order";
    }
}

// Blocks made at once take the handles that single calls give: the group's
// members in order, then the empty and the large blocks; and, when the
// table runs out half-way, exactly what single calls in order give.
TEST(BlockTable, CopiesMadeAtOnceTakeTheHandlesOfSingleCalls)
{
    const struct {
        const char* name;
        uint32_t capacity;
        std::vector<uint32_t> sizes;
        bool is_grouped;
    } cases[] = {
        {"small blocks only", table_capacity, {3, 16, 100, 1, 4096, 17}, true},
        {"with empty and large blocks", table_capacity, {0, 5, 70000, 40, 0, 5000, 9}, true},
        {"the table runs out in the group", 14, {7, 8, 9, 10, 11, 12, 13, 14}, false},
        {"the table runs out after the group", 11, {7, 70000, 8, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> contents;
        std::vector<const uint8_t*> sources;
        for (uint32_t i = 0; i < c.sizes.size(); ++i)
            contents.emplace_back(c.sizes[i], static_cast<uint8_t>(i + 1));
        for (const auto& bytes : contents)
            sources.push_back(bytes.data());
        BlockTable single(c.capacity, true, largest_block);
        BlockTable at_once(c.capacity, true, largest_block);
        // Both tables have freed slots below fresh ones.
        for (BlockTable* table : {&single, &at_once}) {
            for (int i = 0; i < 10; ++i)
                table->allocate(GHND, 8);
            for (uint16_t h : {4, 9, 2})
                table->release(h);
        }
        std::vector<uint16_t> expected(c.sizes.size());
        auto make_single = [&](bool members) {
            for (size_t i = 0; i < c.sizes.size(); ++i) {
                bool is_member = c.sizes[i] > 0 && c.sizes[i] <= 0x10000;
                if (c.is_grouped && is_member != members)
                    continue;
                expected[i] = single.allocate(GMEM_MOVEABLE, c.sizes[i]);
                if (auto* p = static_cast<uint8_t*>(single.lock(expected[i]))) {
                    std::memcpy(p, sources[i], c.sizes[i]);
                    single.unlock(expected[i]);
                }
            }
        };
        make_single(true);
        if (c.is_grouped)
            make_single(false);
        std::vector<uint16_t> handles(c.sizes.size());
        at_once.allocate_copies(GMEM_MOVEABLE, static_cast<uint32_t>(handles.size()), sources.data(),
                                c.sizes.data(), handles.data());
        EXPECT_EQ(handles, expected);
        EXPECT_EQ(at_once.live_count(), single.live_count());
        EXPECT_EQ(look_at(at_once, 0x40), look_at(single, 0x40));
        for (uint16_t h : {uint16_t{1}, uint16_t{3}}) {
            single.release(h);
            at_once.release(h);
        }
        std::vector<uint16_t> reused_single, reused_at_once;
        for (int i = 0; i < 4; ++i) {
            reused_single.push_back(single.allocate(GHND, 20));
            reused_at_once.push_back(at_once.allocate(GHND, 20));
        }
        EXPECT_EQ(reused_at_once, reused_single) << "freed handles come back in the same order";
    }
}

// A group larger than the run that one call frees in a row, with one member
// locked while the others go, then freed alone: its group's bytes go with
// the last of them, and the handles come back as after single frees.
TEST(BlockTable, FreeingALargeGroupAtOnceIsFreeingEachInTurn)
{
    constexpr uint32_t members = 600;
    const struct {
        const char* name;
        int locked; // the member locked while the others are freed, or -1
    } cases[] = {
        {"none locked", -1},
        {"the first locked", 0},
        {"one locked in the middle", 300},
        {"the last locked", members - 1},
    };
    std::vector<std::vector<uint8_t>> contents;
    std::vector<const uint8_t*> sources;
    std::vector<uint32_t> sizes;
    for (uint32_t i = 0; i < members; ++i)
        contents.emplace_back(i % 5 * 7 + 1, static_cast<uint8_t>(i));
    for (const auto& c : contents) {
        sources.push_back(c.data());
        sizes.push_back(static_cast<uint32_t>(c.size()));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockTable one_by_one(members + 10, true, largest_block);
        BlockTable at_once(members + 10, true, largest_block);
        std::vector<uint16_t> handles(members);
        std::vector<uint16_t> same(members);
        one_by_one.allocate_copies(GMEM_MOVEABLE, members, sources.data(), sizes.data(), handles.data());
        at_once.allocate_copies(GMEM_MOVEABLE, members, sources.data(), sizes.data(), same.data());
        ASSERT_EQ(same, handles);
        const uint8_t* locked_bytes = nullptr; // in at_once
        if (c.locked >= 0) {
            ASSERT_NE(one_by_one.lock(handles[static_cast<size_t>(c.locked)]), nullptr);
            locked_bytes = static_cast<const uint8_t*>(at_once.lock(handles[static_cast<size_t>(c.locked)]));
            ASSERT_NE(locked_bytes, nullptr);
        }
        std::vector<uint16_t> results_one;
        for (uint16_t h : handles)
            results_one.push_back(one_by_one.release(h));
        at_once.release_all(members, same.data());
        EXPECT_EQ(same, results_one);
        EXPECT_EQ(at_once.live_count(), one_by_one.live_count());
        EXPECT_EQ(look_at(at_once, members), look_at(one_by_one, members));
        if (locked_bytes) {
            uint16_t locked = handles[static_cast<size_t>(c.locked)];
            EXPECT_EQ(at_once.block_at(locked_bytes), locked) << "the group stays while a member lives";
            EXPECT_EQ(at_once.group_count(), 1u);
            for (BlockTable* table : {&one_by_one, &at_once}) {
                table->unlock(locked);
                EXPECT_EQ(table->release(locked), 0);
            }
        }
        EXPECT_EQ(at_once.live_count(), 0u);
        EXPECT_EQ(at_once.group_count(), 0u) << "the group's bytes went with its last member";
        if (locked_bytes) {
            EXPECT_EQ(at_once.block_at(locked_bytes), 0) << "the group went with its last member";
        }
        std::vector<uint16_t> reused_one, reused_at_once;
        for (int i = 0; i < 300; ++i) {
            reused_one.push_back(one_by_one.allocate(GHND, 20));
            reused_at_once.push_back(at_once.allocate(GHND, 20));
        }
        EXPECT_EQ(reused_at_once, reused_one) << "freed handles come back in the same order";
    }
}
