// Conditions typed by the user as SQL values, the quoting of columns by
// their type codes, the check that every table of a query is joined, and
// the sub-query texts between their markers.
#include "select_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Lines;
using testing_support::SelectLines;

// Typed conditions are turned into SQL text here, and the tests check the decisions that go with
// them: whether a column's values need quotes, whether the tables of a query hang together, and
// which lines belong to a sub-query. The text and type-code checks at the start need no window,
// while the later ones use the SelectLines fixture and its "tbcols", "curjoins" and
// "sqlsubrequest" objects. The dialect is shared state that parse_condition_value consults without
// being passed it, so a fixture test loads a profile and TearDown forgets it again.
TEST(ConditionValues, AreWrittenAsSqlWithTheirKind)
{
    // Some rules the rows pin down: a leading "~" is removed and the rest stays bare even when
    // quotes are asked for; a pair of single quotes counts as already escaped, so the three in
    // a'''b become four and not six; blanks after an operator shrink to one when the value is
    // quoted, as "<>\t 5" gives "<> '5'".
    const struct {
        const char* text;
        int quote;
        const char* result;
        int kind;
    } cases[] = {
        {"Smith", 1, "'Smith'", CONDITION_VALUE},
        {">= O'Brien", 1, ">= 'O''Brien'", CONDITION_AFTER_OPERATOR},
        {"\"Paris\"", 1, "'Paris'", CONDITION_VALUE},
        {"~getdate()", 1, "getdate()", CONDITION_VALUE},
        {"> 10", 0, "> 10", CONDITION_AFTER_OPERATOR},
        {"  >10\t", 0, ">10", CONDITION_AFTER_OPERATOR},
        {"<>\t 5", 1, "<> '5'", CONDITION_AFTER_OPERATOR},
        {"!Dallas", 1, "! 'Dallas'", CONDITION_AFTER_OPERATOR},
        {"'Smith'", 1, "'Smith'", CONDITION_VALUE},
        {"'O''Brien'", 1, "'O''Brien'", CONDITION_VALUE},
        {"''", 1, "''", CONDITION_VALUE},
        {"a'''b", 1, "'a''''b'", CONDITION_VALUE},
        {"is null", 1, "is null", CONDITION_AS_TYPED},
        {"IS \tNOT null", 1, "IS \tNOT null", CONDITION_AS_TYPED},
        {"is\tnull", 1, "'is\tnull'", CONDITION_VALUE},
        {"like 'S%'", 1, "like 'S%'", CONDITION_AS_TYPED},
        {"in\n(10, 20)", 1, "in\n(10, 20)", CONDITION_AS_TYPED},
        {"not in (1)", 0, "not in (1)", CONDITION_AS_TYPED},
        {"between 1 and 2", 1, "between 1 and 2", CONDITION_AS_TYPED},
        {"Null", 1, "Null", CONDITION_VALUE},
        // Only the keyword itself stays bare: a longer value is a text.
        {"nullify", 1, "'nullify'", CONDITION_VALUE},
        {"null or 1=1", 1, "'null or 1=1'", CONDITION_VALUE},
        {"island", 1, "'island'", CONDITION_VALUE},
        {"notes", 1, "'notes'", CONDITION_VALUE},
        {" \t ", 1, "\"\"", CONDITION_VALUE},
        {"", 1, "", CONDITION_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The result starts with other text so that a call which leaves it untouched fails, above
        // all in the last case, where the expected result is empty.
        std::string result = "left over";
        EXPECT_EQ(parse_condition_value(c.text, result, c.quote), c.kind);
        EXPECT_EQ(result, c.result);
    }
}

TEST(ConditionValues, NumericTypeCodesNeedNoQuotes)
{
    // The code is read as a whole number with blanks around it ignored, so " 3 " needs no quotes
    // while "4x" does. An empty code falls on the quoting side too, and a minus sign decides
    // nothing: "-7" goes bare, "-5" is quoted.
    const struct {
        const char* code;
        int needs_quotes;
    } cases[] = {{"2", 0}, {"4", 0}, {"8", 0}, {"-7", 0}, {"-6", 0}, {"1", 1},  {"9", 1},
                 {"12", 1}, {"-1", 1}, {"", 1},  {"4x", 1}, {" 3 ", 0}, {"-5", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(type_needs_quotes(c.code), c.needs_quotes);
    }
}

TEST_F(SelectLines, ABlankValueIsAnEmptyTextOfTheDialect)
{
    std::string result;
    // The same blank value is parsed twice with only the profile changed in between, so the
    // difference between the two results comes from the dialect alone.
    use_dialect("ORASQL");
    EXPECT_EQ(parse_condition_value("  ", result, 1), CONDITION_VALUE);
    EXPECT_EQ(result, "\"\"");
    use_dialect("PGSQL");
    EXPECT_EQ(parse_condition_value("  ", result, 1), CONDITION_VALUE);
    EXPECT_EQ(result, "''");
}

TEST_F(SelectLines, ACatalogColumnIsQuotedByItsTypeCode)
{
    // Rows as the column catalog gives them: the name in field 4, the type
    // code in field 5.
    api_clear(query, "tbcols");
    for (int field = 1; field <= 5; ++field)
        api_add_column(query, "tbcols", "");
    const char* rows[][2] = {{"EMPNO", "4"}, {"name", "12"}, {"bonus", ""}};
    for (const auto& [name, code] : rows) {
        api_add_item(query, "tbcols", "");
        // The count taken right after the add is the number of the new row, since the item is
        // appended at the end.
        int16_t row = api_get_row_count(query, "tbcols");
        api_set_value(query, "tbcols", name, row, 4);
        api_set_value(query, "tbcols", code, row, 5);
    }
    // Names match without regard to case. A column with an empty type code and a column that is
    // not in the catalog both get quotes.
    EXPECT_EQ(column_needs_quotes(query, "tbcols", "empno"), 0);
    EXPECT_EQ(column_needs_quotes(query, "tbcols", "NAME"), 1);
    EXPECT_EQ(column_needs_quotes(query, "tbcols", "bonus"), 1);
    EXPECT_EQ(column_needs_quotes(query, "tbcols", "missing"), 1);
}

TEST_F(SelectLines, TheJoinNetworkHoldsWhenEveryTableIsJoined)
{
    // Being linked to something is not enough: in the last case each table has a link, yet nothing
    // leads from 1 or 2 to 3 or 4. Neither the order of the links nor the order of slots within a
    // link may matter.
    const struct {
        const char* name;
        std::vector<int> slots;
        std::vector<std::pair<int, int>> links;
        int joined;
    } cases[] = {
        {"no table", {}, {}, 1},
        {"one table", {2}, {}, 1},
        {"three tables, links 1-2 only", {1, 2, 3}, {{1, 2}}, 0},
        {"three tables, links 1-2 and 2-3", {1, 2, 3}, {{1, 2}, {2, 3}}, 1},
        {"links in either order", {1, 3, 4}, {{4, 3}, {3, 1}}, 1},
        {"a table joined through one moved later", {1, 2, 3}, {{3, 1}, {2, 3}}, 1},
        {"two pairs apart", {1, 2, 3, 4}, {{1, 2}, {3, 4}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four titles are emptied, not just those of this case, because a title left by the
        // case before would count as one more table to be joined.
        for (int slot = 1; slot <= 4; ++slot)
            set_object_text(query, ("titre" + std::to_string(slot)).c_str(), "");
        api_clear(query, "curjoins");
        for (int slot : c.slots)
            set_object_text(query, ("titre" + std::to_string(slot)).c_str(), "emp");
        for (const auto& [a, b] : c.links)
            add_join_row(query, "x.a=y.a", a, b);
        EXPECT_EQ(check_join_network(query, "set1", "set2"), c.joined);
    }
}

// Sub-query 1 holds the markers of another, which go with its text; a
// sub-query without its closing marker is neither copied nor deleted.
TEST_F(SelectLines, ASubQueryTextIsCopiedOrDeletedBetweenItsMarkers)
{
    auto list = [this] {
        Lines lines;
        for (int row = 1; row <= api_get_row_count(query, "sqlsubrequest"); ++row) {
            char line[256] = "";
            api_get_value(query, "sqlsubrequest", line, static_cast<int16_t>(row), 1);
            lines.push_back(line);
        }
        return lines;
    };
    // One "~n" line both opens and closes sub-query n. Number 1 encloses the whole of number 2,
    // number 3 follows it, and number 4 is opened but never closed.
    for (const char* line : {"~1", "x in", "~2", "(select 1)", "~2", "~1", "~3", "z", "~3", "~4", "open"})
        api_add_item(query, "sqlsubrequest", line);
    // The marker lines of sub-query 1 are not copied, but those of the enclosed sub-query 2 are,
    // as part of the text.
    insert_subquery_text(query, 1);
    insert_subquery_text(query, 4);
    EXPECT_EQ(request(), (Lines{"x in", "~2", "(select 1)", "~2"}));
    remove_subquery_text(query, 1);
    remove_subquery_text(query, 4);
    // There is no sub-query 5 in the list, so this call must leave it unchanged.
    remove_subquery_text(query, 5);
    EXPECT_EQ(list(), (Lines{"~3", "z", "~3", "~4", "open"}));
    // The number is read only when the text starts with the word, in either case, and digits
    // follow; otherwise the result is 0.
    EXPECT_EQ(subquery_number_of("SubQuery12"), 12);
    EXPECT_EQ(subquery_number_of("subquery"), 0);
    EXPECT_EQ(subquery_number_of("= subquery1"), 0);
}

} // namespace
