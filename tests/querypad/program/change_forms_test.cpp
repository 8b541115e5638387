// The modify menu and the insert form, on a copy of the sample database and
// on the PostgreSQL sample database: the statements the form writes, and
// what they do to the database, read back through the engine's own tool.
#include "change_forms_run.h"

#include "native_api.h"
#include "user/message_box_answers.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::Engine;
using Lines = std::vector<std::string>;

constexpr char INSERT_FORM[] = "sqlinval";

class QueryPadChangeForms : public testing_support::ChangeFormsRun {
protected:
    HWND open_insert_form(const std::string& table) { return open_on(table, "insertval", INSERT_FORM); }
    // Values typed into "input", each stored with Enter; an empty one only
    // moves on.
    void type_values(const Lines& values)
    {
        for (const std::string& value : values) {
            if (!value.empty())
                driver.type(INSERT_FORM, "input", value);
            driver.key(VK_RETURN);
        }
        driver.run();
    }
    // The rows of the grid's cells as the form holds them.
    void set_rows(HWND form, const std::vector<Lines>& rows)
    {
        for (size_t row = 0; row < rows.size(); ++row) {
            for (size_t column = 0; column < rows[row].size(); ++column)
                api_set_value(form, "table0", rows[row][column].c_str(), static_cast<int16_t>(row + 1),
                              static_cast<int16_t>(column + 1));
        }
    }
    Lines generated(HWND form, const std::vector<Lines>& rows)
    {
        while (api_get_row_count(form, "table0") > 0)
            api_delete_item(form, "table0", 1);
        set_rows(form, rows);
        press(form, "generate");
        return items(form, "sqlrequest");
    }
};

TEST_P(QueryPadChangeForms, TheMenuListsTablesAndViewsAndOpensTheBuilderItsEntryIsDroppedOn)
{
    Lines listed = items(modify_menu, "tablist");
    for (const char* entry : {"customer", "dept", "emp", "orders", "emp_dept"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), entry), listed.end()) << entry;

    driver.click_item(MENU, "tablist", static_cast<int>(std::find(listed.begin(), listed.end(), "dept") -
                                                         listed.begin()))
        .run();
    const struct {
        const char* dropped_on;
        const char* opens;
    } targets[] = {
        {"insertval", INSERT_FORM}, {"myival1", INSERT_FORM}, {"ival2", INSERT_FORM}, {"update", "sqlupdat"},
        {"delete", "sqldelet"},     {"info", "sqltinfo"},     {"INSERTVAL", nullptr}, {"bin", nullptr},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.dropped_on);
        driver.then([&] { dispatch_builder_form(modify_menu, 30, 32, MENU, target.dropped_on, ""); }).run();
        for (const char* form : {INSERT_FORM, "sqlupdat", "sqldelet", "sqltinfo"}) {
            HWND opened = driver.form(form);
            EXPECT_EQ(opened != 0, target.opens && std::string(form) == target.opens) << form;
            if (opened && std::string(form) == INSERT_FORM) {
                EXPECT_EQ(driver.value(INSERT_FORM, "titre0"), "dept") << "the selected entry";
            }
            if (opened)
                driver.then([opened] { api_close(opened); }).run();
        }
    }
    press(modify_menu, "close");
    EXPECT_EQ(driver.form(MENU), 0);
}

TEST_P(QueryPadChangeForms, TheInsertFormWritesOneStatementOfLiteralsPerTypedRow)
{
    HWND form = open_insert_form("customer");
    ASSERT_NE(form, 0);
    EXPECT_EQ(driver.value(INSERT_FORM, "titre0"), "customer");
    EXPECT_EQ(cell(form, "table0", 0, 1), "custno");
    EXPECT_EQ(cell(form, "table0", 0, 3), "city");

    // Values in columns 1 and 3, then in column 2 only.
    EXPECT_EQ(generated(form, {{"106", "", "Lyon"}, {"", "Nobody"}}),
              (Lines{"INSERT INTO customer (custno,city)", "  VALUES (106,'Lyon');", "INSERT INTO customer (name)",
                     "  VALUES ('Nobody');"}));
    // A row without values writes nothing.
    EXPECT_EQ(generated(form, {{"", "", ""}}), Lines{});

    // What a value typed on a text column (name) and on a number column
    // (custno) becomes.
    const struct {
        const char* typed;
        const char* written;
    } texts[] = {
        {"O'Brien", "'O''Brien'"},   {"O''Brien", "'O''Brien'"},   {"Not known", "'Not known'"},
        {"= 5", "'= 5'"},            {"like x", "'like x'"},       {"in (1)", "'in (1)'"},
        {"'Paris'", "'Paris'"},      {"\"Paris\"", "'Paris'"},     {"  padded\t", "'padded'"},
        {"null", "null"},            {"NULL", "NULL"},             {"nullable", "'nullable'"},
        {"~upper('x')", "upper('x')"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.typed);
        Lines lines = generated(form, {{" 7 ", text.typed}});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], std::string("  VALUES (7,") + text.written + ");");
    }

    // A "~" inside a value would be taken for an object reference: the
    // form says so and writes nothing.
    for (const char* typed : {"a~b~c", "~upper('~')"}) {
        SCOPED_TRACE(typed);
        size_t boxes = platform::shown_message_boxes().size();
        driver.answer_message_box(IDOK);
        EXPECT_EQ(generated(form, {{"7", "Smith"}, {"8", typed}}), Lines{});
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().text,
                  "The value of name holds a \"~\", which a statement cannot carry: nothing is written.");
    }

    // Lines stay below 256 characters: a value that would reach that starts
    // a line of its own, and the statement reads the same.
    std::string long_name(200, 'n'), long_city(200, 'c');
    Lines lines = generated(form, {{"8", long_name, long_city}});
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_LT(line.size(), 256u);
    EXPECT_EQ(lines[1] + lines[2], "  VALUES (8,'" + long_name + "','" + long_city + "');");
}

