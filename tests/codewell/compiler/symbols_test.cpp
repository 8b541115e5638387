// The symbol table: the hash, probing past collisions, lookups without
// regard to case, origins and the limit of 2,002 names.
#include "compiler_fixture.h"
#include "compiler_text.h"
#include "symbols.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {
class Symbols : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        m_load_name = g_system_library.load_name;
        g_system_library.load_name = nullptr;  // an empty table: no system names
        compile_text("TEST.ZNS", "");
    }
    // The library's names are back for the tests after this one.
    void TearDown() override
    {
        g_system_library.load_name = m_load_name;
        CompilerTest::TearDown();
    }

private:
    decltype(g_system_library.load_name) m_load_name = nullptr;
};
}  // namespace

TEST_F(Symbols, Hash)
{
    EXPECT_EQ(hash_symbol_name("A"), 65);
    EXPECT_EQ(hash_symbol_name("AB"), (65 + 66) << 1);
    EXPECT_EQ(hash_symbol_name("ABC"), ((65 + 66) << 1) + 67);
    // Bytes count as signed: 0xE9 is -23, which wraps the 16-bit sum.
    EXPECT_EQ(hash_symbol_name("\xE9"), (65536 - 23) % 2003);
    // Long names wrap the sum many times over, at odd and even lengths.
    EXPECT_EQ(hash_symbol_name("ZZZZZZZZZZZZZZZZZZZZZ"), 630);
    EXPECT_EQ(hash_symbol_name("\xC9T\xC9_2024_TOTAL_MONTANT"), 783);
    EXPECT_EQ(hash_symbol_name("MESSAGEBOX"), 1278);
    EXPECT_EQ(hash_symbol_name("GETPROFILESTRING"), 735);
    EXPECT_EQ(next_symbol_slot(2002), 0);
}

TEST_F(Symbols, CollisionsCaseAndOrigins)
{
    int before = g_compile.symbols.count;
    ASSERT_EQ(hash_symbol_name("AB"), hash_symbol_name("BA"));
    int ab = enter_symbol("AB", 1, 10, 4);
    int ba = enter_symbol("BA", 2, 20, 256);
    EXPECT_EQ(ab, 262);
    EXPECT_EQ(ba, 263);
    EXPECT_EQ(find_symbol_slot(g_compile.symbols, "ba"), 263);
    EXPECT_EQ(symbol_value(g_compile.symbols, "Ab"), 10);
    EXPECT_EQ(symbol_kind(g_compile.symbols, "BA"), 2);
    EXPECT_EQ(symbol_link(g_compile.symbols, "AB"), 4);
    EXPECT_FALSE(symbol_exists(g_compile.symbols, "AB%"));
    EXPECT_EQ(symbol_link(g_compile.symbols, "missing"), -1);
    EXPECT_EQ(g_compile.symbols.origins[ab], 0);
    EXPECT_EQ(g_compile.symbols.origins[264], symbol_origin_empty);
    EXPECT_EQ(g_compile.symbols.count, before + 2);
    EXPECT_EQ(enter_symbol("", 1, 0, 0), -1);
    EXPECT_TRUE(set_symbol_link(g_compile.symbols, "BA", 9) == false);
}

TEST_F(Symbols, ALongNameKeepsItsFirst21CharactersAtTheSlotOfItsWholeSpelling)
{
    const char* long_name = "A_NAME_OF_TWENTY_SIX_CHARS";
    int slot = enter_symbol(long_name, 1, 5, 4);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(slot, hash_symbol_name(long_name));
    EXPECT_STREQ(g_compile.symbols.slots[slot].name, "A_NAME_OF_TWENTY_SIX_");
    EXPECT_EQ(symbol_value(g_compile.symbols, "a_name_of_twenty_six_"), 5);
}

TEST_F(Symbols, TooManyIdentifiers)
{
    int added = g_compile.symbols.count;
    for (int i = 0; added < 2002; ++i, ++added)
        ASSERT_GE(enter_symbol(("V" + std::to_string(i)).c_str(), 1, 0, 4), 0);
    EXPECT_EQ(enter_symbol("ONE_MORE", 1, 0, 4), -1);
    ASSERT_EQ(g_compile.error_count, 1);
    EXPECT_STREQ(error_record(0)->message, "internal stack overflow : too many identifiers");
    EXPECT_TRUE(g_compile.abort);
    // Every name is still found, after probing a full table.
    EXPECT_GE(find_symbol_slot(g_compile.symbols, "V1999"), 0);
}

