// The panel definition form "genform": the key and link columns chosen
// when it first opens, the columns, panel names and repeated rows edited
// per table and kept across table switches, committed by OK and dropped by
// Cancel.
#include "three_panel_design.h"

#include <gtest/gtest.h>

namespace {

using namespace formlink_testing;
using Items = std::vector<std::string>;

// Adds two readers of the committed state. They look at the design's own tables and not at the
// open form, which is how the tests tell a pending edit from a committed one.
class PanelDefinitionForm : public ThreePanelDesign {
protected:
    // The chosen item numbers of a table (its column of the design's
    // FORM_SELFIELDS_TEMP), empty cells skipped.
    Items chosen(int table)
    {
        // The table number is the column here and the row in HIDDEN_TABLE_FORM: 1 is dept, 2 emp,
        // 3 orders.
        Items items;
        for (int row = 1; row <= api_get_row_count(area, "FORM_SELFIELDS_TEMP"); ++row)
            if (std::string item = cell(area, "FORM_SELFIELDS_TEMP", row, table); !item.empty())
                items.push_back(item);
        return items;
    }
    std::string panel_name(int table) { return cell(main, "HIDDEN_TABLE_FORM", table, 4); }
};

TEST_F(PanelDefinitionForm, ShowsTheKeyAndLinkColumnsAndKeepsEachTablesChoiceAcrossSwitches)
{
    open_three_panels();
    // The read_ helpers are queued like the clicks and fill these variables during run(), so the
    // variables must live until then and the checks come after it.
    Items tables, shown, free, shown_again, emp_shown;
    std::string panel, repeated, panel_again, repeated_again;
    define_form();
    read_list("FORM_TABLES", tables);
    read_list("FORM_SELFIELDS", shown);
    read_list("FORM_FIELDS", free);
    read_text("FORM_PANEL", panel);
    read_text("REPEATED_ROWS", repeated);
    // Named in the opposite order to the list: the expected result has dname before loc, so the
    // list's order counts and not the order given here.
    add_columns({"loc", "dname"});
    retype("FORM_PANEL", "depts");
    retype("REPEATED_ROWS", "4");
    choose_table("emp");
    read_list("FORM_SELFIELDS", emp_shown);
    choose_table("dept");
    read_list("FORM_SELFIELDS", shown_again);
    read_text("FORM_PANEL", panel_again);
    read_text("REPEATED_ROWS", repeated_again);
    driver.click("genform", "ID_CANCEL").run();

    EXPECT_EQ(tables, (Items{"dept", "emp", "orders"}));
    EXPECT_EQ(shown, Items{"deptno   (PK)"});
    EXPECT_EQ(free, (Items{"dname", "loc", "code"}));
    EXPECT_EQ(panel, "dept");
    EXPECT_EQ(repeated, "1");
    EXPECT_EQ(emp_shown, (Items{"empno   (PK)", "deptno"})) << "the link's destination column is chosen";
    EXPECT_EQ(shown_again, (Items{"deptno   (PK)", "dname", "loc"})) << "added from the top";
    EXPECT_EQ(panel_again, "depts");
    EXPECT_EQ(repeated_again, "4");
    // Item 1, the key column deptno, was committed already; dname and loc, items 2 and 3, must not
    // have been added.
    EXPECT_EQ(chosen(1), Items{"1"}) << "Cancel commits nothing";
    EXPECT_EQ(panel_name(1), "dept");
}

TEST_F(PanelDefinitionForm, OkCommitsTheEditsAndCancelKeepsTheCommittedOnes)
{
    open_three_panels();
    define_form();
    add_columns({"dname"});
    retype("FORM_PANEL", "depts");
    choose_table("orders");
    retype("REPEATED_ROWS", "3");
    driver.click("genform", "ID_OK").run();
    EXPECT_FALSE(is_genform_open());
    // dept was edited before the switch to orders, so OK has to commit every table's edits and not
    // only those on show.
    EXPECT_EQ(chosen(1), (Items{"1", "2"}));
    EXPECT_EQ(panel_name(1), "depts");
    // Column 9 holds the repeated rows; orders is row 3.
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 3, 9), "3");
    EXPECT_EQ(designer().is_dirty, 1);

    // Edits cancelled later leave the committed ones, and show no more.
    Items shown, shown_again;
    std::string repeated;
    define_form();
    read_list("FORM_SELFIELDS", shown);
    remove_column("dname");
    retype("FORM_PANEL", "gone");
    choose_table("emp");
    retype("REPEATED_ROWS", "7");
    // No run() is needed between the two visits: closing and opening again are steps of the same
    // queue.
    driver.click("genform", "ID_CANCEL");
    define_form();
    read_list("FORM_SELFIELDS", shown_again);
    choose_table("emp");
    read_text("REPEATED_ROWS", repeated);
    driver.click("genform", "ID_CANCEL").run();
    EXPECT_EQ(shown, (Items{"deptno   (PK)", "dname"}));
    EXPECT_EQ(chosen(1), (Items{"1", "2"}));
    EXPECT_EQ(panel_name(1), "depts");
    // emp never had a committed row count, so its cell stays empty; the form shows such a cell as
    // 1, as the last check expects.
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 2, 9), "");
    EXPECT_EQ(shown_again, shown);
    EXPECT_EQ(repeated, "1") << "a cancelled value does not come back";
}

TEST_F(PanelDefinitionForm, LinkColumnsAreChosenTheFirstTimeAndNewLinksChooseTheirOwn)
{
    open_tables(3);
    // Without key marks, whatever is chosen at the first opening can only come from the link.
    drag_field(driver, dept, 2, emp, 2); // dname onto name: neither is a key
    driver.run();
    Items dept_shown, emp_shown, emp_later, orders_later;
    define_form();
    read_list("FORM_SELFIELDS", dept_shown);
    choose_table("emp");
    read_list("FORM_SELFIELDS", emp_shown);
    driver.click("genform", "ID_CANCEL");
    // emp is the destination of the first link and the source of this one, so it has a link column
    // for each: name and job.
    drag_field(driver, emp, 3, orders, 2); // job onto custno, after the form
    define_form();
    choose_table("emp");
    read_list("FORM_SELFIELDS", emp_later);
    choose_table("orders");
    read_list("FORM_SELFIELDS", orders_later);
    driver.click("genform", "ID_CANCEL").run();
    EXPECT_EQ(dept_shown, Items{"dname"});
    EXPECT_EQ(emp_shown, Items{"name"});
    // name is still chosen although the first visit ended with Cancel, and job is added for the
    // link made since.
    EXPECT_EQ(emp_later, (Items{"name", "job"}));
    EXPECT_EQ(orders_later, Items{"custno"});
}

} // namespace
