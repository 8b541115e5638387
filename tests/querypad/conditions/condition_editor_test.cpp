// The condition editor on slot 1's grid: opened with the query window as
// its caller, it edits the grid's current condition cell and writes it back.
#include "query_conditions_fixture.h"

#include "builder_hooks.h"
#include "data_source_profiles.h"

namespace {

using testing_support::EDITOR_CALLER_SLOT;
using testing_support::QueryConditions;

// Works the condition editor "sqlbool" against the grids of the query window. The fixture puts the
// window into a form slot and opens the editor, which notes its caller while the window notes the
// editor's handle in "condeditor". sync_condition_editor points an open editor at another slot's
// grid, and "store" writes the text of "condition" into the current cell of the target grid, so a
// test has to choose that cell first. Closing the editor clears "condeditor" again.
TEST_F(QueryConditions, TheEditorOpensOnTheCurrentSlotAndFreesItsCallerWhenItCloses)
{
    api_set_value(query, "table1", "> 1000", 1, 3);
    ASSERT_EQ(text(query, "table1", 1, 3), "> 1000");
    choose_cell(1, 3);
    ASSERT_EQ(api_get_current_row(query, "table1"), 1);
    ASSERT_EQ(api_get_current_column(query, "table1"), 3);
    // "curtable" names the slot whose grid the editor opens on, so it is set before the popup.
    set_object_text(query, "curtable", "1");
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    EXPECT_EQ(text(query, "condeditor"), std::to_string(editor));
    EXPECT_EQ(text(editor, "caller"), std::to_string(query));
    EXPECT_EQ(text(editor, "target"), "e");
    EXPECT_EQ(text(editor, "targetid"), "table1");
    EXPECT_EQ(whole(editor, "condition"), "> 1000");
    // The slot is empty again once the editor has taken its caller from it.
    EXPECT_EQ(get_form_slot(EDITOR_CALLER_SLOT), 0);

    // Clicked while the editor is open, another slot's grid becomes its
    // target, named by its table when it has no synonym.
    set_object_text(query, "titre2", "dept");
    sync_condition_editor(query, 2);
    EXPECT_EQ(text(editor, "target"), "dept");
    EXPECT_EQ(text(editor, "targetid"), "table2");

    driver.click("sqlbool", "close").run();
    EXPECT_EQ(driver.form("sqlbool"), 0);
    EXPECT_EQ(text(query, "condeditor"), "");

    // Closed from its system menu, it frees the caller too.
    editor = open_editor();
    ASSERT_NE(editor, 0);
    // This way of closing does not pass through the "close" button, yet it must clear "condeditor"
    // too, or the window would keep the handle of a closed editor.
    SendMessage(editor, WM_SYSCOMMAND, SC_CLOSE, 0);
    driver.run();
    EXPECT_EQ(driver.form("sqlbool"), 0);
    EXPECT_EQ(text(query, "condeditor"), "");
}

TEST_F(QueryConditions, WithoutACallerTheEditorClosesAtOnce)
{
    // Slot 7 is not filled here, so the editor finds no caller.
    api_popup(query, 246, "sqlbool");
    driver.run();
    EXPECT_EQ(driver.form("sqlbool"), 0);
    EXPECT_EQ(text(query, "condeditor"), "");
}

TEST_F(QueryConditions, WithNoEditorOpenTheSlotIsRememberedForTheNextOne)
{
    // There is no editor to point at slot 3, so the number goes to "curtable", where the next
    // editor looks for it.
    sync_condition_editor(query, 3);
    EXPECT_EQ(text(query, "curtable"), "3");
}

TEST_F(QueryConditions, InsertButtonsPutTheirTextAtTheCaret)
{
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    // The caret normally ends up behind the inserted text, as 8 for "is null ". The bracket pairs
    // leave it before the closing bracket, 1 in "[]" and 2 in "[^]", so that typing goes on
    // inside.
    const struct {
        const char* button;
        const char* text;
        int caret;
    } inserts[] = {
        {"op17", "is null ", 8}, {"op18", "not ", 4}, {"op20", "< ", 2},   {"op21", "> ", 2},
        {"op22", "<= ", 3},      {"op23", ">= ", 3},  {"op24", "= ", 2},   {"op25", " and ", 5},
        {"op26", " or ", 4},     {"op27", "@", 1},    {"op28", "%", 1},    {"op29", "_", 1},
        {"op30", "[]", 1},       {"op32", "[^]", 2},  {"op33", "-", 1},    {"op47", "!= ", 3},
    };
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.button);
        set_object_text(editor, "condition", "");
        driver.click("sqlbool", insert.button).run();
        EXPECT_EQ(whole(editor, "condition"), insert.text);
        EXPECT_EQ(caret(editor), insert.caret);
    }
    // Into a text, at the caret, the caret left after the insertion.
    set_object_text(editor, "condition", "ab");
    // This form of EM_SETSEL packs start and end into the last argument: an empty selection after
    // the "a". The brackets go in at 1 and the caret moves one further, to 2.
    api_send_to_object(editor, "condition", EM_SETSEL, 0, MAKELONG(1, 1));
    driver.click("sqlbool", "op30").run();
    EXPECT_EQ(whole(editor, "condition"), "a[]b");
    EXPECT_EQ(caret(editor), 2);
}

