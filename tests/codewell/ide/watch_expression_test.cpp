// References of watches resolved against a module the test compiled: the
// offsets and types must be the ones that follow from the declarations.
#include "watch_expression.h"
#include "watch_values.h"
#include "watch_fixture.h"

#include <string>

// Runs watch texts through the scanner alone, then through parse_watch_expression against a module
// that the fixture compiles anew for each test. The tests put index values into the variables
// block, parse a reference, and compare the resulting ValuePlace with offsets computed from the
// declarations. Refusals come in two kinds: not_resolved for a well-formed reference that leads
// nowhere, and syntax_error for text that is no reference. The last test damages the debug tables
// in place, so it saves and restores an array descriptor between its checks.
TEST(WatchScanner, ReadsNamesNumbersAndSigns)
{
    // A long name keeps its first 20 letters and its type suffix: A to Z with # ends in T#, so the
    // suffix is not lost in the cut. Hex digits fill all 32 bits, so &HFFFFFFFF reads as -1, while
    // an & with no H after it is a token of its own.
    const struct {
        const char* text;
        int token;
        const char* name;
        int32_t number;
    } cases[] = {
        {"  TOTAL$ ", TOKEN_IDENTIFIER, "TOTAL$", 0},
        {"A_1%)", TOKEN_IDENTIFIER, "A_1%", 0},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ#", TOKEN_IDENTIFIER, "ABCDEFGHIJKLMNOPQRST#", 0},
        {"MOD", TOKEN_MOD, "MOD", 0},
        {"1234", TOKEN_INT_CONST, "", 1234},
        {"&H1F", TOKEN_INT_CONST, "", 31},
        {"&HFFFFFFFF", TOKEN_INT_CONST, "", -1},
        {"&X", TOKEN_HEX, "", 0},
        {"\\", '\\', "", 0},
        {"   ", watch_end_of_input, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WatchScanner s;
        s.text = c.text;
        EXPECT_EQ(scan_watch_token(s), c.token);
        // The keyword MOD leaves its text in the name just as an identifier does; for other tokens
        // the name is not compared.
        if (c.token == TOKEN_IDENTIFIER || c.token == TOKEN_MOD) {
            EXPECT_STREQ(s.name, c.name);
        }
        if (c.token == TOKEN_INT_CONST) {
            EXPECT_EQ(s.number, c.number);
        }
    }
    // The scanner carries its position from call to call, so this one is used three times: the
    // first call takes X and the next two must both report the end.
    WatchScanner s;
    s.text = "X";
    scan_watch_token(s);
    EXPECT_EQ(scan_watch_token(s), watch_end_of_input);
    EXPECT_EQ(scan_watch_token(s), watch_end_of_input) << "reading past the end stays at the end";
}

// grid(1 TO 4, 1 TO 5) AS LONG: element (row, column) lies at
// ((row - 1) * 5 + column - 1) * 4 from the array's start.
static int grid_element(int row, int column) { return ((row - 1) * 5 + column - 1) * 4; }

TEST_F(WatchTest, ReferencesResolveToTheDeclaredPlaces)
{
    // Indexes of three widths, LONG, INTEGER and BYTE, and one array element that itself serves as
    // an index. What is not put here stays zero from the fixture's allocation.
    put(offset_of("I"), int32_t{3});
    put(offset_of("K"), int16_t{2});
    put(offset_of("B"), uint8_t{3});
    put(offset_of("GRID") + grid_element(1, 1), int32_t{4});
    // With i = 3, rows(i + 1).Part.Label lies at 4 * 24 + 4 + 2 = 102 from ROWS. The operators
    // show their ranking: -2 ^ 2 + 5 is -4 + 5 = 1, as the power binds before the sign. 9 / 2
    // selects column 4, and a division or MOD by zero counts as 0, so 1 + 4 / 0 selects row 1.
    const struct {
        const char* text;
        const char* base;
        int offset;  // from the base variable
        int type;
        // In bytes, of the last part named: an element, a field, or a whole record, as
        // rows(0).part with its 12.
        int size;
    } cases[] = {
        {"item.Id", "ITEM", 0, kind_long, 4},
        {"ITEM.PART.CODE", "ITEM", 4, kind_integer, 2},
        {"item.part.label", "ITEM", 4 + 2, kind_string, 10},
        {"item.Rate", "ITEM", 16, kind_real, 8},
        {"grid(2, 3)", "GRID", grid_element(2, 3), kind_long, 4},
        {"grid(i, 2)", "GRID", grid_element(3, 2), kind_long, 4},
        {"grid(k, b)", "GRID", grid_element(2, 3), kind_long, 4},
        {"rows(i + 1).Part.Label", "ROWS", 4 * outer_size + 4 + 2, kind_string, 10},
        {"rows(9).Id", "ROWS", 9 * outer_size, kind_long, 4},
        {"rows(0).part", "ROWS", 4, kind_record, inner_size},
        {"words(2)", "WORDS", 8, kind_string, 8},
        {"grid(&H2, 10 MOD 3 + 1)", "GRID", grid_element(2, 2), kind_long, 4},
        {"grid(2 * 2 - 2, (7 \\ 2) + 1)", "GRID", grid_element(2, 4), kind_long, 4},
        {"grid(2 ^ 2, 9 / 2)", "GRID", grid_element(4, 4), kind_long, 4},
        {"grid(-1 + 3, +2)", "GRID", grid_element(2, 2), kind_long, 4},
        {"grid(-2 ^ 2 + 5, 2)", "GRID", grid_element(1, 2), kind_long, 4},
        {"grid(1 + 4 / 0, 5 \\ 0 + 1)", "GRID", grid_element(1, 1), kind_long, 4},
        {"grid(7 MOD 0 + 1, ((((5)))))", "GRID", grid_element(1, 5), kind_long, 4},
        {"grid(grid(1, 1), 1)", "GRID", grid_element(4, 1), kind_long, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ValuePlace place;
        // An assertion, because the place is read below and means nothing after a refusal.
        ASSERT_EQ(parse_watch_expression(m_scope, c.text, &place), WatchParse::accepted);
        EXPECT_EQ(place.offset, offset_of(c.base) + c.offset);
        EXPECT_EQ(place.type, c.type);
        EXPECT_EQ(place.size, c.size);
        EXPECT_FALSE(place.is_constant);
    }
}

TEST_F(WatchTest, ARecordLocalOfTheCurrentProcedureStartsAPath)
{
    // The stop must be moved into KEEP before local_offset runs, since that helper looks the name
    // up in the procedure the scope stands in.
    m_scope.stopped_instruction = procedure_entry("KEEP");
    int p = local_offset("P");
    ValuePlace place;
    ASSERT_EQ(parse_watch_expression(m_scope, "p.Part.Code", &place), WatchParse::accepted);
    // Part starts 4 bytes into Outer, after the LONG Id, and Code is the first field of Inner.
    EXPECT_EQ(place.offset, p + 4);
    EXPECT_EQ(place.type, kind_integer);
    m_scope.stopped_instruction = procedure_entry("MAIN");
    EXPECT_EQ(parse_watch_expression(m_scope, "p.Part.Code", &place), WatchParse::not_resolved)
        << "outside its procedure the local is not there";
}

TEST_F(WatchTest, ReferencesThatNameNothingOrLeaveTheBoundsAreRefused)
{
    // Makes grid(i + 2, 1) ask for row 5, one past the last, so that bounds are seen to apply to
    // the computed index and not just to literals.
    put(offset_of("I"), int32_t{3});
    // An index must be a whole number held in a variable: the REAL r, the string s$, the record
    // item and the constant LIMIT are all not_resolved. The literal 1.5 fails earlier, as a syntax
    // error. Text left over after a complete reference is a syntax error too, even when the part
    // before it would resolve.
    const struct {
        const char* text;
        WatchParse expected;
    } cases[] = {
        {"grid(0, 1)", WatchParse::not_resolved},
        {"grid(5, 1)", WatchParse::not_resolved},
        {"grid(1, 6)", WatchParse::not_resolved},
        {"grid(i + 2, 1)", WatchParse::not_resolved},
        {"rows(10).Id", WatchParse::not_resolved},
        {"words(-1)", WatchParse::not_resolved},
        {"grid(1)", WatchParse::not_resolved},
        {"grid(1, 2, 3)", WatchParse::not_resolved},
        {"nothing.Id", WatchParse::not_resolved},
        {"nothing(1)", WatchParse::not_resolved},
        {"item.Nope", WatchParse::not_resolved},
        {"item.Id.Deeper", WatchParse::not_resolved},
        {"item.Id(1)", WatchParse::not_resolved},
        {"total(1)", WatchParse::not_resolved},
        {"total.Id", WatchParse::not_resolved},
        {"rows.Id", WatchParse::not_resolved},
        {"grid(s$, 1)", WatchParse::not_resolved},
        {"grid(r, 1)", WatchParse::not_resolved},
        {"grid(item, 1)", WatchParse::not_resolved},
        {"grid(LIMIT, 1)", WatchParse::not_resolved},
        {"grid(unknown, 1)", WatchParse::not_resolved},
        {"grid(1,", WatchParse::syntax_error},
        {"grid(1 2)", WatchParse::syntax_error},
        {"grid(1 + , 2)", WatchParse::syntax_error},
        {"grid(&, 1)", WatchParse::syntax_error},
        {"grid(1.5, 1)", WatchParse::syntax_error},
        {"item..Id", WatchParse::syntax_error},
        {"item.", WatchParse::syntax_error},
        {"(1)", WatchParse::syntax_error},
        {"item.Id extra", WatchParse::syntax_error},
        {"grid(1, 1))", WatchParse::syntax_error},
        {"item.Id = 3", WatchParse::syntax_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ValuePlace place;
        EXPECT_EQ(parse_watch_expression(m_scope, c.text, &place), c.expected);
    }
}

TEST_F(WatchTest, DeepNestingIsASyntaxErrorNotACrash)
{
    // The parentheses balance and enclose a plain 1, so only the depth can make this text an
    // error; four levels are accepted in the test of resolved references.
    std::string deep = "grid(" + std::string(5000, '(') + "1" + std::string(5000, ')') + ", 1)";
    // An even number of minus signs leaves 1, so again nothing but the depth is wrong.
    std::string signs = "grid(" + std::string(5000, '-') + "1, 1)";
    // Ends up with 301 openings and no closing, which drives the parser down through nested
    // references, not through parentheses.
    std::string references = "grid(";
    for (int n = 0; n < 300; ++n)
        references += "grid(";
    ValuePlace place;
    for (const std::string& text : {deep, signs, references}) {
        EXPECT_EQ(parse_watch_expression(m_scope, text.c_str(), &place), WatchParse::syntax_error);
    }
}

// Tables whose entries point outside themselves (as a damaged module's may)
// resolve nothing, and nothing is read outside a table.
TEST_F(WatchTest, DamagedTableEntriesResolveNothing)
{
    // Both symbols are looked up while the tables are still intact; the indexes are then used to
    // reach the slots directly.
    int grid = find_module_symbol(m_scope, "GRID");
    int item = find_module_symbol(m_scope, "ITEM");
    ASSERT_GE(grid, 0);
    ASSERT_GE(item, 0);
    // For an array symbol the link is its index in the table of array descriptors.
    int grid_array = tables.symbols->slots[grid].link;
    // Hands back the descriptor as it was before the change, for restore_array. The lock is
    // released before returning, so the parser runs with no lock held by the test.
    auto edit_array = [&](auto change) {
        auto* arrays = static_cast<ArrayDescriptor*>(GlobalLock(tables.arrays));
        ArrayDescriptor kept = arrays[grid_array];
        change(arrays[grid_array]);
        GlobalUnlock(tables.arrays);
        return kept;
    };
    auto restore_array = [&](const ArrayDescriptor& kept) { edit_array([&](ArrayDescriptor& a) { a = kept; }); };
    ValuePlace place;
    char shown[value_text_size];

    ArrayDescriptor kept = edit_array([](ArrayDescriptor& a) { a.dimension_count = 7; });
    EXPECT_EQ(parse_watch_expression(m_scope, "grid(1, 1)", &place), WatchParse::not_resolved);
    restore_array(kept);
    // Element (2, 1) is the sixth, so a size of -4 would put it at 5 * -4 = -20, before the
    // array's start. The good descriptor is still in kept.
    edit_array([](ArrayDescriptor& a) { a.element_size = -4; });
    EXPECT_EQ(read_variable_for_change(m_scope, "grid(2, 1)", &place, shown), -1) << "no element of a negative size";
    restore_array(kept);

    // The links are not put back: each later check uses a different symbol or table, and the
    // fixture builds new tables for the next test.
    tables.symbols->slots[grid].link = 500;
    EXPECT_EQ(parse_watch_expression(m_scope, "grid(1, 1)", &place), WatchParse::not_resolved);
    tables.symbols->slots[item].link = 99;
    EXPECT_EQ(parse_watch_expression(m_scope, "item.Id", &place), WatchParse::not_resolved);

    // Each procedure's locals are made to start at local_count, the first index past the table's
    // end. Changing all of them covers MAIN, where the scope stands and where E is otherwise
    // found.
    auto* procedures = static_cast<ProcedureRecord*>(GlobalLock(tables.procedures));
    for (int i = 0; i < tables.procedure_count; ++i)
        procedures[i].first_parameter = static_cast<int16_t>(tables.local_count);
    GlobalUnlock(tables.procedures);
    EXPECT_EQ(find_current_local(m_scope, "E"), -1) << "a procedure's locals beyond the locals table";
}