TEST_P(QueryPadChangeForms, TypedRowsAreStoredAsTypedAndTheResultWindowShowsTheTable)
{
    HWND form = open_insert_form("customer");
    ASSERT_NE(form, 0);
    type_values({"106", "O'Neil", "Lyon", "", "", ""});
    EXPECT_EQ(api_get_current_row(form, "table0"), 2) << "Enter on the last cell adds a row";
    EXPECT_EQ(api_get_current_column(form, "table0"), 1);
    type_values({"107", "Nobody", "Not known"});
    EXPECT_EQ(api_get_current_column(form, "table0"), 4);
    press(form, "execute");

    EXPECT_EQ(database->tool("select custno, name, city from customer where custno > 105 order by custno;"),
              "106\tO'Neil\tLyon\r\n107\tNobody\tNot known\r\n");
    expect_result_window_shows("customer");
}

// A cell of a grid ends at the data separator: a value holding one would
// spread over the next cells and shift the values typed there. The value
// editors of the insert and update forms keep it and store nothing.
TEST_P(QueryPadChangeForms, AValueHoldingTheDataSeparatorStaysInTheEditorAndNoCellChanges)
{
    const struct {
        const char* target;
        const char* form;
        const char* editor;
        int16_t column;
    } forms[] = {{"insertval", INSERT_FORM, "input", 2}, {"update", "sqlupdat", "editable0", 1}};
    for (const auto& change : forms) {
        SCOPED_TRACE(change.form);
        HWND form = open_on("dept", change.target, change.form);
        ASSERT_NE(form, 0);
        api_set_position(form, "table0", 1, change.column);
        driver.type(change.form, change.editor, "R&D; Labs").key(VK_RETURN).run();
        EXPECT_EQ(driver.value(change.form, change.editor), "R&D; Labs");
        EXPECT_EQ(api_get_current_column(form, "table0"), change.column);
        for (int16_t column = 1; column <= api_get_column_count(form, "table0"); ++column)
            EXPECT_EQ(cell(form, "table0", 1, column), "") << "column " << column;
        driver.then([form] { api_close(form); }).run();
    }
}

TEST_P(QueryPadChangeForms, WithoutATableTheInsertFormAsksForOneWithARowForValues)
{
    // Nothing selected in the list: the table is chosen in the table
    // selection, which the form opens at its start.
    driver.then([this] { dispatch_builder_form(modify_menu, 30, 32, MENU, "insertval", ""); });
    driver.then([] {}, [this] { return driver.form("sqltasel") != 0; });
    driver.then([this] {
        HWND chooser = driver.form("sqltasel");
        Lines listed = items(chooser, "tablelist");
        auto entry = std::find(listed.begin(), listed.end(), "dept");
        ASSERT_NE(entry, listed.end());
        api_set_position(chooser, "tablelist", static_cast<int16_t>(entry - listed.begin() + 1), 1);
        api_click(chooser, API_OBJECT_ID(7));
    });
    driver.run();
    HWND form = driver.form(INSERT_FORM);
    ASSERT_NE(form, 0);
    EXPECT_EQ(driver.form("sqltasel"), 0);
    EXPECT_EQ(driver.value(INSERT_FORM, "titre0"), "dept");
    EXPECT_EQ(cell(form, "table0", 0, 2), "dname");
    EXPECT_EQ(api_get_row_count(form, "table0"), 1);
}

