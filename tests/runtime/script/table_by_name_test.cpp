// Tables by name on a real table window of a form made from a form source:
// cells read and set, the current cell moved, rows and columns added,
// inserted and deleted and cells found, each case once from a compiled
// script and once through the C API, with the part of the window that each
// change repaints; then the rectangles of the table's rows.
#include "shell/shell.h"

#include "controls/controls.h"
#include "form_source.h"
#include "forms/forms.h"
#include "native_api.h"
#include "object_styles.h"
#include "run_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace script_test;

namespace {

constexpr int ROWS = 12;
constexpr int COLUMNS = 3;
// Points, not pixels: open_form converts them with the vertical resolution of the window's device
// context. At 96 dots per inch the result is 13 * 96 / 72 = 17 pixels, cut down from 17.33.
constexpr int ROW_POINTS = 13;

// A table of 12 rows ("r1c1" ...) and three titled columns in a window
// that shows about eight of them; cell (3, 2) is current.
std::string form_source()
{
    // The data string holds all cells in row order, with a tab between cells and a carriage return
    // and line feed after each row. The backslashes are doubled because the form source must
    // contain the escapes as written characters, inside its own quoted string.
    std::string data;
    for (int r = 1; r <= ROWS; ++r)
        for (int c = 1; c <= COLUMNS; ++c)
            data += "r" + std::to_string(r) + "c" + std::to_string(c) + (c < COLUMNS ? "\\t" : "\\r\\n");
    // The current cell and the counts given here are repeated as the defaults of Case, so a change
    // on one side must be made on the other. Column 0 is the narrow column of row numbers, and the
    // titles of columns 1 to 3 are what the cases read as row 0.
    return "caption \"Tables\"\n"
           "position 0 0\n"
           "size 600 400\n"
           "window-style 0x00CF0000\n"
           "\n"
           "object Table 1 \"Grid\"\n"
           "rect 10 10 410 170\n"
           "style 722\n"
           "style.default_column_width 80\n"
           "style.row_height " + std::to_string(ROW_POINTS) + "\n"
           "style.first_visible_row 1\n"
           "style.first_visible_column 1\n"
           "style.selected_row 3\n"
           "style.selected_column 2\n"
           "style.row_count " + std::to_string(ROWS) + "\n"
           "style.column_count " + std::to_string(COLUMNS) + "\n"
           "style.title_row_shown 1\n"
           "style.row_number_column_shown 1\n"
           "column 0 30 \"\" 0\n"
           "column 1 80 \"Name\" 0\n"
           "column 2 80 \"City\" 0\n"
           "column 3 80 \"Code\" 0\n"
           "data \"" + data + "\"\n";
}

// What a change repaints: nothing, one row, a row and all below it, the
// title row or the whole window.
enum class Repaint { None, Row, FromRow, Title, Whole };

// One cell to be read back after a change. Row 0 names the titles, and row and column -1 together
// name the current cell, which reads as empty when there is none.
struct Cell {
    int row;
    int column;
    const char* text;
};

// One change or reading together with the state the table must have afterwards. The members from
// `cells` on default to a table left as it was, and since a case is filled in by position, it must
// spell out every member before the last one that differs.
struct Case {
    const char* name;
    int top;                                // the first visible row before
    // The first letter matters: the loop over the cases takes a leading T as a text result and
    // reads T$, and otherwise reads the number R.
    const char* statement;                  // assigns R, or T$ for a text
    // Returns text even for calls that yield numbers, so that the script and the C API are
    // compared with the same `result`.
    std::function<std::string(HWND)> api;   // the same through the C API
    std::string result;
    std::vector<Cell> cells = {};           // read afterwards
    int rows = ROWS;
    int columns = COLUMNS;
    std::pair<int, int> current = {3, 2};
    // The first visible row once the change is done, given only where the table has to scroll. The
    // expected repaint is worked out from this row rather than from `top`.
    int top_after = 0;                      // 0: unchanged
    Repaint repaint = Repaint::None;
    // Counts only for Row and FromRow, and is a row number of the table, not a position in the
    // window.
    int repaint_row = 0;
};

std::string number(int value) { return std::to_string(value); }

RECT rect_of(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

// The buffer starts as "?" so that a call that writes nothing is not mistaken for one that returns
// an empty cell.
std::string api_text(HWND form, int16_t row, int16_t column)
{
    char out[256] = "?";
    api_get_value(form, "Grid", out, row, column);
    return out;
}

// SetUp writes the form to a file once for each test, and open_form makes a window from it as
// often as needed. The remaining helpers work on the table of the form opened last, so none of
// them may be used before open_form has succeeded or after that form is destroyed.
class TableByName : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        // Compiles the form source, saves the record to a file and frees the record, so the forms
        // are loaded from the file alone. A failed assertion here keeps the body of the test from
        // running, and m_file is filled only after the saving has succeeded.
        FormSourceResult compiled = compile_form_source(form_source());
        ASSERT_NE(compiled.record, 0) << compiled.error;
        char dos[128] = {};
        std::strcpy(dos, m_dir.dos_file("TABLES.ZNL").c_str());
        ASSERT_EQ(save_form_file(compiled.record, dos), 1);
        free_form_record(compiled.record);
        m_file = dos;
    }

