/*
 * Stores strings, numbers and memory blocks under names in one table and checks what the setters
 * and getters return, what they leave in the output and when block memory is freed. A setter
 * answers 0 for a new name, 1 for a known one and -1 when a block cannot be stored; a getter
 * answers 1 for a full match, 0 for an unknown name and -1 for another type or an unfit length or
 * range. The fixture's helpers make the blocks passed in and keep their handles, while the table
 * owns its own copies. The table outlives a test, so each one ends by freeing it.
 */
#include "script/global_vars.h"

#include "forms/forms.h"
#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class GlobalVars : public testing::Test {
protected:
    void TearDown() override
    {
        // TheTableGrowsByFive expects a capacity of 0 at its start, which holds only if no earlier
        // test leaves entries behind.
        free_global_vars();
        for (HGLOBAL block : m_blocks)
            GlobalFree(block);
    }
    // A block holding the bytes 1, 2, 3 ... n.
    HGLOBAL counting_block(int n)
    {
        // A moveable block has a handle instead of a fixed address, so it must be locked before
        // its bytes are written.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(n));
        LockedBlock<BYTE> bytes(block);
        for (int i = 0; i < n; ++i)
            bytes.get()[i] = static_cast<BYTE>(i + 1);
        m_blocks.push_back(block);
        return block;
    }
    HGLOBAL zero_block(int n)
    {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(n));
        m_blocks.push_back(block);
        return block;
    }
    static std::vector<BYTE> bytes_of(HGLOBAL block)
    {
        // The bytes are copied out, so the result stays valid when the block is later changed or
        // freed.
        LockedBlock<BYTE> bytes(block);
        return {bytes.get(), bytes.get() + bytes.size()};
    }
    std::vector<HGLOBAL> m_blocks;
};

