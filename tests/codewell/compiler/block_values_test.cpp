// Typed values at offsets of a global block, and the module data that the
// emitter lays out through them.
#include "block_values.h"
#include "compiler_fixture.h"
#include "windows.h"

#include <algorithm>
#include <string>
#include <vector>

// Exercises typed reads and writes at byte offsets of a moveable global block, first directly,
// then through the compiler's module data, then through the checked forms that refuse a value
// running past the end. The direct tests allocate, lock and free their own blocks. The module data
// test instead compiles a script and reads what the emitter left in its global state.
TEST(BlockValues, RoundTripsAtOddOffsets)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    ASSERT_NE(block, 0);
    write_block_long(block, 1, -123456789);
    write_block_word(block, 7, -2);
    write_block_byte(block, 9, 0xAB);
    write_block_real(block, 11, 2.5);
    write_block_string(block, 21, "text");
    EXPECT_EQ(read_block_long(block, 1), -123456789);
    EXPECT_EQ(read_block_word(block, 7), -2);
    EXPECT_EQ(read_block_byte(block, 9), 0xAB);
    EXPECT_EQ(read_block_real(block, 11), 2.5);
    char text[8];
    read_block_string(block, 21, text);
    EXPECT_STREQ(text, "text");
    // Little-endian bytes, and the block left unlocked.
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // -123456789 is 0xF8A432EB, so its lowest byte, 0xEB, comes first; -2 as a word is 0xFFFE and
    // starts with 0xFE.
    EXPECT_EQ(bytes[1], 0xEB);
    EXPECT_EQ(bytes[7], 0xFE);
    GlobalUnlock(block);
    // The lock above is already released, so a count other than 0 would mean that one of the
    // helpers kept its own lock.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0);
    GlobalFree(block);
}

TEST_F(CompilerTest, ModuleDataGrowsPastItsFirstBlock)
{
    // 300 literals of 4 bytes each: more than the first 1,024-byte block.
    std::string text = "DECLARE SUB M()\nSUB M()\n";
    for (int i = 0; i < 300; ++i)
        text += " x = " + std::to_string(i * 7) + "\n";
    compile_text("TEST.ZNS", (text + "END SUB").c_str());
    EXPECT_EQ(g_compile.error_count, 0);
    EXPECT_EQ(g_emitter.module_data_size, 1200);
    // The last literal starts at 299 * 4 = 1196 and holds 2093, which shows that data past the
    // first 1,024 bytes is stored at the right place.
    EXPECT_EQ(read_module_long(1196), 299 * 7);
    EXPECT_EQ(module_data_bytes().size(), 1200u);
}

TEST(BlockValues, CheckedFormsStayInsideTheBlock)
{
    constexpr DWORD size = 16;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(block, 0);
    // Returns a copy, so a snapshot stays unchanged by later writes and the block is not left
    // locked.
    auto bytes = [&] {
        auto* at = static_cast<const uint8_t*>(GlobalLock(block));
        std::vector<uint8_t> out(at, at + size);
        GlobalUnlock(block);
        return out;
    };
    // Each write at the last offset where the value fits, then one further.
    EXPECT_TRUE(checked_write_block_byte(block, 15, 1));
    EXPECT_FALSE(checked_write_block_byte(block, 16, 1));
    EXPECT_TRUE(checked_write_block_word(block, 14, 2));
    EXPECT_FALSE(checked_write_block_word(block, 15, 2));
    EXPECT_TRUE(checked_write_block_long(block, 12, 3));
    EXPECT_FALSE(checked_write_block_long(block, 13, 3));
    EXPECT_TRUE(checked_write_block_real(block, 8, 4.0));
    EXPECT_FALSE(checked_write_block_real(block, 9, 4.0));
    // In 16 bits 0xFFFF + 4 would wrap to 3, which looks like an end inside the 16 bytes.
    EXPECT_FALSE(checked_write_block_long(block, 0xFFFF, 3)) << "no wrap-around of the offset";
    std::vector<uint8_t> kept = bytes();

    BYTE b;
    SHORT w;
    LONG l;
    double r;
    EXPECT_FALSE(checked_read_block_byte(block, 16, &b));
    EXPECT_FALSE(checked_read_block_word(block, 15, &w));
    EXPECT_FALSE(checked_read_block_long(block, 13, &l));
    EXPECT_FALSE(checked_read_block_real(block, 9, &r));
    // `l` has no initial value, so the 0 can only come from the refused read.
    EXPECT_EQ(l, 0) << "a refused read gives 0";
    EXPECT_TRUE(checked_read_block_real(block, 8, &r));
    EXPECT_EQ(r, 4.0);

    // A string is cut to its size less one, then its NUL; nothing follows.
    EXPECT_TRUE(checked_write_block_string(block, 0, 6, "a long text"));
    // The given size counts, not the text's length: 12 + 6 is 18, past 16, though "x" and its NUL
    // would fit.
    EXPECT_FALSE(checked_write_block_string(block, 12, 6, "x")) << "the size runs past the end";
    std::vector<uint8_t> after = bytes();
    EXPECT_EQ(std::string(after.begin(), after.begin() + 6), std::string("a lon") + '\0');
    EXPECT_TRUE(std::equal(after.begin() + 6, after.end(), kept.begin() + 6));
    char text[16];
    EXPECT_TRUE(checked_read_block_string(block, 0, 3, text));
    EXPECT_STREQ(text, "a ");
    EXPECT_FALSE(checked_read_block_string(block, 12, 5, text));
    // The buffer still held "a " from the read before, so the refused read must have emptied it.
    EXPECT_STREQ(text, "");
    GlobalFree(block);
}
