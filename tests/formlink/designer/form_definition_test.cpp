// Saving a design: the form definition built into PANEL_TABLE section by
// section, the ".ZFD" file Save As and Save write, and the checks that
// refuse a build (duplicate panel names, panels without keys).
#include "three_panel_design.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace formlink_testing;

class FormDefinition : public ThreePanelDesign {
protected:
    std::string design_dos_path() { return driver.directory().dos_file("DESIGN.ZFD"); }
    std::string design_path() { return driver.directory().file("DESIGN.ZFD"); }
    // The three panels saved as DESIGN.ZFD; the file's bytes.
    std::string save_three_panels()
    {
        open_three_panels();
        command(driver, "IDM_F_SAVEAS").answer_file_dialog(design_dos_path()).run();
        return read_file_bytes(design_path());
    }
};

TEST_F(FormDefinition, SaveAsWritesTheFourSectionsAsATableFile)
{
    open_three_panels();
    // Columns, a panel name and repeated rows chosen in the panel
    // definition form.
    define_form();
    add_columns({"dname"});
    retype("FORM_PANEL", "depts");
    choose_table("orders");
    add_columns({"amount"});
    retype("REPEATED_ROWS", "5");
    driver.click("genform", "ID_OK").run();
    Row first_layout = layout_row(dept);
    first_layout.insert(first_layout.end(), {"0", "0"});
    const Rows expected = {
        {"depts", "dept", "deptno", "4", "19", "8", "0", "1", "1", "1", "", "0"},
        {"depts", "dept", "dname", "12", "80", "80", "", "", "1", "1", "", "0"},
        {"emp", "emp", "empno", "4", "19", "8", "0", "1", "1", "1", "", "0"},
        {"emp", "emp", "deptno", "4", "19", "8", "0", "", "0", "1", "", "0"},
        {"orders", "orders", "orderno", "4", "19", "8", "0", "1", "1", "5", "", "0"},
        {"orders", "orders", "empno", "4", "19", "8", "0", "", "0", "5", "", "0"},
        {"orders", "orders", "amount", "2", "10", "12", "2", "", "1", "5", "", "0"},
        {"~~", "1"},
        {"depts", "emp", "deptno", "deptno", "2", "1,", "8,"},
        {"emp", "orders", "empno", "empno", "2", "1,", "3,"},
        {"~~"},
        first_layout,
        layout_row(emp),
        layout_row(orders),
        {"~~"},
        {"dept", "emp", "1", "8", "1", "2", ""},
        {"emp", "orders", "1", "3", "1", "2", ""},
    };
    std::string path = driver.directory().file("DESIGN.ZFD");
    size_t boxes = platform::shown_message_boxes().size();
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("design.zfd")).run();
    EXPECT_EQ(table_rows(area, "PANEL_TABLE"), trimmed(expected));
    EXPECT_EQ(read_file_bytes(path), table_file(expected));
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});
    EXPECT_EQ(designer().is_dirty, 0);
    EXPECT_EQ(driver.caption("formlink"), driver.directory().dos_file("DESIGN.ZFD"));
}

TEST_F(FormDefinition, SaveKeepsTheNameANewDesignAsksForOneAndAnExistingFileNeedsYes)
{
    std::string saved = save_three_panels();
    ASSERT_FALSE(saved.empty());
    std::string dos_path = design_dos_path();
    std::string path = design_path();

    std::remove(path.c_str());
    designer().is_dirty = 1;
    size_t boxes = platform::shown_message_boxes().size();
    command(driver, "IDM_F_SAVE").run();
    EXPECT_EQ(read_file_bytes(path), saved) << "saved again under its name, without a dialog";
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});
    EXPECT_EQ(designer().is_dirty, 0);

    command(driver, "IDM_F_NEW").run();
    ASSERT_EQ(driver.caption("formlink"), "Untitled.ZFD");
    const std::string question = "The file '" + dos_path + "' already exists!\r\r Overwrite this file?";
    driver.answer_message_box(IDNO);
    command(driver, "IDM_F_SAVE").answer_file_dialog(dos_path).run();
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{question});
    EXPECT_EQ(read_file_bytes(path), saved) << "No keeps the file";
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");

    driver.answer_message_box(IDYES);
    command(driver, "IDM_F_SAVE").answer_file_dialog(dos_path).run();
    EXPECT_EQ(read_file_bytes(path), table_file({{"~~", "1"}, {"~~"}, {"~~"}}))
        << "a design without table windows: three separators and no scroll cells";
    EXPECT_EQ(driver.caption("formlink"), dos_path);
}

