// Large-block copying and measuring, and finding lines of a text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "forms/forms.h"
#include "win/kernel_memory.h"

namespace {

TEST(HugeBlocks, CopyAndLengthCrossSixtyFourKilobytes)
{
    // The text crosses offsets 0x10000, 0x20000 and 0x30000 and ends five bytes later, so neither
    // copying nor measuring can manage with a 16-bit offset.
    constexpr DWORD size = 0x30005;
    HGLOBAL source_block = GlobalAlloc(GMEM_MOVEABLE, size + 1);
    HGLOBAL target_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 1);
    ASSERT_NE(source_block, 0);
    ASSERT_NE(target_block, 0);
    auto* source = static_cast<char*>(GlobalLock(source_block));
    auto* target = static_cast<char*>(GlobalLock(target_block));
    // 64 KB is no multiple of 26: letters 0x10000 bytes apart differ by 16 places, so a copy that
    // wrapped at 64 KB would fail the memcmp.
    for (DWORD i = 0; i < size; ++i)
        source[i] = static_cast<char>('A' + i % 26);
    source[size] = '\0';

    // The count is 0x30006 with the terminator, and the result expected is its low word.
    EXPECT_EQ(huge_copy(target, source, size + 1), 0x0006);
    EXPECT_EQ(std::memcmp(target, source, size + 1), 0);
    EXPECT_EQ(huge_strlen(target), size);
    EXPECT_EQ(get_huge_byte(target + 0x20000, 0xFFFF), static_cast<BYTE>(source[0x2FFFF]));

    GlobalUnlock(source_block);
    GlobalUnlock(target_block);
    GlobalFree(source_block);
    GlobalFree(target_block);
}

TEST(HugeBlocks, FindsLinesByWalking)
{
    const char text[] = "a\r\nb\rc";
    const struct {
        LONG line;
        long offset;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 3}, {3, 5}, {4, 6}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(find_text_line(c.line, text, 0) - text, c.offset);
    }
}

// The first entry's first field is the row count; each later entry is a row's offset and length.
// The caller frees the block, which is returned unlocked.
HGLOBAL make_row_index(const std::vector<TableRowIndexEntry>& entries)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, entries.size() * sizeof(TableRowIndexEntry));
    std::memcpy(GlobalLock(block), entries.data(), entries.size() * sizeof(TableRowIndexEntry));
    GlobalUnlock(block);
    return block;
}

TEST(HugeBlocks, FindsLinesThroughTheRowIndex)
{
    const char text[] = "a\r\nbb\rc";
    HGLOBAL index = make_row_index({{3, 0}, {0, 3}, {3, 3}, {6, 1}});
    const struct {
        LONG line;
        long offset;
    } cases[] = {{0, 0}, {1, 0}, {2, 3}, {3, 6}, {4, 7}, {1000, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(find_text_line(c.line, text, index) - text, c.offset);
    }
    // The lookups must leave the block unlocked.
    EXPECT_EQ(GlobalFlags(index) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(index);
}

// An index that claims more rows than its block holds is read only as far
// as its entries go; an index without rows gives the text's start.
TEST(HugeBlocks, RowIndexIsReadWithinItsBlock)
{
    const char text[] = "a\rb\r";
    HGLOBAL claims_too_many = make_row_index({{500, 0}, {0, 2}, {2, 2}});
    EXPECT_EQ(find_text_line(2, text, claims_too_many) - text, 2);
    EXPECT_EQ(find_text_line(9, text, claims_too_many) - text, 4);
    GlobalFree(claims_too_many);
    HGLOBAL empty = make_row_index({{0, 0}});
    EXPECT_EQ(find_text_line(2, text, empty), text);
    GlobalFree(empty);
}

} // namespace
