// Creating and dropping tables and views from QUERYPAD's main menu, on a
// copy of the sample database and on the PostgreSQL sample database: what
// the builder does is read back directly through the engine's own tool.
#include "builder_dispatch.h"
#include "catalog_lists.h"
#include "querypad_run.h"
#include "support/test_databases.h"

#include "native_api.h"
#include "user/message_box_answers.h"
#include "win/controls.h"
#include "win/user.h"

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
using Lines = std::vector<std::string>;

// Drives the create form and the two drop forms as a user would, with typing, clicks and drags,
// and then asks the engine's own tool what really exists. SetUp prepares a database with one extra
// table and a view on it, starts the program and connects, so the catalog already lists both when
// a test begins. The tests compare three places: the form's lists, the catalog held by the main
// menu, and the database itself. Message boxes are counted before and after each action, and their
// answers are queued before the action that raises them.
constexpr char CREATE_FORM[] = "sqlcreat";

// Each test builds its own TestDatabase in SetUp, so a table dropped in one test does not have to
// be restored for the next.
class QueryPadCreateAndDrop : public testing_support::QueryPadRun, public testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(GetParam(), Content::Sample);
        // The table comes first because the view selects from it, and both must exist before the
        // connect below reads the catalog. The tool prints nothing when the statements succeed;
        // other output ends the test here.
        ASSERT_EQ(database->tool("create table dropme (a integer);\ncreate view dropview as select a from dropme;"),
                  "");
        start(database->connect_texts());
        driver.click("querypad", "connect").run();
    }
    bool is_postgresql() const { return GetParam() == Engine::Postgresql; }

    Lines items(HWND form, const char* object) const { return testing_support::items_of(form, object); }
    // Looks in the catalog the program holds, not in the database, so it tells whether the main
    // menu's list was read again after a change. The comparison is exact, upper and lower case
    // included.
    bool catalog_lists(const std::string& name) const
    {
        for (int16_t row = 1; row <= api_get_row_count(menu, CATALOG_OBJECT); ++row) {
            // Emptied for each row, so that a name left from the row before cannot match.
            char cell[256] = "";
            api_get_value(menu, CATALOG_OBJECT, cell, row, 1);
            if (name == cell)
                return true;
        }
        return false;
    }
    bool database_has(const std::string& name) const
    {
        // Both queries count views as well as tables, so one check serves both drop forms. The
        // name is put into the literal as it stands and so must hold no single quote; the double
        // quotes of say "hi" need no care here.
        std::string sql = is_postgresql()
                              ? "select count(*) from information_schema.tables where table_name = '" + name + "';"
                              : "select count(*) from sqlite_master where name = '" + name + "';";
        return database->tool(sql) == "1\r\n";
    }
    // The column "name TAB type TAB not null" lines of the table, and its
    // indexes.
    Lines columns_of(const std::string& table) const
    {
        // The queries are shaped to print the same lines on both engines. PostgreSQL reports type,
        // length and precision apart, so they are put together: "character" with length 30 becomes
        // char(30), and "numeric" with 10 and 2 becomes numeric(10,2). SQLite returns the type as
        // it was declared, which only needs lower case.
        std::string sql =
            is_postgresql()
                ? "select column_name, case when data_type = 'character' then 'char(' || character_maximum_length || ')'"
                  " when data_type = 'numeric' then 'numeric(' || numeric_precision || ',' || numeric_scale || ')'"
                  " else data_type end, is_nullable = 'NO' from information_schema.columns where table_name = '" +
                      table + "' order by ordinal_position;"
                : "select name, lower(type), \"notnull\" = 1 from pragma_table_info('" + table + "');";
        Lines columns = lines_of(database->tool(sql));
        // Only the last character, the "not null" column, is changed: "id TAB integer TAB t" ends
        // in 1 afterwards. Lines from SQLite already end in 1 or 0 and pass unchanged.
        for (std::string& column : columns) {
            // psql writes truth as t and f, sqlite3 as 1 and 0.
            if (column.back() == 't' || column.back() == 'f')
                column.back() = column.back() == 't' ? '1' : '0';
        }
        return columns;
    }
    Lines indexes_of(const std::string& table) const
    {
        return lines_of(database->tool(
            is_postgresql() ? "select indexname from pg_indexes where tablename = '" + table + "';"
                            : "select name from sqlite_master where type = 'index' and tbl_name = '" + table + "';"));
    }
    void press(HWND form, const char* button)
    {
        driver.then([form, button] { api_click(form, button); }).run();
    }
    // The type chosen with a click on its item of "fieldtype", scrolled
    // into view first.
    void choose_type(HWND form, const std::string& type)
    {
        // A missing type ends this helper only, not the calling test, which goes on after the
        // recorded failure.
        Lines types = items(form, "fieldtype");
        auto found = std::find(types.begin(), types.end(), type);
        ASSERT_NE(found, types.end()) << type;
        // Counted from 0, which is what both LB_SETTOPINDEX and click_item take.
        auto item = static_cast<int16_t>(found - types.begin());
        driver.then([=] {
            auto list = static_cast<HWND>(api_get_object_hwnd(form, "fieldtype"));
            SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
        });
        driver.click_item(CREATE_FORM, "fieldtype", item).run();
    }
    // A press beside the list, so that the next press on it is not taken
    // for the second of a double click.
    void press_beside_list(const char* form) { driver.click(form, "listlabel").run(); }
    // The drop form of the drop menu's button, listing the catalog.
    HWND open_drop_form(const char* button, const char* form)
    {
        // The drop menu has to be open before its button can be clicked. The result is 0 when the
        // form did not open, which callers check first.
        driver.click("querypad", "drop").run();
        driver.click("sqldropm", button).run();
        return driver.form(form);
    }

    std::unique_ptr<TestDatabase> database;
};

