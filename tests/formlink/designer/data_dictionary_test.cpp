// Designs kept in the data dictionary: Save, Open and Delete with the
// check item "ID_DD_ENABLED" set, through the dictionary logon and the
// form "ddform", on SQLite and PostgreSQL; the rows the dictionary holds
// read back with the engine's own tool; a save that fails keeps the stored
// form; texts with quotes; the options form's sessions.
#include "three_panel_design.h"

#include "dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formlink_testing;
using testing_support::Engine;
using Items = std::vector<std::string>;
constexpr int DEPT_DNAME = 2;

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

// The chosen item numbers of table k, empty cells skipped.
Items chosen_items(HWND area, int table)
{
    Items items;
    for (int row = 1; row <= api_get_row_count(area, "FORM_SELFIELDS_TEMP"); ++row)
        if (std::string item = cell(area, "FORM_SELFIELDS_TEMP", row, table); !item.empty())
            items.push_back(item);
    return items;
}

// What the design area shows: per table window its place, table, fields
// and chosen items, and the joins in use.
Rows shown_design(HWND main, HWND area)
{
    Rows shown;
    for (int row = 1; row <= api_get_row_count(main, "HIDDEN_TABLE_FORM"); ++row) {
        auto window = static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2)));
        Row line = layout_row(window);
        line.push_back(cell(main, "HIDDEN_TABLE_FORM", row, 1));
        for (const std::string& field : list_items(field_list(window)))
            line.push_back(field);
        line.push_back("chosen:");
        for (const std::string& item : chosen_items(area, row))
            line.push_back(item);
        shown.push_back(line);
    }
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use)
            shown.push_back({std::to_string(find_table_window_row(join->source_window)),
                             std::to_string(join->source_item),
                             std::to_string(find_table_window_row(join->destination_window)),
                             std::to_string(join->destination_item), std::to_string(join->relation)});
    }
    return shown;
}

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
    Rows design = shown_design(main, area);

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
    EXPECT_EQ(shown_design(main, area), design) << "the same windows, key marks, chosen fields and joins";
    EXPECT_EQ(driver.caption("formlink"), "Data Dictionary: [ staff ]");
    EXPECT_EQ(designer().is_dirty, 0);

    in_dictionary_form("IDM_F_DELETE", "staff");
    driver.run();
    for (const char* table : {FORMS, PANELS, FIELDS, FORM_PANELS, LINKS})
        EXPECT_EQ(query(table), "") << table;
}

// The captions and texts of the boxes shown since the count was `from`.
std::vector<std::pair<std::string, std::string>> captioned_boxes_since(size_t from)
{
    std::vector<std::pair<std::string, std::string>> boxes;
    const auto& shown = platform::shown_message_boxes();
    for (size_t i = from; i < shown.size(); ++i)
        boxes.emplace_back(shown[i].caption, shown[i].text);
    return boxes;
}

TEST_F(DataDictionary, EdgeCasesOfTheStore)
{
    open_three_panels();
    use_dictionary();
    in_dictionary_form("IDM_F_SAVEAS", "staff", true);
    driver.run();
    size_t boxes = platform::shown_message_boxes().size();
    in_dictionary_form("IDM_F_SAVEAS", "staff");
    driver.run();
    EXPECT_EQ(boxes_since(boxes), Items{}) << "an existing form is replaced without a question";
    EXPECT_EQ(query(FORMS), rows_text({{"2", "staff"}})) << "one form, with a new id";
    EXPECT_EQ(query(PANELS), rows_text({{"4", "dept", "dept", "2"}, {"5", "emp", "emp", "2"},
                                        {"6", "orders", "orders", "2"}}));
    EXPECT_EQ(query("SELECT DISTINCT PanelID FROM znl_fields ORDER BY PanelID;"), rows_text({{"4"}, {"5"}, {"6"}}));

    // An empty name is a name like any other.
    in_dictionary_form("IDM_F_SAVEAS", "");
    driver.run();
    EXPECT_EQ(query(FORMS), rows_text({{"2", "staff"}, {"3", ""}}));

    // A name the dictionary lacks: the warning, and the design stays.
    Rows design = table_rows(area, "PANEL_TABLE");
    boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    in_dictionary_form("IDM_F_OPEN", "nothing");
    driver.run();
    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(captioned_boxes_since(boxes),
              (std::vector<Box>{{"Tervanne", "The form 'nothing' does not exist in the Data Dictionary!"}}));
    EXPECT_EQ(driver.caption("formlink"), "Data Dictionary: [  ]");
    EXPECT_EQ(table_rows(area, "PANEL_TABLE"), design);
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 3);

    // Deleting a form also deletes the panel of id 0 that its link row
    // without destination names.
    EXPECT_EQ(query("INSERT INTO znl_panels VALUES (0, 'stray', 'none', 9);"), "");
    in_dictionary_form("IDM_F_DELETE", "staff");
    driver.run();
    EXPECT_EQ(query(FORMS), rows_text({{"3", ""}}));
    EXPECT_EQ(query(PANELS), rows_text({{"7", "dept", "dept", "3"}, {"8", "emp", "emp", "3"},
                                        {"9", "orders", "orders", "3"}}));
}

