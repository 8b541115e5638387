// The watch table, the values that watches and Quick Watch show from a
// variables block the test fills, and what Modify Variable writes there.
#include "watch_values.h"
#include "watch_fixture.h"

#include <string>

namespace {

// Checks the text shown for a value along two paths, a watch stored in the table and a Quick Watch
// evaluated directly, and then what Modify Variable writes. The tests fill the variables block by
// offset and read it back as text. A modification takes two calls: read_variable_for_change
// resolves the name to a place, and store_variable_value writes to that place. This constant is
// the text both display paths give when there is no value to show.
const std::string not_in_context = "Not in Context !!";

class Watches : public WatchTest {
protected:
    // The value text of a watch added for the text.
    std::string watched(const char* text)
    {
        // Emptying the table first makes the new watch entry 0, the one formatted below.
        clear_watches(&tables);
        EXPECT_EQ(add_watch(m_scope, text, 0), 1) << text;
        char value[value_text_size];
        format_watch_value(m_scope, 0, value);
        return value;
    }
    std::string quick(const char* text)
    {
        char value[value_text_size];
        evaluate_quick_watch(m_scope, text, value);
        return value;
    }
};

} // namespace

TEST_F(Watches, ValuesAreShownByTheirTypes)
{
    put(offset_of("TOTAL"), int32_t{-123456});
    put_text(offset_of("TITLE"), "text");
    put(offset_of("RATIO"), 2.5);
    // The type in braces sets how many bytes put() copies; a plain -7 would write four and run
    // over the variable after this INTEGER.
    put(offset_of("SMALL"), int16_t{-7});
    put(offset_of("FLAG"), uint8_t{200});
    // Part.Code of the record: Part starts at 4 in Outer and Code at 0 in Inner.
    put(offset_of("ITEM") + 4, int16_t{42});
    // note$ and grid(1, 1) are never filled, so they show the zeroed block as an empty string and
    // 0. A BYTE is unsigned, hence 200. A whole record or an array without indexes has no single
    // value to show.
    const struct {
        const char* text;
        std::string value;
    } cases[] = {
        {"total", "-123456"},    {"TITLE", "\"text\""}, {"ratio", "2.500000"},        {"small", "-7"},
        {"flag", "200"},         {"note$", "\"\""},     {"item.part.code", "42"},     {"grid(1, 1)", "0"},
        {"item", not_in_context}, {"grid", not_in_context}, {"grid(9, 9)", not_in_context},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(watched(c.text), c.value);
        EXPECT_EQ(quick(c.text), c.value);
    }
}

TEST_F(Watches, ALocalShowsOnlyInsideItsOwnProcedure)
{
    int e = local_offset("E");
    put(e, int32_t{77});
    clear_watches(&tables);
    // Added while the scope stands in MAIN, whose parameter e is; the same entry is then evaluated
    // from two procedures.
    ASSERT_EQ(add_watch(m_scope, "e", 0), 1);
    WatchEntry entry;
    ASSERT_TRUE(read_watch(tables, 0, &entry));
    EXPECT_EQ(int{entry.type}, 0) << "a local is resolved at each evaluation";
    char value[value_text_size];
    // The return value is the kind of the value shown, or -1 when the text is the not-in-context
    // one.
    EXPECT_EQ(format_watch_value(m_scope, 0, value), kind_long);
    EXPECT_STREQ(value, "77");
    m_scope.stopped_instruction = procedure_entry("KEEP");
    EXPECT_EQ(format_watch_value(m_scope, 0, value), -1);
    EXPECT_EQ(value, not_in_context);
    EXPECT_EQ(quick("e"), not_in_context);
    EXPECT_EQ(add_watch(m_scope, "e", 0), -1) << "not a local of this procedure, no symbol either";
}