TEST_P(QueryPadCreateAndDrop, ATableTypedIntoTheCreateFormIsCreatedWithItsIndex)
{
    driver.click("querypad", "create").run();
    HWND form = driver.form(CREATE_FORM);
    ASSERT_NE(form, 0);
    // Four columns are entered, and their definitions are stored in three ways: Enter in
    // "indexname", the "store" button and the "storenext" button.
    driver.type(CREATE_FORM, "dbname", "orders2").key(VK_RETURN);
    driver.type(CREATE_FORM, "fieldname", "id").run();
    choose_type(form, "integer");
    // The click on "fieldnull" gives the column its "not null". Enter in "indexname" stores the
    // definition, as no button is pressed before the next name is typed.
    driver.click(CREATE_FORM, "fieldnull").type(CREATE_FORM, "indexname", "ix_orders2_id").key(VK_RETURN).run();
    driver.type(CREATE_FORM, "fieldname", "name").run();
    // No length is typed for this column, and the form writes char(30) of its own accord.
    choose_type(form, "char");
    driver.click(CREATE_FORM, "store").run();
    driver.type(CREATE_FORM, "fieldname", "amount").run();
    choose_type(form, "numeric");
    // Only the scale is typed; the precision of 10 in numeric(10,2) is the form's default.
    driver.type(CREATE_FORM, "scale", "2").click(CREATE_FORM, "storenext").run();
    driver.type(CREATE_FORM, "fieldname", "note").run();
    choose_type(form, "text");
    driver.click(CREATE_FORM, "store").run();
    // The last definition, dragged onto the bin, is not created.
    driver.drag_cell(CREATE_FORM, "resultable", 4, 1, CREATE_FORM, "bin").run();
    press(form, "execute");

    // With the fourth definition gone, "amount" is the last column and carries no comma. The index
    // is a statement of its own after the table, so it can only succeed once the table exists.
    EXPECT_EQ(items(form, "sqlrequest"),
              (Lines{"create table orders2 (", "id integer not null,", "name char(30),", "amount numeric(10,2)", "    );",
                     "create index ix_orders2_id on orders2(id);"}));
    // Read from the engine, so this shows that the statements were executed and not merely written
    // into the form.
    EXPECT_EQ(columns_of("orders2"),
              (Lines{"id\tinteger\t1", "name\tchar(30)\t0", "amount\tnumeric(10,2)\t0"}));
    EXPECT_EQ(indexes_of("orders2"), (Lines{"ix_orders2_id"}));
    EXPECT_TRUE(catalog_lists("orders2")) << "the main menu's catalog is read again";
    HWND insert_form = driver.form("sqlinval");
    ASSERT_NE(insert_form, 0) << "the insert form opens on the new table";
    EXPECT_EQ(driver.value("sqlinval", "titre0"), "orders2");

    // A second time the table exists: its statement fails, which is told
    // in the engine's words, and neither the index nor the insert form
    // follows.
    api_close(insert_form);
    driver.run();
    // The insert form must be gone before the second run; otherwise the later check that none
    // opened would find the old one.
    ASSERT_EQ(driver.form("sqlinval"), 0);
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    press(form, "execute");
    // Exactly one more box: had execution gone on to the index, whose name is also taken, a second
    // refusal would be expected.
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
    EXPECT_NE(platform::shown_message_boxes().back().text.find("already exists"), std::string::npos)
        << platform::shown_message_boxes().back().text;
    // rfind with position 0 matches only at the start, so this asks whether the text begins with
    // the create statement.
    EXPECT_EQ(driver.value(CREATE_FORM, "sqlrequest2").rfind("create table orders2 (", 0), 0u)
        << "execution stopped at the failed statement";
    EXPECT_EQ(driver.form("sqlinval"), 0);
    EXPECT_EQ(indexes_of("orders2"), (Lines{"ix_orders2_id"}));
}