// dept links to emp and to orders: the dictionary keeps one destination a
// panel, so it refuses the design with a warning and stores nothing, where
// it stored the form without orders and its fields; the design stays
// unsaved, and a file keeps it whole.
TEST_F(DataDictionary, APanelLinkedToTwoPanelsIsNotStoredInPart)
{
    open_tables(3);
    drag_field(driver, dept, DEPT_DEPTNO, emp, EMP_DEPTNO);
    // From another field of dept: two presses on one field make a double click.
    drag_field(driver, dept, DEPT_DNAME, orders, ORDERS_EMPNO);
    for (auto [window, item] : {std::pair{dept, DEPT_DEPTNO}, {emp, EMP_EMPNO}, {orders, ORDERS_ORDERNO}})
        double_click_field(driver, window, item);
    driver.run();
    use_dictionary();
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    in_dictionary_form("IDM_F_SAVEAS", "fan", true);
    driver.run();
    auto told = captioned_boxes_since(boxes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "Tervanne");
    EXPECT_NE(told[0].second.find("its panel 'dept' links to more than one panel"), std::string::npos)
        << told[0].second;
    for (const char* table : {FORMS, PANELS, FIELDS, FORM_PANELS, LINKS})
        EXPECT_EQ(query(table), "") << table;
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");
}

TEST_F(DataDictionary, QuotesInNamesStayInTheirTexts)
{
    open_three_panels();
    define_form();
    choose_table("orders");
    retype("FORM_PANEL", "Customer's");
    driver.click("genform", "ID_OK");
    use_dictionary();
    const std::string condition = "x' or '1'='1";
    in_dictionary_form("IDM_F_SAVEAS", "keep", true);
    in_dictionary_form("IDM_F_SAVEAS", condition);
    in_dictionary_form("IDM_F_DELETE", condition);
    driver.run();
    EXPECT_EQ(query(FORMS), rows_text({{"1", "keep"}})) << "the delete removed only its own form";
    EXPECT_EQ(query("SELECT PanelName FROM znl_panels ORDER BY PanelID;"),
              rows_text({{"dept"}, {"emp"}, {"Customer's"}}));

    command(driver, "IDM_F_NEW");
    in_dictionary_form("IDM_F_OPEN", "keep");
    driver.run();
    Rows loaded = table_rows(area, "PANEL_TABLE");
    ASSERT_GE(loaded.size(), 5u);
    EXPECT_EQ(loaded[3].at(0), "Customer's");
    EXPECT_EQ(loaded[7].at(1), "Customer's") << "the link to it";
}

