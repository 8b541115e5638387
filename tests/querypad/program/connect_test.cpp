// Connecting from QUERYPAD's main menu, on SQLite (the sample database, the
// default data source of a fresh Windows directory) and PostgreSQL: the
// profile of the session's kind is loaded and "DBTABLES" holds what its
// catalog request lists through the engine's own tool; a table list built
// from it shows a table's or a view's information.
#include "builder_handover.h"
#include "catalog_lists.h"
#include "data_source_profiles.h"
#include "querypad_run.h"
#include "support/test_databases.h"
#include "table_information.h"

#include "native_api.h"
#include "user/message_box_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;
using testing_support::lines_of;

// Presses "connect" on the main form and compares the rows the program then holds with the output
// of the profile's own catalog request, run through the engine's command-line tool. A second test
// builds a list form from those rows and opens table information from it by double click and by
// drag. For that it puts tables_dispatcher in front of the dispatcher already installed, which is
// kept here and still serves the other forms. A separate fixture connects to a database file that
// is not there and expects one message box and an empty catalog.
NativeHandlerCall* s_builder = nullptr;

// The test's list form goes to the opener of table information, every
// other form to the builder.
int tables_dispatcher(HWND window, int16_t id, WORD event, const char* base_name, const char* first,
                      const char* second)
{
    // The form's base name decides, not its window: "sqltinfo", once opened, is another form, so
    // its events go on to the kept dispatcher.
    if (std::string(base_name) == "tables")
        return show_table_info_from_list(window, "tables", id, event, first);
    return s_builder(window, id, event, base_name, first, second);
}

// An empty database pointer means the SQLite run on the default data source; tool() and
// columns_of() choose their engine by that pointer, not by the parameter.
class QueryPadConnect : public testing_support::QueryPadRun, public testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Postgresql) {
            database = std::make_unique<TestDatabase>(Engine::Postgresql, Content::Sample);
            start(database->connect_texts());
        } else {
            start();
        }
    }
    std::string tool(const std::string& sql) const
    {
        // SQLite is asked on the sample file itself, since no copy was made for this fixture, so
        // statements passed here should only read.
        return database ? database->tool(sql)
                        : testing_support::sqlite3_output(testing_support::sample_database_file(), sql);
    }
    // The catalog's rows as "name TAB type" lines.
    std::vector<std::string> catalog_rows() const
    {
        std::vector<std::string> rows;
        // Rows count from 1. Joining name and type with a tab gives the form in which the tool
        // prints two columns, so the lists can be compared as they are.
        for (int row = 1; row <= api_get_row_count(menu, CATALOG_OBJECT); ++row) {
            char name[256], type[256];
            api_get_value(menu, CATALOG_OBJECT, name, static_cast<int16_t>(row), 1);
            api_get_value(menu, CATALOG_OBJECT, type, static_cast<int16_t>(row), 2);
            rows.push_back(std::string(name) + "\t" + type);
        }
        return rows;
    }
    std::vector<std::string> columns_of(const std::string& table) const
    {
        std::string sql = database ? "select column_name from information_schema.columns where table_name = '" +
                                         table + "' order by ordinal_position;"
                                   : "select name from pragma_table_info('" + table + "');";
        return lines_of(tool(sql));
    }

    std::unique_ptr<TestDatabase> database;
};

TEST_P(QueryPadConnect, ConnectListsTheCatalogOfTheProfileOfTheSessionsKind)
{
    driver.click("querypad", "connect").run();
    char request[PROFILE_LINE_SIZE];
    // The buffer is filled by this call alone, so a failure has to end the test before the request
    // is used.
    ASSERT_EQ(copy_profile_line(CATALOG_REQUEST_LINE, request), 1) << "the profile of the session's kind";
    EXPECT_EQ(builder_dialect(), BuilderDialect::Standard);
    std::vector<std::string> listed = lines_of(tool(std::string(request) + ";"));
    // Without a lower bound, two empty lists would pass the comparison that follows.
    EXPECT_GE(listed.size(), 5u);
    EXPECT_EQ(catalog_rows(), listed);
    EXPECT_EQ(driver.value("querypad", "wk"), " ");
    EXPECT_EQ(catalog_table_letter(), GetParam() == Engine::Postgresql ? 'B' : 'T');
    EXPECT_EQ(catalog_view_letter(), 'V');
}

