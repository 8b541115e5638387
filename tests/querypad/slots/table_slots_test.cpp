// Table slots of the query window: filling them from the column catalog,
// choosing tables in "sqltabns" and "sqltasel", dragging titles and cells.
#include "query_window_fixture.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "join_links.h"
#include "object_text.h"
#include "table_slots.h"

#include "user/message_box_answers.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Engine;
using testing_support::QueryWindowRun;
using Names = std::vector<std::string>;

// Drives the open query window through its table slots on each engine and reads back what it then
// shows. A slot is filled directly by fill_table_slot, through the list chooser "sqltabns", or
// through "sqltasel" opened by a click on an empty title; later steps drag titles and cells or
// double-click a condition. Driver steps are queued and take effect in order once run() is called,
// so a check on their result has to follow it. The fixture builds a new database and window for
// each test, and no test relies on slots filled by another.
class TableSlots : public QueryWindowRun {
protected:
    // Reads the four titles in slot order, with "" for an empty slot, so one comparison checks the
    // filled slots and the untouched ones together.
    Names titles() const
    {
        Names shown;
        for (int slot = 1; slot <= 4; ++slot)
            shown.push_back(text_of(query, ("titre" + std::to_string(slot)).c_str()));
        return shown;
    }
    // Queues: "sqltabns" opened from the query window (by button 133, or
    // handed a first slot as no form does), and the tables picked in it.
    testing_support::FormDriver& queue_table_choice(const Names& tables, int16_t first_slot = 0)
    {
        // The lambda runs later, from the driver's queue, so it copies first_slot; a reference to
        // the parameter would dangle by then.
        if (first_slot)
            driver.then([this, first_slot] {
                // The word is set before the popup opens, so the chooser finds its first slot
                // already there.
                set_shared_word(first_slot, 8);
                open_builder_popup(query, 0, "sqltabns", PopupWait::Modal);
            });
        else
            driver.click("sqlquer", name_of(query, 133));
        // pick_tables first waits for "sqltabns" to be open, so the same steps serve both ways of
        // opening it.
        return pick_tables(tables);
    }
};

TEST_P(TableSlots, ASlotShowsItsTablesColumnsWithTheirWidthsAndTypes)
{
    // Slot 2 is filled while slot 1 is empty: slots need not be filled in order, and the count
    // below is of used slots, not of the highest one.
    ASSERT_EQ(fill_table_slot(query, "measures", 2, "tbcols", 1), 1);
    EXPECT_EQ(text_of(query, "titre2"), "measures");
    EXPECT_FALSE(api_is_hidden(query, "table2"));
    EXPECT_EQ(header(query, "table2"), (Names{"label", "amount"}));
    // Row 3 holds the display width and row 4 the type code. The 80 characters of the label are
    // cut to 50, and the decimal gets 14, matching the row {3, 10, 12, 14} of the width test
    // below.
    EXPECT_EQ(cell(query, "table2", 3, 1), "50") << "varchar(80)";
    EXPECT_EQ(cell(query, "table2", 3, 2), "14") << "decimal(10,2)";
    EXPECT_EQ(cell(query, "table2", 4, 1), "12");
    EXPECT_GT(api_get_column_width(query, "table2", 2), 0) << "sized to its name";
    EXPECT_EQ(count_used_slots(query), 1);
    // The result is 1 here too, so a result of 1 does not by itself mean that the slot was filled
    // anew.
    EXPECT_EQ(fill_table_slot(query, "", 2, "tbcols", 1), 1);
    EXPECT_EQ(text_of(query, "titre2"), "measures") << "an empty name leaves the slot as it is";
}

// A slot grid holding more columns than it shows, and a result grid of
// more result columns than fit, scroll: the end of a grid's horizontal
// scroll bar shows its last column.
TEST_P(TableSlots, GridsWiderThanTheWindowScrollToTheirLastColumn)
{
    ASSERT_EQ(fill_table_slot(query, "emp", 1, "tbcols", 1), 1);
    // Each column is added before its cell in row 1 is set, so column n exists when "emp.column_n"
    // is written to it.
    for (int column = 1; column <= 20; ++column) {
        api_add_column(query, "resultable", "");
        api_set_value(query, "resultable", ("emp.column_" + std::to_string(column)).c_str(), 1,
                      static_cast<int16_t>(column));
    }
    for (const char* grid : {"table1", "resultable"}) {
        SCOPED_TRACE(grid);
        int columns = api_get_column_count(query, grid);
        // The last cell has to be out of sight before the scroll, or seeing it afterwards would
        // prove nothing. The 8 columns of emp and the 20 result columns both pass this check.
        ASSERT_GT(columns, 7);
        EXPECT_FALSE(driver.shows_cell("sqlquer", grid, 1, columns));
        EXPECT_TRUE(driver.scroll_to_end("sqlquer", grid, SB_HORZ));
        EXPECT_TRUE(driver.shows_cell("sqlquer", grid, 1, columns));
    }
}

