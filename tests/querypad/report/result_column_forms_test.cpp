// The forms that edit the query window's result columns for a report: the
// sort-order form and the aggregate form, each opened from its button of
// the query window and worked through the form driver.
#include "querypad/report/report_form_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Lines;

// These tests drive two forms that edit the result columns of the query window through its
// "resultable" grid. A test lays expressions, sort texts and break cells into that grid, opens a
// form by its button, and queues clicks and drags on the form driver. Checks on an open form sit
// in then() steps between those actions, because the form is gone once its "ok" has run. The
// closing checks read the grid again to see what "ok" wrote back.
class ResultColumnForms : public testing_support::ReportFormRun {
protected:
    // The query window without the report form over it.
    void SetUp() override
    {
        ReportFormRun::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the click below would run on a window that never opened.
        if (HasFatalFailure())
            return;
        driver.click("sqlrep", "close").run();
        ASSERT_EQ(driver.form("sqlrep"), 0);
    }
    // The result columns: each its rows 1 (the expression), 2 (the header),
    // 3 (the sort text) and 4 (the first break row).
    void set_results(const std::vector<Lines>& columns)
    {
        for (size_t c = 0; c < columns.size(); ++c) {
            auto column = static_cast<int16_t>(c + 1);
            // A column is added only when the grid lacks it, so columns the window already has are
            // reused. Columns beyond the given ones are left as they are.
            if (api_get_column_count(query, "resultable") < column)
                api_add_column(query, "resultable", "");
            for (size_t r = 0; r < columns[c].size(); ++r)
                api_set_value(query, "resultable", columns[c][r].c_str(), static_cast<int16_t>(r + 1), column);
        }
    }
    Lines sort_list() const
    {
        Lines rows;
        HWND form = driver.form("sqlorder");
        // The list is read through the open form, so this works only before "ok" or another step
        // closes it.
        for (int row = 1; row <= api_get_row_count(form, "order"); ++row)
            rows.push_back(row_in(form, "order", row));
        return rows;
    }
    std::string results_row(int row) const { return row_in(query, "resultable", row); }
};

TEST_F(ResultColumnForms, SortOrderFormSortsTheChosenColumnsLeftmostInItsOrder)
{
    // Only d.dname starts in the sort list: the leading e.name has no sort text and is skipped,
    // and the blank under e.sal ends the run before e.job, whose ASC is then wiped.
    set_results({{"e.name", "", "", ""}, {"d.dname", "", "DESC", "sum "}, {"e.sal", "Pay", "", "avg "},
                 {"e.job", "", "ASC", ""}});
    driver.click("sqlquer", "orderby");
    driver.then([this] {
        EXPECT_EQ(sort_list(), (Lines{"1|d.dname|DESC"})) << "the first run of sort texts";
        EXPECT_EQ(results_row(3), "|DESC||") << "a second run is dropped";
        EXPECT_EQ(row_in(driver.form("sqlorder"), "table", 1), "e.name|d.dname|e.sal|e.job");
    });
    // Row 1, column 3 is e.sal. It is dropped twice on purpose: the second drop must not add a
    // second row, and a newly dropped column starts as ASC.
    driver.drag_cell("sqlorder", "table", 1, 3, "sqlorder", "order");
    driver.drag_cell("sqlorder", "table", 1, 3, "sqlorder", "order");
    driver.drag_cell("sqlorder", "table", 1, 4, "sqlorder", "order").then([this] {
        EXPECT_EQ(sort_list(), (Lines{"1|d.dname|DESC", "2|e.sal|ASC", "3|e.job|ASC"})) << "e.sal once";
    });
    // A click on the third cell of a sort row turns its direction round, here ASC to DESC for
    // e.sal.
    driver.click_cell("sqlorder", "order", 2, 3).then([this] {
        EXPECT_EQ(sort_list()[1], "2|e.sal|DESC");
    });
    // Dropping d.dname on the bin moves e.sal and e.job up to 1 and 2. When it is dragged in again
    // it goes last and starts as ASC, so its earlier DESC is lost.
    driver.drag_cell("sqlorder", "order", 1, 2, "sqlorder", "bin");
    driver.drag_cell("sqlorder", "table", 1, 2, "sqlorder", "order").then([this] {
        EXPECT_EQ(sort_list(), (Lines{"1|e.sal|DESC", "2|e.job|ASC", "3|d.dname|ASC"}));
    });
    driver.click("sqlorder", "ok").run();
    ASSERT_EQ(driver.form("sqlorder"), 0);
    // Whole columns move, not just expressions: "Pay" and "avg" follow e.sal from third place to
    // first, and "sum" follows d.dname to third. The unsorted e.name comes after the sorted ones.
    EXPECT_EQ(results_row(1), "e.sal|e.job|d.dname|e.name");
    EXPECT_EQ(results_row(2), "Pay|||");
    EXPECT_EQ(results_row(3), "DESC|ASC|ASC|");
    EXPECT_EQ(results_row(4), "avg||sum|");
}

