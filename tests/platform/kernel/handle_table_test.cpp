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
