// Extended Tables by name on a real grid window: cells read and set, the
// active cell moved, rows and columns added, inserted and deleted, column
// widths, row heights and finds, each case once from a compiled script and
// once through the C API; then blocks selected and read back by their
// corners, which other kinds answer with 0.
#include "shell/shell.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "native_api.h"
#include "run_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace script_test;

namespace {

// The size of the grid that open_form fills, and also the size a Case expects unless it says
// otherwise.
constexpr int ROWS = 4;
constexpr int COLUMNS = 3;

// A text expected at one place in the grid. Rows and columns count from 1, row 0 holds the column
// titles, and -1 stands for the active row or column.
struct Cell {
    int row;
    int column;
    const char* text;
};

// One operation written twice, as a script statement and as a C API call, which must give the same
// result and leave the same grid. The defaults describe an untouched grid, so a case lists only
// what it changes.
struct Case {
    const char* name;
    const char* statement;                  // assigns R, or T$ for a text
    // Numbers are returned as text, so that results of both types can be compared with one string.
    std::function<std::string(HWND)> api;   // the same through the C API
    std::string result;
    std::vector<Cell> cells = {};           // read afterwards
    int rows = ROWS;
    int columns = COLUMNS;
    // Has to agree with the cell that open_form makes active.
    std::pair<int, int> active = {3, 2};
};

std::string number(int value) { return std::to_string(value); }

// The buffer starts as "?", so a call that writes nothing can be told from one that answers with
// an empty text.
std::string api_text(HWND form, const char* name, int16_t row, int16_t column)
{
    char out[256] = "?";
    api_get_value(form, name, out, row, column);
    return out;
}
std::string cell_text(HWND form, int16_t row, int16_t column) { return api_text(form, "Sheet", row, column); }

// SetUp writes a form file once for each test, and open_form then makes a fresh window from it as
// often as needed. It also stores the grid's handle in m_grid, which check reads, so open_form has
// to come first.
class GridByName : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        m_file = write_form("GRIDS.ZNL", {0, 0, 600, 450}, [](HGLOBAL* record) {
            const struct {
                // Sheet is the grid under test. Grid and Fruit are there for the block test, which
                // needs named objects of kinds that refuse block selection.
                ObjectKind kind;
                const char* name;
                RECT rect;
            } objects[] = {
                {ObjectKind::ExtendedTable, "Sheet", {10, 10, 410, 210}},
                {ObjectKind::Table, "Grid", {10, 220, 200, 300}},
                {ObjectKind::ListBox, "Fruit", {220, 220, 400, 300}},
            };
            for (const auto& entry : objects) {
                int index = add_object(record, entry.kind, entry.name);
                // The properties are set up before the object is read, so that the local object
                // already carries them. Only its rectangle is changed, and set_object has to write
                // it back into the record.
                init_object_properties(*record, kind_code(entry.kind), static_cast<int16_t>(index));
                FormObject object = object_at(*record, index);
                object.rect = entry.rect;
                set_object(*record, index, object);
            }
        });
    }

    // The grid holds rows "r1c1" ... under the titles Name, City and Code;
    // cell (3, 2) is active.
    HWND open_form()
    {
        // A failed open gives 0 before any grid call is made, and the tests assert on that.
        HWND form = create_form_window(main_window, m_file.c_str(), FORM_OPEN_START);
        if (!form)
            return 0;
        m_grid = get_object_window(form, "Sheet");
        // Titles are separated by tabs. The block stays the caller's, so it is freed once the grid
        // has taken the text.
        HGLOBAL titles = new_text_block("Name\tCity\tCode");
        grid_set_column_headers(m_grid, titles);
        GlobalFree(titles);
        std::string data;
        // Tabs part the columns and a line end closes each row, so the first row is r1c1, r1c2 and
        // r1c3 followed by a carriage return and line feed. Each text names its own place, which
        // shows where it went after a row or column is inserted or deleted.
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLUMNS; ++c)
                data += "r" + number(r) + "c" + number(c) + (c < COLUMNS ? "\t" : "\r\n");
        HGLOBAL text = new_text_block(data);
        grid_set_text_block(m_grid, text);
        GlobalFree(text);
        // Neither the first nor the last cell, so a call that falls back to a corner of the grid
        // is noticed.
        grid_set_active_cell(m_grid, 3, 2);
        return form;
    }

    // Compares the result first and then the grid left behind. Cells are read by name through the
    // API, but the size and the active cell come from the grid control itself, so an error in the
    // calls by name that report them cannot hide here.
    void check(const Case& c, HWND form, const std::string& result)
    {
        EXPECT_EQ(result, c.result);
        for (const Cell& cell : c.cells)
            EXPECT_EQ(cell_text(form, static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.column)), cell.text)
                << "cell " << cell.row << "," << cell.column;
        // The size is checked for refused operations too: inserting at row 5 of 4 answers 0 and
        // must leave 4 rows.
        int rows = 0, columns = 0;
        grid_get_size(m_grid, &rows, &columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        // The active cell keeps its numbers, not its content. After a row is inserted at 2 it is
        // still (3, 2), although the old r3c2 now lies in row 4.
        int row = 0, column = 0;
        grid_get_active_cell(m_grid, &row, &column);
        EXPECT_EQ(std::make_pair(row, column), c.active);
    }

    std::string m_file;
    // Belongs to the form opened last and is no longer valid once that form is destroyed.
    HWND m_grid = 0;
};