TEST_F(FormDefinition, PanelsWithoutKeysAreListedOnceAndNoStopsTheSave)
{
    for (int item : {1, 2})
        double_click_item(driver, "formlink", "SQLLIST", item);
    driver.run();
    std::string path = driver.directory().file("DESIGN.ZFD");
    std::vector<std::string> listed;
    auto answer = [&](const char* button) {
        driver.then([&] { listed = list_items(control_of(driver.form("paneldel"), "ID_PANELDEL_LIST")); },
                    [&] { return driver.form("paneldel") != 0; });
        driver.click("paneldel", button);
    };
    designer().is_dirty = 1;
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD"));
    answer("ID_PANELDEL_NO");
    driver.run();
    EXPECT_EQ(listed, (std::vector<std::string>{"dept", "emp"}));
    EXPECT_FALSE(driver.is_visible("paneldel", "ID_PANELDEL_OK"));
    EXPECT_EQ(read_file_bytes(path), "") << "No stops the save";
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 2) << "the design stays";

    // The save prompt of New answered Yes does not go on when the save stops.
    driver.answer_message_box(IDYES);
    command(driver, "IDM_F_NEW").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD"));
    answer("ID_PANELDEL_NO");
    driver.run();
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 2);

    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD"));
    answer("ID_PANELDEL_YES");
    driver.run();
    EXPECT_EQ(trimmed(table_rows(area, "PANEL_TABLE")).at(0),
              (Row{"dept", "dept", "", "", "", "", "", "", "", "", "", "", "dept"}))
        << "a panel without chosen columns is one row of name and table";
    EXPECT_EQ(table_rows(area, "PANEL_TABLE").at(1),
              (Row{"emp", "emp", "", "", "", "", "", "", "", "", "", "", "emp"}));
    EXPECT_NE(read_file_bytes(path), "") << "Yes saves";
    EXPECT_EQ(designer().is_dirty, 0);
}

TEST_F(FormDefinition, TwoWindowsOfOnePanelNameAreRefusedUntilOneIsRenamed)
{
    open_three_panels();
    auto name_orders = [&](const char* name) {
        define_form();
        choose_table("orders");
        retype("FORM_PANEL", name);
        driver.click("genform", "ID_OK").run();
    };
    // Names that differ in case alone are one name to the generated form's
    // panels, so they are refused too.
    for (const char* name : {"dept", "DEPT"}) {
        SCOPED_TRACE(name);
        name_orders(name);
        std::vector<std::string> listed;
        driver.then([&] { EXPECT_EQ(build_form_definition(), 0); });
        driver.then([&] { listed = list_items(control_of(driver.form("paneldel"), "ID_PANELDEL_LIST")); },
                    [&] { return driver.form("paneldel") != 0; });
        driver.then([&] {
            EXPECT_FALSE(driver.is_visible("paneldel", "ID_PANELDEL_YES"));
            EXPECT_FALSE(driver.is_visible("paneldel", "ID_PANELDEL_NO"));
        });
        driver.click("paneldel", "ID_PANELDEL_OK").run();
        EXPECT_EQ(listed, std::vector<std::string>{"dept"});
        EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 3) << "both windows stay";
    }

    // A name typed with the data separator is stored with a blank, and the
    // cells behind it stay in place.
    name_orders("ord;ers");
    ASSERT_EQ(build_form_definition(), 1);
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 3, 4), "ord ers");
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 3, 8), "0");
    EXPECT_EQ(table_rows(area, "PANEL_TABLE").at(3),
              (Row{"ord ers", "orders", "orderno", "4", "19", "8", "0", "1", "1", "1", "", "0"}));
}