// A plain TEST, since the function needs neither window nor database; it runs once and not per
// engine. Type 12 is capped: lengths 80 and 50 both give 50. For type 1, length 1 gives 1, but
// length 0 gives 50, not 0. Type 99 gets 10.
TEST(ColumnDisplayWidth, FollowsTheTypeAndItsSize)
{
    const struct {
        int type, precision, length, width;
    } cases[] = {
        {12, 0, 80, 50}, {12, 0, 50, 50}, {1, 0, 1, 1}, {1, 0, 0, 50}, {-1, 0, 0, 50}, {3, 10, 12, 14},
        {2, 7, 9, 11},   {4, 10, 4, 13},  {5, 5, 2, 7}, {8, 15, 8, 24}, {7, 7, 4, 15},  {11, 0, 16, 30},
        {-7, 1, 1, 3},   {-6, 3, 1, 5},   {99, 0, 0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column_display_width(c.type, c.precision, c.length), c.width) << c.type << " " << c.length;
}

TEST_P(TableSlots, TheTableListFillsSlotsFromTheFirstOnAndLeavesTheRest)
{
    // Slot 4 is taken first, leaving exactly three free for the three picks. choose_tables would
    // not do here: it expects as many used slots as tables picked, and this ends with four.
    fill_table_slot(query, "customer", 4, "tbcols", 1);
    queue_table_choice({"dept", "emp", "orders"}).run();
    EXPECT_EQ(driver.form("sqltabns"), 0);
    EXPECT_EQ(titles(), (Names{"dept", "emp", "orders", "customer"}));
    EXPECT_EQ(header(query, "table2").size(), 8u) << "emp's columns";
    EXPECT_FALSE(api_is_hidden(query, "info"));
    EXPECT_FALSE(api_is_hidden(query, "editor")) << "the condition editor's button";
}

TEST_P(TableSlots, MoreTablesThanFreeSlotsAreRefusedAndFillNothing)
{
    // The first case has five tables for four slots. The second has only two, but starts at slot
    // 4, where one fits.
    const struct {
        Names tables;
        int16_t first_slot;
    } cases[] = {{{"customer", "dept", "emp", "measures", "orders"}, 0}, {{"dept", "emp"}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables.size());
        // Boxes are counted against this number because the list still holds the box of the case
        // before.
        size_t boxes = platform::shown_message_boxes().size();
        bool stayed_open = false;
        // The answer is queued ahead of the choice, since the box comes up while the OK click is
        // being handled.
        driver.answer_message_box(IDOK);
        // The chooser is modal: what it left is read before it is closed.
        queue_table_choice(c.tables, c.first_slot)
            .then([&] {
                stayed_open = driver.form("sqltabns") != 0;
                api_close(driver.form("sqltabns"));
            })
            .run();
        EXPECT_TRUE(stayed_open);
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().text, "TOO MANY SELECTED TABLES!");
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
        // Refusal is all or nothing: the tables that would have fitted are not filled in either.
        EXPECT_EQ(titles(), (Names{"", "", "", ""}));
    }
}

TEST_P(TableSlots, AClickOnAnEmptyTitleChoosesItsTable)
{
    // The double click waits for "sqltasel" to open. The table then goes to slot 3, whose title
    // was clicked, though slots 1 and 2 are free.
    driver.click("sqlquer", "titre3")
        .then([] {}, [this] { return driver.form("sqltasel") != 0; })
        .double_click_item("sqltasel", "tablelist", item_of("emp"))
        .run();
    EXPECT_EQ(driver.form("sqltasel"), 0);
    EXPECT_EQ(titles(), (Names{"", "", "emp", ""}));
    EXPECT_EQ(header(query, "table3").front(), "empno");
    EXPECT_FALSE(api_is_hidden(query, "info"));
    EXPECT_FALSE(api_is_hidden(query, "editor"));
}

TEST_P(TableSlots, ADoubleClickOnAConditionCellOpensOneConditionEditorOnIt)
{
    driver.click("sqlquer", "titre1")
        .then([] {}, [this] { return driver.form("sqltasel") != 0; })
        .double_click_item("sqltasel", "tablelist", item_of("emp"))
        .run();
    ASSERT_EQ(header(query, "table1").front(), "empno");
    // The cell gets a condition first, so the test can see the editor take over its text and not
    // just open.
    api_set_value(query, "table1", "> 1000", 1, 3);
    driver.double_click_cell("sqlquer", "table1", 1, 3).run();
    HWND editor = driver.form("sqlbool");
    ASSERT_NE(editor, 0) << "the double click opened the editor";
    // The query window keeps the editor's handle as text in "condeditor". It is emptied when the
    // editor closes, and the button then opens a new one.
    EXPECT_EQ(object_text(query, "condeditor"), std::to_string(editor));
    EXPECT_EQ(object_text(editor, "targetid"), "table1");
    EXPECT_EQ(object_text(editor, "condition"), "> 1000");

    // Its button opens no second editor while one is open, and a new one
    // once it is closed.
    driver.click("sqlquer", "editor").run();
    EXPECT_EQ(driver.form("sqlbool"), editor);
    driver.click("sqlbool", "close").run();
    EXPECT_EQ(driver.form("sqlbool"), 0);
    EXPECT_EQ(object_text(query, "condeditor"), "");
    driver.click("sqlquer", "editor").run();
    EXPECT_NE(driver.form("sqlbool"), 0);
}

