#include "kernel/handle_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::HandleTable;

TEST(HandleTable, HandlesStartAtOneAndFreedOnesAreReused)
{
    HandleTable<int> table(8);
    uint16_t a = table.allocate(10);
    uint16_t b = table.allocate(20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(*table.get(b), 20);
    EXPECT_TRUE(table.release(a));
    EXPECT_EQ(table.get(a), nullptr);
    EXPECT_FALSE(table.release(a));
    EXPECT_EQ(table.allocate(30), a);
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.get(99), nullptr);
}

TEST(HandleTable, ExhaustionGivesZero)
{
    HandleTable<int> table(3);
    EXPECT_NE(table.allocate(1), 0);
    EXPECT_NE(table.allocate(2), 0);
    EXPECT_NE(table.allocate(3), 0);
    EXPECT_EQ(table.allocate(4), 0);
    EXPECT_EQ(table.allocate_run(2, 5), 0);
    EXPECT_EQ(table.live_count(), 3u);
}

TEST(HandleTable, RunsAreConsecutiveAndSkipTakenSlots)
{
    HandleTable<int> table(16);
    uint16_t a = table.allocate(1);
    uint16_t b = table.allocate(2);
    table.allocate(3);
    table.release(a);
    table.release(b);
    // Slots 1 and 2 are free but too short a run for three.
    uint16_t run = table.allocate_run(3, 7);
    EXPECT_EQ(run, 4);
    EXPECT_EQ(*table.get(6), 7);
    // The free stack still names 1 and 2, which nothing took.
    EXPECT_EQ(table.allocate(8), b);
    EXPECT_EQ(table.allocate(9), a);
}

// A run takes freed slots that the free stack still names: the handles
// taken one at a time or many at once afterwards are other ones.
TEST(HandleTable, ARunThatTakesFreedSlotsLeavesThemTakenForLaterAllocations)
{
    const struct {
        const char* name;
        uint16_t made;
        std::vector<uint16_t> freed;
        uint16_t run_start; // of a run of two
    } cases[] = {
        {"a run inside the table", 4, {2, 3}, 2},
        {"a run that grows the table", 3, {3}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandleTable<int> table(16);
        for (uint16_t i = 1; i <= c.made; ++i)
            ASSERT_EQ(table.allocate(i), i);
        for (uint16_t h : c.freed)
            table.release(h);
        ASSERT_EQ(table.allocate_run(2, 7), c.run_start);
        std::vector<uint16_t> live;
        for (uint16_t h = 1; h <= 16; ++h)
            if (table.get(h))
                live.push_back(h);
        uint16_t handles[3] = {table.allocate(8)};
        ASSERT_TRUE(table.take_handles(2, handles + 1));
        table.place(handles[1], 9);
        table.place(handles[2], 9);
        for (uint16_t h : handles) {
            EXPECT_NE(h, 0);
            EXPECT_EQ(std::count(live.begin(), live.end(), h), 0) << h << " was live already";
            live.push_back(h);
        }
        EXPECT_EQ(table.live_count(), live.size());
    }
}

TEST(HandleTable, ReferencesSurviveGrowth)
{
    HandleTable<int> table;
    uint16_t first = table.allocate(42);
    int* p = table.get(first);
    for (int i = 0; i < 5000; ++i)
        table.allocate(i);
    EXPECT_EQ(p, table.get(first));
    EXPECT_EQ(*p, 42);
}

TEST(HandleTable, BaseOffsetsHandlesAndLimitsCapacity)
{
    HandleTable<int> table(0xFFFF, 0xFFF0);
    EXPECT_EQ(table.capacity(), 0x10u);
    EXPECT_EQ(table.allocate(1), 0xFFF0);
    EXPECT_EQ(table.get(1), nullptr);
    // Below the base, past the slots made, and 0 are no handles to free.
    for (uint16_t stranger : {uint16_t{1}, uint16_t{0xFFEF}, uint16_t{0xFFF1}, uint16_t{0}})
        EXPECT_FALSE(table.release(stranger)) << stranger;
    EXPECT_EQ(table.live_count(), 1u);
    EXPECT_TRUE(table.release(0xFFF0));
}

// A record that keeps the table's live flag itself: what is live is what the
// table gave out, whatever flag the caller's value carried.
TEST(HandleTable, RecordsKeepingTheirOwnLiveFlagAreTrackedByTheTable)
{
    struct Record {
        int value = 0;
        bool live = false;
    };
    static_assert(sizeof(platform::HandleSlot<Record>) == sizeof(Record));
    HandleTable<Record> table(16);
    uint16_t a = table.allocate(Record{1});
    uint16_t b = table.allocate(Record{2});
    table.allocate(Record{3});
    ASSERT_NE(table.get(a), nullptr);
    EXPECT_EQ(table.get(a)->value, 1);
    EXPECT_TRUE(table.release(a));
    EXPECT_TRUE(table.release(b));
    EXPECT_EQ(table.get(a), nullptr);
    EXPECT_FALSE(table.release(a));
    // Slots 1 and 2 are free, too short a run for three; taking the run
    // leaves them on the free stack, and take_handles then gives them.
    EXPECT_EQ(table.allocate_run(3, Record{7}), 4);
    EXPECT_EQ(table.get(6)->value, 7);
    uint16_t handles[3] = {};
    ASSERT_TRUE(table.take_handles(3, handles));
    EXPECT_EQ(handles[0], b);
    EXPECT_EQ(handles[1], a);
    EXPECT_EQ(handles[2], 7);
    for (uint16_t h : handles)
        table.place(h, Record{h * 10});
    EXPECT_EQ(table.get(a)->value, a * 10);
    EXPECT_EQ(table.live_count(), 7u);
    int visited = 0;
    table.for_each([&](uint16_t, Record& r) { visited += r.live; });
    EXPECT_EQ(visited, 7);
}