// Cases of one build each, on the three-panel design changed a little.
TEST_F(FormDefinition, EdgeCasesOfTheSections)
{
    open_three_panels();
    // A second join between dept and emp: dname onto name.
    int index = take_free_join();
    ASSERT_GE(index, 0);
    JoinRecord* second = join_at(index);
    *second = JoinRecord{};
    second->source_window = dept;
    second->source_item = 2;
    second->destination_window = emp;
    second->destination_item = 2;
    second->relation = TO_ONE;
    second->in_use = 1;
    // A link between two non-key columns: emp's job onto orders' custno.
    int third = take_free_join();
    ASSERT_GE(third, 0);
    *join_at(third) = JoinRecord{};
    join_at(third)->source_window = emp;
    join_at(third)->source_item = 3;
    join_at(third)->destination_window = orders;
    join_at(third)->destination_item = 2;
    join_at(third)->relation = TO_MANY;
    join_at(third)->in_use = 1;
    // A panel name with an owner, and a label with a TAB and the data
    // separator.
    api_set_value(main, "HIDDEN_TABLE_FORM", "main.dept", 1, 4);
    std::strcpy(second->label, "by\tname;too");
    designer().keys_preselected = 0;
    ASSERT_EQ(build_form_definition(), 1);
    Rows rows = trimmed(table_rows(area, "PANEL_TABLE"));
    Rows section_one(rows.begin(), rows.begin() + 9);
    std::vector<Row> names;
    for (const Row& row : section_one)
        names.push_back({row[0], row[2], row.size() > 7 ? row[7] : ""});
    EXPECT_EQ(names, (std::vector<Row>{{"dept", "deptno", "1"},
                                       {"dept", "dname", ""},
                                       {"emp", "empno", "1"},
                                       {"emp", "deptno", ""},
                                       {"emp", "name", ""},
                                       {"emp", "job", ""},
                                       {"orders", "orderno", "1"},
                                       {"orders", "empno", ""},
                                       {"orders", "custno", ""}}))
        << "owner and dot cut; key stored without its mark, ordinal 1; link columns chosen";
    EXPECT_EQ(rows.at(10), (Row{"main.dept", "emp", "deptno,dname", "deptno,name", "2", "1,2,", "8,2,"}))
        << "two links between one pair make one row";
    EXPECT_EQ(rows.back(), (Row{"emp", "orders", "3", "2", "0", "2"})) << "joins name SQL tables";
    EXPECT_EQ(rows.at(rows.size() - 2), (Row{"dept", "emp", "2", "2", "0", "1", "by name too"}))
        << "a TAB or the data separator is written as a blank";
    EXPECT_EQ(rows.at(11), (Row{"emp", "orders", "empno,job", "empno,custno", "2", "1,3,", "3,2,"}));
}

// A pair added to a link takes the first free entry, which may come
// before the link's button: the link keeps the button's relation, and its
// destination stays in the definition.
TEST_F(FormDefinition, APairInAnEarlierEntryKeepsTheLinksRelationAndItsPanel)
{
    open_three_panels();
    driver.then([&] { PostMessage(dept, WM_SYSCOMMAND, SC_CLOSE, 0); }).run();
    ASSERT_EQ(join_at(0)->in_use, 0) << "dept's link freed the first entry";
    drag_field(driver, emp, 2, orders, 2);
    driver.click("joinsel", "ID_OK").run();
    ASSERT_TRUE(join_at(0)->in_use && !join_at(0)->has_button);

    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD")).run();
    std::vector<std::string> panels;
    Rows rows = table_rows(area, "PANEL_TABLE");
    size_t row = 0;
    for (; row < rows.size() && rows[row].at(0) != "~~"; ++row)
        if (panels.empty() || panels.back() != rows[row].at(0))
            panels.push_back(rows[row].at(0));
    EXPECT_EQ(panels, (std::vector<std::string>{"emp", "orders"}));
    ASSERT_LT(row + 1, rows.size());
    EXPECT_EQ(rows[row + 1], (Row{"emp", "orders", "name,empno", "custno,empno", "2", "2,1,", "2,3,"}));
}