TEST_F(QueryConditions, LikePatternsWrapTheWholeTextWithoutItsQuotesAsAnSqlString)
{
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    // One outer pair of quotes is taken off before the pattern is built, so SMI and 'SMI' give the
    // same result. An empty text stays empty and gets no "like".
    const struct {
        const char* button;
        const char* condition;
        const char* result;
    } patterns[] = {
        {"op42", "SMI", "like 'SMI%'"},   {"op43", "SMI", "like '%SMI%'"},   {"op44", "SMI", "like '%SMI'"},
        {"op42", "'SMI'", "like 'SMI%'"}, {"op43", "'SMI'", "like '%SMI%'"}, {"op44", "'SMI'", "like '%SMI'"},
        {"op42", "", ""},
        // A quote inside the text stays inside the SQL string: doubled,
        // unless the user doubled it already.
        {"op43", "O'B", "like '%O''B%'"}, {"op42", "'O''B'", "like 'O''B%'"},
    };
    // The text is set afresh for each entry, so no pattern is built on the result of another.
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(std::string(pattern.button) + " on " + pattern.condition);
        set_object_text(editor, "condition", pattern.condition);
        driver.click("sqlbool", pattern.button).run();
        EXPECT_EQ(whole(editor, "condition"), pattern.result);
    }
}

TEST_F(QueryConditions, TheSizerDoublesTheHeightAndTakesItBack)
{
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    RECT opened{};
    GetWindowRect(editor, &opened);
    EXPECT_EQ(text(editor, "sizer"), "Expand");
    driver.click("sqlbool", "sizer").run();
    RECT expanded{};
    GetWindowRect(editor, &expanded);
    // Only the bottom edge moves: width, left and top are compared with the opened window as well.
    EXPECT_EQ(expanded.bottom - expanded.top, 2 * (opened.bottom - opened.top));
    EXPECT_EQ(expanded.right - expanded.left, opened.right - opened.left);
    EXPECT_EQ(expanded.left, opened.left);
    EXPECT_EQ(expanded.top, opened.top);
    EXPECT_EQ(text(editor, "sizer"), "Shrink");
    // Another click between the two, so that the second is not a double click.
    driver.click("sqlbool", "condition").click("sqlbool", "sizer").run();
    RECT shrunk{};
    GetWindowRect(editor, &shrunk);
    EXPECT_EQ(shrunk.bottom - shrunk.top, opened.bottom - opened.top);
    EXPECT_EQ(text(editor, "sizer"), "Expand");
}