TEST_F(Watches, NothingShowsOutsideAScriptOrWithoutBlocks)
{
    put(offset_of("TOTAL"), int32_t{5});
    clear_watches(&tables);
    ASSERT_EQ(add_watch(m_scope, "total", 0), 1);
    char value[value_text_size];
    // The flag silences the watch table only; a missing variables block, tried next, silences
    // Quick Watch as well.
    m_scope.is_in_script = false;
    EXPECT_EQ(format_watch_value(m_scope, 0, value), -1);
    EXPECT_EQ(value, not_in_context);
    EXPECT_EQ(quick("total"), "5") << "Quick Watch does not ask whether a script runs";
    // Clears the scope's copy of the handle. The fixture keeps its own and frees the block from
    // that.
    m_scope.variables = 0;
    EXPECT_EQ(quick("total"), not_in_context);
}

TEST_F(Watches, ConstantsAreReadFromTheConstantData)
{
    // Nothing is put into the block in this test, so these values can only come from the compiled
    // module.
    EXPECT_EQ(quick("LIMIT"), "5");
    EXPECT_EQ(quick("greeting$"), "\"Hello\"");
    EXPECT_EQ(watched("LIMIT"), "5");
}

TEST_F(Watches, TheTableKeepsSymbolsAndRefusesWhatIsNoVariable)
{
    clear_watches(&tables);
    EXPECT_EQ(add_watch(m_scope, "total", 2), 1);
    // Even an unclosed parenthesis is accepted here, and the entry shows as not in context later.
    // A plain name, as on the next line, has to be a known symbol at once.
    EXPECT_EQ(add_watch(m_scope, "nothing.at(all", 2), 1) << "references are checked when shown";
    EXPECT_EQ(add_watch(m_scope, "nothing", 2), -1);
    WatchEntry entry;
    ASSERT_TRUE(read_watch(tables, 0, &entry));
    // A module variable is resolved when it is added, so its kind and offset are stored in the
    // entry; type 0 marks an entry that keeps no resolved place.
    EXPECT_EQ(int{entry.type}, kind_long);
    EXPECT_EQ(int{entry.offset}, offset_of("TOTAL"));
    EXPECT_EQ(int{entry.source_file}, 2);
    ASSERT_TRUE(read_watch(tables, 1, &entry));
    EXPECT_EQ(int{entry.type}, 0);
    // The refused name took up no entry.
    EXPECT_FALSE(read_watch(tables, 2, &entry));
    char value[value_text_size];
    EXPECT_EQ(format_watch_value(m_scope, 1, value), -1);
    EXPECT_EQ(value, not_in_context);

    // The table grows past its first 30 entries.
    for (int n = 0; n < 70; ++n)
        ASSERT_EQ(add_watch(m_scope, "flag", 0), 1) << n;
    // The 2 watches from above and the 70 just added.
    EXPECT_EQ(tables.watch_count, 72);
    EXPECT_GE(tables.watch_capacity, 72);
    clear_watches(&tables);
    EXPECT_EQ(tables.watch_count, 0);
    EXPECT_FALSE(read_watch(tables, 0, &entry));
}

