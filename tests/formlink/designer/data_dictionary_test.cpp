// Designs kept in the data dictionary: Save, Open and Delete with the
// check item "ID_DD_ENABLED" set, through the dictionary logon and the
// form "ddform", on SQLite and PostgreSQL; the rows the dictionary holds
// read back with the engine's own tool; a save that fails keeps the stored
// form; texts with quotes; the options form's sessions.
#include "three_panel_design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formlink_testing;
using testing_support::Engine;
using Items = std::vector<std::string>;

std::string rows_text(const Rows& rows)
{
    std::string text;
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            text += (i ? "\t" : "") + row[i];
        text += "\r\n";
    }
    return text;
}

// A cell as the dictionary stores a number: empty reads as 0.
std::string number(const std::string& cell) { return cell.empty() ? "0" : cell; }

constexpr char FORMS[] = "SELECT PFormID, PFormName FROM znl_forms ORDER BY PFormID;";
constexpr char PANELS[] = "SELECT PanelID, PanelName, SQLTable, PFormID FROM znl_panels ORDER BY PanelID;";
constexpr char FIELDS[] = "SELECT FieldName, PanelID, FieldType, Length, Precision, Scale, PrimaryKey, ShowField, "
                          "Item, Repeat, Sequence FROM znl_fields ORDER BY PanelID, Sequence;";
constexpr char FORM_PANELS[] = "SELECT PanelID, PFormID, Orders, PanelType, DestID, PanelPosX1, PanelPosY1, "
                               "PanelPosX2, PanelPosY2, Sequence FROM znl_formpanels ORDER BY PFormID, Sequence;";
constexpr char LINKS[] = "SELECT PFormID, PanelSrcID, PanelDesID, Key1, Key2, Item1, Item2, Relation, drawflag, "
                         "Label, Sequence FROM znl_links ORDER BY PFormID, Sequence;";

class DataDictionary : public ThreePanelDesign {
protected:
    explicit DataDictionary(Engine engine = Engine::Sqlite)
        : ThreePanelDesign(engine)
    {
    }

    // Sets the check item as its menu item does.
    void use_dictionary() { command(driver, "IDM_DD_ON"); }
    // A command whose dictionary form is answered with the name; the first
    // command of a run answers the dictionary logon before.
    void in_dictionary_form(const char* item, const std::string& name, bool logs_on = false)
    {
        command(driver, item);
        if (logs_on)
            answer_logon(driver, database.connect_texts());
        retype("ID_DDFORM_NAME", name, "ddform");
        driver.click("ddform", "ID_OK");
    }
    std::string query(const char* sql) { return database.tool(sql); }
};

class DataDictionaryEngines : public DataDictionary, public testing::WithParamInterface<Engine> {
protected:
    DataDictionaryEngines()
        : DataDictionary(GetParam())
    {
    }
};

TEST_P(DataDictionaryEngines, SaveStoresTheSectionsAsRowsOpenBringsThemBackAndDeleteRemovesThem)
{
    open_three_panels();
    Items tables = list_items(control_of(main, "SQLLIST"));
    use_dictionary();
    std::string title;
    command(driver, "IDM_F_SAVE");
    answer_logon(driver, database.connect_texts());
    driver.then([&] { title = driver.caption("ddform"); }, [&] { return driver.form("ddform") != 0; });
    retype("ID_DDFORM_NAME", "staff", "ddform");
    driver.click("ddform", "ID_OK").run();
    EXPECT_EQ(title, "Save Form As");
    EXPECT_EQ(list_items(control_of(main, "SQLLIST")), tables) << "the dictionary logon lists no tables";
    EXPECT_EQ(designer().is_dirty, 0);
    EXPECT_EQ(driver.caption("formlink"), "Data Dictionary: [ staff ]");

    // The built definition: field rows 1-5 (dept; emp twice; orders twice),
    // its separators at rows 6, 9 and 13, the joins at rows 14 and 15.
    Rows saved = table_rows(area, "PANEL_TABLE");
    ASSERT_EQ(saved.size(), 15u);
    const std::string panel_ids[] = {"1", "2", "2", "3", "3"};
    const std::string sequences[] = {"1", "1", "2", "1", "2"};
    Rows fields;
    for (int i = 0; i < 5; ++i) {
        Row cells = saved[static_cast<size_t>(i)];
        cells.resize(10);
        fields.push_back({cells[2], panel_ids[i], number(cells[3]), number(cells[4]), number(cells[5]),
                          number(cells[6]), number(cells[7]), number(cells[8]), number(cells[9]), number(cells[9]),
                          sequences[i]});
    }
    Row dept_at = layout_row(dept), emp_at = layout_row(emp), orders_at = layout_row(orders);
    EXPECT_EQ(query(FORMS), rows_text({{"1", "staff"}}));
    EXPECT_EQ(query(PANELS), rows_text({{"1", "dept", "dept", "1"}, {"2", "emp", "emp", "1"},
                                        {"3", "orders", "orders", "1"}}));
    EXPECT_EQ(query(FIELDS), rows_text(fields));
    EXPECT_EQ(query(FORM_PANELS),
              rows_text({{"1", "1", "0", "0", "2", dept_at[0], dept_at[1], dept_at[2], dept_at[3], "1"},
                         {"2", "1", "0", "0", "3", emp_at[0], emp_at[1], emp_at[2], emp_at[3], "2"},
                         {"3", "1", "0", "0", "0", orders_at[0], orders_at[1], orders_at[2], orders_at[3], "3"}}));
    EXPECT_EQ(query(LINKS), rows_text({{"1", "1", "2", "deptno", "deptno", "1,", "8,", "2", "14", "", "1"},
                                       {"1", "2", "3", "empno", "empno", "1,", "3,", "2", "15", "", "2"},
                                       {"1", "3", "0", "", "", "", "", "0", "0", "", "3"}}))
        << "a panel without a link has a link row without destination";

    // New, then Open: the form is listed, and the sections come back but
    // for the cells the dictionary does not keep (Orders, PanelType, the
    // scroll positions) and with numbers for empty numeric cells.
    Items listed;
    command(driver, "IDM_F_NEW");
    command(driver, "IDM_F_OPEN");
    driver.then([&] { listed = list_items(control_of(driver.form("ddform"), "ID_DDFORM_LIST")); },
                [&] { return driver.form("ddform") != 0; });
    driver.click("ddform", "ID_OK").run();
    EXPECT_EQ(listed, Items{"staff"});
    Rows loaded = saved;
    for (int i = 0; i < 5; ++i) {
        Row& row = loaded[static_cast<size_t>(i)];
        row.resize(10);
        for (size_t column = 3; column < 10; ++column)
            row[column] = number(row[column]);
    }
    loaded[9].resize(4);
    EXPECT_EQ(table_rows(area, "PANEL_TABLE"), loaded);
    EXPECT_EQ(driver.caption("formlink"), "Data Dictionary: [ staff ]");
    EXPECT_EQ(designer().is_dirty, 0);

    in_dictionary_form("IDM_F_DELETE", "staff");
    driver.run();
    for (const char* table : {FORMS, PANELS, FIELDS, FORM_PANELS, LINKS})
        EXPECT_EQ(query(table), "") << table;
}

INSTANTIATE_TEST_SUITE_P(Engines, DataDictionaryEngines, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