// The slot a walk of the whole table from the name's hash meets first: the
// plain reading of the table that the name index must agree with.
static int walked_slot(const char* name)
{
    int start = hash_symbol_name(name);
    int slot = start;
    do {
        const SymbolEntry& e = g_compile.symbols.slots[slot];
        if (e.kind != kind_empty && names_equal(e.name, name))
            return slot;
        slot = next_symbol_slot(slot);
    } while (slot != start);
    return -1;
}

TEST_F(Symbols, PlacesAndFindsAsLinearProbingOverAFullTable)
{
    // Names that crowd a few hash values (short names, digits, the
    // temporaries' own spelling with lower case), one entered twice, and
    // enough to fill the table, so that runs of used slots wrap past 2,002.
    std::vector<std::string> names = {"AB", "BA", "X", "$Off1", "1\x9C\x9C\x9C$", "AB"};
    for (int i = 0; names.size() < 2002; ++i)
        names.push_back((i % 3 == 0 ? "N" : i % 3 == 1 ? "Q_" : "") + std::to_string(i) + (i % 4 == 0 ? "%" : ""));
    std::vector<bool> used(2003, false);
    for (int slot = 0; slot < 2003; ++slot)
        used[slot] = g_compile.symbols.slots[slot].kind != kind_empty;
    std::vector<int> slots;
    for (const auto& name : names) {
        int expected = hash_symbol_name(name.c_str());
        while (used[expected])
            expected = next_symbol_slot(expected);
        used[expected] = true;
        int slot = enter_symbol(name.c_str(), 1, 0, 4);
        ASSERT_EQ(slot, expected) << name;
        slots.push_back(slot);
    }
    EXPECT_EQ(find_symbol_slot(g_compile.symbols, "AB"), slots[0]);  // the first of the two
    for (const auto& name : names) {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(find_symbol_slot(g_compile.symbols, name.c_str()), walked_slot(name.c_str())) << name;
        EXPECT_EQ(find_symbol_slot(g_compile.symbols, lower.c_str()), walked_slot(name.c_str())) << lower;
    }
    EXPECT_EQ(find_symbol_slot(g_compile.symbols, "ABSENT"), -1);
    EXPECT_EQ(find_symbol_slot(g_compile.symbols, "N3%%"), -1);
}

TEST_F(Symbols, AHandedTableIsItsOwnAndACompilationLeavesItAlone)
{
    SymbolTable debugged;
    EXPECT_EQ(add_symbol(debugged, "TOTAL", 1, 8, 4), -1) << "a table without slots takes nothing";
    make_symbol_table(debugged);
    reset_symbol_origins(debugged);
    int total = add_symbol(debugged, "TOTAL", 1, 8, 4);
    ASSERT_EQ(total, hash_symbol_name("TOTAL"));
    EXPECT_EQ(debugged.origins[total], symbol_origin_empty) << "the caller sets the origin";
    for (int i = 0; debugged.count < 2002; ++i)
        ASSERT_GE(add_symbol(debugged, ("V" + std::to_string(i)).c_str(), 1, 0, 4), 0);
    int errors = g_compile.error_count;
    EXPECT_EQ(add_symbol(debugged, "ONE_MORE", 1, 0, 4), -1);
    EXPECT_EQ(g_compile.error_count, errors) << "only the compiler's own table records the error";

    std::vector<SymbolEntry> kept = debugged.slots;
    ASSERT_EQ(compile_text("OTHER.ZNS", "DECLARE SUB M()\nSUB M()\n amount = 1\n total$ = \"x\"\nEND SUB\n"), 0)
        << error_record(0)->message;
    EXPECT_TRUE(symbol_exists(g_compile.symbols, "AMOUNT"));
    EXPECT_FALSE(symbol_exists(debugged, "AMOUNT"));
    EXPECT_EQ(std::memcmp(kept.data(), debugged.slots.data(), kept.size() * sizeof(SymbolEntry)), 0);
    EXPECT_EQ(find_symbol_slot(debugged, "total"), total);
    EXPECT_EQ(symbol_value(debugged, "TOTAL"), 8);
}
