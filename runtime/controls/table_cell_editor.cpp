// The in-place cell editor of tables: a masked input box ("LINEDIT") laid
// over the selected cell, a child of its table, subclassed by TBEDPROC.
// Keys that leave the cell store the text and close the editor, then reach
// the table as key-downs of their own; Escape discards; the data separator
// and the TAB, which no cell can hold, are refused with a beep, typed or
// pasted.
//
// At most one editor is open in the program: its window, its font, the
// procedure instance of TBEDPROC and the input box's own procedure live
// here from create_cell_editor to close_cell_editor. The editor holds at
// most 255 characters, so it never opens with the text of a longer cell:
// storing would cut it. It reads the cell without its colour code and outer
// blanks, so it stores only what the user changed: the editor's modified
// flag is cleared once it holds the cell's text, and set when it opens with
// a typed character or empty, to replace the cell.
#include "controls/table_window.h"

#include "controls/input_box.h"
#include "controls/table_store.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/messages.h"
#include "win/modules.h"

#include <cstring>

namespace {

constexpr WORD CELL_EDITOR_ID = 31953;
constexpr WORD EDITOR_MAX_LENGTH = 255;
constexpr WORD EDITOR_OPTIONS = INPUT_OPTION_NO_MARGIN;
constexpr WORD BACKSPACE = 0x08;
constexpr WORD SPACE = 0x20;
constexpr int REPAINT_MARGIN = 2;

struct CellEditor {
    HWND window;
    HFONT font;
    WNDPROC instance;
    WNDPROC box_proc;
};
CellEditor s_editor{};

bool is_printable(WORD character) { return character > SPACE && character <= 0xFF; }

// The selected cell's rectangle as the editor covers it, clipped to the
// client area and one pixel short at the right and the bottom; false when
// the cell does not show.
bool editor_rect(const TableWindow& table, RECT* rect)
{
    TableProperties style(table);
    if (!style)
        return false;
    TableLayout layout = table_layout(table.window, *style);
    RECT cell;
    if (!table_cell_rect(*style, style.columns(), layout, static_cast<int16_t>(style->selected_row),
                         static_cast<int16_t>(style->selected_column), &cell))
        return false;
    IntersectRect(rect, &cell, &layout.client);
    --rect->right;
    --rect->bottom;
    return rect->right > rect->left && rect->bottom > rect->top;
}

// The cell's whole length, however long it is; 0 for a missing cell.
DWORD selected_cell_length(const TableWindow& table)
{
    int row = 0;
    int column = 0;
    get_table_selection(table.form_window, table.index, &row, &column);
    table_store::TableText content(table.object);
    const char* start = nullptr;
    DWORD length = 0;
    if (!content || row < 1 || column < 1 ||
        !table_store::find_cell(content.row(row), column - 1, true, content.separator(), &start, &length))
        return 0;
    return table_store::trim_trailing_blanks(start, length);
}

InputBoxDescription editor_description(const TableWindow& table, const RECT& rect)
{
    InputBoxDescription d{};
    d.id = CELL_EDITOR_ID;
    {
        TableProperties style(table);
        if (style)
            d.font = style->control.head.font;
    }
    d.left = rect.left;
    d.top = rect.top;
    d.right = rect.right;
    d.bottom = rect.bottom;
    d.max_length = EDITOR_MAX_LENGTH;
    d.options = EDITOR_OPTIONS;
    d.fill_character = ' ';
    d.background_color = SYSTEM_COLOR;
    d.text_color = SYSTEM_COLOR;
    return d;
}

// The cell font with its height in pixels of the table's device.
HFONT editor_font(HWND table, LOGFONT font)
{
    HDC dc = GetDC(table);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : screen_dpi_y;
    if (dc)
        ReleaseDC(table, dc);
    font.lfHeight = static_cast<int16_t>(twips_to_pixels(font.lfHeight, dpi));
    font.lfWidth = 0;
    return CreateFontIndirect(&font);
}

// The data separator ends a cell wherever cells are read: typed into a
// cell it would push the rest of the row one column on.
bool is_data_separator(WPARAM character) { return character == static_cast<BYTE>(data_separator); }

// Whether a text put into the editor would end the cell: it holds a TAB or
// the data separator in what a one-line edit takes of it, the text up to
// its first line break.
bool splits_cell(const char* text)
{
    for (; text && *text && *text != '\r' && *text != '\n'; ++text)
        if (*text == '\t' || is_data_separator(static_cast<BYTE>(*text)))
            return true;
    return false;
}

bool clipboard_splits_cell(HWND editor)
{
    if (!OpenClipboard(editor))
        return false;
    bool splits = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        splits = splits_cell(static_cast<const char*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return splits;
}

void post_key_to_table(HWND table, WPARAM key) { PostMessage(table, WM_KEYDOWN, key, 1); }

LRESULT on_editor_key(HWND editor, WPARAM key, LPARAM lparam)
{
    HWND table = GetParent(editor);
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_TAB:
        close_cell_editor(table, TRUE, FALSE);
        if (control) {
            TableWindow t;
            if (find_table_window(table, &t)) {
                int next = find_tab_object(t.form_window, t.index, shift ? FALSE : TRUE);
                if (next >= 0)
                    set_focus_to_object(t.form_window, NameOrId::object_id(static_cast<WORD>(next)));
            }
        } else {
            post_key_to_table(table, shift ? VK_LEFT : VK_TAB);
        }
        return 0;
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
        close_cell_editor(table, TRUE, FALSE);
        post_key_to_table(table, key);
        return 0;
    case VK_LEFT:
    case VK_RIGHT:
        if (!control)
            break;
        close_cell_editor(table, TRUE, FALSE);
        post_key_to_table(table, key);
        return 0;
    case VK_ESCAPE: close_cell_editor(table, FALSE, FALSE); return 0;
    }
    return CallWindowProc(s_editor.box_proc, editor, WM_KEYDOWN, key, lparam);
}

// With store the editor's text, when the user changed it, goes into the selected
// cell of the table; then the editor's window, font and procedure instance are
// released. False when no editor is open.
bool release_cell_editor(const TableWindow* table, BOOL store)
{
    CellEditor editor = s_editor;
    if (!editor.window)
        return false;
    if (store && table && SendMessage(editor.window, EM_GETMODIFY, 0, 0)) {
        char text[EDITOR_MAX_LENGTH + 1] = "";
        GetWindowText(editor.window, text, sizeof text);
        int row = 0;
        int column = 0;
        get_table_selection(table->form_window, table->index, &row, &column);
        table_set_cell(table->form_window, table->index, row, column, text);
    }
    // Cleared first: destroying the editor moves the focus and posts its
    // last notification, which must find no editor open. The box gets its
    // own procedure back for the messages of its destruction.
    s_editor = CellEditor{};
    SetWindowLong(editor.window, GWL_WNDPROC, wndproc_to_long(editor.box_proc));
    DestroyWindow(editor.window);
    DeleteObject(editor.font);
    FreeProcInstance(to_farproc(editor.instance));
    return true;
}

} // namespace