// A save whose file cannot be written (here a read-only one) is told by
// SAVE and leaves the design unsaved: the next command still asks.
TEST_F(FormDefinition, ASaveThatFailsKeepsTheDesignUnsaved)
{
    std::string saved = save_three_panels();
    ASSERT_FALSE(saved.empty());
    std::string dos_path = design_dos_path();
    std::string path = design_path();
    chmod(path.c_str(), 0444);
    double_click_field(driver, dept, 2).run();
    ASSERT_EQ(designer().is_dirty, 1);

    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    command(driver, "IDM_F_SAVE").run();
    EXPECT_EQ(boxes_since(boxes).size(), 1u) << "SAVE tells why";
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_EQ(read_file_bytes(path), saved);

    driver.answer_message_box(IDCANCEL);
    command(driver, "IDM_F_NEW").run();
    EXPECT_EQ(boxes_since(boxes).back(), "The file '" + dos_path + "' has changed!\r\r Do you want to save the changes?");
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 3);
}

// A data server that stops answering (a Connect that failed) lends no
// table the columns of the one described before.
TEST_F(FormDefinition, ATableOpenedWhileTheServerDoesNotAnswerListsNoOtherTablesColumns)
{
    open_three_panels();
    command(driver, "IDM_CONNECT_SERVER");
    answer_logon(driver, ConnectTexts{"", "", "", "C:\\NO\\SUCH\\PLACE.DB"});
    driver.answer_message_box(IDOK).run();
    ASSERT_EQ(list_items(control_of(main, "SQLLIST")).at(0), "customer");
    double_click_item(driver, "formlink", "SQLLIST", 0).run();
    ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 4);
    EXPECT_EQ(list_items(field_list(window_of_row(4))), std::vector<std::string>{});
}

// Nor is a design saved without its columns' types: the save is refused
// with a warning, and the definition saved before stays as it was.
TEST_F(FormDefinition, ASaveWhileTheServerDoesNotAnswerKeepsTheSavedDefinition)
{
    open_three_panels();
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(driver.directory().dos_file("DESIGN.ZFD")).run();
    std::string saved = read_file_bytes(driver.directory().file("DESIGN.ZFD"));
    ASSERT_FALSE(saved.empty());
    command(driver, "IDM_CONNECT_SERVER");
    answer_logon(driver, ConnectTexts{"", "", "", "C:\\NO\\SUCH\\PLACE.DB"});
    driver.answer_message_box(IDOK).run();
    double_click_field(driver, emp, 2).run();
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    command(driver, "IDM_F_SAVE").run();
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"The columns of the table 'dept' could not be read from "
                                                           "the data server: the form definition is not saved."});
    EXPECT_EQ(read_file_bytes(driver.directory().file("DESIGN.ZFD")), saved);
    EXPECT_EQ(designer().is_dirty, 1);
}

// A table file's cell ends at the data separator, so a table whose name
// holds one cannot be kept in a definition: the save says so by name.
TEST_F(FormDefinition, ATableNameHoldingTheDataSeparatorIsRefusedByName)
{
    database.tool("CREATE TABLE \"odd;name\" (id INTEGER, label TEXT);");
    command(driver, "IDM_CONNECT_SERVER");
    answer_logon(driver, database.connect_texts());
    driver.run();
    std::vector<std::string> tables = list_items(control_of(main, "SQLLIST"));
    auto odd = std::find(tables.begin(), tables.end(), "odd;name");
    ASSERT_NE(odd, tables.end());
    double_click_item(driver, "formlink", "SQLLIST", static_cast<int>(odd - tables.begin())).run();
    ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 1);
    double_click_field(driver, window_of_row(1), 1).run();
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    command(driver, "IDM_F_SAVEAS").answer_file_dialog(design_dos_path()).run();
    EXPECT_EQ(boxes_since(boxes),
              std::vector<std::string>{"The table name 'odd;name' holds the data separator ';', which a form "
                                       "definition cannot keep: the form definition is not saved."});
    struct stat st {};
    EXPECT_NE(stat(design_path().c_str(), &st), 0) << "no file is written";
}

} // namespace