// The sort list shows the whole text of a result column dropped onto it.
TEST_F(ResultColumnForms, SortListWidensToTheColumnTextsDroppedOntoIt)
{
    const std::string text = "customers.customer_name";
    set_results({{text, "", "", ""}, {"e.job", "", "", ""}});
    driver.click("sqlquer", "orderby");
    driver.drag_cell("sqlorder", "table", 1, 1, "sqlorder", "order").then([this, text] {
        HWND form = driver.form("sqlorder");
        EXPECT_EQ(sort_list(), (Lines{"1|" + text + "|ASC"}));
        HDC dc = GetDC(form);
        // The low word of the extent is the text's width in pixels, measured with the font
        // selected in this device context. The column may be wider than that but not narrower.
        int width = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
        ReleaseDC(form, dc);
        EXPECT_GE(api_get_column_width(form, "order", 2), width);
    });
    driver.click("sqlorder", "ok").run();
}

TEST_F(ResultColumnForms, AggregateFormPutsAggregatesIntoBreakCellsKeepingTheMarkers)
{
    // Five texts per column fill a second break row as well. Rows 4 and 5 of the grid appear as
    // rows 2 and 3 of the form, under the titles in row 1.
    set_results({{"d.dname", "", "ASC", "", ""}, {"e.name", "", "", "", ""}, {"e.sal", "", "", "sum", "avg"}});
    driver.click("sqlquer", "computeby");
    driver.then([this] {
        HWND form = driver.form("sqlagre");
        EXPECT_EQ(row_in(form, "table", 1), "d.dname|e.name|e.sal");
        EXPECT_EQ(row_in(form, "table", 2), ">>||sum");
        EXPECT_EQ(row_in(form, "table", 3), "||avg");
    });
    // A title takes no aggregate; a break cell keeps its marker. (Cells
    // read back without their trailing blanks.)
    driver.click_cell("sqlagre", "table", 1, 2).click("sqlagre", "sum");
    // This cell holds only the marker, so the aggregate is put behind it, giving ">> count". The
    // cell clicked next has no marker and takes the bare "max".
    driver.click_cell("sqlagre", "table", 2, 1).click("sqlagre", "count");
    driver.click_cell("sqlagre", "table", 3, 2).click("sqlagre", "max").then([this] {
        HWND form = driver.form("sqlagre");
        EXPECT_EQ(row_in(form, "table", 1), "d.dname|e.name|e.sal");
        EXPECT_EQ(row_in(form, "table", 2), ">> count||sum");
        EXPECT_EQ(row_in(form, "table", 3), "|max|avg");
    });
    driver.click_cell("sqlagre", "table", 2, 1).click("sqlagre", "clear").then([this] {
        EXPECT_EQ(cell_in(driver.form("sqlagre"), "table", 2, 1), ">>");
    });
    // Reset empties every break cell at once but leaves the ">>" of d.dname, just as "clear" does
    // for a single cell.
    driver.click("sqlagre", "reset").then([this] {
        HWND form = driver.form("sqlagre");
        EXPECT_EQ(row_in(form, "table", 2), ">>||");
        EXPECT_EQ(row_in(form, "table", 3), "||");
    });
    driver.click_cell("sqlagre", "table", 2, 3).click("sqlagre", "min");
    driver.click_cell("sqlagre", "table", 2, 1).click("sqlagre", "avg").click("sqlagre", "ok").run();
    ASSERT_EQ(driver.form("sqlagre"), 0);
    // The marker belongs to the form alone: ">> avg" is written back as "avg". The sort texts in
    // row 3 come through unchanged.
    EXPECT_EQ(results_row(4), "avg||min");
    EXPECT_EQ(results_row(5), "||");
    EXPECT_EQ(results_row(3), "ASC||");
}

} // namespace
