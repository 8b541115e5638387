// The mouse in a table window: a press selects the cell or column under it
// (or clears the selection) and makes a click or drag pending; a press on a
// column border resizes that column; the release is a click on the table,
// a drop on another object of its form, or a drag record to another form
// window. What none of this takes goes on to the form window.
//
// Mouse state, one set per program: the mouse is captured while a column
// is resized and while a click or drag is pending, so only one table is in
// either state at a time.
#include "controls/table_window.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"
#include "win/resources.h"

#include <algorithm>

namespace {

constexpr WORD DRAG_CURSOR = 92;
constexpr const char* RESIZE_CURSOR = "WIDCUR";
// A point is on a border from 2 pixels left of it to 1 pixel right of it.
constexpr int BORDER_LEFT = 2;
constexpr int BORDER_RIGHT = 1;
constexpr size_t NAME_SIZE = 100;

struct MouseState {
    bool is_resizing;
    int resize_column;
    int border_x;
    int start_x;
    int line_x;
    bool is_drag_pending;
    bool is_drag_cursor_shown;
};
MouseState s_mouse{};

void show_cursor(const TableWindow& table, LPCSTR name)
{
    if (HCURSOR cursor = LoadCursor(GetWindowWord(table.form_window, GWW_HINSTANCE), name))
        SetCursor(cursor);
}

// The column whose border lies under x, with the border's position; 0 when
// none does. A border is the left edge of each visible column (belonging to
// the column before it) and the right edge of the last one; the row-number
// column is never resized.
int border_column(const TableStyle& style, const TableColumn* columns, const TableLayout& layout, int x,
                  int* border_x)
{
    auto is_near = [x](int edge) { return x >= edge - BORDER_LEFT && x <= edge + BORDER_RIGHT; };
    int edge = layout.number_width;
    int c = style.first_visible_column;
    for (; c <= static_cast<int16_t>(style.column_count) && edge < layout.client.right; ++c) {
        if (c > 1 && is_near(edge)) {
            *border_x = edge;
            return c - 1;
        }
        edge += columns[c].width;
    }
    if (c > style.first_visible_column && is_near(edge)) {
        *border_x = edge;
        return c - 1;
    }
    return 0;
}

void invert_line(HWND window, int x)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    if (!dc)
        return;
    PatBlt(dc, x, 0, 1, client.bottom, DSTINVERT);
    ReleaseDC(window, dc);
}

void post_to_form(const TableWindow& table, UINT message, WPARAM wparam, POINT point)
{
    ClientToScreen(table.window, &point);
    ScreenToClient(table.form_window, &point);
    PostMessage(table.form_window, message, wparam, MAKELPARAM(point.x, point.y));
}

void select_at(const TableWindow& table, POINT point)
{
    WORD row = 0;
    WORD column = 0;
    table_cell_at_point(table.window, point, &row, &column);
    TableProperties style(table);
    if (style && (style->selected_row != row || style->selected_column != column))
        select_table_cell(table, row, column);
}

void on_button_down(const TableWindow& table, POINT point)
{
    {
        TableProperties style(table);
        if (!style)
            return;
        TableLayout layout = table_layout(table.window, *style);
        int border_x = 0;
        if (int column = border_column(*style, style.columns(), layout, point.x, &border_x)) {
            s_mouse = MouseState{true, column, border_x, point.x, border_x - 1, false, false};
            SetCapture(table.window);
            invert_line(table.window, s_mouse.line_x);
            return;
        }
    }
    select_at(table, point);
    s_mouse = MouseState{};
    s_mouse.is_drag_pending = true;
    SetCapture(table.window);
}

bool on_move(const TableWindow& table, POINT point)
{
    if (s_mouse.is_resizing) {
        invert_line(table.window, s_mouse.line_x);
        s_mouse.line_x = s_mouse.border_x - 1 + point.x - s_mouse.start_x;
        invert_line(table.window, s_mouse.line_x);
        return true;
    }
    if (s_mouse.is_drag_pending && object_is_drag_source(table.object)) {
        show_cursor(table, MAKEINTRESOURCE(DRAG_CURSOR));
        s_mouse.is_drag_cursor_shown = true;
        return true;
    }
    TableProperties style(table);
    int border_x = 0;
    if (!style || !border_column(*style, style.columns(), table_layout(table.window, *style), point.x, &border_x))
        return false;
    show_cursor(table, RESIZE_CURSOR);
    return true;
}

void end_resize(const TableWindow& table, POINT point)
{
    invert_line(table.window, s_mouse.line_x);
    s_mouse.is_resizing = false;
    {
        TableProperties style(table);
        if (style && s_mouse.resize_column <= style->column_count) {
            TableColumn& column = style.columns()[s_mouse.resize_column];
            column.width = static_cast<WORD>(std::max(0, column.width + point.x - s_mouse.start_x));
        }
    }
    InvalidateRect(table.window, nullptr, TRUE);
    ReleaseCapture();
}

// The release of a pending click or drag: on the table itself a click;
// after the drag cursor showed, a drop on another named object of the same
// form and a drag record to the form window under the point.
void end_click_or_drag(const TableWindow& table, POINT point)
{
    bool was_dragged = s_mouse.is_drag_cursor_shown;
    s_mouse = MouseState{};
    ReleaseCapture();
    POINT screen = point;
    ClientToScreen(table.window, &screen);
    HWND target = drop_target_at(screen);
    int hit = -1;
    if (target == table.form_window) {
        POINT client = screen;
        ScreenToClient(table.form_window, &client);
        hit = find_object_at_point(table.form_window, client, HIT_ANY);
        if (hit == table.index) {
            run_table_cell_action(table.window, TABLE_EVENT_CLICK);
            return;
        }
    }
    if (!was_dragged)
        return;
    char source_name[NAME_SIZE];
    get_object_name(table.form_window, table.index, source_name, sizeof source_name);
    if (target == table.form_window) {
        char target_name[NAME_SIZE];
        get_object_name(table.form_window, hit, target_name, sizeof target_name);
        if (source_name[0] && target_name[0])
            run_object_action_with_text(table.form_window, table.index, TABLE_EVENT_DROP, target_name);
    }
    if (is_form_window(target))
        begin_object_drag(table.form_window, source_name, target, screen);
}

bool on_button_up(const TableWindow& table, POINT point)
{
    if (s_mouse.is_resizing) {
        end_resize(table, point);
        return true;
    }
    if (!s_mouse.is_drag_pending)
        return false;
    end_click_or_drag(table, point);
    return true;
}

} // namespace

LRESULT table_mouse(const TableWindow& table, UINT message, WPARAM wparam, LPARAM lparam)
{
    POINT point = MAKEPOINT(lparam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (on_move(table, point))
            return 0;
        break;
    case WM_LBUTTONDOWN: on_button_down(table, point); return 0;
    case WM_LBUTTONUP:
        if (on_button_up(table, point))
            return 0;
        break;
    case WM_LBUTTONDBLCLK: run_table_cell_action(table.window, TABLE_EVENT_DOUBLE_CLICK); return 0;
    }
    post_to_form(table, message, wparam, point);
    return 0;
}