TEST_F(QueryConditions, WritingBackKeepsTheGridsCellsWhole)
{
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    // Makes slot 1's grid the editor's target, so that "store" has a cell to write to.
    sync_condition_editor(query, 1);
    choose_cell(1, 2);
    set_object_text(editor, "condition", "like 'A%'\r\nor ename like 'B%'");
    driver.click("sqlbool", "store").run();
    // The carriage return and the line feed each become a blank, which is why two stand before
    // "or".
    EXPECT_EQ(text(query, "table1", 1, 2), "like 'A%'  or ename like 'B%'");
    EXPECT_EQ(text(query, "table1", 1, 3), "");

    const std::string separated = std::string("= 1") + data_separator + "2";
    // Each entry is a text that "store" must refuse. "SubQuery4" is in mixed case because the name
    // is recognised whatever its case.
    const struct {
        const char* what;
        std::string cell;
        std::string condition;
        int row;
    } refused[] = {
        {"the data separator", "= 7", separated, 1},
        {"a TAB", "= 7", "= 1\t2", 1},
        {"a sub-query's cell", "subquery3", "= 5", 1},
        {"a sub-query's name", "= 7", "SubQuery4", 1},
        {"a row past the second", "= 7", "= 5", 3},
    };
    // The fixture gives the grid two rows; the last entry needs a third.
    api_add_item(query, "table1", "");
    for (const auto& [what, cell, condition, row] : refused) {
        SCOPED_TRACE(what);
        api_set_value(query, "table1", cell.c_str(), static_cast<int16_t>(row), 1);
        choose_cell(row, 1);
        set_object_text(editor, "condition", condition.c_str());
        driver.click("sqlbool", "store").run();
        EXPECT_EQ(text(query, "table1", row, 1), cell);
        // The neighbouring cell is checked because a text cut at a separator or TAB would spill
        // into it. In row 1 it still holds the condition stored above, in row 3 it is empty.
        EXPECT_EQ(text(query, "table1", row, 2), row == 1 ? "like 'A%'  or ename like 'B%'" : "");
        EXPECT_EQ(whole(editor, "condition"), condition) << "the editor keeps its text";
    }
    // A header row takes the text as a condition row does.
    choose_cell(2, 1);
    set_object_text(editor, "condition", "Salary");
    driver.click("sqlbool", "store").run();
    EXPECT_EQ(text(query, "table1", 2, 1), "Salary");
}

TEST_F(QueryConditions, TheBracketWildcardsShowOnlyWhereTheDialectHasThem)
{
    const struct {
        const char* dialect;
        bool shown;
    } dialects[] = {{"SQLITE", false}, {"PGSQL", false}, {"ORASQL", true}};
    for (const auto& [dialect, shown] : dialects) {
        SCOPED_TRACE(dialect);
        // The profile is loaded before the editor opens, and each round opens a new editor under
        // its own dialect.
        ASSERT_EQ(testing_support::load_test_profile(driver.directory(), dialect), 1);
        ASSERT_NE(open_editor(), 0);
        // These two buttons insert "[]" and "[^]", which are hidden for a dialect without bracket
        // wildcards, while "%" on op28 shows for all three.
        EXPECT_EQ(driver.is_visible("sqlbool", "op30"), shown);
        EXPECT_EQ(driver.is_visible("sqlbool", "op32"), shown);
        EXPECT_TRUE(driver.is_visible("sqlbool", "op28"));
        driver.click("sqlbool", "close").run();
    }
    // The loaded profile is not part of the fixture, so it is dropped here before another test can
    // meet it.
    forget_data_source_profile();
}

TEST_F(QueryConditions, EmptyClearsTheCondition)
{
    HWND editor = open_editor();
    ASSERT_NE(editor, 0);
    // Without a text to begin with, the last check could pass with nothing cleared.
    set_object_text(editor, "condition", "= 1");
    driver.click("sqlbool", "clear").run();
    EXPECT_EQ(whole(editor, "condition"), "");
}

} // namespace