TEST_F(Watches, ModifyVariableWritesEachTypeInPlace)
{
    // Needed for e and a$, which are parameters of MAIN and resolve nowhere else.
    m_scope.stopped_instruction = procedure_entry("MAIN");
    // Numbers too large for their variable keep the low bits: 70000 - 65536 = 4464 in the INTEGER,
    // and 258 - 256 = 2 in the BYTE.
    const struct {
        const char* name;
        const char* text;
        std::string shown;
    } cases[] = {
        {"total", "-2147483647", "-2147483647"}, {"title", "short", "\"short\""},
        {"ratio", "0.25", "0.250000"},           {"small", "70000", "4464"},
        {"flag", "258", "2"},                    {"note$", "a longer text", "\"a longer text\""},
        {"rows(3).Part.Label", "abc", "\"abc\""}, {"e", "9", "9"},
        {"a$", "param", "\"param\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValuePlace place;
        char shown[value_text_size];
        ASSERT_NE(read_variable_for_change(m_scope, c.name, &place, shown), -1);
        EXPECT_TRUE(store_variable_value(m_scope, c.text, place));
        // Read again from the block, so the text compared is what was stored and not what was
        // passed in.
        ASSERT_NE(read_variable_for_change(m_scope, c.name, &place, shown), -1);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Watches, ModifyVariableRefusesWhatItMustNotWrite)
{
    // Constants are offered to the lists, but have no place to write to.
    for (const char* name : {"LIMIT", "GREETING$", "item", "grid", "MAIN", "Inner", "nothing", "grid(5, 1)",
                             "rows(10).Id", "item.Nope", "grid(1,", "p"}) {
        SCOPED_TRACE(name);
        ValuePlace place;
        char shown[value_text_size];
        // The name p is refused because it belongs to KEEP while the scope stands in MAIN; MAIN
        // and Inner are a procedure and a type, not variables.
        EXPECT_EQ(read_variable_for_change(m_scope, name, &place, shown), -1);
    }
}

TEST_F(Watches, ALongTextIsCutToItsVariable)
{
    std::vector<uint8_t> before = variable_bytes();
    ValuePlace place;
    char shown[value_text_size];
    ASSERT_EQ(read_variable_for_change(m_scope, "title", &place, shown), kind_string);
    ASSERT_TRUE(store_variable_value(m_scope, std::string(100, 'x').c_str(), place));
    std::vector<uint8_t> after = variable_bytes();
    int title = offset_of("TITLE");
    // The last of the 10 bytes is kept for the terminating zero, so 9 characters remain.
    EXPECT_EQ(std::string(after.begin() + title, after.begin() + title + 10), std::string(9, 'x') + '\0');
    // Puts the old bytes of title back into the second snapshot, so that the comparison below
    // covers every byte outside it.
    std::copy(before.begin() + title, before.begin() + title + 10, after.begin() + title);
    EXPECT_EQ(after, before) << "the variables around it unchanged";

    ASSERT_EQ(read_variable_for_change(m_scope, "words(3)", &place, shown), kind_string);
    ASSERT_TRUE(store_variable_value(m_scope, std::string(100, 'y').c_str(), place));
    EXPECT_EQ(quick("words(3)"), "\"yyyyyyy\"");
    // The element just before the one written; an offset too low by one element would show here.
    EXPECT_EQ(quick("words(2)"), "\"\"");
}

TEST_F(Watches, ValuesBeyondAShortBlockAreRefused)
{
    // A block that ends inside TITLE (a STRING * 10) and before TOTAL's end.
    int title = offset_of("TITLE");
    int total = offset_of("TOTAL");
    // TOTAL has to come first in the block, or cutting the block inside TITLE would cut it off
    // too.
    ASSERT_LT(total, title);
    // Holds the first 5 of TITLE's 10 bytes.
    HGLOBAL short_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(title + 5));
    ASSERT_NE(short_block, 0);
    m_scope.variables = short_block;
    ValuePlace place;
    char shown[value_text_size];
    EXPECT_EQ(read_variable_for_change(m_scope, "title", &place, shown), -1);
    ASSERT_EQ(read_variable_for_change(m_scope, "total", &place, shown), kind_long);
    // Built by hand, since the read above refused title; this tests that the store checks the
    // block's size itself and does not rely on the read.
    ValuePlace title_place = place;
    title_place.type = kind_string;
    title_place.offset = title;
    title_place.size = 10;
    EXPECT_FALSE(store_variable_value(m_scope, "abc", title_place));
    ValuePlace end_place = place;
    // Four bytes from title + 2 end at title + 6, one past the block's end; from title + 1 they
    // end exactly at it.
    end_place.offset = title + 2;
    EXPECT_FALSE(store_variable_value(m_scope, "1", end_place)) << "a long across the end";
    end_place.offset = title + 1;
    EXPECT_TRUE(store_variable_value(m_scope, "1", end_place)) << "a long that just fits";
    EXPECT_EQ(quick("title"), not_in_context);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(short_block));
    // The long that fitted covers title + 1 to title + 4, so this byte could only have been
    // changed by the refused "abc".
    EXPECT_EQ(bytes[title], 0) << "the refused text wrote nothing";
    GlobalUnlock(short_block);
    // Freed here because the fixture releases only the block it allocated itself.
    GlobalFree(short_block);
}
