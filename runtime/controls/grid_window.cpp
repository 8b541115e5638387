// The grid windows of Extended Tables: their creation over ZNLDLL's class
// "TBSpreadSheet", their subclass procedure, their style records, the saved
// data that the form file keeps, and their drawing hook.
//
// The object's saved data lives in its data handle only until its window is
// made: the window loads it and the handle goes, so that from then on the
// grid alone holds the cells.
#include "controls/grid_cells.h"

#include "controls/control_subclass.h"
#include "controls/object_controls.h"
#include "controls/standard_controls.h"
#include "forms/forms.h"
#include "shell/shell.h"

namespace {

// Set once at creation: the colour of the client area past the cells, and
// the grid lines.
constexpr COLORREF GRID_OUTSIDE_COLOR = 0x00FFFFFF;
constexpr COLORREF GRID_LINE_COLOR = 0x00808080;

void load_saved_data(HWND grid, FormObject& object)
{
    {
        LockedBlock<const BYTE> data(object.data);
        if (data)
            grid_library.load_grid_data(grid, data.get(), data.size());
    }
    GlobalFree(object.data);
    object.data = 0;
}

// Without saved data every cell takes the style's colours and font.
void apply_style(HWND grid, HGLOBAL style_handle)
{
    LockedBlock<const ObjectStyle> style(style_handle);
    if (!style || style.size() < sizeof(ObjectStyle))
        return;
    grid_library.set_cell_colors(grid, znldll::GRID_WHOLE, znldll::GRID_WHOLE, grid_color(style->text_bk_color),
                                 grid_color(style->text_color));
    // The grid keeps a copy of the font, so the cache's use ends at once.
    if (HGDIOBJ font = get_cached_gdi_object(&style->font, GdiTable::Fonts)) {
        grid_library.set_cell_font(grid, znldll::GRID_WHOLE, znldll::GRID_WHOLE, static_cast<HFONT>(font), 0);
        release_cached_gdi_object(font, GdiTable::Fonts);
    }
}

} // namespace

COLORREF grid_color(COLORREF color) { return color == SYSTEM_COLOR ? znldll::GRID_DEFAULT_COLOR : color; }

HWND create_grid_window(FormObject& object, HWND form_window, int left, int top, int width, int height, BOOL show)
{
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    DWORD style = control_window_style(object) | WS_CLIPSIBLINGS;
    HWND grid = CreateWindow(znldll::GRID_CLASS, nullptr, style, left, top, width, height, form_window, object.id,
                             instance, nullptr);
    if (!grid)
        return 0;
    subclass_control(grid, ControlClass::Grid);
    grid_library.set_column_count(grid, znldll::GRID_NEW_COUNT);
    grid_library.set_row_count(grid, znldll::GRID_NEW_COUNT);
    // Repainting waits until the content is in place.
    grid_library.set_grid_option(grid, znldll::GRID_OPTION_REDRAW, 0);
    grid_library.set_grid_option(grid, znldll::GRID_OPTION_EDITING, 1);
    grid_library.set_grid_colors(grid, GRID_OUTSIDE_COLOR, GRID_LINE_COLOR);
    if (object.data)
        load_saved_data(grid, object);
    else
        apply_style(grid, object.style);
    grid_library.set_grid_option(grid, znldll::GRID_OPTION_REDRAW, 1);
    show_control(grid, show);
    return grid;
}

LRESULT CALLBACK XTABLENEWPROC(HWND grid, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return object_control_proc(grid, message, wparam, lparam, class_procedure(ControlClass::Grid));
}

int init_grid_style(HGLOBAL record, int index)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return 0;
    HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, sizeof(GridStyle));
    {
        LockedBlock<GridStyle> style(block);
        if (!style) {
            if (block)
                GlobalFree(block);
            return 0;
        }
        style->window_style = GRID_WINDOW_STYLE;
    }
    form_objects(form.get())[index].style = block;
    return 1;
}

HGLOBAL grid_save_data(HWND grid) { return grid_library.save_grid_data(grid, nullptr, 0); }

int draw_grid_object(HDC, const RECT&) { return 0; }
