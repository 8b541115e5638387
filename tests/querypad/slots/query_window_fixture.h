// QUERYPAD started from its run file, its main menu connected to a test
// database holding the sample tables and a table "measures" of a varchar(80)
// and a decimal(10,2) column, and the query window open from the main menu.
#pragma once

#include "builder_dispatch.h"
#include "table_slots.h"
#include "support/form_driver.h"
#include "support/test_databases.h"

#include "native_api.h"
#include "shell/form_window.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class QueryWindowRun : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(GetParam(), Content::Sample);
        ASSERT_EQ(database->tool("CREATE TABLE measures (label varchar(80), amount decimal(10,2));"), "");
        start_query_builder();
        // The run file beside the program, the current directory the
        // driver's own: the files a window writes there are the test's.
        DriverStart start;
        start.command_line = dos_path_of(PROGRAM_DIRECTORY "/QUERYPAD.ZNR");
        start.data_source = database->connect_texts();
        ASSERT_TRUE(driver.start(start));
        menu = driver.form("querypad");
        ASSERT_NE(menu, 0);
        api_set_zoom_switch(0); // the zoom is not what these tests look at
        driver.click("querypad", "connect").run();
        ASSERT_GT(api_get_row_count(menu, "DBTABLES"), 0) << "the catalog";
        driver.click("querypad", "query").run();
        query = driver.form("sqlquer");
        ASSERT_NE(query, 0);
    }
    void TearDown() override { set_native_dispatcher(nullptr); }

    // The name of the form's object with the id.
    static std::string name_of(HWND form, int16_t id)
    {
        char name[100] = "";
        get_object_name(form, find_object_by_name(form, NameOrId::object_id(static_cast<WORD>(id)), nullptr, nullptr),
                        name, sizeof name);
        return name;
    }
    static std::string cell(HWND form, const char* object, int row, int column)
    {
        char text[256] = "";
        api_get_value(form, object, text, static_cast<int16_t>(row), static_cast<int16_t>(column));
        return text;
    }
    static std::string text_of(HWND form, const char* object) { return cell(form, object, 1, 1); }
    // Row 0 of a grid, its column names.
    static std::vector<std::string> header(HWND form, const char* grid)
    {
        std::vector<std::string> names;
        for (int c = 1; c <= api_get_column_count(form, grid); ++c)
            names.push_back(cell(form, grid, 0, c));
        return names;
    }
    // The rows of "curjoins", their three fields joined by ';'.
    static std::vector<std::string> joins(HWND form)
    {
        std::vector<std::string> rows;
        for (int r = 1; r <= api_get_row_count(form, "curjoins"); ++r)
            rows.push_back(cell(form, "curjoins", r, 1) + ";" + cell(form, "curjoins", r, 2) + ";" +
                           cell(form, "curjoins", r, 3));
        return rows;
    }
    // The item (from 0) of the table in the choosers' lists: they list the
    // catalog's rows in their order.
    int item_of(const std::string& table) const
    {
        for (int row = 1; row <= api_get_row_count(menu, "DBTABLES"); ++row) {
            if (cell(menu, "DBTABLES", row, 1) == table)
                return row - 1;
        }
        ADD_FAILURE() << table << " is not in the catalog";
        return 0;
    }

    // Queued: once "sqltabns" is open, the tables dragged from its list
    // onto "tableselec", and OK.
    FormDriver& pick_tables(const std::vector<std::string>& tables)
    {
        driver.then([] {}, [this] { return driver.form("sqltabns") != 0; });
        for (const std::string& table : tables)
            driver.drag_item("sqltabns", "tablelist", item_of(table), "sqltabns", "tableselec");
        return driver.click("sqltabns", "ok");
    }
    // The tables chosen for slots 1 on as a user does: "sqltabns" opened by
    // its button (133) and the tables picked in it.
    void choose_tables(const std::vector<std::string>& tables)
    {
        driver.click("sqlquer", name_of(query, 133));
        pick_tables(tables).run();
        ASSERT_EQ(count_used_slots(query), static_cast<int>(tables.size()));
    }

    std::unique_ptr<TestDatabase> database;
    FormDriver driver;
    HWND menu = 0;
    HWND query = 0;
};

} // namespace testing_support