TEST_P(QueryPadCreateAndDrop, ADroppedViewAndTableAreGoneFromTheDatabaseAndTheList)
{
    // The view stands before the table on purpose: it selects from dropme, and PostgreSQL refuses
    // a plain drop of a table that a view depends on.
    const struct {
        const char* button;
        const char* form;
        const char* target;
        const char* entry;
        const char* warning;
    } kinds[] = {
        {"dropviews", "sqldview", "dropview", "dropview",
         "View is about to be dropped. If you had not foreseen that, please cancel now."},
        {"droptables", "sqldtabl", "droptable", "dropme",
         "Table is about to be dropped. If you had not foreseen that, please cancel now."},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.form);
        HWND form = open_drop_form(kind.button, kind.form);
        ASSERT_NE(form, 0);
        Lines listed = items(form, "list");
        auto entry = std::find(listed.begin(), listed.end(), kind.entry);
        ASSERT_NE(entry, listed.end());
        // emp_dept is a view, so it is expected once in the view form and not at all in the table
        // form.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "emp_dept"),
                  std::string(kind.form) == "sqldview" ? 1 : 0)
            << "a form lists its own kind only";
        int item = static_cast<int>(entry - listed.begin());

        // Cancel changes nothing.
        api_display(form, "tempo", "kept");
        // "tempo" was given a marker text just before; finding it unchanged after Cancel shows
        // that the refused drop did not write to that field.
        size_t boxes = platform::shown_message_boxes().size();
        driver.answer_message_box(IDCANCEL).drag_item(kind.form, "list", item, kind.form, kind.target).run();
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "LAST WARNING");
        EXPECT_EQ(platform::shown_message_boxes().back().text, kind.warning);
        EXPECT_EQ(driver.value(kind.form, "tempo"), "kept");
        // The whole list is compared, order included, which also keeps the index in item valid for
        // the second drag.
        EXPECT_EQ(items(form, "list"), listed);
        EXPECT_TRUE(database_has(kind.entry));

        // OK drops it.
        press_beside_list(kind.form);
        driver.answer_message_box(IDOK).drag_item(kind.form, "list", item, kind.form, kind.target).run();
        // The drop is checked in the database, in the form's list and in the main menu's catalog,
        // since each could be left behind on its own. The list must be shorter by exactly one, so
        // no other entry went with it.
        EXPECT_FALSE(database_has(kind.entry));
        Lines left = items(form, "list");
        EXPECT_EQ(std::count(left.begin(), left.end(), kind.entry), 0);
        EXPECT_EQ(left.size(), listed.size() - 1);
        EXPECT_FALSE(catalog_lists(kind.entry));
        api_close(form);
        driver.run();
    }
}

// Rows of emp name their department, so the engine refuses to drop dept:
// the refusal is told after the warning, and dept stays listed.
TEST_P(QueryPadCreateAndDrop, ARefusedDropIsToldAndTheTableStaysListed)
{
    HWND form = open_drop_form("droptables", "sqldtabl");
    ASSERT_NE(form, 0);
    Lines listed = items(form, "list");
    auto entry = std::find(listed.begin(), listed.end(), "dept");
    ASSERT_NE(entry, listed.end());
    size_t boxes = platform::shown_message_boxes().size();
    // Two answers are queued because two boxes are expected in turn: OK to the warning lets the
    // drop go ahead, and the second OK closes the refusal.
    driver.answer_message_box(IDOK)
        .answer_message_box(IDOK)
        .drag_item("sqldtabl", "list", static_cast<int>(entry - listed.begin()), "sqldtabl", "droptable")
        .run();
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 2) << "the warning, then the refusal";
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
    EXPECT_FALSE(platform::shown_message_boxes().back().text.empty());
    EXPECT_TRUE(database_has("dept"));
    // The refused table must still be listed in its old place, so the form may not take the entry
    // out before the engine has accepted the statement.
    EXPECT_EQ(items(form, "list"), listed);
}

