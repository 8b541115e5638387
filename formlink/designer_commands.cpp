// The main form's commands that arrange, reset and show the design:
// Cascade, Tile, New, reset to Untitled, Exit, Help, Define form, Connect,
// Save options and Preview.
#include "designer_parts.h"

#include "win/dialogs.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/user.h"

#include <algorithm>

namespace {

struct WindowBox {
    int width = 0;
    int height = 0;
};
WindowBox box_of(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void move_to_top(HWND window, int x, int y)
{
    SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BringWindowToTop(window);
}

int design_area_width()
{
    RECT client{};
    GetClientRect(designer().design_area, &client);
    return client.right;
}

// With no table window: a beep and the warning; true when there are some.
bool has_table_windows(const char* warning)
{
    if (designer().table_window_count > 0)
        return true;
    MessageBeep(0);
    designer_warning(warning);
    return false;
}

} // namespace

void cascade_table_windows()
{
    if (!has_table_windows("No tables avaliable to CASCADE!"))
        return;
    POINT& at = designer().arrange;
    at = POINT{0, -5};
    for (int row = 1; row <= table_window_rows(); ++row) {
        HWND window = table_window_of_row(row);
        if (!window)
            continue;
        at.x = static_cast<int16_t>(at.x + 10);
        at.y = static_cast<int16_t>(at.y + 22);
        move_to_top(window, at.x, at.y);
    }
    // The links' lines join the windows where they stood.
    invalidate_design_area();
}

void tile_table_windows()
{
    if (!has_table_windows("No tables avaliable to TILE!"))
        return;
    POINT& at = designer().arrange;
    at = POINT{10, 5};
    int row_top = 5, row_height = 5;
    bool is_first = true;
    for (int row = 1; row <= table_window_rows(); ++row) {
        HWND window = table_window_of_row(row);
        if (!window)
            continue;
        WindowBox box = box_of(window);
        int x = at.x, y = at.y;
        if (!is_first)
            x += box.width + 50;
        is_first = false;
        if (x + box.width > design_area_width()) {
            row_top += row_height;
            row_height = 0;
            y = row_top + 20;
            row_top += 20;
            x = 10;
        }
        at = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        move_to_top(window, x, y);
        row_height = std::max(row_height, box.height);
    }
    invalidate_design_area();
}

void new_design()
{
    if (!save_prompt_allows())
        return;
    DesignerState& d = designer();
    set_design_name(UNTITLED_DESIGN);
    d.auto_select = 0;
    d.name_is_dictionary = 0;
    clear_design();
    d.is_dirty = 0;
}

void reset_to_untitled()
{
    HWND form = designer().main_form;
    switch (ask_to_save()) {
    case SaveAnswer::Save: api_click(form, "IDM_F_SAVE"); return;
    case SaveAnswer::Stop: return;
    case SaveAnswer::GoOn: break;
    }
    api_click(form, "ID_WINCLEAR");
    set_design_name(RESET_DESIGN);
}

void exit_designer()
{
    if (!save_prompt_allows())
        return;
    DesignerState& d = designer();
    d.is_dirty = 0;
    api_close(d.design_area);
    api_close(d.main_form);
}

void show_designer_help()
{
    // No help viewer answers here: a help file that cannot be shown is
    // told, where nothing at all happened.
    if (!WinHelp(designer().design_area, "Zendrel.hlp", HELP_CONTEXT, 2))
        designer_warning("Help file Zendrel.hlp is not available");
}

void define_form()
{
    if (!has_table_windows("You cannot define a form before selecting tables!"))
        return;
    constexpr int16_t DEFINE_FORM_OBJECT = 74;
    api_modalpopup(designer().main_form, DEFINE_FORM_OBJECT, "GENFORM.ZNL");
}

void connect_data_server()
{
    if (logon_data_server())
        show_connected_state(true);
    repaint_design_area();
}

void save_storage_options()
{
    DesignerState& d = designer();
    const uint16_t flags[] = {d.storage.file, d.storage.dictionary, d.storage.both};
    for (int row = 1; row <= 3; ++row)
        api_set_value(d.main_form, "INI_TABLE", flags[row - 1] ? "1" : "0", static_cast<int16_t>(row), 1);
    api_save(d.main_form, "INI_TABLE", "FORMLINK.INI");
}

// The design area's pixels, read through the main form's device context,
// stretched over the preview's whole client area.
void preview_design()
{
    DesignerState& d = designer();
    MessageBeep(0);
    constexpr int16_t PREVIEW_OBJECT = 116;
    HWND preview =
        static_cast<HWND>(static_cast<uint16_t>(api_open_form_at_object(d.main_form, PREVIEW_OBJECT, "PREVIEW.ZNL")));
    if (!preview || !d.design_area)
        return;
    // The preview paints its own background first, so the copy is not
    // erased by a paint that comes after it.
    UpdateWindow(preview);
    RECT source{}, target{};
    GetClientRect(d.design_area, &source);
    POINT origin{0, 0};
    ClientToScreen(d.design_area, &origin);
    ScreenToClient(d.main_form, &origin);
    OffsetRect(&source, origin.x, origin.y);
    GetClientRect(preview, &target);
    HDC from = GetDC(d.main_form);
    HDC to = GetDC(preview);
    StretchBlt(to, 0, 0, target.right, target.bottom, from, source.left, source.top, source.right - source.left,
               source.bottom - source.top, SRCCOPY);
    ReleaseDC(preview, to);
    ReleaseDC(d.main_form, from);
}