// A table name in ZnlSeedN goes into the statements as it stands, so one
// that is more than a name ("znl_forms --" made every clause after it a
// comment) is told at the logon and not used; plain names, a schema's
// among them, still are.
TEST_F(DataDictionary, ATableNameThatIsNotANameIsNotUsed)
{
    ASSERT_EQ(query("INSERT INTO znl_forms VALUES (7, 'keep');"), "");
    ASSERT_EQ(query("UPDATE ZnlSeedN SET SQLTblName = 'znl_forms --' WHERE Number = 503;"), "");
    use_dictionary();
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    driver.answer_message_box(IDOK);
    in_dictionary_form("IDM_F_DELETE", "other", true);
    driver.run();
    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(captioned_boxes_since(boxes),
              (std::vector<Box>{
                  {"Tervanne", "The Data Dictionary's table 503 in ZnlSeedN, 'znl_forms --', is not a table name; "
                               "it is not used."},
                  {"Tervanne", "The form 'other' does not exist in the Data Dictionary!"}}));
    EXPECT_EQ(query(FORMS), rows_text({{"7", "keep"}})) << "no statement reached another form";

    ASSERT_EQ(query("UPDATE ZnlSeedN SET SQLTblName = 'main.znl_forms' WHERE Number = 503;"), "");
    dd_load_table_names();
    EXPECT_EQ(designer().dictionary_tables.forms, "main.znl_forms");
    in_dictionary_form("IDM_F_DELETE", "keep");
    driver.run();
    EXPECT_EQ(query(FORMS), "") << "a name with its schema works as before";
}

TEST_F(DataDictionary, AFailingSaveKeepsTheStoredFormAndTheDirtyFlag)
{
    open_three_panels();
    use_dictionary();
    in_dictionary_form("IDM_F_SAVEAS", "staff", true);
    driver.run();
    std::string forms = query(FORMS), panels = query(PANELS), links = query(LINKS);
    ASSERT_EQ(query("DROP TABLE znl_fields;"), "");
    designer().is_dirty = 1;
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    command(driver, "IDM_F_SAVE").run();
    std::vector<std::pair<std::string, std::string>> shown = captioned_boxes_since(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Tervanne");
    EXPECT_EQ(shown[0].second, "The form 'staff' could not be stored in the Data Dictionary!\r\r The form stored "
                               "before is kept.");
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_EQ(query(FORMS), forms);
    EXPECT_EQ(query(PANELS), panels);
    EXPECT_EQ(query(LINKS), links);
}

TEST_F(DataDictionary, AFormReadInPartIsNotTakenForTheStoredOne)
{
    open_three_panels();
    use_dictionary();
    in_dictionary_form("IDM_F_SAVEAS", "staff", true);
    driver.run();
    std::string forms = query(FORMS), panels = query(PANELS);
    ASSERT_EQ(query("DROP TABLE znl_fields;"), "");
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    in_dictionary_form("IDM_F_OPEN", "staff");
    driver.run();
    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(captioned_boxes_since(boxes),
              (std::vector<Box>{{"Tervanne", "The form 'staff' could not be read from the Data Dictionary!"}}));
    EXPECT_EQ(std::string(designer().design_name), UNTITLED_DESIGN) << "a Save asks for a name";
    EXPECT_EQ(designer().name_is_dictionary, 0);
    EXPECT_EQ(query(FORMS), forms);
    EXPECT_EQ(query(PANELS), panels);
}

TEST_F(DataDictionary, ASaveCancelledInTheFormKeepsTheDesignUnsaved)
{
    open_tables(1);
    use_dictionary();
    command(driver, "IDM_F_SAVE");
    answer_logon(driver, database.connect_texts());
    driver.click("ddform", "ID_CANCEL").run();
    EXPECT_EQ(designer().is_dirty, 1);
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDCANCEL);
    command(driver, "IDM_F_EXIT").run();
    EXPECT_EQ(boxes_since(boxes),
              Items{"The file 'Untitled.ZFD' has changed!\r\r Do you want to save the changes?"});
    EXPECT_TRUE(driver.is_running());
    EXPECT_EQ(query(FORMS), "");
}

