// Typed values at offsets of a global block, and the module data that the
// emitter lays out through them.
#include "block_values.h"
#include "compiler_fixture.h"
#include "windows.h"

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
    EXPECT_EQ(bytes[1], 0xEB);
    EXPECT_EQ(bytes[7], 0xFE);
    GlobalUnlock(block);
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
    EXPECT_EQ(read_module_long(1196), 299 * 7);
    EXPECT_EQ(module_data_bytes().size(), 1200u);
}