TEST_P(TableSlots, ATitleDroppedOnAnotherOpensTheJoinAssistantWhenBothHoldTables)
{
    // Both tables have a deptno column, which is what the assistant can propose as the join.
    fill_table_slot(query, "emp", 2, "tbcols", 1);
    fill_table_slot(query, "dept", 3, "tbcols", 1);
    driver.drag("sqlquer", "titre2", "sqlquer", "titre3").run();
    HWND assistant = driver.form("sqlhjoin");
    ASSERT_NE(assistant, 0);
    EXPECT_EQ(text_of(assistant, "titre1"), "emp");
    EXPECT_EQ(text_of(assistant, "titre2"), "dept");
    EXPECT_EQ(text_of(assistant, "attr1"), "deptno") << "the shared column proposed";
    // The assistant is closed and the driver run before the next drag, so the last check cannot
    // find this first window.
    api_close(assistant);
    driver.run();
    driver.drag("sqlquer", "titre3", "sqlquer", "bin").run();
    EXPECT_EQ(text_of(query, "titre3"), "");
    driver.drag("sqlquer", "titre2", "sqlquer", "titre3").run();
    EXPECT_EQ(driver.form("sqlhjoin"), 0);
}

TEST_P(TableSlots, ACellDroppedOnTheResultsBecomesAResultColumnThatGoesWithItsSlot)
{
    fill_table_slot(query, "emp", 1, "tbcols", 1);
    fill_table_slot(query, "dept", 2, "tbcols", 1);
    // Only slot 1 gets a synonym. Its dropped cell is named "e.sal", while the one from slot 2
    // keeps the table name, "dept.dname".
    driver.click("sqlquer", "synonyms").type("sqlquer", "syn1", "e").run();
    ASSERT_EQ(text_of(query, "syn1"), "e");
    int sal = 6;
    ASSERT_EQ(cell(query, "table1", 0, sal), "sal");
    driver.drag_cell("sqlquer", "table1", 1, sal, "sqlquer", "resultable")
        .drag_cell("sqlquer", "table2", 1, 2, "sqlquer", "resultable")
        .run();
    ASSERT_EQ(api_get_column_count(query, "resultable"), 2);
    EXPECT_EQ(cell(query, "resultable", 1, 1), "e.sal");
    EXPECT_EQ(cell(query, "resultable", 1, 2), "dept.dname");
    // One join links slots 1 and 2, the other slot 2 with itself. Emptying slot 1 must remove the
    // first and keep the second.
    store_join_link("deptno --> deptno", JoinLinkMode::Store, query, 1, 2);
    add_join_row(query, "dept.deptno=dept.deptno", 2, 2);
    ASSERT_EQ(joins(query).size(), 2u);

    // The result column "e.sal" has to be found by the synonym, as the name emp does not occur in
    // it.
    driver.drag("sqlquer", "titre1", "sqlquer", "bin").run();
    EXPECT_EQ(api_get_column_count(query, "resultable"), 1);
    EXPECT_EQ(cell(query, "resultable", 1, 1), "dept.dname");
    EXPECT_EQ(joins(query), (Names{"dept.deptno=dept.deptno;2;2"}));
    EXPECT_TRUE(api_is_hidden(query, "table1"));
    EXPECT_TRUE(api_is_hidden(query, "syn1"));
    EXPECT_EQ(count_used_slots(query), 1);
}

TEST_P(TableSlots, ResultColumnsOfAnotherTableWithALongerNameStay)
{
    fill_table_slot(query, "emp", 1, "tbcols", 1);
    api_add_column(query, "resultable", "");
    // "xemp.sal" ends in "emp.sal", so a bare text search would remove it too. "sum(emp.sal)" does
    // name the table, inside a function, and must go.
    api_set_value(query, "resultable", "xemp.sal", 1, 1);
    api_add_column(query, "resultable", "");
    api_set_value(query, "resultable", "sum(emp.sal)", 1, 2);
    empty_table_slot(query, 1);
    EXPECT_EQ(api_get_column_count(query, "resultable"), 1);
    EXPECT_EQ(cell(query, "resultable", 1, 1), "xemp.sal");
}

// Each TEST_P above runs once per engine, so its expected widths, type codes and column names must
// hold on both.
INSTANTIATE_TEST_SUITE_P(Engines, TableSlots, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
