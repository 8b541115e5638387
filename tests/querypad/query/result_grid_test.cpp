// The query window's result grid: clicks show a cell in its editor, Enter
// stores the editor's text and moves on, drops onto the bin delete a
// column, the insert button adds one, and a new query empties the window.
#include "querypad/conditions/query_conditions_fixture.h"

#include "builder_hooks.h"
#include "list_transfer.h"
#include "result_grid.h"

#include "win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::QueryConditions;
using Names = std::vector<std::string>;

// Given straight to result_grid_event with the name of the object dropped on, which raises a drop
// without a drag of the mouse.
constexpr WORD DROPPED = 32;

// Each test starts from the same three-column grid and works through it step by step, so a later
// check counts on the columns and the current cell that the steps before it left.
class ResultGrid : public QueryConditions {
protected:
    // Three result columns, their expressions, headers and sort marks.
    void SetUp() override
    {
        // The base's set-up has to come first, since the lines after it already work on the query
        // window.
        QueryConditions::SetUp();
        // One item and two added columns make exactly three columns. The tests count on that
        // number, for instance when Enter in column 3 goes back to column 1.
        api_add_item(query, "resultable", "");
        api_add_column(query, "resultable", "");
        api_add_column(query, "resultable", "");
        // Written as [row - 1][column - 1]: "Pay" at [1][1] lands in row 2, column 2, the header
        // of e.sal, and "1" below it is that column's sort mark.
        const char* cells[3][3] = {{"e.name", "e.sal", "d.dname"}, {"", "Pay", ""}, {"", "1", ""}};
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 3; ++column)
                api_set_value(query, "resultable", cells[row - 1][column - 1], static_cast<int16_t>(row),
                              static_cast<int16_t>(column));
        }
    }
    // Reads row 1 from left to right up to the present column count, so a deleted, added or moved
    // column shows in the list's length or order.
    Names expressions() const
    {
        Names names;
        for (int column = 1; column <= api_get_column_count(query, "resultable"); ++column)
            names.push_back(text(query, "resultable", 1, column));
        return names;
    }
    // Row first, then column; a column of 0 means that no cell is current.
    std::pair<int, int> current() const
    {
        return {api_get_current_row(query, "resultable"), api_get_current_column(query, "resultable")};
    }
};

TEST_F(ResultGrid, AClickedCellShowsInTheEditorAndTheObjectsAroundFollowItsRow)
{
    // Row 1 comes again at the end because row 3 hides the editor and its label: the last click
    // proves that they come back.
    const struct {
        int row;
        const char* editor;
        const char* label; // nullptr: hidden
        bool aggregate_shown;
        const char* insert_caption;
    } clicks[] = {
        {1, "e.sal", "Edit column -->", true, "Ins col"},
        {2, "Pay", "Edit header -->", false, "Ins col"},
        {3, "", nullptr, false, "Add col"},
        {1, "e.sal", "Edit column -->", true, "Ins col"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.row);
        driver.click_cell("sqlquer", "resultable", click.row, 2).run();
        EXPECT_EQ(whole(query, "ediresu"), click.editor);
        EXPECT_EQ(driver.is_visible("sqlquer", "ediresu"), click.label != nullptr);
        EXPECT_EQ(driver.is_visible("sqlquer", "colhead"), click.label != nullptr);
        // The label's text is compared only when one is expected, as a string must not be compared
        // with a null pointer.
        if (click.label) {
            EXPECT_EQ(whole(query, "colhead"), click.label);
        }
        EXPECT_EQ(driver.is_visible("sqlquer", "agg"), click.aggregate_shown);
        EXPECT_EQ(whole(query, "inscol"), click.insert_caption);
    }
}

TEST_F(ResultGrid, EnterStoresTheEditorsTextAndMovesToTheNextColumnThenTheFirst)
{
    driver.click_cell("sqlquer", "resultable", 1, 3).run();
    // This replaces the editor's text without any typing. The Enter after it names no object, so
    // it relies on the click having made the editor ready for keys.
    set_object_text(query, "ediresu", "upper(d.dname)");
    driver.key(VK_RETURN).run();
    EXPECT_EQ(expressions(), (Names{"e.name", "e.sal", "upper(d.dname)"}));
    EXPECT_EQ(current(), std::make_pair(1, 1)) << "after the last column, the first";
    EXPECT_EQ(whole(query, "ediresu"), "e.name");

    // An emptied editor leaves the cell as it was and moves on.
    set_object_text(query, "ediresu", "");
    // No click is needed here: the first Enter already made column 1 current and showed its text.
    driver.key(VK_RETURN).run();
    EXPECT_EQ(expressions(), (Names{"e.name", "e.sal", "upper(d.dname)"}));
    EXPECT_EQ(current(), std::make_pair(1, 2));
    EXPECT_EQ(whole(query, "ediresu"), "e.sal");

    // A header is edited the same way.
    driver.click_cell("sqlquer", "resultable", 2, 1).run();
    set_object_text(query, "ediresu", "Name");
    driver.key(VK_RETURN).run();
    EXPECT_EQ(text(query, "resultable", 2, 1), "Name");
    // Enter stays in the row being edited: from (2, 1) it goes to the next header, not to an
    // expression.
    EXPECT_EQ(current(), std::make_pair(2, 2));
    EXPECT_EQ(whole(query, "ediresu"), "Pay");
}