    // Returns 0 if no form could be made, which callers must check before using the table. On
    // success the table is fully painted, so any update region found later stems from the change
    // under test.
    HWND open_form(int top)
    {
        HWND form = create_form_window(main_window, m_file.c_str(), FORM_OPEN_START);
        if (!form)
            return 0;
        m_table = get_object_window(form, "Grid");
        // The source fixes the first visible row at 1, so another one is written straight into the
        // table's style. The braces end the life of the LockedBlock before the window is painted
        // from that style.
        if (top != 1) {
            LockedBlock<TableStyle> style(object().style);
            style->first_visible_row = static_cast<WORD>(top);
        }
        // The whole window is marked and painted at once. This shows the new top row and also
        // leaves the update region empty; without it, check would find leftovers of the first
        // painting in its repaint rectangle.
        InvalidateRect(m_table, nullptr, TRUE);
        UpdateWindow(m_table);
        HDC dc = GetDC(m_table);
        // Multiplies before dividing so that only the final result is cut to whole pixels. The row
        // rectangles expected by the tests are all multiples of this height.
        m_row_height = ROW_POINTS * GetDeviceCaps(dc, LOGPIXELSY) / 72;
        ReleaseDC(m_table, dc);
        GetClientRect(m_table, &m_client);
        return form;
    }

    // Reads the object anew from the form's record on each call, so changes made since the last
    // call are seen. What it returns is a copy of the object's fields.
    FormObject object() const
    {
        HWND form = GetParent(m_table);
        FormObject o{};
        read_object(form_window_record(form), find_object_by_name(form, "Grid", nullptr, nullptr), &o);
        return o;
    }
    // Returns a copy made while the block is still locked, so it can be kept, but it does not
    // follow later changes to the table.
    TableStyle style() const
    {
        LockedBlock<const TableStyle> s(object().style);
        return *s;
    }

    // The rectangle of a visible row from the row height, below the title
    // row; to the client's bottom with `to_bottom`.
    RECT row_rect(int row, int top, bool to_bottom) const
    {
        // The title row takes the first row height, so the top row starts one height down. With 17
        // pixel rows and row 5 on top, row 7 starts at 17 + 2 * 17 = 51 and ends at 68. Nothing is
        // clipped here: a row outside the view gives a rectangle outside it too.
        int y = m_row_height + (row - top) * m_row_height;
        return rect_of(0, y, m_client.right, to_bottom ? m_client.bottom : y + m_row_height);
    }
    // Turns the kind of repaint into client coordinates. It needs m_row_height and m_client of the
    // open form, and the empty rectangle for None is the same value that check uses when there is
    // no update region.
    RECT expected_repaint(const Case& c) const
    {
        // Rows are placed by the top row after the change, because that is where the next painting
        // will put them.
        int top = c.top_after ? c.top_after : c.top;
        switch (c.repaint) {
        case Repaint::None: return RECT{0, 0, 0, 0};
        case Repaint::Row: return row_rect(c.repaint_row, top, false);
        case Repaint::FromRow: return row_rect(c.repaint_row, top, true);
        case Repaint::Title: return rect_of(0, 0, m_client.right, m_row_height);
        case Repaint::Whole: return m_client;
        }
        // Every enumerator returns inside the switch, so this is reached only by a value outside
        // the enumeration.
        return {};
    }