// The object's name alone decides whether the question is asked: it must contain "drop" in lower
// case, anywhere in it. So "mydropper" asks, while "Drop" does not.
TEST_P(QueryPadCreateAndDrop, OnlyANameHoldingDropAsksAndNothingSelectedAsksNothing)
{
    HWND form = open_drop_form("droptables", "sqldtabl");
    ASSERT_NE(form, 0);
    Lines listed = items(form, "list");
    size_t boxes = platform::shown_message_boxes().size();
    // Nothing selected: no question, nothing dropped.
    driver.then([&] { dispatch_builder_form(form, 30, 32, "sqldtabl", "droptable", ""); }).run();
    // The drop target was right but no entry was selected, so the form has nothing to ask about.
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes);
    EXPECT_TRUE(database_has("dropme"));

    auto entry = std::find(listed.begin(), listed.end(), "dropme");
    ASSERT_NE(entry, listed.end());
    // An entry is selected first, so that the names which ask nothing below do so because of their
    // spelling and not for want of a selection.
    driver.click_item("sqldtabl", "list", static_cast<int>(entry - listed.begin())).run();
    const struct {
        const char* dropped;
        bool asks;
    } names[] = {{"mydropper", true}, {"drop", true}, {"INFO", false}, {"Drop", false}, {"list", false}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.dropped);
        size_t before = platform::shown_message_boxes().size();
        // An answer is queued only where a box is expected. Cancel keeps dropme in place, so the
        // following names meet the same selection.
        if (name.asks)
            driver.answer_message_box(IDCANCEL);
        driver.then([&] { dispatch_builder_form(form, 30, 32, "sqldtabl", name.dropped, ""); }).run();
        EXPECT_EQ(platform::shown_message_boxes().size() - before, name.asks ? 1u : 0u);
        // "INFO" is in the list of names too: in capitals it must not open the table information.
        EXPECT_EQ(driver.form("sqltinfo"), 0);
    }
    // "info" itself shows the table's columns.
    press_beside_list("sqldtabl");
    // The entry's old index still holds, as the cancelled questions above removed nothing from the
    // list.
    driver.drag_item("sqldtabl", "list", static_cast<int>(entry - listed.begin()), "sqldtabl", "info").run();
    EXPECT_NE(driver.form("sqltinfo"), 0);
    EXPECT_TRUE(database_has("dropme"));
}

// A catalog name that is no plain identifier names its own table in the
// drop statement: a blank, a double quote, and (on PostgreSQL, which folds
// unquoted names to lower case) capitals that would name "notes" instead.
TEST_P(QueryPadCreateAndDrop, ATableWhoseNameIsNoPlainIdentifierIsTheOneDropped)
{
    std::vector<std::string> names{"Old Orders", "say \"hi\""};
    // "Notes" is left out on SQLite, which ignores case in table names: it would clash with the
    // table "notes" created below.
    if (is_postgresql())
        names.push_back("Notes");
    ASSERT_EQ(database->tool("create table notes (a integer);"), "");
    for (const std::string& name : names) {
        // Builds the quoted identifier: an opening quote, each inner quote doubled, and the
        // closing quote added in the statement. The name say "hi" becomes "say ""hi""".
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        ASSERT_EQ(database->tool("create table " + quoted + "\" (a integer);"), "") << name;
    }
    // These tables were created after SetUp connected, so the catalog has to be read again before
    // the drop form can list them.
    driver.click("querypad", "Refresh").run();
    HWND form = open_drop_form("droptables", "sqldtabl");
    ASSERT_NE(form, 0);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Read anew in each pass, because the previous drop shortened the list and may have moved
        // the entries after it.
        Lines listed = items(form, "list");
        auto entry = std::find(listed.begin(), listed.end(), name);
        ASSERT_NE(entry, listed.end());
        press_beside_list("sqldtabl");
        driver.answer_message_box(IDOK)
            .drag_item("sqldtabl", "list", static_cast<int>(entry - listed.begin()), "sqldtabl", "droptable")
            .run();
        EXPECT_FALSE(database_has(name));
        // Checked after each drop: if "Notes" were written without quotes, PostgreSQL would fold
        // it to notes and drop this table instead.
        EXPECT_TRUE(database_has("notes"));
    }
}

// Each test of the fixture runs once on SQLite and once on PostgreSQL; is_postgresql() picks the
// expectations and catalog queries that differ.
INSTANTIATE_TEST_SUITE_P(Engines, QueryPadCreateAndDrop, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