TEST_F(ResultGrid, TheHavingConditionShowsWhileAnExpressionHoldsAnAggregate)
{
    // "Sum (e.sal)" covers a capital and a blank before the parenthesis, while "e.summary" only
    // begins its column name with an aggregate's letters. The last entry shows the condition
    // again, so that the deletion below has something to hide.
    const struct {
        const char* expression;
        bool shown;
    } edits[] = {{"count(e.name)", true}, {"Sum (e.sal)", true}, {"e.summary", false}, {"max(e.sal)", true}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.expression);
        // Elsewhere first, so that the clicks on the cell make no double
        // click.
        driver.click("sqlquer", "resultlabel").click_cell("sqlquer", "resultable", 1, 2).run();
        set_object_text(query, "ediresu", edit.expression);
        // Enter also moves on to column 3, which is why each round clicks column 2 again.
        driver.key(VK_RETURN).run();
        EXPECT_EQ(expressions()[1], edit.expression);
        EXPECT_EQ(driver.is_visible("sqlquer", "having"), edit.shown);
        EXPECT_EQ(driver.is_visible("sqlquer", "grcond"), edit.shown);
    }
    // Its column deleted, the aggregate goes with the having condition.
    driver.click("sqlquer", "resultlabel").drag_cell("sqlquer", "resultable", 1, 2, "sqlquer", "bin").run();
    EXPECT_EQ(expressions(), (Names{"e.name", "d.dname"}));
    EXPECT_FALSE(driver.is_visible("sqlquer", "having"));
}

TEST_F(ResultGrid, ADropOnTheBinDeletesTheCurrentColumnOnly)
{
    // The press that starts the drag makes column 2 current, and the drop then deletes that
    // column.
    driver.drag_cell("sqlquer", "resultable", 1, 2, "sqlquer", "bin").run();
    EXPECT_EQ(expressions(), (Names{"e.name", "d.dname"}));
    EXPECT_EQ(current().second, 0) << "the selection is cleared";

    // Without a current column, or with a sort mark current, nothing goes.
    result_grid_event(query, DROPPED, "bin");
    // Column 1 is a valid column here; it is row 3, the sort marks, that keeps the drop from
    // deleting it.
    api_set_position(query, "resultable", 3, 1);
    result_grid_event(query, DROPPED, "bin");
    EXPECT_EQ(expressions(), (Names{"e.name", "d.dname"}));

    // A drop elsewhere only clears the selection.
    api_set_position(query, "resultable", 0, 0);
    driver.drag_cell("sqlquer", "resultable", 1, 1, "sqlquer", "joinslabel").run();
    EXPECT_EQ(expressions(), (Names{"e.name", "d.dname"}));
    EXPECT_EQ(current().second, 0);
}

TEST_F(ResultGrid, InsertAddsAnEmptyColumnAtTheCurrentOneOrAtTheEnd)
{
    // A header is current, yet the new column goes in before e.sal and the current cell becomes
    // its expression in row 1, ready to be typed.
    driver.click_cell("sqlquer", "resultable", 2, 2).run();
    driver.click("sqlquer", "inscol").run();
    EXPECT_EQ(expressions(), (Names{"e.name", "", "e.sal", "d.dname"}));
    EXPECT_EQ(current(), std::make_pair(1, 2));
    EXPECT_EQ(whole(query, "ediresu"), "");
    EXPECT_TRUE(driver.is_visible("sqlquer", "ediresu"));
    char focus[256] = "";
    api_get_focus_object(query, focus);
    EXPECT_STREQ(focus, "ediresu");

    api_set_position(query, "resultable", 0, 0);
    api_click(query, "inscol");
    driver.run();
    // With no current cell the column goes after the last: four columns become five, and (1, 5) is
    // current.
    EXPECT_EQ(expressions(), (Names{"e.name", "", "e.sal", "d.dname", ""}));
    EXPECT_EQ(current(), std::make_pair(1, 5));
}

// Texts, lists, checks and the grid are filled first, so that finding them empty afterwards shows
// the button's work and not the window's opening state.
TEST_F(ResultGrid, ANewQueryEmptiesTheWindow)
{
    set_object_text(query, "titre1", "emp");
    for (const char* object : {"edcreate", "having", "sqlrequest", "condeditor", "curtable"})
        set_object_text(query, object, "something");
    for (const char* list : {"curjoins", "sqlsubrequest", "ordvarlis"})
        api_add_item(query, list, "a row");
    api_setcheck(query, "distinct", "");
    api_setcheck(query, "all", "");
    // Row 1 brings up the editor, without which the check that it is hidden at the end would prove
    // nothing.
    driver.click_cell("sqlquer", "resultable", 1, 1).run();
    ASSERT_TRUE(driver.is_visible("sqlquer", "ediresu"));

    driver.click("sqlquer", "newquery").run();
    EXPECT_EQ(whole(query, "titre1"), "");
    EXPECT_FALSE(driver.is_visible("sqlquer", "table1"));
    EXPECT_EQ(api_get_column_count(query, "resultable"), 0);
    for (const char* object : {"edcreate", "having", "sqlrequest", "condeditor", "curtable"})
        EXPECT_EQ(whole(query, object), "") << object;
    for (const char* list : {"curjoins", "sqlsubrequest", "ordvarlis"})
        EXPECT_EQ(api_get_row_count(query, list), 0) << list;
    EXPECT_EQ(api_get_check(query, "distinct"), 0);
    EXPECT_EQ(api_get_check(query, "all"), 0);
    // With no column left there is none to insert before, so the caption is the one for adding at
    // the end.
    EXPECT_EQ(whole(query, "inscol"), "Add col");
    EXPECT_FALSE(driver.is_visible("sqlquer", "ediresu"));
    EXPECT_FALSE(driver.is_visible("sqlquer", "having"));
}

} // namespace