HWND cell_editor_window() { return s_editor.window; }

void create_cell_editor(HWND window, WORD first_character)
{
    TableWindow table;
    if (!find_table_window(window, &table) || !object_is_editable(table.object))
        return;
    // The editor refuses the separator typed into it; typed over the cell
    // it would open the editor holding one.
    if (is_data_separator(first_character)) {
        MessageBeep(0);
        return;
    }
    run_table_cell_action(window, TABLE_EVENT_BEFORE_EDIT);
    if (!find_table_window(window, &table) || !object_is_editable(table.object))
        return;
    int row = 0;
    int column = 0;
    get_table_selection(table.form_window, table.index, &row, &column);
    if (row < 1 || column < 1)
        return;
    bool loads_cell_text = first_character != BACKSPACE && !is_printable(first_character);
    if (loads_cell_text && selected_cell_length(table) > EDITOR_MAX_LENGTH) {
        MessageBeep(0);
        return;
    }
    if (s_editor.window)
        close_cell_editor(GetParent(s_editor.window), TRUE, TRUE);
    RECT rect;
    if (!editor_rect(table, &rect))
        return;
    InputBoxDescription description = editor_description(table, rect);
    HWND editor = create_input_box(window, description);
    if (!editor)
        return;
    s_editor.window = editor;
    s_editor.font = editor_font(window, description.font);
    SendMessage(editor, WM_SETFONT, s_editor.font, 0);
    s_editor.instance =
        proc_cast<WNDPROC>(MakeProcInstance(to_farproc(&TBEDPROC), GetWindowWord(window, GWW_HINSTANCE)));
    s_editor.box_proc = wndproc_from_long(SetWindowLong(editor, GWL_WNDPROC, wndproc_to_long(s_editor.instance)));
    ShowWindow(editor, SW_SHOWNORMAL);
    if (is_printable(first_character)) {
        char text[2] = {static_cast<char>(first_character), '\0'};
        SetWindowText(editor, text);
        SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(1, 1));
    } else if (loads_cell_text) {
        char text[EDITOR_MAX_LENGTH + 1] = "";
        get_table_cell_text(table.form_window, table.index, MAKELONG(row, column), text, sizeof text);
        SetWindowText(editor, text);
    }
    SendMessage(editor, EM_SETMODIFY, loads_cell_text ? FALSE : TRUE, 0);
    SetFocus(editor);
}

int close_cell_editor(HWND window, BOOL store, BOOL leave_focus)
{
    TableWindow table;
    bool is_found = find_table_window(window, &table);
    if (!release_cell_editor(is_found ? &table : nullptr, store) || !is_found)
        return 0;
    {
        TableProperties style(table);
        RECT cell;
        if (style && table_cell_rect(*style, style.columns(), table_layout(window, *style),
                                     static_cast<int16_t>(style->selected_row),
                                     static_cast<int16_t>(style->selected_column), &cell)) {
            InflateRect(&cell, REPAINT_MARGIN, REPAINT_MARGIN);
            InvalidateRect(window, &cell, TRUE);
        }
    }
    UpdateWindow(window);
    if (!leave_focus)
        SetFocus(window);
    return store ? run_table_cell_action(window, TABLE_EVENT_CELL_CHANGED) : 0;
}

void table_window_destroyed(HWND window)
{
    if (!s_editor.window || GetParent(s_editor.window) != window)
        return;
    TableWindow table;
    bool is_found = find_table_window(window, &table);
    release_cell_editor(is_found ? &table : nullptr, TRUE);
}

LRESULT CALLBACK TBEDPROC(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_KEYDOWN: return on_editor_key(editor, wparam, lparam);
    case WM_CHAR:
        if (is_data_separator(wparam)) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_PASTE:
    case EM_REPLACESEL:
        if (message == WM_PASTE ? clipboard_splits_cell(editor)
                                : splits_cell(static_cast<const char*>(lparam_to_pointer(lparam)))) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE: return 0;
    }
    return CallWindowProc(s_editor.box_proc, editor, message, wparam, lparam);
}