    // Compares the result, the cells, the counts, the current cell, the top row and the waiting
    // repaint with the case. It has to run directly after the change: painting the table in
    // between would empty the update region, and destroying the form would leave nothing to read.
    void check(const Case& c, HWND form, const std::string& result)
    {
        EXPECT_EQ(result, c.result);
        for (const Cell& cell : c.cells)
            EXPECT_EQ(api_text(form, static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.column)), cell.text)
                << "cell " << cell.row << "," << cell.column;
        TableStyle s = style();
        EXPECT_EQ(int{s.row_count}, c.rows);
        EXPECT_EQ(int{s.column_count}, c.columns);
        EXPECT_EQ(std::make_pair(int{s.selected_row}, int{s.selected_column}), c.current);
        EXPECT_EQ(int{s.first_visible_row}, c.top_after ? c.top_after : c.top);
        // The region is read without being validated and without erasing the background.
        // GetUpdateRect gives the bounding rectangle of all that waits to be painted, so several
        // small invalidations look the same as one that encloses them.
        RECT painted{};
        if (!GetUpdateRect(m_table, &painted, FALSE))
            painted = RECT{0, 0, 0, 0};
        RECT expected = expected_repaint(c);
        EXPECT_TRUE(EqualRect(&painted, &expected))
            << "repainted " << painted.left << "," << painted.top << "-" << painted.right << "," << painted.bottom
            << ", expected " << expected.left << "," << expected.top << "-" << expected.right << "," << expected.bottom;
    }

    std::string m_file;
    // Set by open_form along with the row height and the client rectangle below, and replaced by
    // the next call.
    HWND m_table = 0;
    int m_row_height = 0;
    RECT m_client{};
};