// The logon and the dictionary form answer Enter as their OK and Esc as
// their Cancel, as a dialog does.
TEST_F(DataDictionary, EnterInTheLogonAndTheFormIsTheirOkAndEscTheirCancel)
{
    open_three_panels();
    use_dictionary();
    command(driver, "IDM_F_SAVE");
    testing_support::ConnectTexts texts = database.connect_texts();
    driver.type("logon", "ID_LOGON_DATABASE", texts.database);
    if (!texts.server.empty())
        driver.type("logon", "ID_LOGON_SERVERNAME", texts.server);
    driver.key(VK_RETURN);
    retype("ID_DDFORM_NAME", "never", "ddform");
    driver.key(VK_ESCAPE).run();
    EXPECT_EQ(driver.form("logon"), 0);
    EXPECT_EQ(driver.form("ddform"), 0);
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_EQ(query(FORMS), "");

    command(driver, "IDM_F_SAVE");
    retype("ID_DDFORM_NAME", "staff", "ddform");
    driver.key(VK_RETURN).run();
    EXPECT_EQ(driver.form("ddform"), 0);
    EXPECT_EQ(query(FORMS), rows_text({{"1", "staff"}}));
    EXPECT_EQ(designer().is_dirty, 0);

    // The storage options: Esc keeps the mode (files), Enter takes the one
    // checked.
    ASSERT_EQ(designer().storage.file, 1);
    command(driver, "IDM_STORAGE");
    driver.click("foption", "ID_FOPTION_BOTH").key(VK_ESCAPE).run();
    EXPECT_EQ(driver.form("foption"), 0);
    EXPECT_EQ(designer().storage.both, 0);
    command(driver, "IDM_STORAGE");
    driver.click("foption", "ID_FOPTION_BOTH");
    driver.type("foption", "ID_FOPTION_S_DATABASE", texts.database);
    driver.type("foption", "ID_FOPTION_DD_DATABASE", texts.database).key(VK_RETURN).run();
    EXPECT_EQ(driver.form("foption"), 0);
    EXPECT_EQ(designer().storage.both, 1);
}

int session_windows()
{
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counted) noexcept -> BOOL {
            char name[32] = "";
            GetClassName(window, name, sizeof name);
            if (std::string(name) == "ZnlSqlSession")
                ++*static_cast<int*>(lparam_to_pointer(counted));
            return TRUE;
        },
        pointer_to_lparam(&count));
    return count;
}

TEST_F(DataDictionary, TheOptionsFormSetsTheModeAndReplacesItsSessions)
{
    std::string path = database.connect_texts().database;
    bool is_greyed = false;
    auto press_ok = [&](const char* mode) {
        command(driver, "IDM_STORAGE");
        driver.click("foption", mode);
        driver.then([&] { is_greyed = !IsWindowEnabled(control_of(driver.form("foption"), "ID_FOPTION_DD_DATABASE")); },
                    [&] { return driver.form("foption") != 0; });
        driver.type("foption", "ID_FOPTION_S_DATABASE", path);
        driver.type("foption", "ID_FOPTION_DD_DATABASE", path);
        driver.click("foption", "ID_OK").run();
    };
    press_ok("ID_FOPTION_FILE");
    EXPECT_TRUE(is_greyed) << "files alone need no dictionary logon";
    EXPECT_EQ(designer().storage.file, 1);
    EXPECT_EQ(designer().storage.both, 0);
    press_ok("ID_FOPTION_BOTH");
    int sessions = session_windows();
    for (int i = 0; i < 4; ++i)
        press_ok("ID_FOPTION_BOTH");
    EXPECT_FALSE(is_greyed);
    EXPECT_EQ(designer().storage.both, 1);
    EXPECT_EQ(session_windows(), sessions);
    EXPECT_NE(api_sql_session_msg10(main, designer().dictionary_session), 0) << "the dictionary session works";

    // The dictionary alone greys the data server's logon: the session of
    // another data server than the default, whose tables the main form
    // lists, stays.
    auto reached = [&] {
        char database[256] = "";
        api_sql_get_text(main, designer().data_session, database);
        return std::string(database);
    };
    std::string default_source = reached();
    testing_support::TestDatabase other(Engine::Sqlite, testing_support::Content::Sample);
    command(driver, "IDM_CONNECT_SERVER");
    answer_logon(driver, other.connect_texts()).run();
    std::string listed = reached();
    ASSERT_NE(listed, default_source);
    press_ok("ID_FOPTION_DATA");
    EXPECT_EQ(designer().storage.dictionary, 1);
    EXPECT_EQ(reached(), listed);
    EXPECT_NE(api_sql_session_msg10(main, designer().dictionary_session), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataDictionaryEngines, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
