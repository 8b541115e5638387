// Extended Tables on live forms: the grid keeps its cells, colours and
// sizes through saving and reopening the form file, and takes pasted and
// loaded texts.
#include "form_controls_fixture.h"

#include "shell/action_commands.h"
#include "shell/clipboard_values.h"

#include "win/clipboard.h"
#include "znldll_grid.h"

#include <fstream>

namespace {

class GridForms : public FormControls {
protected:
    std::string value_of(HWND form)
    {
        HGLOBAL text = get_object_value_text(form_window_record(form), 0, 0);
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
    grid_set_active_cell(grid, 2, 1);
    grid_set_back_color(grid, 0x000000FF);
    grid_set_column_width(grid, 2, 120);
    std::string before = value_of(form);
    EXPECT_EQ(before.substr(0, 4), "a\tb\t");

    char name[128] = {};
    std::strcpy(name, m_dir.dos_file("SAVED.ZNL").c_str());
    ASSERT_EQ(save_window_form(form, name), 1);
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
    SetClipboardData(CF_TEXT, new_text_block("p\tq\r\n"));
    CloseClipboard();
    paste_into_object(form, form_window_record(form), 0);
    EXPECT_EQ(cell(grid, 1, 2), "q");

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

} // namespace
