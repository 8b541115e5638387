// The query window open on a test database of each engine, with what the
// tests of execution compare: the rows the result window shows and the rows
// the engine's own tool prints for a statement, each as a sorted list of
// TAB-joined cells (a multiset of rows), and the steps that build a query
// and run it.
#pragma once

#include "querypad/slots/query_window_fixture.h"

#include "object_text.h"

#include "display/display_control.h"
#include "win/user.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

using Rows = std::vector<std::string>;

class QueryRun : public QueryWindowRun {
protected:
    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The rows of the grid, its cells joined by TAB.
    static Rows grid_rows(HWND form, const char* grid)
    {
        Rows rows;
        int columns = api_get_column_count(form, grid);
        for (int row = 1; row <= api_get_row_count(form, grid); ++row) {
            std::string line;
            for (int column = 1; column <= columns; ++column)
                line += (column > 1 ? "\t" : "") + cell(form, grid, row, column);
            rows.push_back(line);
        }
        return sorted(rows);
    }
    Rows tool_rows(const std::string& statement) const { return sorted(lines_of(database->tool(statement + ";"))); }
    // The rows with each cell in plain decimals cut after its last digit
    // that is not a trailing zero (1100.00 and 2350.50 as 1100 and 2350.5):
    // a session gives a number of a NUMERIC(7,2) column with its two
    // decimals, which SQLite's tool prints as SQLite keeps the number.
    static Rows by_value(const Rows& rows)
    {
        Rows cut;
        for (const std::string& row : rows) {
            std::string line;
            size_t start = 0;
            for (;;) {
                size_t end = row.find('\t', start);
                std::string cell = row.substr(start, end == std::string::npos ? std::string::npos : end - start);
                size_t point = cell.find('.');
                bool is_decimal = point != std::string::npos && !cell.empty() &&
                                  cell.find_first_not_of("-0123456789.") == std::string::npos;
                if (is_decimal) {
                    cell.erase(cell.find_last_not_of('0') + 1);
                    if (cell.back() == '.')
                        cell.pop_back();
                }
                line += (start ? "\t" : "") + cell;
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            cut.push_back(line);
        }
        return sorted(cut);
    }
    // The request as the query window leaves it: its lines joined by blanks.
    static std::string request_of(HWND form)
    {
        std::string text = object_text(form, "sqlrequest");
        std::replace(text.begin(), text.end(), '\r', ' ');
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    // The grid's column that reads the name in its row 0.
    static int column_of(HWND form, const char* grid, const std::string& name)
    {
        std::vector<std::string> names = header(form, grid);
        for (size_t column = 0; column < names.size(); ++column) {
            if (names[column] == name)
                return static_cast<int>(column) + 1;
        }
        ADD_FAILURE() << name << " is not a column of " << grid;
        return 1;
    }
    // Queued: the text typed into the cell, as a user types into a grid,
    // stored by Enter.
    void type_into_cell(const char* grid, int row, int column, const std::string& text)
    {
        driver.click_cell("sqlquer", grid, row, column).then([text] {
            for (char c : text)
                platform::inject_char(static_cast<BYTE>(c));
        });
        driver.key(VK_RETURN);
    }
    // The nested query window of an "in" sub-query on the expression, opened
    // from the conditions of slot 1's cell in the column as a user does: a
    // double click, "subquery", "in", the expression and "write". The query
    // window itself when the sub-query form did not open.
    HWND open_nested_in_query(int column, const std::string& expression)
    {
        api_set_position(query, "table1", 1, static_cast<int16_t>(column)); // scrolled into view
        driver.double_click_cell("sqlquer", "table1", 1, column).run();
        driver.click("sqlbool", "subquery").run();
        if (!driver.form("sqlsquer")) {
            ADD_FAILURE() << "the sub-query form did not open";
            return query;
        }
        driver.click("sqlsquer", "in").type("sqlsquer", "expression", expression).click("sqlsquer", "write").run();
        return driver.form("sqlquer");
    }
    // In the nested window: table "dept" chosen, its deptno the result
    // column, the condition typed into its loc cell, and Execute, which
    // returns the statement to the sub-query form.
    void write_departments_query(HWND nested, const std::string& loc_condition)
    {
        driver.click("sqlquer", name_of(nested, 133));
        pick_tables({"dept"}).run();
        driver.drag_cell("sqlquer", "table1", 1, column_of(nested, "table1", "deptno"), "sqlquer", "resultable");
        type_into_cell("table1", 1, column_of(nested, "table1", "loc"), loc_condition);
        driver.click("sqlquer", "exec").run();
    }
    HWND execute()
    {
        // A click elsewhere first: a second click on the button would make
        // a double click of the first.
        driver.click("sqlquer", "requestlabel").click("sqlquer", "exec").run();
        return driver.form("sqlresu");
    }
    // The table (a title or a view) is listed in the main menu's catalog.
    bool catalog_lists(const std::string& table) const
    {
        for (int row = 1; row <= api_get_row_count(menu, "DBTABLES"); ++row) {
            for (int column = 1; column <= api_get_column_count(menu, "DBTABLES"); ++column) {
                if (cell(menu, "DBTABLES", row, column) == table)
                    return true;
            }
        }
        return false;
    }
};

} // namespace testing_support
