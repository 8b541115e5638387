// The session client's tests: a start form window opened from a form source
// on the headless display, databases made and read by their engine's own
// tool (a SQLite file, or a database on the test run's PostgreSQL server),
// and sessions of the SQL library connected to them.
#pragma once

#include "data/data_access.h"
#include "form_source.h"
#include "forms/forms.h"
#include "object_styles.h"
#include "platform/libs/znlsql/test_databases.h"
#include "runtime/data/session_stand_in.h"
#include "runtime/forms/form_fixture.h"
#include "script/script.h"
#include "shell/intl_settings.h"
#include "shell/object_actions.h"
#include "shell/shell.h"
#include "support/temp_dir.h"

#include "win/user.h"

#include <gtest/gtest.h>

#include <string>

namespace sql_test {

// A form of every kind the statement texts read: a Table, two Edit Boxes
// (one of several lines), a List Box, a push button and a check box.
inline const char* const test_form_source = R"(caption "Orders"
position 10 10
size 600 400

object MenuItem 1 "Main"

object Table 2 "tab"
rect 10 10 300 150
style 722
style.row_count 0
style.column_count 3

object EditBox 3 "Notes"
rect 310 10 590 150
style 105
style.window_style 0x40B100C4

object EditBox 4 "Name"
rect 310 160 590 180
style 105
style.window_style 0x40810080

object ListBox 5 "Cities"
rect 10 160 300 250
style 105
style.window_style 0x40A10001
data "Paris\r\nLyon\r\nNice"

object Button 6 "Ok"
rect 10 260 100 290
style 105
style.window_style 0x40010000
data "OK"

object Button 7 "Agree"
rect 110 260 200 290
style 105
style.button_type 2
style.window_style 0x40010003
data "Agree"
)";

// A start form window over a test database of one engine, and the helpers
// of the tests on it.
class SqlForm {
public:
    explicit SqlForm(znlsql_tests::Engine engine = znlsql_tests::Engine::Sqlite)
        : database(engine)
    {
    }

    void set_up()
    {
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
        leave_action_guard();
        data_display_enabled = 1;
        m_date_order = date_order;
        m_date_separator = date_separator;
    }
    // The date settings go back as they were: a test that changes them
    // leaves them for no other.
    void tear_down()
    {
        date_order = m_date_order;
        date_separator = m_date_separator;
        // The session windows of the library go with the form that owns them.
        if (form && IsWindow(form))
            DestroyWindow(form);
        for (HWND& window : session_windows) {
            if (window && IsWindow(window))
                DestroyWindow(window);
            window = 0;
        }
        if (main_window && IsWindow(main_window))
            DestroyWindow(main_window);
        destroy_runtime_heaps();
    }

    // Opens the form compiled from the source as the application's start
    // form window.
    HWND open_form(const std::string& source = test_form_source, const std::string& name = "ORDERS.ZNL")
    {
        FormSourceResult compiled = compile_form_source(source);
        EXPECT_NE(compiled.record, 0) << compiled.error;
        std::string file = dir.dos_file(name);
        EXPECT_EQ(save_form_file(compiled.record, file.data()), 1);
        free_form_record(compiled.record);
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        EXPECT_NE(form, 0);
        return form;
    }

    // Runs SQL on the test's database with the engine's own tool; its
    // output, TAB between cells and CR LF after each row.
    std::string tool(const std::string& sql) const { return database.tool(sql); }
    // The SQLite database's DOS path.
    std::string database_path() const { return testing_support::dos_path_of(database.name()); }

    // Opens a session of the SQL library on the test's database.
    int connect() { return open_session(form, 0, database.connect_block().c_str()); }

    int index_of(const char* name) const { return find_object_by_name(form, name, nullptr, nullptr); }
    HWND find_object_window(const char* name) const { return get_object_window(form, name); }

    // The object's whole value as text; "(none)" when it has none.
    std::string value(const char* name) const
    {
        HGLOBAL text = get_object_value_text(form_window_record(form), index_of(name), 0);
        if (!text)
            return "(none)";
        std::string result = text_of_handle(text);
        GlobalFree(text);
        return result;
    }

    // Gives the object a text value.
    void set_value(const char* name, const std::string& text) const
    {
        assign_object_value(form, index_of(name), new_text_block(text), VALUE_TEXT, FALSE);
    }

    // A Table's column title (row 0).
    std::string title(const char* name, int column) const
    {
        FormObject table{};
        copy_form_object(form, index_of(name), &table);
        LockedBlock<const BYTE> style(table.style);
        const auto* columns = reinterpret_cast<const TableColumn*>(style.get() + sizeof(TableStyle));
        return std::string(columns[column].title, strnlen(columns[column].title, sizeof columns[column].title));
    }

    znlsql_tests::TestDatabase database;
    testing_support::TempDir dir;
    HWND form = 0;
    int16_t m_date_order = 0;
    char m_date_separator = '/';
};

class SqlFormTest : public testing::Test, public SqlForm {
protected:
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }
};

// The same on each engine's database.
class SqlFormOnEachEngine : public testing::TestWithParam<znlsql_tests::Engine>, public SqlForm {
protected:
    SqlFormOnEachEngine()
        : SqlForm(GetParam())
    {
    }
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }
    bool on_postgresql() const { return GetParam() == znlsql_tests::Engine::Postgresql; }
};

} // namespace sql_test