// The current cell is expected to stay at its numbers, not with its text: after a row is inserted
// at 2 it is still (3, 2), although the old row 3 is now row 4. Setting a cell in row 14 lengthens
// the table from 12 to 14 rows and leaves row 13 empty, while inserting at row 13 is refused with
// 0.
TEST_F(TableByName, ScriptsAndTheCApiReachCellsRowsAndColumns)
{
    using C = std::vector<Cell>;
    // The top row is chosen so that the change can be seen: adding row 13 starts from top 8. A
    // position outside the view makes its own row the top one, so row 11 gives top 11, and (99, 9)
    // is held to (12, 3). Deleting row 2 above a view that starts at 5 keeps the top at 5, so the
    // repaint starts at row 5. A column inserted at 9 becomes column 4, the next free one.
    const Case cases[] = {
        // Reading.
        {"the current cell", 1, "T$ = GetText$(\"Grid\", -1, -1)", [](HWND f) { return api_text(f, -1, -1); },
         "r3c2"},
        {"a title", 1, "T$ = GetText$(\"Grid\", 0, 2)", [](HWND f) { return api_text(f, 0, 2); }, "City"},
        {"a row number", 1, "T$ = GetText$(\"Grid\", 4, 0)", [](HWND f) { return api_text(f, 4, 0); }, "4"},
        {"the name", 1, "T$ = GetText$(\"Grid\", 0, 0)", [](HWND f) { return api_text(f, 0, 0); }, "Grid"},
        {"the last cell", 1, "T$ = GetText$(\"Grid\", 12, 3)", [](HWND f) { return api_text(f, 12, 3); },
         "r12c3"},
        {"beyond the last row", 1, "T$ = GetText$(\"Grid\", 13, 1)", [](HWND f) { return api_text(f, 13, 1); },
         ""},
        {"beyond the last column", 1, "T$ = GetText$(\"Grid\", 1, 4)", [](HWND f) { return api_text(f, 1, 4); },
         ""},
        // Setting.
        {"a cell", 1, "R = SetCellText(\"Grid\", \"new\", 2, 1)",
         [](HWND f) { return number(api_set_value(f, "Grid", "new", 2, 1)); }, "1", C{{2, 1, "new"}, {2, 2, "r2c2"}},
         ROWS, COLUMNS, {3, 2}, 0, Repaint::Row, 2},
        {"the current cell", 1, "R = SetCellText(\"Grid\", \"here\", -1, -1)",
         [](HWND f) { return number(api_set_whole_value(f, "Grid", "here")); }, "1", C{{3, 2, "here"}}, ROWS,
         COLUMNS, {3, 2}, 0, Repaint::Row, 3},
        {"a title", 1, "R = SetCellText(\"Grid\", \"Town\", 0, 2)",
         [](HWND f) { return number(api_set_value(f, "Grid", "Town", 0, 2)); }, "1", C{{0, 2, "Town"}}, ROWS,
         COLUMNS, {3, 2}, 0, Repaint::Title},
        {"a cell beyond the last row", 1, "R = SetCellText(\"Grid\", \"far\", 14, 1)",
         [](HWND f) { return number(api_set_value(f, "Grid", "far", 14, 1)); }, "1", C{{14, 1, "far"}, {13, 1, ""}},
         14},
        // The current cell.
        {"moved inside the view", 1, "R = SetCurPos(\"Grid\", 5, 3)",
         [](HWND f) { return number(api_set_position(f, "Grid", 5, 3)); }, "1", C{}, ROWS, COLUMNS, {5, 3}, 0,
         Repaint::Whole},
        {"moved below the view", 1, "R = SetCurPos(\"Grid\", 11, 1)",
         [](HWND f) { return number(api_set_position(f, "Grid", 11, 1)); }, "1", C{}, ROWS, COLUMNS, {11, 1}, 11,
         Repaint::Whole},
        {"moved above the view", 6, "R = SetCurPos(\"Grid\", 2, 1)",
         [](HWND f) { return number(api_set_position(f, "Grid", 2, 1)); }, "1", C{}, ROWS, COLUMNS, {2, 1}, 2,
         Repaint::Whole},
        {"held to the counts", 1, "R = SetCurPos(\"Grid\", 99, 9)",
         [](HWND f) { return number(api_set_position(f, "Grid", 99, 9)); }, "1", C{}, ROWS, COLUMNS, {12, 3}, 12,
         Repaint::Whole},
        {"a whole column", 1, "R = SetCurPos(\"Grid\", 0, 2)",
         [](HWND f) { return number(api_set_position(f, "Grid", 0, 2)); }, "1", C{}, ROWS, COLUMNS, {0, 2}, 0,
         Repaint::Whole},
        {"cleared", 1, "R = SetCurPos(\"Grid\", 0, 0)",
         [](HWND f) { return number(api_set_position(f, "Grid", 0, 0)); }, "1", C{{-1, -1, ""}}, ROWS, COLUMNS,
         {0, 0}, 0, Repaint::Whole},
        {"the current row kept", 1, "R = SetCurPos(\"Grid\", -1, 3)",
         [](HWND f) { return number(api_set_position(f, "Grid", -1, 3)); }, "1", C{}, ROWS, COLUMNS, {3, 3}, 0,
         Repaint::Whole},
        {"read", 1, "R = GetCurRow(\"Grid\") * 10 + GetCurCol(\"Grid\")",
         [](HWND f) { return number(api_get_current_row(f, "Grid") * 10 + api_get_current_column(f, "Grid")); },
         "32"},
        // Rows.
        {"a row added", 8, "R = AddLine(\"Grid\", \"added\")",
         [](HWND f) { return number(api_add_item(f, "Grid", "added")); }, "1", C{{13, 1, "added"}, {12, 1, "r12c1"}},
         13, COLUMNS, {3, 2}, 0, Repaint::FromRow, 13},
        {"a row inserted", 1, "R = InsertLine(\"Grid\", \"ins\", 2)",
         [](HWND f) { return number(api_insert_item(f, "Grid", "ins", 2)); }, "1",
         C{{1, 1, "r1c1"}, {2, 1, "ins"}, {2, 2, ""}, {3, 1, "r2c1"}}, 13, COLUMNS, {3, 2}, 0, Repaint::FromRow, 2},
        {"a row inserted first", 1, "R = InsertLine(\"Grid\", \"ins\", 1)",
         [](HWND f) { return number(api_insert_item(f, "Grid", "ins", 1)); }, "1", C{{1, 1, "ins"}, {2, 1, "r1c1"}},
         13, COLUMNS, {3, 2}, 0, Repaint::FromRow, 1},
        {"a row inserted last", 8, "R = InsertLine(\"Grid\", \"ins\", 12)",
         [](HWND f) { return number(api_insert_item(f, "Grid", "ins", 12)); }, "1",
         C{{12, 1, "ins"}, {13, 1, "r12c1"}}, 13, COLUMNS, {3, 2}, 0, Repaint::FromRow, 12},
        {"no row inserted beyond the last", 1, "R = InsertLine(\"Grid\", \"ins\", 13)",
         [](HWND f) { return number(api_insert_item(f, "Grid", "ins", 13)); }, "0", C{{13, 1, ""}}},
        {"no row inserted at 0", 1, "R = InsertLine(\"Grid\", \"ins\", 0)",
         [](HWND f) { return number(api_insert_item(f, "Grid", "ins", 0)); }, "0", C{{1, 1, "r1c1"}}},
        {"the first row deleted", 1, "R = DeleteLine(\"Grid\", 1)",
         [](HWND f) { return number(api_delete_item(f, "Grid", 1)); }, "1", C{{1, 1, "r2c1"}, {11, 3, "r12c3"}}, 11,
         COLUMNS, {3, 2}, 0, Repaint::FromRow, 1},
        {"the last row deleted", 8, "R = DeleteLine(\"Grid\", 12)",
         [](HWND f) { return number(api_delete_item(f, "Grid", 12)); }, "1", C{{11, 1, "r11c1"}, {12, 1, ""}}, 11,
         COLUMNS, {3, 2}, 0, Repaint::FromRow, 12},
        {"a row above the view deleted", 5, "R = DeleteLine(\"Grid\", 2)",
         [](HWND f) { return number(api_delete_item(f, "Grid", 2)); }, "1", C{{2, 1, "r3c1"}}, 11, COLUMNS, {3, 2}, 0,
         Repaint::FromRow, 5},
        {"no row deleted beyond the last", 1, "R = DeleteLine(\"Grid\", 13)",
         [](HWND f) { return number(api_delete_item(f, "Grid", 13)); }, "0", C{{12, 1, "r12c1"}}},
        {"no row deleted at 0", 1, "R = DeleteLine(\"Grid\", 0)",
         [](HWND f) { return number(api_delete_item(f, "Grid", 0)); }, "0"},
        // Columns.
        {"a column added", 1, "R = AddColumn(\"Grid\", \"Extra\")",
         [](HWND f) { return number(api_add_column(f, "Grid", "Extra")); }, "1",
         C{{0, 4, "Extra"}, {0, 3, "Code"}, {1, 3, "r1c3"}}, ROWS, 4, {3, 2}, 0, Repaint::Whole},
        {"a column inserted first", 1, "R = InsertColumn(\"Grid\", \"First\", 1)",
         [](HWND f) { return number(api_insert_column(f, "Grid", "First", 1)); }, "1",
         C{{0, 1, "First"}, {0, 2, "Name"}, {1, 1, ""}, {1, 2, "r1c1"}, {12, 4, "r12c3"}}, ROWS, 4, {3, 2}, 0,
         Repaint::Whole},
        {"a column inserted beyond the last", 1, "R = InsertColumn(\"Grid\", \"Far\", 9)",
         [](HWND f) { return number(api_insert_column(f, "Grid", "Far", 9)); }, "1",
         C{{0, 4, "Far"}, {1, 3, "r1c3"}}, ROWS, 4, {3, 2}, 0, Repaint::Whole},
        {"no column inserted at 0", 1, "R = InsertColumn(\"Grid\", \"None\", 0)",
         [](HWND f) { return number(api_insert_column(f, "Grid", "None", 0)); }, "0", C{{0, 1, "Name"}}},
        {"the first column deleted", 1, "R = DeleteColumn(\"Grid\", 1)",
         [](HWND f) { return number(api_delete_column(f, "Grid", 1)); }, "1",
         C{{0, 1, "City"}, {1, 1, "r1c2"}, {1, 2, "r1c3"}, {1, 3, ""}}, ROWS, 2, {3, 2}, 0, Repaint::Whole},
        {"the last column deleted", 1, "R = DeleteColumn(\"Grid\", 3)",
         [](HWND f) { return number(api_delete_column(f, "Grid", 3)); }, "1", C{{1, 2, "r1c2"}, {1, 3, ""}}, ROWS, 2,
         {3, 2}, 0, Repaint::Whole},
        {"no column deleted beyond the last", 1, "R = DeleteColumn(\"Grid\", 4)",
         [](HWND f) { return number(api_delete_column(f, "Grid", 4)); }, "0"},
        {"no column deleted at 0", 1, "R = DeleteColumn(\"Grid\", 0)",
         [](HWND f) { return number(api_delete_column(f, "Grid", 0)); }, "0"},
        // Finding, without regard to case.
        {"in a row", 1, "R = FindInRow(\"Grid\", \"R3C2\", 3, 1)",
         [](HWND f) { return number(api_find_in_row(f, "Grid", "R3C2", 3, 1)); }, "2"},
        {"in the titles", 1, "R = FindInRow(\"Grid\", \"code\", 0, 1)",
         [](HWND f) { return number(api_find_in_row(f, "Grid", "code", 0, 1)); }, "3"},
        {"in a row after the start", 1, "R = FindInRow(\"Grid\", \"r3c1\", 3, 2)",
         [](HWND f) { return number(api_find_in_row(f, "Grid", "r3c1", 3, 2)); }, "0"},
        {"in a column", 1, "R = FindInColumn(\"Grid\", \"R7C3\", 3, 1)",
         [](HWND f) { return number(api_find_in_column(f, "Grid", "R7C3", 3, 1)); }, "7"},
        {"in a column after the start", 1, "R = FindInColumn(\"Grid\", \"r2c1\", 1, 3)",
         [](HWND f) { return number(api_find_in_column(f, "Grid", "r2c1", 1, 3)); }, "0"},
        {"in a column beyond the last", 1, "R = FindInColumn(\"Grid\", \"r2c1\", 4, 1)",
         [](HWND f) { return number(api_find_in_column(f, "Grid", "r2c1", 4, 1)); }, "0"},
    };
    // Each case opens a new form for the script and another for the C API, so the second run never
    // sees what the first one changed. A failed ASSERT ends the whole test, leaving the later
    // cases unrun, while a failed EXPECT goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool is_text = c.statement[0] == 'T';
        {
            SCOPED_TRACE("from a script");
            HWND form = open_form(c.top);
            ASSERT_NE(form, 0);
            Outcome out = run_main(m_dir, std::string(" ") + c.statement + "\n", form);
            ASSERT_EQ(out.result, 1) << out.fault;
            // The result is fetched as text in both branches, with R turned into digits, to match
            // the strings of the cases.
            check(c, form, is_text ? out.string_of("T$") : number(out.long_of("R")));
            DestroyWindow(form);
        }
        {
            SCOPED_TRACE("through the C API");
            HWND form = open_form(c.top);
            ASSERT_NE(form, 0);
            // The call is finished and its result stored before check looks at the table, so the
            // state examined is the one after the change.
            std::string result = c.api(form);
            check(c, form, result);
            DestroyWindow(form);
        }
    }
}

