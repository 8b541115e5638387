// QUERYPAD connected to a copy of the sample database or to the PostgreSQL
// sample database, its modify menu open: the means to open the insert,
// update and delete forms on a table, to fill their grids and slots as the
// user leaves them, and to read what they write.
#pragma once

#include "builder_dispatch.h"
#include "data_source_profiles.h"
#include "querypad_run.h"
#include "support/test_databases.h"

#include "native_api.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

class ChangeFormsRun : public QueryPadRun, public testing::WithParamInterface<Engine> {
protected:
    using Lines = std::vector<std::string>;
    static constexpr const char* MENU = "sqlmodif";

    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(GetParam(), Content::Sample);
        prepare_database();
        start(database->connect_texts());
        driver.click("querypad", "connect").run();
        driver.click("querypad", "modify").run();
        modify_menu = driver.form(MENU);
        ASSERT_NE(modify_menu, 0);
    }
    // What a test adds to the sample database before QUERYPAD starts.
    virtual void prepare_database() {}
    void TearDown() override
    {
        forget_data_source_profile();
        QueryPadRun::TearDown();
    }

    static Lines items(HWND form, const char* object) { return items_of(form, object); }
    static std::string cell(HWND form, const char* object, int16_t row, int16_t column)
    {
        char text[256] = "";
        api_get_value(form, object, text, row, column);
        return text;
    }
    // The column (from 1) of a grid whose title row names it; 0 when none.
    static int16_t column_of(HWND form, const char* grid, const std::string& name)
    {
        for (int16_t column = 1; column <= api_get_column_count(form, grid); ++column) {
            if (cell(form, grid, 0, column) == name)
                return column;
        }
        ADD_FAILURE() << grid << " has no column " << name;
        return 0;
    }
    // The table's entry of the modify menu's list dragged onto the target;
    // the builder it opens.
    HWND open_on(const std::string& table, const char* target, const char* form)
    {
        Lines listed = items(modify_menu, "tablist");
        auto entry = std::find(listed.begin(), listed.end(), table);
        EXPECT_NE(entry, listed.end()) << table;
        if (entry == listed.end())
            return 0;
        driver.drag_item(MENU, "tablist", static_cast<int>(entry - listed.begin()), MENU, target).run();
        return driver.form(form);
    }
    void press(HWND form, const char* button)
    {
        driver.then([form, button] { api_click(form, button); }).run();
    }
    // A click on the slot's title opens the table selection, where the
    // table is chosen.
    void choose_slot_table(const char* form, const char* title, const std::string& table)
    {
        driver.click(form, title);
        driver.then([] {}, [this] { return driver.form("sqltasel") != 0; });
        driver.then([this, table] {
            HWND chooser = driver.form("sqltasel");
            Lines listed = items(chooser, "tablelist");
            auto entry = std::find(listed.begin(), listed.end(), table);
            ASSERT_NE(entry, listed.end()) << table;
            api_set_position(chooser, "tablelist", static_cast<int16_t>(entry - listed.begin() + 1), 1);
            api_click(chooser, API_OBJECT_ID(7));
        });
        driver.run();
    }
    // A join of "curjoins": its text and the two slots it links.
    static void add_join(HWND form, const char* join, const char* first_slot, const char* second_slot)
    {
        api_add_item(form, "curjoins", "");
        int16_t row = api_get_row_count(form, "curjoins");
        api_set_value(form, "curjoins", join, row, 1);
        api_set_value(form, "curjoins", first_slot, row, 2);
        api_set_value(form, "curjoins", second_slot, row, 3);
    }
    // The session's own profile with another dialect name, or other
    // statements after a change (line 3) and after a failed one (line 4).
    void load_profile(const std::string& dialect, const std::string& after_change = "*",
                      const std::string& after_failure = "*")
    {
        bool is_postgresql = GetParam() == Engine::Postgresql;
        std::ifstream own(std::string(PROGRAM_DIRECTORY) + (is_postgresql ? "/PGSQL.PRF" : "/SQLITE.PRF"),
                          std::ios::binary);
        std::stringstream text;
        text << own.rdbuf();
        std::string profile = text.str();
        std::vector<std::string> lines;
        for (size_t at = 0; at < profile.size();) {
            size_t end = profile.find("\r\n", at);
            lines.push_back(profile.substr(at, end - at));
            at = end == std::string::npos ? profile.size() : end + 2;
        }
        ASSERT_GT(lines.size(), 4u);
        lines[0] = "[" + dialect + lines[0].substr(lines[0].find(']'));
        lines[3] = after_change;
        lines[4] = after_failure;
        std::ofstream written(driver.directory().file("P.PRF"), std::ios::binary);
        for (const std::string& line : lines)
            written << line << "\r\n";
        written.close();
        std::ofstream(driver.directory().file("P.CMD"), std::ios::binary)
            << "$" << driver.directory().dos_file("P.PRF") << "\r\n$" << driver.directory().dos_file("P.PRF")
            << "\r\n$" << driver.directory().dos_file("P.PRF") << "\r\n";
        ASSERT_EQ(load_profile_of_kind(driver.directory().dos_file("P.CMD").c_str(),
                                       api_sql_session_msg10(menu, 1)),
                  1);
    }

    // The result window opened on the changed table, from the statement
    // saved in the current directory, and shows all of its rows.
    void expect_result_window_shows(const std::string& table)
    {
        HWND result = driver.form("sqlresu");
        ASSERT_NE(result, 0);
        std::ifstream saved(driver.directory().file("request.txt"), std::ios::binary);
        std::stringstream request;
        request << saved.rdbuf();
        std::string statement = request.str().c_str();
        EXPECT_EQ(statement.substr(0, statement.find_first_of("\r\n")), "select * from " + table);
        EXPECT_EQ(api_get_row_count(result, "resultable"),
                  std::stoi(database->tool("select count(*) from " + table + ";")));
    }

    std::unique_ptr<TestDatabase> database;
    HWND modify_menu = 0;
};

} // namespace testing_support
