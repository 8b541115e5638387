// The symbol table: the hash, probing past collisions, lookups without
// regard to case, origins and the limit of 2,002 names.
#include "compiler_fixture.h"
#include "symbols.h"

#include <string>

namespace {
class Symbols : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        g_system_library.load_name = nullptr;  // an empty table: no system names
        compile_text("TEST.ZNS", "");
    }
};
}  // namespace

TEST_F(Symbols, Hash)
{
    EXPECT_EQ(hash_symbol_name("A"), 65);
    EXPECT_EQ(hash_symbol_name("AB"), (65 + 66) << 1);
    EXPECT_EQ(hash_symbol_name("ABC"), ((65 + 66) << 1) + 67);
    // Bytes count as signed: 0xE9 is -23, which wraps the 16-bit sum.
    EXPECT_EQ(hash_symbol_name("\xE9"), (65536 - 23) % 2003);
    EXPECT_EQ(next_symbol_slot(2002), 0);
}

TEST_F(Symbols, CollisionsCaseAndOrigins)
{
    int before = g_compile.symbol_count;
    ASSERT_EQ(hash_symbol_name("AB"), hash_symbol_name("BA"));
    int ab = add_symbol("AB", 1, 10, 4);
    int ba = add_symbol("BA", 2, 20, 256);
    EXPECT_EQ(ab, 262);
    EXPECT_EQ(ba, 263);
    EXPECT_EQ(find_symbol_slot("ba"), 263);
    EXPECT_EQ(symbol_value("Ab"), 10);
    EXPECT_EQ(symbol_kind("BA"), 2);
    EXPECT_EQ(symbol_link("AB"), 4);
    EXPECT_FALSE(symbol_exists("AB%"));
    EXPECT_EQ(symbol_link("missing"), -1);
    EXPECT_EQ(g_compile.symbol_origins[ab], 0);
    EXPECT_EQ(g_compile.symbol_origins[264], symbol_origin_empty);
    EXPECT_EQ(g_compile.symbol_count, before + 2);
    EXPECT_EQ(add_symbol("", 1, 0, 0), -1);
    EXPECT_TRUE(set_symbol_link("BA", 9) == false);
}

TEST_F(Symbols, TooManyIdentifiers)
{
    int added = g_compile.symbol_count;
    for (int i = 0; added < 2002; ++i, ++added)
        ASSERT_GE(add_symbol(("V" + std::to_string(i)).c_str(), 1, 0, 4), 0);
    EXPECT_EQ(add_symbol("ONE_MORE", 1, 0, 4), -1);
    ASSERT_EQ(g_compile.error_count, 1);
    EXPECT_STREQ(error_record(0)->message, "internal stack overflow : too many identifiers");
    EXPECT_TRUE(g_compile.abort);
    // Every name is still found, after probing a full table.
    EXPECT_GE(find_symbol_slot("V1999"), 0);
}