// A script's numbers are 32 bits wide, a table's rows and columns 16: a
// row or column past them reads nothing, where it would wrap round onto
// row 1, the current cell or the titles.
TEST_F(TableByName, AScriptReadsNothingPastTheRowsAndColumnsATableNumbers)
{
    // Cut to 16 bits, 65537 would become 1 and 65536 would become 0, while 32768 would turn into
    // the negative -32768. The texts that could wrongly appear include "r1c1" for A$ and D$ and
    // "City" for C$, so an empty string shows that the full number was looked at.
    HWND form = open_form(1);
    ASSERT_NE(form, 0);
    Outcome out = run_main(m_dir,
                           " A$ = GetText$(\"Grid\", 65537, 1)\n B$ = GetText$(\"Grid\", 32768, 1)\n"
                           " C$ = GetText$(\"Grid\", 65536, 2)\n D$ = GetText$(\"Grid\", 1, 65537)\n",
                           form);
    ASSERT_EQ(out.result, 1) << out.fault;
    for (const char* name : {"A$", "B$", "C$", "D$"})
        EXPECT_EQ(out.string_of(name), "") << name;
    DestroyWindow(form);
}

TEST_F(TableByName, WithoutACurrentCellNothingIsSetAndAHiddenTableRepaintsNothing)
{
    HWND form = open_form(1);
    ASSERT_NE(form, 0);
    // Position (0, 0) leaves the table without a current cell, which is what makes the following
    // api_set_whole_value return 0.
    ASSERT_EQ(api_set_position(form, "Grid", 0, 0), 1);
    // Clearing the position marks the whole window for repainting. That has to be dropped here, or
    // the last check of this test would find it and not the effect of setting a cell.
    ValidateRect(m_table, nullptr);
    EXPECT_EQ(api_set_whole_value(form, "Grid", "lost"), 0);
    EXPECT_EQ(api_text(form, 3, 2), "r3c2");

    // Adds the hidden bit and keeps the object's other flags. The text set next must still be
    // stored; only the repaint is left out.
    update_object(form_window_record(form), find_object_by_name(form, "Grid", nullptr, nullptr),
                  [](FormObject& o) { o.flags |= OBJECT_HIDDEN; });
    EXPECT_EQ(api_set_value(form, "Grid", "quiet", 2, 1), 1);
    EXPECT_EQ(api_text(form, 2, 1), "quiet");
    RECT painted{};
    EXPECT_FALSE(GetUpdateRect(m_table, &painted, FALSE)) << "the hidden table's row is not repainted";
    DestroyWindow(form);
}

