// The table windows of the design area: opening one per SQL table from
// "SQLLIST", placing it, listing it in HIDDEN_TABLE_FORM, counting it, and
// clearing them all.
//
// HIDDEN_TABLE_FORM has one row per table window, in the order of opening:
//   1 the SQL table name as "SQLLIST" lists it (owner "." table)
//   2 the table window's handle as decimal text
//   3 "1" (row in use)
//   4 the panel name: the SQL name after its first ".", or all of it
//   8 "0" (the panel is not registered yet)
// Row k is table k everywhere in the designer: column k of the design
// area's FORM_SELFIELDS_TEMP belongs to it.
#include "designer_parts.h"

#include "forms/forms.h"
#include "runtime_messages.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char TABLE_WINDOWS[] = "HIDDEN_TABLE_FORM";
constexpr char TABLE_DESCRIPTION[] = "HIDDEN_TABLE";
constexpr int16_t COLUMN_NAMES = 4;
// The design area's object at which table windows open.
constexpr int16_t TABLE_ANCHOR = 9;
// A table name of the session's column request holds this many characters.
constexpr size_t TABLE_NAME_CHARS = 63;
// The list text block starts at this size and keeps this much room when
// it grows.
constexpr DWORD LIST_TEXT_STEP = 500;
constexpr int16_t CATALOG_COLUMNS = 2;

// The selected item's text of a list; empty when none is selected.
std::string selected_item(HWND form, const char* list)
{
    HWND control = control_of(form, list);
    LRESULT item = SendMessage(control, LB_GETCURSEL, 0, 0);
    return control && item != LB_ERR ? item_text(control, static_cast<int>(item)) : std::string{};
}

bool is_table_in_design(const std::string& sql_name)
{
    HWND main = designer().main_form;
    for (int row = 1; row <= table_window_rows(); ++row)
        if (lstrcmpi(table_cell(main, TABLE_WINDOWS, row, SQL_NAME).c_str(), sql_name.c_str()) == 0)
            return true;
    return false;
}

void list_table_window(const std::string& sql_name, HWND window)
{
    HWND main = designer().main_form;
    int row = table_window_rows() + 1;
    size_t point = sql_name.find('.');
    std::string panel = point == std::string::npos ? sql_name : sql_name.substr(point + 1);
    set_cell(main, TABLE_WINDOWS, row, SQL_NAME, sql_name.c_str());
    set_cell(main, TABLE_WINDOWS, row, PANEL_NAME, panel.c_str());
    set_cell(main, TABLE_WINDOWS, row, WINDOW, std::to_string(static_cast<unsigned>(window)).c_str());
    set_cell(main, TABLE_WINDOWS, row, IN_USE, "1");
    set_cell(main, TABLE_WINDOWS, row, REGISTERED, "0");
}

int design_area_width()
{
    RECT client{};
    GetClientRect(designer().design_area, &client);
    return client.right;
}

} // namespace

std::string table_cell(HWND form, const char* table, int row, int column)
{
    char cell[256] = "";
    api_get_value(form, table, cell, static_cast<int16_t>(row), static_cast<int16_t>(column));
    return cell;
}

void set_cell(HWND form, const char* table, int row, int column, const char* text)
{
    char separator[2] = "";
    api_set_data_separator(";", separator);
    char restored[2] = "";
    api_set_data_separator(separator, restored);
    std::string cell = text ? text : "";
    for (char& c : cell)
        if (c == '\t' || (separator[0] != '\0' && c == separator[0]))
            c = ' ';
    api_set_value(form, table, cell.c_str(), static_cast<int16_t>(row), static_cast<int16_t>(column));
}