TEST_P(QueryPadConnect, ATableListShowsATablesOrAViewsInformation)
{
    driver.click("querypad", "connect").run();
    HWND tables = open_tables_form();

    ASSERT_NE(tables, 0);
    // The former dispatcher is stored before the driver runs again, because tables_dispatcher
    // calls it for forms other than "tables".
    s_builder = set_native_dispatcher(tables_dispatcher);
    build_table_list(tables, "tables", catalog_table_letter(), catalog_view_letter());
    std::vector<std::string> names;
    // Only the part before the tab is kept: the list shows names without their types.
    for (const std::string& row : catalog_rows())
        names.push_back(row.substr(0, row.find('\t')));
    std::vector<std::string> items;
    for (int item = 1; item <= api_get_row_count(tables, "tables"); ++item) {
        char text[256];
        api_get_value(tables, "tables", text, static_cast<int16_t>(item), 1);
        items.push_back(text);
    }
    ASSERT_EQ(items, names) << "tables and views";
    ASSERT_GE(names.size(), 5u);
    // Positions here count from 0, as the driver's item calls expect, while api_get_value counts
    // from 1: the item read as row 1 has index 0. A missing name would give items.size().
    auto index_of = [&](const std::string& name) {
        return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    };

    driver.double_click_item("tables", "tables", index_of("emp")).run();
    ASSERT_NE(driver.form("sqltinfo"), 0);
    EXPECT_EQ(driver.value("sqltinfo", "tname"), "emp");
    EXPECT_EQ(driver.value("sqltinfo", "type"), "TABLE");
    EXPECT_EQ(lines_of(driver.value("sqltinfo", "fields")), columns_of("emp")) << "in catalog order";
    char handed_over[HANDOVER_TEXT_SIZE];
    get_handover_text(handed_over);
    EXPECT_STREQ(handed_over, "") << "the form emptied the hand-over text";
    // Closed so that the next check for "sqltinfo" can only find a form opened by the drag.
    api_close(driver.form("sqltinfo"));
    driver.run();

    driver.drag_item("tables", "tables", index_of("emp_dept"), "tables", "info").run();
    ASSERT_NE(driver.form("sqltinfo"), 0);
    EXPECT_EQ(driver.value("sqltinfo", "tname"), "emp_dept");
    EXPECT_EQ(driver.value("sqltinfo", "type"), "VIEW");
    EXPECT_EQ(lines_of(driver.value("sqltinfo", "fields")), columns_of("emp_dept"));
    api_close(driver.form("sqltinfo"));
    driver.run();

    // Two items apart: a press right after another at the same point makes
    // a double click.
    driver.drag_item("tables", "tables", index_of("dept"), "tables", "elsewhere")
        .click_item("tables", "tables", index_of("customer"))
        .run();
    EXPECT_EQ(driver.form("sqltinfo"), 0) << "a click and a drop elsewhere show nothing";
}

// A connect that reaches no database says why, in the session's words, and
// leaves the catalog empty.
class QueryPadConnectToMissingDatabase : public testing_support::QueryPadRun {
protected:
    void SetUp() override
    {
        testing_support::ConnectTexts missing;
        missing.server = "SQLITE";
        // The session still starts with this path; the failure is expected only at the click on
        // "connect".
        missing.database = testing_support::dos_path_of(ZENDREL_BINARY_DIR "/NO-SUCH.DB");
        start(missing);
    }
};

TEST_F(QueryPadConnectToMissingDatabase, ConnectTellsTheSessionsMessage)
{
    size_t boxes = platform::shown_message_boxes().size();
    // The answer is queued ahead of the click, because the box comes up while the driver runs.
    driver.answer_message_box(IDOK).click("querypad", "connect").run();
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
    EXPECT_EQ(box.caption, "!?!");
    EXPECT_NE(box.text.find("does not exist"), std::string::npos) << box.text;
    EXPECT_EQ(api_get_row_count(menu, CATALOG_OBJECT), 0);
}

// Both tests of this fixture run once per engine; the missing database has a plain fixture and
// runs once.
INSTANTIATE_TEST_SUITE_P(Engines, QueryPadConnect, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