// Runs each case on a newly opened form, first from a script and then through the C API, and holds
// both to the same expectations.
TEST_F(GridByName, ScriptsAndTheCApiReachCellsRowsAndColumns)
{
    using C = std::vector<Cell>;
    // Mostly 1 means done and 0 refused, while finds answer with the position, 0 for none. Writing
    // to row 6 grows the grid to six rows and leaves row 5 empty. Inserting is uneven: a row at 5
    // of 4 is refused, but a column at 9 of 3 is added as column 4. Some cases pack two answers
    // into one number, as 3 * 10 + 2 = 32 for the active row and column.
    const Case cases[] = {
        // Reading.
        {"the active cell", "T$ = GetText$(\"Sheet\", -1, -1)", [](HWND f) { return cell_text(f, -1, -1); }, "r3c2"},
        {"the active column", "T$ = GetText$(\"Sheet\", 2, -1)", [](HWND f) { return cell_text(f, 2, -1); }, "r2c2"},
        {"a title", "T$ = GetText$(\"Sheet\", 0, 2)", [](HWND f) { return cell_text(f, 0, 2); }, "City"},
        {"the name", "T$ = GetText$(\"Sheet\", 0, 0)", [](HWND f) { return cell_text(f, 0, 0); }, "Sheet"},
        {"the last cell", "T$ = GetText$(\"Sheet\", 4, 3)", [](HWND f) { return cell_text(f, 4, 3); }, "r4c3"},
        {"beyond the last row", "T$ = GetText$(\"Sheet\", 5, 1)", [](HWND f) { return cell_text(f, 5, 1); }, ""},
        {"beyond the last column", "T$ = GetText$(\"Sheet\", 1, 4)", [](HWND f) { return cell_text(f, 1, 4); }, ""},
        {"a negative row", "T$ = GetText$(\"Sheet\", -2, 1)", [](HWND f) { return cell_text(f, -2, 1); }, ""},
        // Setting.
        {"a cell", "R = SetCellText(\"Sheet\", \"new\", 2, 1)",
         [](HWND f) { return number(api_set_value(f, "Sheet", "new", 2, 1)); }, "1", C{{2, 1, "new"}, {2, 2, "r2c2"}}},
        {"the active cell", "R = SetText(\"Sheet\", \"here\")",
         [](HWND f) { return number(api_set_whole_value(f, "Sheet", "here")); }, "1", C{{3, 2, "here"}}},
        {"a title", "R = SetCellText(\"Sheet\", \"Town\", 0, 2)",
         [](HWND f) { return number(api_set_value(f, "Sheet", "Town", 0, 2)); }, "1", C{{0, 2, "Town"}}},
        {"a cell beyond the last row", "R = SetCellText(\"Sheet\", \"far\", 6, 1)",
         [](HWND f) { return number(api_set_value(f, "Sheet", "far", 6, 1)); }, "1", C{{6, 1, "far"}, {5, 1, ""}}, 6},
        {"a cell beyond the last column", "R = SetCellText(\"Sheet\", \"wide\", 1, 5)",
         [](HWND f) { return number(api_set_value(f, "Sheet", "wide", 1, 5)); }, "1", C{{1, 5, "wide"}}, ROWS, 5},
        {"no cell at a negative row", "R = SetCellText(\"Sheet\", \"lost\", -2, 1)",
         [](HWND f) { return number(api_set_value(f, "Sheet", "lost", -2, 1)); }, "0", C{{1, 1, "r1c1"}}},
        // The active cell.
        {"moved", "R = SetCurPos(\"Sheet\", 2, 3)", [](HWND f) { return number(api_set_position(f, "Sheet", 2, 3)); },
         "1", C{{-1, -1, "r2c3"}}, ROWS, COLUMNS, {2, 3}},
        {"the active row kept", "R = SetCurPos(\"Sheet\", -1, 3)",
         [](HWND f) { return number(api_set_position(f, "Sheet", -1, 3)); }, "1", C{}, ROWS, COLUMNS, {3, 3}},
        {"not moved beyond the last row", "R = SetCurPos(\"Sheet\", 9, 1)",
         [](HWND f) { return number(api_set_position(f, "Sheet", 9, 1)); }, "0"},
        {"not moved to a title", "R = SetCurPos(\"Sheet\", 0, 0)",
         [](HWND f) { return number(api_set_position(f, "Sheet", 0, 0)); }, "0"},
        {"read", "R = GetCurRow(\"Sheet\") * 10 + GetCurCol(\"Sheet\")",
         [](HWND f) { return number(api_get_current_row(f, "Sheet") * 10 + api_get_current_column(f, "Sheet")); },
         "32"},
        {"counted", "R = GetRowCount(\"Sheet\") * 10 + GetColCount(\"Sheet\")",
         [](HWND f) { return number(api_get_row_count(f, "Sheet") * 10 + api_get_column_count(f, "Sheet")); },
         "43"},
        // Rows.
        {"a row added", "R = AddLine(\"Sheet\", \"added\")",
         [](HWND f) { return number(api_add_item(f, "Sheet", "added")); }, "1",
         C{{5, 1, "added"}, {5, 2, ""}, {4, 1, "r4c1"}}, 5},
        {"a row inserted", "R = InsertLine(\"Sheet\", \"ins\", 2)",
         [](HWND f) { return number(api_insert_item(f, "Sheet", "ins", 2)); }, "1",
         C{{1, 1, "r1c1"}, {2, 1, "ins"}, {2, 2, ""}, {3, 1, "r2c1"}, {5, 3, "r4c3"}}, 5},
        {"a row inserted last", "R = InsertLine(\"Sheet\", \"ins\", 4)",
         [](HWND f) { return number(api_insert_item(f, "Sheet", "ins", 4)); }, "1",
         C{{4, 1, "ins"}, {5, 1, "r4c1"}}, 5},
        {"no row inserted beyond the last", "R = InsertLine(\"Sheet\", \"ins\", 5)",
         [](HWND f) { return number(api_insert_item(f, "Sheet", "ins", 5)); }, "0", C{{5, 1, ""}}},
        {"no row inserted at 0", "R = InsertLine(\"Sheet\", \"ins\", 0)",
         [](HWND f) { return number(api_insert_item(f, "Sheet", "ins", 0)); }, "0", C{{1, 1, "r1c1"}}},
        {"the first row deleted", "R = DeleteLine(\"Sheet\", 1)",
         [](HWND f) { return number(api_delete_item(f, "Sheet", 1)); }, "1", C{{1, 1, "r2c1"}, {3, 3, "r4c3"}}, 3},
        {"the last row deleted", "R = DeleteLine(\"Sheet\", 4)",
         [](HWND f) { return number(api_delete_item(f, "Sheet", 4)); }, "1", C{{3, 1, "r3c1"}, {4, 1, ""}}, 3},
        {"no row deleted beyond the last", "R = DeleteLine(\"Sheet\", 5)",
         [](HWND f) { return number(api_delete_item(f, "Sheet", 5)); }, "0", C{{4, 1, "r4c1"}}},
        {"no row deleted at 0", "R = DeleteLine(\"Sheet\", 0)",
         [](HWND f) { return number(api_delete_item(f, "Sheet", 0)); }, "0"},
        // Columns.
        {"a column added", "R = AddColumn(\"Sheet\", \"Extra\")",
         [](HWND f) { return number(api_add_column(f, "Sheet", "Extra")); }, "1",
         C{{0, 4, "Extra"}, {0, 3, "Code"}, {1, 3, "r1c3"}, {1, 4, ""}}, ROWS, 4},
        {"a column inserted first", "R = InsertColumn(\"Sheet\", \"First\", 1)",
         [](HWND f) { return number(api_insert_column(f, "Sheet", "First", 1)); }, "1",
         C{{0, 1, "First"}, {0, 2, "Name"}, {1, 1, ""}, {1, 2, "r1c1"}, {4, 4, "r4c3"}}, ROWS, 4},
        {"a column inserted beyond the last", "R = InsertColumn(\"Sheet\", \"Far\", 9)",
         [](HWND f) { return number(api_insert_column(f, "Sheet", "Far", 9)); }, "1",
         C{{0, 4, "Far"}, {1, 3, "r1c3"}}, ROWS, 4},
        {"no column inserted at 0", "R = InsertColumn(\"Sheet\", \"None\", 0)",
         [](HWND f) { return number(api_insert_column(f, "Sheet", "None", 0)); }, "0", C{{0, 1, "Name"}}},
        {"the first column deleted", "R = DeleteColumn(\"Sheet\", 1)",
         [](HWND f) { return number(api_delete_column(f, "Sheet", 1)); }, "1",
         C{{0, 1, "City"}, {1, 1, "r1c2"}, {1, 2, "r1c3"}}, ROWS, 2},
        {"no column deleted beyond the last", "R = DeleteColumn(\"Sheet\", 4)",
         [](HWND f) { return number(api_delete_column(f, "Sheet", 4)); }, "0"},
        // Sizes in pixels.
        {"a column width", "R = SetColWidth(\"Sheet\", 2, 120) * 1000 + GetColWidth(\"Sheet\", 2)",
         [](HWND f) {
             // The setter answers with the new width and not with 1, so 120 * 1000 + 120 gives
             // 120120. A wrong answer from either call shows in its own digits.
             return number(api_set_column_width(f, "Sheet", 2, 120) * 1000 + api_get_column_width(f, "Sheet", 2));
         },
         "120120"},
        {"no width beyond the last column", "R = SetColWidth(\"Sheet\", 4, 120) + GetColWidth(\"Sheet\", 4)",
         [](HWND f) { return number(api_set_column_width(f, "Sheet", 4, 120) + api_get_column_width(f, "Sheet", 4)); },
         "0"},
        {"no negative width", "R = SetColWidth(\"Sheet\", 1, -5)",
         [](HWND f) { return number(api_set_column_width(f, "Sheet", 1, -5)); }, "0"},
        {"a row height", "R = SetRowHeight(\"Sheet\", 2, 30) * 1000 + GetRowHeight(\"Sheet\", 2)",
         [](HWND f) {
             // Row heights work the same way: 30 * 1000 + 30 gives 30030.
             return number(api_set_row_height(f, "Sheet", 2, 30) * 1000 + api_get_row_height(f, "Sheet", 2));
         },
         "30030"},
        {"no height beyond the last row", "R = SetRowHeight(\"Sheet\", 5, 30) + GetRowHeight(\"Sheet\", 5)",
         [](HWND f) { return number(api_set_row_height(f, "Sheet", 5, 30) + api_get_row_height(f, "Sheet", 5)); },
         "0"},
        // Finding, without regard to case.
        {"in a row", "R = FindInRow(\"Sheet\", \"R3C2\", 3, 1)",
         [](HWND f) { return number(api_find_in_row(f, "Sheet", "R3C2", 3, 1)); }, "2"},
        {"in the titles", "R = FindInRow(\"Sheet\", \"code\", 0, 1)",
         [](HWND f) { return number(api_find_in_row(f, "Sheet", "code", 0, 1)); }, "3"},
        {"in a row after the start", "R = FindInRow(\"Sheet\", \"r3c1\", 3, 2)",
         [](HWND f) { return number(api_find_in_row(f, "Sheet", "r3c1", 3, 2)); }, "0"},
        {"in a column", "R = FindInColumn(\"Sheet\", \"R4C3\", 3, 1)",
         [](HWND f) { return number(api_find_in_column(f, "Sheet", "R4C3", 3, 1)); }, "4"},
        {"in a column after the start", "R = FindInColumn(\"Sheet\", \"r2c1\", 1, 3)",
         [](HWND f) { return number(api_find_in_column(f, "Sheet", "r2c1", 1, 3)); }, "0"},
        {"in a column beyond the last", "R = FindInColumn(\"Sheet\", \"r2c1\", 4, 1)",
         [](HWND f) { return number(api_find_in_column(f, "Sheet", "r2c1", 4, 1)); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable that the statement assigns tells the type of the result: T$ is read as a
        // text, R as a number.
        bool is_text = c.statement[0] == 'T';
        for (bool from_script : {true, false}) {
            SCOPED_TRACE(from_script ? "from a script" : "through the C API");
            // Each run needs its own form, because a row added by the script would otherwise still
            // be there for the C API, giving 6 rows where 5 are expected.
            HWND form = open_form();
            ASSERT_NE(form, 0);
            std::string result;
            if (from_script) {
                // The statement names only the control, so the form that holds it is passed along.
                // The space and the line end make it one line of the script.
                Outcome out = run_main(m_dir, std::string(" ") + c.statement + "\n", form);
                ASSERT_EQ(out.result, 1) << out.fault;
                result = is_text ? out.string_of("T$") : number(out.long_of("R"));
            } else {
                // The API result is already text, so it needs no conversion before the check.
                result = c.api(form);
            }
            // Has to come before the window is destroyed, because it reads the live grid.
            check(c, form, result);
            DestroyWindow(form);
        }
    }
}

// Selects a block through the C API and then from a script, and reads its corners back each time.
// Both reach the same grid, so the second selection replaces the first.
TEST_F(GridByName, BlocksAreSelectedAndReadBackByTheirCorners)
{
    HWND form = open_form();
    ASSERT_NE(form, 0);
    // With nothing selected both corners are 0, which no real corner can be, as rows and columns
    // count from 1.
    EXPECT_EQ(api_grid_block_start(form, "Sheet"), 0) << "no block yet";
    EXPECT_EQ(api_grid_block_end(form, "Sheet"), 0);

    // Row in the low word, column in the high word.
    EXPECT_EQ(api_grid_select_block(form, "Sheet", 2, 1, 4, 3), 1);
    // Row 2 and column 1 make 2 + 1 * 65536 = 65538. With the words swapped it would be 65537, so
    // the unequal numbers also check the order.
    EXPECT_EQ(api_grid_block_start(form, "Sheet"), MAKELONG(2, 1));
    EXPECT_EQ(api_grid_block_end(form, "Sheet"), MAKELONG(4, 3));
    // The control is asked directly as well, so that a selection that is only remembered by the
    // calls by name would not pass.
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    ASSERT_EQ(grid_get_selection(m_grid, &row1, &column1, &row2, &column2), 1);
    EXPECT_EQ((std::vector<int>{row1, column1, row2, column2}), (std::vector<int>{2, 1, 4, 3}));

    // The built-ins select and read the same; a Table, a List Box and an
    // unknown name answer 0.
    Outcome out = run_main(m_dir,
                           " r = SelectCells(\"Sheet\", 1, 2, 3, 3)\n"
                           " s = GetSelStart(\"Sheet\")\n"
                           " e = GetSelEnd(\"Sheet\")\n"
                           " t = SelectCells(\"Grid\", 1, 1, 2, 2) + GetSelStart(\"Grid\") + GetSelEnd(\"Grid\")\n"
                           " l = SelectCells(\"Fruit\", 1, 1, 2, 2) + GetSelStart(\"Fruit\") + GetSelEnd(\"Fruit\")\n"
                           " m = SelectCells(\"Missing\", 1, 1, 2, 2) + GetSelStart(\"Missing\")\n",
                           form);
    // A script that stops with a fault leaves later variables unset, so its result is checked
    // before any of them is read.
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("R"), 1);
    // The block now starts at row 1, column 2, which differs from the earlier start at row 2,
    // column 1, so an old answer would be noticed.
    EXPECT_EQ(out.long_of("S"), MAKELONG(1, 2));
    EXPECT_EQ(out.long_of("E"), MAKELONG(3, 3));
    // T and L each add up three answers, the selection and both corners, and M adds two, so one
    // answer other than 0 shows in the sum.
    EXPECT_EQ(out.long_of("T"), 0);
    EXPECT_EQ(out.long_of("L"), 0);
    EXPECT_EQ(out.long_of("M"), 0);

    // The C API has to refuse the same two kinds, here with each answer checked by itself.
    for (const char* other : {"Grid", "Fruit"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(api_grid_select_block(form, other, 1, 1, 2, 2), 0);
        EXPECT_EQ(api_grid_block_start(form, other), 0);
        EXPECT_EQ(api_grid_block_end(form, other), 0);
    }
    DestroyWindow(form);
}

} // namespace
