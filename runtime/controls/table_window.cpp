// The class "ZnlTable" and TABLEWNDPROC: the creation of a table window over
// its object, the object's rectangle kept in step with the window, the
// background, the focus with the selection marks and the cell editor, and
// the owner commands; painting, scrolling, the mouse, the keyboard and the
// cell editor have files of their own.
#include "controls/table_window.h"

#include "controls/object_controls.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/gdi.h"
#include "win/modules.h"
#include "win/resources.h"

#include <algorithm>

namespace {

constexpr const char* TABLE_CLASS = "ZnlTable";
constexpr WORD TABLE_CURSOR = 50;
constexpr int TABLE_EXTRA_BYTES = 4;
// Frame option: the window gets a caption bar showing the object's name.
constexpr WORD FRAME_CAPTION = 0x0002;

ATOM s_table_class = 0;

// Positions that a form file brings may lie beyond its counts: they are
// brought into them before the window shows anything.
void clamp_positions(TableStyle& style)
{
    int rows = std::min<int>(style.row_count, static_cast<int>(table_store::MAX_STYLE_ROWS));
    int columns = static_cast<int16_t>(style.column_count);
    style.row_count = static_cast<WORD>(rows);
    style.first_visible_row = static_cast<WORD>(std::clamp<int>(static_cast<int16_t>(style.first_visible_row), 1,
                                                                std::max(1, rows)));
    style.first_visible_column = static_cast<WORD>(
        std::clamp<int>(static_cast<int16_t>(style.first_visible_column), 1, std::max(1, columns)));
    style.selected_row = static_cast<WORD>(std::clamp<int>(static_cast<int16_t>(style.selected_row), 0, rows));
    style.selected_column =
        static_cast<WORD>(std::clamp<int>(static_cast<int16_t>(style.selected_column), 0, std::max(0, columns)));
}

LRESULT on_create(HWND window)
{
    SetWindowLong(window, 0, 0);
    TableWindow table;
    if (find_table_window(window, &table)) {
        TableProperties style(table);
        if (style)
            clamp_positions(*style);
    }
    update_table_scrollbars(window, FALSE);
    return 0;
}

// The focus shows or hides the cell and column marks of a table that can
// take it (one that cannot shows them always).
void on_focus_change(const TableWindow& table)
{
    if (!table_accepts_focus(table.object))
        return;
    TableProperties style(table);
    if (style)
        invert_table_marks(table.window, *style, style.columns(), false, true);
}

// A table's own open editor takes the focus on. Another table's editor is
// closed, storing, with the focus left here: it came here on purpose. With
// none open, a Shift key-down makes the keyboard select the current cell
// and scroll it into view.
void on_set_focus(const TableWindow& table)
{
    if (HWND editor = cell_editor_window()) {
        HWND owner = GetParent(editor);
        if (owner == table.window)
            SetFocus(editor);
        else
            close_cell_editor(owner, TRUE, TRUE);
    }
    if (!cell_editor_window())
        PostMessage(table.window, WM_KEYDOWN, VK_SHIFT, 1);
    on_focus_change(table);
}

// The editor reports that it lost the focus: it closes storing, and the
// focus stays where it went.
LRESULT on_command(const TableWindow& table, HWND notifier, WORD code)
{
    HWND editor = cell_editor_window();
    if (editor && notifier == editor && code == EN_KILLFOCUS)
        close_cell_editor(table.window, TRUE, TRUE);
    return 0;
}

LRESULT on_erase_background(const TableWindow& table, HDC dc, WPARAM wparam, LPARAM lparam)
{
    TableProperties style(table);
    if (!style)
        return DefWindowProc(table.window, WM_ERASEBKGND, wparam, lparam);
    COLORREF color = style->control.head.fill_color;
    HBRUSH brush = CreateSolidBrush(color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : color);
    RECT client;
    GetClientRect(table.window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    return 1;
}

void on_mouse_activate(const TableWindow& table)
{
    if (HWND editor = cell_editor_window())
        close_cell_editor(GetParent(editor), TRUE, FALSE);
    if (table_accepts_focus(table.object))
        set_focus_to_object(table.form_window, NameOrId::object_id(table.object.id));
}

LRESULT on_owner_command(const TableWindow& table, HGLOBAL handle, WORD command)
{
    table_set_content(table.record, table.index, handle, command);
    if (command != TABLE_REINDEX) {
        update_table_scrollbars(table.window, FALSE);
        InvalidateRect(table.window, nullptr, TRUE);
    }
    return 0;
}

} // namespace

ATOM register_table_class(HINSTANCE instance)
{
    if (s_table_class)
        return s_table_class;
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = TABLEWNDPROC;
    wc.cbWndExtra = TABLE_EXTRA_BYTES;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(instance, MAKEINTRESOURCE(TABLE_CURSOR));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = TABLE_CLASS;
    s_table_class = RegisterClass(&wc);
    return s_table_class;
}

HWND create_table_window(LPCSTR text, int x, int y, int width, int height, HWND form_window, BOOL show, WORD id,
                         const FormObject& object)
{
    if (!register_table_class(GetModuleHandle(nullptr)))
        return 0;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    {
        LockedBlock<const TableStyle> record(object.style);
        if (record && record.size() >= sizeof(TableStyle) && (record->frame_options & FRAME_CAPTION))
            style |= WS_CAPTION;
    }
    HWND window = CreateWindow(TABLE_CLASS, text, style, x, y, width, height, form_window, id,
                               GetWindowWord(form_window, GWW_HINSTANCE), nullptr);
    if (!window)
        return 0;
    SendMessage(window, TABLE_COMMAND, 0, MAKELONG(0, TABLE_REINDEX));
    if (show) {
        ShowWindow(window, SW_SHOWNORMAL);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UpdateWindow(window);
    }
    return window;
}

LRESULT CALLBACK TABLEWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_CREATE)
        return on_create(window);
    if (message == WM_DESTROY) {
        table_window_destroyed(window);
        return 0;
    }
    TableWindow table;
    if (!find_table_window(window, &table))
        return DefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case WM_MOVE: follow_control_move(table.form_window, table.index, window); return 0;
    case WM_SETFOCUS: on_set_focus(table); return 0;
    case WM_KILLFOCUS: on_focus_change(table); return 0;
    case WM_PAINT: paint_table(table); return 0;
    case WM_ERASEBKGND: return on_erase_background(table, static_cast<HDC>(wparam), wparam, lparam);
    case WM_MOUSEACTIVATE: on_mouse_activate(table); break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return table_keyboard(table, message, wparam);
    case WM_COMMAND: return on_command(table, LOWORD(lparam), HIWORD(lparam)); // notifier, code
    case WM_HSCROLL: scroll_table(table, SB_HORZ, static_cast<WORD>(wparam), LOWORD(lparam)); return 0; // code, thumb
    case WM_VSCROLL: scroll_table(table, SB_VERT, static_cast<WORD>(wparam), LOWORD(lparam)); return 0;
    case TABLE_COMMAND: return on_owner_command(table, LOWORD(lparam), HIWORD(lparam));
    }
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        return table_mouse(table, message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}