TEST_F(GlobalVars, SettersSayWhetherTheNameExistedAndNamesIgnoreCase)
{
    EXPECT_EQ(set_global_string("Customer", "Smith"), 0);
    char text[global_text_size];
    EXPECT_EQ(get_global_string("CUSTOMER", text), 1);
    EXPECT_STREQ(text, "Smith");
    EXPECT_EQ(set_global_string("customer", "Jones"), 1);
    EXPECT_EQ(get_global_string("Customer", text), 1);
    EXPECT_STREQ(text, "Jones");

    EXPECT_EQ(set_global_number("Total", 12.5), 0);
    double value = -1;
    EXPECT_EQ(get_global_number("TOTAL", &value), 1);
    EXPECT_EQ(value, 12.5);

    // A missing name also clears the output: the 12.5 left by the read above becomes 0.
    EXPECT_EQ(get_global_number("Missing", &value), 0);
    EXPECT_EQ(value, 0.0);
    std::strcpy(text, "junk");
    EXPECT_EQ(get_global_string("Missing", text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(find_global_var("missing"), -1);
    // Indexes count from 0 in order of creation. Customer took 0 and kept it when set again, so
    // Total is 1.
    EXPECT_EQ(find_global_var("TOTAL"), 1);
}

TEST_F(GlobalVars, AnotherTypeIsNotConverted)
{
    set_global_string("Amount", "42");
    // Setting replaces the type as well as the value, so the string "42" gives way to a number and
    // the result is 1 for a known name.
    EXPECT_EQ(set_global_number("Amount", 7.0), 1);
    char text[global_text_size] = "junk";
    EXPECT_EQ(get_global_string("Amount", text), -1);
    EXPECT_STREQ(text, "");
    set_global_string("Name", "x");
    double value = 3;
    EXPECT_EQ(get_global_number("Name", &value), -1);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(get_global_block(zero_block(4), "Name", 0, 4), -1);
}

TEST_F(GlobalVars, NamesAreKeptWholeAndTextsCutAt255)
{
    // The names are 22 characters long and differ only in the last. If they were cut to 21, both
    // would share one entry and the first read would give 2.
    std::string stem(21, 'N');
    set_global_number((stem + "A").c_str(), 1);
    set_global_number((stem + "B").c_str(), 2);
    double value = 0;
    EXPECT_EQ(get_global_number((stem + "a").c_str(), &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(get_global_number((stem + "B").c_str(), &value), 1);
    EXPECT_EQ(value, 2);

    std::string long_text(300, 't');
    set_global_string("Long", long_text.c_str());
    char text[global_text_size];
    get_global_string("Long", text);
    EXPECT_EQ(std::string(text), long_text.substr(0, 255));
}

TEST_F(GlobalVars, TheTableGrowsByFive)
{
    EXPECT_EQ(global_vars_capacity(), 0);
    for (int i = 0; i < 5; ++i)
        set_global_number(("V" + std::to_string(i)).c_str(), i);
    EXPECT_EQ(global_vars_capacity(), 5);
    // The sixth name no longer fits in five entries, so the capacity goes from 5 to 10. The reads
    // below show that the older entries survive the growth.
    set_global_number("V5", 5);
    EXPECT_EQ(global_vars_capacity(), 10);
    for (int i = 0; i < 6; ++i) {
        double value = -1;
        EXPECT_EQ(get_global_number(("v" + std::to_string(i)).c_str(), &value), 1);
        EXPECT_EQ(value, i);
    }
    free_global_vars();
    EXPECT_EQ(global_vars_capacity(), 0);
    EXPECT_EQ(find_global_var("V0"), -1);
}

TEST_F(GlobalVars, BlockLengthsDecideTheResult)
{
    EXPECT_EQ(set_global_block(counting_block(10), "Record", 0, 10), 0);
    struct Case {
        LONG length;
        int result;
        size_t copied;
    };
    // Ten bytes are stored. Asking for 4 copies 4 and asking for 12 copies 10, both with -1; only
    // the exact length gives 1. Even 2 + 12 = 14 fits the 16-byte target, so the target's size
    // plays no part.
    for (Case c : {Case{4, -1, 4}, Case{10, 1, 10}, Case{12, -1, 10}}) {
        HGLOBAL to = zero_block(16);
        EXPECT_EQ(get_global_block(to, "RECORD", 2, c.length), c.result) << c.length;
        std::vector<BYTE> bytes = bytes_of(to);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Copying starts at offset 2, so target byte 2 holds 1, byte 3 holds 2 and so on, and
            // the bytes around the copy stay 0.
            BYTE expected = i >= 2 && i < 2 + c.copied ? static_cast<BYTE>(i - 1) : 0;
            EXPECT_EQ(bytes[i], expected) << c.length << " at " << i;
        }
    }
    EXPECT_EQ(get_global_block(zero_block(4), "Unknown", 0, 4), 0);
}

TEST_F(GlobalVars, RangesOutsideTheirBlocksTouchNothing)
{
    HGLOBAL source = counting_block(10);
    struct Case {
        LONG offset, length;
    };
    // With 10 source bytes, 8 + 4 ends at 12, and offset 11 is outside even for length 0. The last
    // case would overflow a signed 32-bit sum of offset and length.
    for (Case c : {Case{8, 4}, Case{-1, 2}, Case{0, -1}, Case{11, 0}, Case{0x7FFFFFFF, 2}})
        EXPECT_EQ(set_global_block(source, "Bad", c.offset, c.length), -1) << c.offset << "," << c.length;
    EXPECT_EQ(find_global_var("Bad"), -1);
    EXPECT_EQ(set_global_block(0, "Bad", 0, 0), -1);

    set_global_block(source, "Good", 0, 10);
    HGLOBAL small = zero_block(8);
    // The first length matches the stored 10 bytes but not the 8-byte target, and 5 + 4 ends one
    // byte past it. Not even the part that would fit is copied.
    for (Case c : {Case{0, 10}, Case{-4, 4}, Case{5, 4}})
        EXPECT_EQ(get_global_block(small, "Good", c.offset, c.length), -1) << c.offset << "," << c.length;
    EXPECT_EQ(bytes_of(small), std::vector<BYTE>(8, 0));
}

TEST_F(GlobalVars, ReplacingABlockFreesTheOneBefore)
{
    set_global_block(counting_block(10), "Record", 3, 5);
    int index = find_global_var("Record");
    HGLOBAL first = global_var_block(index);
    ASSERT_NE(first, 0);
    // The table's block is one byte larger than the 5 bytes stored in it.
    EXPECT_EQ(GlobalSize(first), 6u);
    EXPECT_EQ(set_global_block(counting_block(6), "Record", 0, 6), 1);
    // The first block is gone; its handle may serve the new one.
    EXPECT_TRUE(GlobalSize(first) == 0 || global_var_block(index) == first);
    HGLOBAL to = zero_block(6);
    EXPECT_EQ(get_global_block(to, "Record", 0, 6), 1);
    EXPECT_EQ(bytes_of(to), (std::vector<BYTE>{1, 2, 3, 4, 5, 6}));

    // Changing to a number frees the block too, while the entry keeps its index and reports handle
    // 0.
    HGLOBAL second = global_var_block(index);
    EXPECT_EQ(set_global_number("Record", 1.0), 1);
    EXPECT_EQ(GlobalSize(second), 0u);
    EXPECT_EQ(global_var_block(index), 0);
    EXPECT_EQ(get_global_block(zero_block(6), "Record", 0, 6), -1);
}

TEST_F(GlobalVars, ABlockThatCannotBeAllocatedEmptiesTheVariable)
{
    HGLOBAL source = counting_block(10);
    set_global_block(source, "Record", 0, 10);
    HGLOBAL held = global_var_block(find_global_var("Record"));
    // One-byte blocks are taken until GlobalAlloc returns 0, so that the replacement below finds
    // nothing to allocate.
    std::vector<HGLOBAL> taken;
    while (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1))
        taken.push_back(block);
    EXPECT_EQ(set_global_block(source, "Record", 0, 4), -1);
    // These blocks have to go before the last check, whose zero_block needs an allocation that
    // succeeds.
    for (HGLOBAL block : taken)
        GlobalFree(block);
    EXPECT_EQ(find_global_var("Record"), -1);
    EXPECT_EQ(GlobalSize(held), 0u);
    EXPECT_EQ(get_global_block(zero_block(10), "Record", 0, 10), 0);
}

} // namespace
