// A form generated from an SQL table, played end to end on the headless
// display: the runtime opens a start form whose button has the C API write
// the form of a table of every type family and pops it up; the generated
// form connects to the default data source that ZNLSQL.INI names,
// accesses and queries the table through its Main object and shows the
// first row in its Data Fields; its buttons page, update, insert and
// delete, as the engine's own tool then shows.
#include "form_source.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "forms/forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::DriverStart;
using testing_support::Engine;
using testing_support::FormDriver;
using testing_support::TestDatabase;

constexpr int16_t MAKE_BUTTON = 2;
int s_generated = -1;

// The start form's Make button: session 1 connected to the default data
// source, the form of the table written and popped up.
int start_form_handler(HWND form, int16_t id, WORD event, const char* base_name, const char*, const char*)
{
    if (std::string(base_name) != "start" || id != MAKE_BUTTON || event != 1)
        return 0;
    api_sqlconnect(form);
    s_generated = api_generate_form_from_sql_table(form, "ITEMS.ZNL", 1, "items");
    api_popup(form, MAKE_BUTTON, "ITEMS.ZNL");
    return 1;
}

const char* const start_form = R"(caption "Start"
position 10 10
size 300 120
window-style 0x80CC0000

object MenuItem 1 "Main"

object Button 2 "Make"
rect 10 10 100 40
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Make"
)";

const char* const items_rows =
    "CREATE TABLE items(id INTEGER PRIMARY KEY, name VARCHAR(20), price NUMERIC(8,2), born DATE,"
    " seen TIMESTAMP, member BOOLEAN);"
    "INSERT INTO items VALUES (1, 'Ann', 12.5, '2020-01-31', '2020-01-31 10:20:30', TRUE);"
    "INSERT INTO items VALUES (2, 'Ben', 7.25, '1999-12-01', '1999-12-01 08:00:00', FALSE);";

// The generic runtime started on the start form, over a database that
// holds the rows made first: the test's items table.
class StartedOn {
public:
    StartedOn(Engine engine, const char* rows)
        : database(engine)
    {
        s_generated = -1;
        set_native_dispatcher(start_form_handler);
        database.tool(rows);
        create_runtime_heaps();
        read_screen_resolution();
        FormSourceResult compiled = compile_form_source(start_form);
        EXPECT_NE(compiled.record, 0) << compiled.error;
        std::string file = driver.directory().dos_file("START.ZNL");
        EXPECT_EQ(save_form_file(compiled.record, file.data()), 1);
        free_form_record(compiled.record);
        destroy_runtime_heaps();
        DriverStart start;
        start.command_line = "START.ZNL";
        start.data_source = database.connect_texts();
        is_started = driver.start(start);
    }
    ~StartedOn() { set_native_dispatcher(nullptr); }
    StartedOn(const StartedOn&) = delete;
    StartedOn& operator=(const StartedOn&) = delete;

    TestDatabase database;
    FormDriver driver;
    bool is_started = false;
};

class GeneratedForm : public testing::TestWithParam<Engine>, public StartedOn {
protected:
    GeneratedForm()
        : StartedOn(GetParam(), items_rows)
    {
    }
    void SetUp() override { ASSERT_TRUE(is_started); }

    std::string shown() const
    {
        std::string out;
        for (const char* column : {"id", "name", "price", "born", "seen", "member"})
            out += (out.empty() ? "" : "|") + driver.value("items", column);
        return out;
    }
    // The rows as both engines print them: prices in cents, members as 1 or 0.
    std::string rows(const std::string& where = "") const
    {
        return database.tool("SELECT id, name, CAST(price * 100 AS INTEGER), born, seen,"
                             " CASE WHEN member THEN 1 ELSE 0 END FROM items " + where + " ORDER BY id;");
    }
};

TEST_P(GeneratedForm, ConnectsQueriesAndChangesTheTable)
{
    driver.click("start", "Make").run();
    EXPECT_EQ(s_generated, 1);
    ASSERT_NE(driver.form("items"), 0);
    driver.capture("items", "generated-items.png");
    EXPECT_EQ(shown(), "1|Ann|12.5|01/31/2020|2020-01-31 10:20:30|1") << "connected, accessed and queried";

    // Paging wraps around at both ends.
    driver.click("items", "Last").run();
    EXPECT_EQ(driver.value("items", "name"), "Ben");
    driver.click("items", "Next").run();
    EXPECT_EQ(driver.value("items", "name"), "Ann");
    driver.click("items", "Previous").run();
    EXPECT_EQ(driver.value("items", "name"), "Ben");

    driver.type("items", "name", "Benny").type("items", "price", "8.5").click("items", "Update").run();
    EXPECT_EQ(rows(), "1\tAnn\t1250\t2020-01-31\t2020-01-31 10:20:30\t1\r\n"
                      "2\tBenny\t850\t1999-12-01\t1999-12-01 08:00:00\t0\r\n");

    driver.click("items", "Clear")
        .type("items", "id", "3")
        .type("items", "name", "Cy")
        .type("items", "price", "3.75")
        .type("items", "born", "03/15/21")
        .type("items", "seen", "2021-03-15 09:30:00")
        .type("items", "member", "1")
        .click("items", "Insert")
        .run();
    EXPECT_EQ(rows("WHERE id = 3"), "3\tCy\t375\t2021-03-15\t2021-03-15 09:30:00\t1\r\n");

    driver.click("items", "Clear").type("items", "id", "1").click("items", "Query").run();
    EXPECT_EQ(driver.value("items", "name"), "Ann");
    driver.click("items", "Delete").run();
    EXPECT_EQ(database.tool("SELECT id FROM items ORDER BY id;"), "2\r\n3\r\n");
    EXPECT_EQ(driver.value("items", "name"), "") << "no row left on the form";
}

// PostgreSQL gives a time or timestamp with its zone and fractions of a
// second, and takes them typed so: a field that cut the typing to a plain
// time of day stored the value hours off, in the session's zone.
TEST(GeneratedFormOnPostgresql, TakesTimesTypedWithTheirZones)
{
    StartedOn program(Engine::Postgresql,
                      "CREATE TABLE items(id INTEGER PRIMARY KEY, seen TIMESTAMP WITH TIME ZONE, at TIME WITH TIME ZONE);"
                      "INSERT INTO items VALUES (1, '2020-01-31 10:20:30+00', '10:20:30+00');");
    ASSERT_TRUE(program.is_started);
    program.driver.click("start", "Make").run();
    ASSERT_NE(program.driver.form("items"), 0);
    program.driver.type("items", "seen", "2021-03-15 09:30:00.123456+05:30")
        .type("items", "at", "09:30:00.5+05:30")
        .click("items", "Update")
        .run();
    EXPECT_EQ(program.database.tool("SELECT seen = '2021-03-15 04:00:00.123456+00', at FROM items;"),
              "t\t09:30:00.5+05:30\r\n")
        << program.database.tool("SELECT seen FROM items;");
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneratedForm, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace
