// Extended Tables on live forms: the grid keeps its cells, colours and
// sizes through saving and reopening the form file, takes pasted and
// loaded texts, and gets its cells back from its own object file.
#include "form_controls_fixture.h"

#include "shell/action_commands.h"
#include "shell/clipboard_values.h"

#include "win/clipboard.h"
#include "znldll_grid.h"

#include <fstream>

namespace {

// The two helpers read a grid from both ends: value_of asks the form record for the value of
// object 0, and cell asks the grid window itself.
class GridForms : public FormControls {
protected:
    std::string value_of(HWND form)
    {
        HGLOBAL text = get_object_value_text(form_window_record(form), 0, 0);
        // The text is copied into a string before the block is freed, as value_of has to free the
        // handle it gets.
        std::string value = text_of_handle(text);
        GlobalFree(text);
        return value;
    }
    static std::string cell(HWND grid, int row, int column)
    {
        char buffer[GRID_CELL_TEXT_SIZE] = {};
        grid_get_cell_text(grid, row, column, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(GridForms, KeepCellsColoursAndSizesThroughTheFormFile)
{
    add(ObjectKind::ExtendedTable, "Sheet", rect_of(10, 10, 400, 300));
    HWND form = open_form();
    HWND grid = control_named(form, "Sheet");
    ASSERT_NE(grid, 0);
    assign_object_value(form, 0, new_text_block("a\tb\r\nc\td\r\n"), VALUE_TEXT, FALSE);
    // The grid wrappers take row before column, while the znldll calls take column before row.
    // This cell in row 2, column 1 is therefore read back below as 1, 2.
    grid_set_active_cell(grid, 2, 1);
    grid_set_back_color(grid, 0x000000FF);
    grid_set_column_width(grid, 2, 120);
    std::string before = value_of(form);
    // The tab after b shows that the grid kept more columns than the two in the text.
    EXPECT_EQ(before.substr(0, 4), "a\tb\t");

    char name[128] = {};
    std::strcpy(name, m_dir.dos_file("SAVED.ZNL").c_str());
    ASSERT_EQ(save_window_form(form, name), 1);
    // The first window goes before the file is opened again, so what the second one shows comes
    // from the file.
    DestroyWindow(form);
    HWND again = create_form_window(main_window, name, FORM_OPEN_START);
    HWND reloaded = control_named(again, "Sheet");
    ASSERT_NE(reloaded, 0);
    EXPECT_EQ(value_of(again), before);
    int rows = 0, columns = 0;
    grid_get_size(reloaded, &rows, &columns);
    EXPECT_EQ(rows, 2);
    COLORREF background = 0, text = 0;
    znldll::get_cell_colors(reloaded, 1, 2, &background, &text);
    EXPECT_EQ(background, 0x000000FFu);
    // The wrapper counts in pixels and the grid keeps widths as a double in its own unit, so the
    // way there and back may be off by one.
    EXPECT_NEAR(grid_get_column_width(reloaded, 2), 120, 1);
    DestroyWindow(again);
}

TEST_F(GridForms, APasteAndALoadFillTheGrid)
{
    add(ObjectKind::ExtendedTable, "Sheet", rect_of(10, 10, 400, 300));
    HWND form = open_form();
    HWND grid = control_named(form, "Sheet");
    ASSERT_NE(grid, 0);

    ASSERT_TRUE(OpenClipboard(form));
    EmptyClipboard();
    // The clipboard owns the block once it is set, so the test doesn't free it.
    SetClipboardData(CF_TEXT, new_text_block("p\tq\r\n"));
    CloseClipboard();
    paste_into_object(form, form_window_record(form), 0);
    EXPECT_EQ(cell(grid, 1, 2), "q");

    // The temporary stream closes at the end of this statement, so the file is complete before
    // LOAD reads it. Binary mode keeps each CR LF as written.
    std::ofstream(m_dir.file("CELLS.TXT"), std::ios::binary) << "l\tm\r\nn\to\r\n";
    load_command(form, "Sheet", m_dir.dos_file("CELLS.TXT").c_str());
    EXPECT_EQ(cell(grid, 2, 2), "o");
    int rows = 0, columns = 0;
    grid_get_size(grid, &rows, &columns);
    EXPECT_EQ(rows, 2);

    assign_object_value(form, 0, 0, VALUE_TEXT, FALSE);
    EXPECT_EQ(cell(grid, 1, 1), "") << "no value empties the grid";
    DestroyWindow(form);
}

// SAVE writes the grid's data block; LOAD reads the file as text, which
// the block opens with, so another grid gets the cells and the row count.
TEST_F(GridForms, LoadsTheCellsOfItsSavedObjectFile)
{
    add(ObjectKind::ExtendedTable, "Saved", rect_of(10, 10, 200, 150));
    add(ObjectKind::ExtendedTable, "Loaded", rect_of(10, 160, 200, 150));
    HWND form = open_form();
    HWND saved = control_named(form, "Saved");
    HWND loaded = control_named(form, "Loaded");
    ASSERT_NE(saved, 0);
    ASSERT_NE(loaded, 0);
    // Three rows with gaps: an empty cell between two filled ones, an empty row, and a row that
    // starts with an empty cell.
    assign_object_value(form, 0, new_text_block("Ann\t\tOslo\r\n\r\n\tlast\r\n"), VALUE_TEXT, FALSE);
    grid_set_active_cell(saved, 1, 1);
    // The colour gives the saved grid something besides its text to carry.
    grid_set_back_color(saved, 0x000000FF);
    // The second grid starts with other cells, so leftovers would show: "old" stands in row 1,
    // column 2, which must be empty after the load.
    assign_object_value(form, 1, new_text_block(std::string(12, 'x') + "\told\r\n"), VALUE_TEXT, FALSE);

    save_command(form, "Saved", m_dir.dos_file("SHEET").c_str());
    load_command(form, "Loaded", m_dir.dos_file("SHEET").c_str());
    const struct {
        int row, column;
        const char* text;
    } cells[] = {{1, 1, "Ann"}, {1, 2, ""}, {1, 3, "Oslo"}, {2, 1, ""}, {2, 2, ""}, {3, 1, ""}, {3, 2, "last"}};
    for (const auto& c : cells)
        EXPECT_EQ(cell(loaded, c.row, c.column), c.text) << c.row << ", " << c.column;
    int rows = 0, columns = 0;
    grid_get_size(loaded, &rows, &columns);
    EXPECT_EQ(rows, 3);
    DestroyWindow(form);
}

} // namespace
