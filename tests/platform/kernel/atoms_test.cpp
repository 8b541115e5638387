/*
 * Checks atom tables both through the Windows calls and directly on platform::AtomTable: spelling,
 * reference counts, integer atoms, size limits and registered names. The Windows calls work on
 * tables that outlive a single test, so the tests use names of their own and the one that fills a
 * table builds a separate one. The last test swaps the store behind the global calls for a
 * recording one and has to put the built-in table back before that store goes out of scope.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kernel/atom_table.h"

namespace {

// Reads a name back and checks that the returned count leaves out the NUL. The buffer starts with
// text so that a failed call must write an empty string: a count of 0 would not match the 9
// characters of "untouched". The size must lie between 1 and 300.
std::string name_of(ATOM atom, int size = 256)
{
    char buffer[300] = "untouched";
    UINT copied = GetAtomName(atom, buffer, size);
    EXPECT_EQ(copied, std::string(buffer).size());
    return buffer;
}

} // namespace

TEST(Atoms, StringAtomsIgnoreCaseAndKeepTheFirstSpelling)
{
    ATOM atom = AddAtom("ZnlFormat");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(AddAtom("ZNLFORMAT"), atom);
    EXPECT_EQ(FindAtom("znlformat"), atom);
    EXPECT_EQ(name_of(atom), "ZnlFormat");
    EXPECT_EQ(FindAtom("ZnlFormats"), 0);

    // The bytes are Windows-1252. Some literals are split because a hex escape swallows every hex
    // digit after it, and the c, C or e that follows would be one.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"\xC9" "cole", "\xE9" "COLE", true}, // École, éCOLE
        {"\x8A\xCD", "\x9A\xED", true},       // ŠÍ, ší
        {"\x9F", "\xFF", true},               // Ÿ, ÿ
        {"\x8C" "uvre", "\x9C" "UVRE", true}, // Œuvre, œUVRE
        {"\xD7", "\xF7", false},              // × and ÷ are no case pair
        {"Stra\xDF" "e", "STRASSE", false},   // ß has no upper-case letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        ATOM first = AddAtom(c.a);
        ASSERT_NE(first, 0);
        EXPECT_EQ(FindAtom(c.b) == first, c.same);
    }
}

TEST(Atoms, ReferencesAreCounted)
{
    ATOM atom = AddAtom("twice");
    EXPECT_EQ(AddAtom("Twice"), atom);
    EXPECT_EQ(DeleteAtom(atom), 0);
    EXPECT_EQ(FindAtom("twice"), atom) << "one reference is left";
    EXPECT_EQ(DeleteAtom(atom), 0);
    EXPECT_EQ(FindAtom("twice"), 0);
    // DeleteAtom answers 0 for success and the atom itself for failure.
    EXPECT_EQ(DeleteAtom(atom), atom) << "deleting a dead atom fails";
    EXPECT_EQ(GetAtomName(atom, nullptr, 0), 0u);
    EXPECT_EQ(name_of(atom), "");
}

// Values 1 to 0xBFFF are their own atoms, given either as a number or as "#" and decimal digits.
// 49151 is 0xBFFF and passes; 49152 is 0xC000, where string atoms begin, and gives 0. The longest
// number exceeds 32 bits and must give 0 too, not a wrapped value.
TEST(Atoms, IntegerAtoms)
{
    const struct {
        const char* name; // nullptr: use value through MAKEINTATOM
        WORD value;
        ATOM expected;
    } cases[] = {
        {nullptr, 1, 1},
        {nullptr, 0xBFFF, 0xBFFF},
        {nullptr, 0, 0},
        {nullptr, 0xC000, 0},
        {"#123", 0, 123},
        {"#00042", 0, 42},
        {"#49151", 0, 0xBFFF},
        {"#49152", 0, 0},
        {"#0", 0, 0},
        {"#99999999999999", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : std::to_string(c.value));
        // MAKEINTATOM puts the number in the pointer itself, so it must not be read as a string;
        // value 0 becomes a null pointer.
        LPCSTR name = c.name ? c.name : MAKEINTATOM(c.value);
        EXPECT_EQ(AddAtom(name), c.expected);
        EXPECT_EQ(FindAtom(name), c.expected);
        EXPECT_EQ(GlobalAddAtom(name), c.expected);
    }
    EXPECT_EQ(name_of(123), "#123");
    EXPECT_EQ(DeleteAtom(123), 0) << "integer atoms are never stored";
    EXPECT_EQ(name_of(123), "#123");
    // Unless digits alone follow the "#", the text is an ordinary string name.
    for (const char* string_name : {"#12a", "#", "# 1"})
        EXPECT_GE(AddAtom(string_name), 0xC000) << string_name;
}

TEST(Atoms, BadNamesAndBuffers)
{
    EXPECT_EQ(AddAtom(""), 0);
    EXPECT_EQ(AddAtom(std::string(256, 'x').c_str()), 0);
    ATOM longest = AddAtom(std::string(255, 'x').c_str());
    ASSERT_NE(longest, 0);
    EXPECT_EQ(name_of(longest).size(), 255u);

    ATOM atom = AddAtom("abcdef");
    EXPECT_EQ(name_of(atom, 4), "abc") << "truncated to the buffer, with its NUL";
    // One byte has room for the NUL only, so the count is 0.
    EXPECT_EQ(name_of(atom, 1), "");
    char buffer[4] = "xyz";
    EXPECT_EQ(GetAtomName(atom, buffer, 0), 0u);
    EXPECT_STREQ(buffer, "xyz") << "a buffer of size 0 is not written";
}

// On a table of its own: the process's table holds the atoms of the tests
// before, and one filled up would refuse the atoms of the tests after.
TEST(Atoms, TableExhaustionGivesZeroUntilAnAtomIsDeleted)
{
    platform::AtomTable table;
    std::vector<ATOM> atoms;
    // 0x4000 distinct names take up the whole string range, 0xC000 to 0xFFFF.
    for (int i = 0; i < 0x4000; ++i) {
        ATOM atom = platform::add_atom(table, ("a" + std::to_string(i)).c_str());
        ASSERT_NE(atom, 0) << i;
        atoms.push_back(atom);
    }
    EXPECT_EQ(platform::add_atom(table, "one too many"), 0);
    EXPECT_EQ(platform::add_atom(table, "a77"), atoms[77]) << "a known name still gets its reference";
    // "a5" was added once, so this delete frees its atom, the single free value in the table.
    EXPECT_EQ(platform::delete_atom(table, atoms[5]), 0);
    EXPECT_EQ(platform::add_atom(table, "one too many"), atoms[5]) << "the freed atom is reused";
}

// A registered name (a clipboard format) keeps its atom whatever deletes
// reach it; the references added beside it count as ever.
TEST(Atoms, ARegisteredNameStaysThroughDeletes)
{
    platform::AtomTable table;
    ATOM link = table.register_name("Link");
    ASSERT_GE(link, 0xC000);
    EXPECT_EQ(table.add("LINK"), link);
    EXPECT_TRUE(table.release(link));
    // The first release drops the reference added as "LINK"; this one has no added reference left
    // to drop, yet succeeds and leaves the name in place.
    EXPECT_TRUE(table.release(link));
    EXPECT_EQ(table.find("link"), link);
    EXPECT_EQ(table.register_name("Link"), link);
    ATOM other = table.add("Other");
    EXPECT_TRUE(table.release(other));
    EXPECT_EQ(table.find("Other"), 0);
}

namespace {

// A store that stands for the desktop's shared table: it records what reaches it.
class RecordingStore final : public platform::AtomStore {
public:
    // Answers the same atom for any name, so the test sees the store's own value come back through
    // the global calls.
    ATOM add(std::string_view name) override
    {
        calls += "add " + std::string(name) + ";";
        return 0xD000;
    }
    ATOM find(std::string_view name) override
    {
        calls += "find " + std::string(name) + ";";
        return 0xD000;
    }
    bool name(ATOM, std::string& out) override
    {
        calls += "name;";
        out = "Shared";
        return true;
    }
    bool release(ATOM) override
    {
        calls += "release;";
        return true;
    }
    ATOM register_name(std::string_view name) override
    {
        calls += "register " + std::string(name) + ";";
        return 0xD000;
    }
    // The calls in order of arrival, each ended by a semicolon, so one comparison checks which
    // came, their order and their names.
    std::string calls;
};

} // namespace

TEST(Atoms, GlobalAtomsGoToTheInstalledStore)
{
    // Made in the built-in table before the swap, to be looked up again after it.
    ATOM own = GlobalAddAtom("Before");
    ASSERT_GE(own, 0xC000);
    EXPECT_EQ(FindAtom("Before"), 0) << "local and global tables are apart";

    RecordingStore store;
    platform::set_global_atom_store(&store);
    EXPECT_EQ(GlobalAddAtom("Link"), 0xD000);
    EXPECT_EQ(GlobalFindAtom("Link"), 0xD000);
    char buffer[16];
    EXPECT_EQ(GlobalGetAtomName(0xD000, buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "Shared");
    EXPECT_EQ(GlobalDeleteAtom(0xD000), 0);
    EXPECT_EQ(GlobalAddAtom("#12"), 12) << "integer atoms never reach the store";
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_NE(AddAtom("Local"), 0);
    // The integer, empty and local names above left no entry here.
    EXPECT_EQ(store.calls, "add Link;find Link;name;release;");

    platform::set_global_atom_store(nullptr);
    // The built-in table kept its atom while the other store was installed.
    EXPECT_EQ(GlobalFindAtom("before"), own);
    EXPECT_EQ(GlobalDeleteAtom(own), 0);
    EXPECT_EQ(GlobalFindAtom("Before"), 0);
}