std::string object_text(HWND form, const char* name)
{
    int32_t length = api_get_value_length(form, name);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    api_get_value_text(form, name, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string item_text(HWND list, int index)
{
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

int table_window_rows() { return api_get_row_count(designer().main_form, TABLE_WINDOWS); }

HWND table_window_of_row(int row)
{
    std::string cell = table_cell(designer().main_form, TABLE_WINDOWS, row, WINDOW);
    auto window = static_cast<HWND>(static_cast<uint16_t>(std::strtoul(cell.c_str(), nullptr, 10)));
    return window && IsWindow(window) ? window : 0;
}

int find_table_window_row(HWND window)
{
    std::string handle = std::to_string(static_cast<unsigned>(window));
    for (int row = 1; row <= table_window_rows(); ++row)
        if (table_cell(designer().main_form, TABLE_WINDOWS, row, WINDOW) == handle)
            return row;
    return 0;
}

void open_table_window()
{
    DesignerState& d = designer();
    std::string sql_name = selected_item(d.main_form, "SQLLIST");
    if (sql_name.empty())
        return;
    if (is_table_in_design(sql_name)) {
        d.is_dirty = 1;
        MessageBeep(0);
        designer_error("A table can only be used once!");
        return;
    }
    // The panel order and the chosen fields hold this many tables: a
    // further one is refused before anything changes.
    if (table_window_rows() >= MAX_TABLE_WINDOWS) {
        MessageBeep(0);
        designer_warning("A design can hold at most 80 tables!");
        return;
    }
    d.is_dirty = 1;
    HWND window = open_design_area_form(TABLE_ANCHOR, "LISTWND.ZNL");
    if (!window)
        return;
    d.last_table_window = window;
    if (d.opened_since_clear == 0)
        d.placement = PlacementCursor{};
    place_table_window(window);
    load_table_description(d.design_area, TABLE_DESCRIPTION, sql_name.c_str(), d.data_session);
    fill_list_from_column(window, "ID_LIST", d.design_area, TABLE_DESCRIPTION, COLUMN_NAMES);
    ++d.opened_since_clear;
    api_settitle(window, sql_name.c_str());
    list_table_window(sql_name, window);
}

void handle_posted_form_events(HWND form)
{
    MSG msg{};
    while (form && PeekMessage(&msg, form, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE))
        DispatchMessage(&msg);
}

void handle_posted_table_window_events()
{
    for (int row = 1; row <= table_window_rows(); ++row)
        handle_posted_form_events(table_window_of_row(row));
}

HWND open_design_area_form(int16_t anchor, const char* form_file)
{
    return static_cast<HWND>(static_cast<uint16_t>(api_open_form_at_object(designer().design_area, anchor, form_file)));
}

void place_table_window(HWND window)
{
    DesignerState& d = designer();
    PlacementCursor& at = d.placement;
    RECT r{};
    GetWindowRect(window, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    // The cursor still holds the last window's place until the first window
    // after a reset has been placed.
    if (d.opened_since_clear > 0)
        at.x += width + 60;
    if (design_area_width() < at.x) {
        at.row_top += at.row_height;
        at.row_height = 0;
        at.y = at.row_top + 20;
        at.row_top += 20;
        at.x = 20;
    }
    SetWindowPos(window, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    at.row_height = std::max(at.row_height, height);
    BringWindowToTop(window);
}

void clear_design()
{
    DesignerState& d = designer();
    for (const char* table : {"LINK_TABLE", "PANEL_TABLE", "FORM_SELFIELDS_TEMP", "NEXT_1"})
        api_clear(d.design_area, table);
    d.is_clearing = 1;
    for (int row = 1; row <= table_window_rows(); ++row)
        if (HWND window = table_window_of_row(row))
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // A join restored onto a table the design did not have touches no
    // window that closed, so it is freed here.
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (join->in_use && join->button_window)
            api_close(join->button_window);
        *join = JoinRecord{};
    }
    d.is_clearing = 0;
    d.is_dirty = 0;
    api_clear(d.main_form, TABLE_WINDOWS);
    d.opened_since_clear = 0;
    d.keys_preselected = 0;
    d.placement = PlacementCursor{};
}

void show_field_lists()
{
    for (int row = 1; row <= table_window_rows(); ++row)
        if (HWND window = table_window_of_row(row))
            api_show(window, "ID_LIST");
}

void fill_list_from_column(HWND target, const char* list, HWND source, const char* table, int column)
{
    if (!control_of(target, list))
        return;
    DWORD size = LIST_TEXT_STEP;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return;
    DWORD used = 0;
    int rows = api_get_row_count(source, table);
    for (int row = 1; row <= rows; ++row) {
        std::string line = table_cell(source, table, row, column) + "\r\n";
        if (used + line.size() + 1 > size) {
            DWORD needed = used + static_cast<DWORD>(line.size()) + 1;
            HGLOBAL grown = GlobalReAlloc(block, needed + LIST_TEXT_STEP, GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!grown)
                break;
            block = grown;
            size = needed + LIST_TEXT_STEP;
        }
        char* text = static_cast<char*>(GlobalLock(block));
        std::memcpy(text + used, line.data(), line.size());
        GlobalUnlock(block);
        used += static_cast<DWORD>(line.size());
    }
    const char* text = static_cast<const char*>(GlobalLock(block));
    api_set_value_from_buffer(target, list, text, static_cast<int32_t>(used));
    GlobalUnlock(block);
    GlobalFree(block);
}

int load_table_description(HWND window, const char* table, const char* sql_table, int16_t session)
{
    char name[TABLE_NAME_CHARS + 1] = "";
    lstrcpyn(name, sql_table, sizeof name);
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        name[--length] = '\0';
    // Emptied first: a session that does not answer leaves the table as it
    // was, which would lend this table another table's columns.
    api_clear(window, table);
    api_sql_session_msg17(window, session);
    api_sql_query_to_object(window, session, name, table, CATALOG_COLUMNS);
    api_sql_session_msg14(window, session);
    return 1;
}
