// The design the saving tests work on: FORMLINK on a copy of the sample
// database with dept -> emp on deptno and emp -> orders on empno, both
// to-many, and the three key columns marked by double clicks; and the
// panel definition form "genform" driven as a user does.
#pragma once

#include "designer_driving.h"

#include "support/file_bytes.h"
#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formlink_testing {

using testing_support::read_file_bytes;
using testing_support::write_file_bytes;

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// emp's fields: 1 empno, 2 name, 3 job, 4 mgr, 5 hiredate, 6 sal, 7 comm,
// 8 deptno; dept's: 1 deptno, 2 dname, 3 loc, 4 code; orders': 1 orderno,
// 2 custno, 3 empno.
enum { EMP_EMPNO = 1, EMP_DEPTNO = 8, DEPT_DEPTNO = 1, ORDERS_ORDERNO = 1, ORDERS_EMPNO = 3 };

// A table file as SAVE writes it: cells separated by TAB, rows ended by
// CR LF, the text closed by its NUL.
inline std::string table_file(const Rows& rows)
{
    std::string bytes;
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            bytes += (i ? "\t" : "") + row[i];
        bytes += "\r\n";
    }
    return bytes + '\0';
}

// The rows as a table object holds them, trailing empty cells left out.
inline Rows trimmed(Rows rows)
{
    for (Row& row : rows)
        while (!row.empty() && row.back().empty())
            row.pop_back();
    return rows;
}

inline Rows table_rows(HWND form, const char* table)
{
    Rows rows;
    int count = api_get_row_count(form, table);
    for (int r = 1; r <= count; ++r) {
        Row row;
        for (int c = 1; c <= 13; ++c)
            row.push_back(cell(form, table, r, c));
        rows.push_back(row);
    }
    return trimmed(rows);
}

// The layout row of a table window: its rectangle in the design area.
inline Row layout_row(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT p = place_of(window);
    return {std::to_string(p.x), std::to_string(p.y), std::to_string(p.x + r.right - r.left),
            std::to_string(p.y + r.bottom - r.top)};
}

class ThreePanelDesign : public testing::Test {
protected:
    explicit ThreePanelDesign(testing_support::Engine engine = testing_support::Engine::Sqlite)
        : database(engine, testing_support::Content::Sample)
    {
    }

    void SetUp() override
    {
        answer_logon(driver, database.connect_texts());
        DriverStart start = designer_start();
        // The data source of the forms generated from the designs.
        start.data_source = database.connect_texts();
        ASSERT_TRUE(driver.start(start));
        main = driver.form("formlink");
        area = designer().design_area;
    }

    // Opens the first tables of "SQLLIST" (dept, emp, orders).
    void open_tables(int count)
    {
        for (int item = 1; item <= count; ++item)
            double_click_item(driver, "formlink", "SQLLIST", item);
        driver.run();
        ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), count);
        dept = window_of_row(1);
        emp = count > 1 ? window_of_row(2) : 0;
        orders = count > 2 ? window_of_row(3) : 0;
    }

    void open_three_panels()
    {
        open_tables(3);
        drag_field(driver, dept, DEPT_DEPTNO, emp, EMP_DEPTNO);
        drag_field(driver, emp, EMP_EMPNO, orders, ORDERS_EMPNO);
        for (auto [window, item] : {std::pair{dept, DEPT_DEPTNO}, {emp, EMP_EMPNO}, {orders, ORDERS_ORDERNO}})
            double_click_field(driver, window, item);
        driver.run();
        for (int i = 0; i < designer().join_capacity; ++i)
            if (join_at(i)->in_use)
                join_at(i)->relation = TO_MANY;
    }

    HWND window_of_row(int row) { return static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2))); }

    // ---- The panel definition form, opened by Define form.

    void define_form() { command(driver, "IDM_DEFINE_FORM"); }
    HWND genform_list(const char* name) { return control_of(driver.form("genform"), name); }
    bool is_genform_open() { return driver.form("genform") != 0; }

    // Clicks the item of a list of "genform" that shows the text (held
    // down Ctrl adds it to the selection).
    void click_text(const char* list, const std::string& text, bool add_to_selection = false)
    {
        driver.then(
            [=, this] {
                std::vector<std::string> items = list_items(genform_list(list));
                int index = 0;
                while (index < static_cast<int>(items.size()) && items[static_cast<size_t>(index)] != text)
                    ++index;
                ASSERT_LT(index, static_cast<int>(items.size())) << text << " is not in " << list;
                POINT p = item_point(genform_list(list), index);
                platform::inject_mouse_move(p.x, p.y);
                if (add_to_selection)
                    platform::inject_key(VK_CONTROL, true);
                platform::inject_mouse_button(platform::MouseButton::Left, true);
                platform::inject_mouse_button(platform::MouseButton::Left, false);
                if (add_to_selection)
                    platform::inject_key(VK_CONTROL, false);
            },
            [this] { return is_genform_open(); });
    }
    void choose_table(const std::string& table) { click_text("FORM_TABLES", table); }
    // Selects the columns and presses Add.
    void add_columns(const std::vector<std::string>& columns)
    {
        for (size_t i = 0; i < columns.size(); ++i)
            click_text("FORM_FIELDS", columns[i], i > 0);
        driver.click("genform", "ID_ADD");
    }
    void remove_column(const std::string& column)
    {
        click_text("FORM_SELFIELDS", column);
        driver.click("genform", "ID_REMOVE");
    }
    // Replaces the text of an edit field of a form ("genform" unless said).
    void retype(const char* field, const std::string& text, const char* form = "genform")
    {
        driver.click(form, field).key(VK_HOME).key(VK_END, true).key(VK_DELETE);
        driver.then([=] {
            for (char c : text)
                platform::inject_char(static_cast<BYTE>(c));
        });
    }
    // What "genform" shows now: a list's items, or an edit field's text.
    void read_list(const char* list, std::vector<std::string>& into)
    {
        driver.then([=, this, &into] { into = list_items(genform_list(list)); }, [this] { return is_genform_open(); });
    }
    void read_text(const char* field, std::string& into)
    {
        driver.then([=, this, &into] { into = driver.value("genform", field); }, [this] { return is_genform_open(); });
    }

    testing_support::TestDatabase database;
    FormDriver driver;
    HWND main = 0, area = 0, dept = 0, emp = 0, orders = 0;
};

} // namespace formlink_testing