// Starts at row 5 so that there are rows above the view as well as in it and after the table's
// end.
TEST_F(TableByName, RowRectanglesFollowTheRowHeightAndTheTopRow)
{
    const int top = 5;
    HWND form = open_form(top);
    ASSERT_NE(form, 0);
    struct RectCase {
        const char* name;
        // A DWORD because the title row is passed as a 1 in the high word, which is 65536, so that
        // it cannot be confused with row 0 or with any 16-bit row number.
        DWORD row;
        BOOL row_only;
        BOOL found;
        RECT expected;
    };
    const RECT below_title = row_rect(top, top, false);
    // The row just above the top gives the rectangle of the top row, and one further up gives
    // none. Row 15 is past the end and gives everything from the place of row 13 to the bottom,
    // even though a single row is asked for: with 17 pixel rows that starts at 17 + 8 * 17 = 153.
    const RectCase cases[] = {
        {"the row above the top", top - 1, TRUE, TRUE, below_title},
        {"a visible row", 7, TRUE, TRUE, row_rect(7, top, false)},
        {"a visible row to the bottom", 7, FALSE, TRUE, row_rect(7, top, true)},
        {"a row beyond the last", ROWS + 3, TRUE, TRUE, row_rect(ROWS + 1, top, true)},
        {"the title row", MAKELONG(0, 1), TRUE, TRUE, rect_of(0, 0, m_client.right, m_row_height)},
        {"a row further above", 2, TRUE, FALSE, RECT{}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rect{};
        ASSERT_EQ(get_table_row_rect(m_table, c.row, &rect, c.row_only), c.found);
        // The rectangle is compared only when one is expected; for a row that is not found its
        // content does not matter.
        if (c.found) {
            EXPECT_TRUE(EqualRect(&rect, &c.expected))
                << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom;
        }
    }
    DestroyWindow(form);

    // From the top row 1 the later rows lie below the window.
    open_form(1);
    RECT rect{};
    // The last row that starts above the bottom edge, even if only part of it shows. With 17 pixel
    // rows and a client height of 160 it is 142 / 17 + 1 = 9, as row 9 starts at 153 and row 10 at
    // 170. The -1 leaves out a row that would start exactly on the edge, as row 10 does at a
    // height of 170.
    int last_shown = (m_client.bottom - m_row_height - 1) / m_row_height + 1;
    EXPECT_EQ(get_table_row_rect(m_table, static_cast<DWORD>(last_shown + 1), &rect, TRUE), FALSE);
    EXPECT_EQ(get_table_row_rect(m_table, static_cast<DWORD>(last_shown), &rect, TRUE), TRUE);
}

} // namespace