TEST_P(QueryPadChangeForms, AFailedInsertStopsThereAndOpensNoResultWindow)
{
    HWND form = open_insert_form("customer");
    ASSERT_NE(form, 0);
    // The second row repeats a key.
    set_rows(form, {{"108", "First"}, {"100", "Repeated"}, {"109", "Never"}});
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    press(form, "execute");
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1) << "the refusal is told";
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
    EXPECT_NE(platform::shown_message_boxes().back().text.find("custno"), std::string::npos)
        << "in the engine's words: " << platform::shown_message_boxes().back().text;
    EXPECT_EQ(database->tool("select custno from customer where custno > 105 or name = 'Repeated' order by custno;"),
              "108\r\n");
    EXPECT_EQ(driver.form("sqlresu"), 0);
}

// The insert form on a table whose name and columns are no plain
// identifiers (a blank, a quote, upper case, a word of SQL, the data
// separator).
class QueryPadInsertOfOddNames : public QueryPadChangeForms {
protected:
    void prepare_database() override
    {
        ASSERT_EQ(database->tool("CREATE TABLE \"Order Lines\" (\"line no\" integer, \"it's\" varchar(20),"
                                 " \"Qty\" integer, \"order\" integer);"),
                  "");
        ASSERT_EQ(database->tool("CREATE TABLE \"Lines;2\" (n integer);"), "");
    }
};

// A table list's entry is a name whole: the data separator in it ends no
// field there, in the modify menu's list or in the table selection.
TEST_P(QueryPadInsertOfOddNames, ATableWhoseNameHoldsTheDataSeparatorIsTheOneChosen)
{
    HWND form = open_insert_form("Lines;2");
    ASSERT_NE(form, 0);
    EXPECT_EQ(driver.value(INSERT_FORM, "titre0"), "Lines;2");
    EXPECT_EQ(cell(form, "table0", 0, 1), "n");
    set_rows(form, {{"7"}});
    press(form, "execute");
    EXPECT_EQ(database->tool("select n from \"Lines;2\";"), "7\r\n");

    api_display(form, "titre0", "");
    driver.click(INSERT_FORM, "titre0");
    driver.then([] {}, [this] { return driver.form("sqltasel") != 0; });
    driver.then([this] {
        HWND chooser = driver.form("sqltasel");
        Lines listed = items(chooser, "tablelist");
        auto entry = std::find(listed.begin(), listed.end(), "Lines;2");
        ASSERT_NE(entry, listed.end());
        api_set_position(chooser, "tablelist", static_cast<int16_t>(entry - listed.begin() + 1), 1);
        api_click(chooser, API_OBJECT_ID(7));
    });
    driver.run();
    EXPECT_EQ(driver.form("sqltasel"), 0);
    EXPECT_EQ(driver.value(INSERT_FORM, "titre0"), "Lines;2");
}

TEST_P(QueryPadInsertOfOddNames, TheTypedRowsAreInserted)
{
    HWND form = open_insert_form("Order Lines");
    ASSERT_NE(form, 0);
    set_rows(form, {{"1", "O'Hara", "2", "10"}, {"2", "", "", "20"}});
    press(form, "execute");
    EXPECT_EQ(database->tool("select \"line no\", \"it's\", \"Qty\", \"order\" from \"Order Lines\" order by 1;"),
              "1\tO'Hara\t2\t10\r\n2\t\t\t20\r\n");
}

// A value as long as a cell holds (255 characters) goes into its column
// whole, though its VALUES line is longer than one read of a list item;
// a longer one would be cut where the cell is read, so the editor keeps it.
class QueryPadInsertOfLongValues : public QueryPadChangeForms {
protected:
    void prepare_database() override
    {
        ASSERT_EQ(database->tool("CREATE TABLE notes (id integer, body varchar(400));"), "");
    }
};

TEST_P(QueryPadInsertOfLongValues, AValueOfACellsLengthIsInsertedWholeAndALongerOneIsNotTaken)
{
    HWND form = open_insert_form("notes");
    ASSERT_NE(form, 0);
    std::string longest;
    for (int i = 0; i < 255; ++i)
        longest += static_cast<char>('a' + i % 26);
    type_values({"1"});
    driver.type(INSERT_FORM, "input", longest + "z").key(VK_RETURN).run();
    EXPECT_EQ(driver.value(INSERT_FORM, "input"), longest + "z");
    EXPECT_EQ(cell(form, "table0", 1, 2), "");
    api_display(form, "input", "");
    type_values({longest});
    press(form, "execute");
    EXPECT_EQ(database->tool("select id, body from notes;"), "1\t" + longest + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryPadInsertOfLongValues, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

INSTANTIATE_TEST_SUITE_P(Engines, QueryPadInsertOfOddNames, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

INSTANTIATE_TEST_SUITE_P(Engines, QueryPadChangeForms, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
