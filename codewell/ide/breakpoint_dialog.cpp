// The "BreakPoints" dialog (see breakpoints.h): the list of the current
// module's breakpoints as "line @file" texts; Add puts the typed line with
// the shown file's name, OK reads the list back into the table and sets the
// line table's bits.
#include "breakpoints.h"

#include "editor_resources.h"
#include "editor_state.h"
#include "margin_marks.h"
#include "module_table.h"

#include <cstdio>
#include <string>

namespace {

// Edits the breakpoints of the current module through a list box that serves as a working copy.
// Opening the dialog fills the list from the breakpoint table; Add, Delete and Clear All then
// change only the list's texts. OK rebuilds the table from those texts and applies it to the line
// table, while Cancel leaves both as they were. The row that Delete acts on is kept between
// messages in a file-level variable.
constexpr int line_field_limit = 4;
constexpr int typed_text_limit = 63;
// The list is read back up to this many entries.
constexpr int read_entry_limit = 128;
// EM_SETSEL takes the start in the low word and the end in the high word here. 0 to 0x7FFF reaches
// past the few characters the field accepts, so the whole text is selected.
constexpr LPARAM select_all = MAKELPARAM(0, 0x7FFF);

// The list row that Delete removes, or -1 for none. It outlives the dialog, so each opening resets
// it.
int s_selected = -1;

LRESULT send_list(HWND dialog, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendDlgItemMessage(dialog, IDC_BREAK_LIST, message, wparam, lparam);
}

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on); }

void enable_add_by_text(HWND dialog)
{
    enable(dialog, IDC_BREAK_ADD, GetWindowTextLength(GetDlgItem(dialog, IDC_BREAK_LOCATION)) > 0);
}

std::string shown_file_name()
{
    std::string name;
    source_file_name(g_editor.debug.shown_source_file, &name);
    return name;
}

BOOL on_init_dialog(HWND dialog)
{
    s_selected = -1;
    enable_add_by_text(dialog);
    list_breakpoints(dialog);
    // The count is only right after the list has been filled above.
    enable(dialog, IDC_BREAK_CLEAR_ALL, send_list(dialog, LB_GETCOUNT) > 0);
    enable(dialog, IDC_BREAK_DELETE, false);
    SendDlgItemMessage(dialog, IDC_BREAK_LOCATION, EM_LIMITTEXT, line_field_limit, 0);
    DWORD selection = static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    // The low word of EM_GETSEL's result is the selection's start. EM_LINEFROMCHAR counts lines
    // from 0 and breakpoints from 1, so a caret in line index 14 offers 15.
    LRESULT line = SendMessage(g_editor.source, EM_LINEFROMCHAR, LOWORD(selection), 0);
    SetDlgItemInt(dialog, IDC_BREAK_LOCATION, static_cast<UINT>(line + 1), FALSE);
    HWND field = GetDlgItem(dialog, IDC_BREAK_LOCATION);
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, select_all);
    // FALSE keeps the focus set above; TRUE would let the dialog manager give it to its default
    // control.
    return FALSE;
}

void add_typed_breakpoint(HWND dialog)
{
    char typed[typed_text_limit + 1] = "";
    GetDlgItemText(dialog, IDC_BREAK_LOCATION, typed, sizeof typed);
    // The text must have the form list_breakpoints writes, because OK parses both alike. The typed
    // line is not checked until then.
    std::string entry = std::string(typed) + " @" + shown_file_name();
    send_list(dialog, LB_ADDSTRING, 0, pointer_to_lparam(entry.c_str()));
    enable(dialog, IDC_BREAK_CLEAR_ALL, true);
}

void delete_selected(HWND dialog)
{
    if (s_selected < 0 || send_list(dialog, LB_DELETESTRING, static_cast<WPARAM>(s_selected)) == LB_ERR)
        return;
    // The rows after the deleted one move up, so the old index would now name another breakpoint.
    s_selected = -1;
    enable(dialog, IDC_BREAK_DELETE, false);
    if (send_list(dialog, LB_GETCOUNT) <= 0)
        enable(dialog, IDC_BREAK_CLEAR_ALL, false);
}

void on_ok(HWND dialog)
{
    // The order matters: the table is rebuilt from the list while the list still exists, and the
    // line table's bits are then set from the table. If reading stops early, the entries added so
    // far are still applied.
    read_breakpoint_list(dialog);
    apply_breakpoints();
    EndDialog(dialog, 1);
    refresh_margin_marks(-1);
}

BOOL on_command(HWND dialog, WPARAM id, WORD code)
{
    switch (id) {
    case IDC_BREAK_LOCATION:
        if (code == EN_CHANGE)
            enable_add_by_text(dialog);
        return TRUE;
    case IDC_BREAK_LIST:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            // LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected, the same value that
            // s_selected uses for none.
            s_selected = static_cast<int>(send_list(dialog, LB_GETCURSEL));
            if (s_selected != -1)
                enable(dialog, IDC_BREAK_DELETE, true);
        }
        return TRUE;
    case IDC_BREAK_ADD: add_typed_breakpoint(dialog); return TRUE;
    case IDC_BREAK_DELETE: delete_selected(dialog); return TRUE;
    case IDC_BREAK_CLEAR_ALL:
        send_list(dialog, LB_RESETCONTENT);
        enable(dialog, IDC_BREAK_CLEAR_ALL, false);
        return TRUE;
    case IDOK: on_ok(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK SETBREAKPTS(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    // The control's id is the whole of wparam and the notification code the high word of lparam,
    // the 16-bit packing of WM_COMMAND.
    case WM_COMMAND: return on_command(dialog, wparam, HIWORD(lparam));
    }
    return FALSE;
}

void list_breakpoints(HWND dialog)
{
    send_list(dialog, LB_RESETCONTENT);
    for_each_breakpoint([&](int line, int file) {
        std::string name;
        source_file_name(file, &name);
        std::string entry = std::to_string(line) + " @" + name;
        send_list(dialog, LB_ADDSTRING, 0, pointer_to_lparam(entry.c_str()));
    });
}

int read_breakpoint_list(HWND dialog)
{
    clear_breakpoints();
    LRESULT count = send_list(dialog, LB_GETCOUNT);
    for (int i = 0; i < read_entry_limit && i < count; ++i) {
        LRESULT length = send_list(dialog, LB_GETTEXTLEN, static_cast<WPARAM>(i));
        if (length == LB_ERR)
            continue;
        // The extra byte takes the terminator that LB_GETTEXT writes after the text.
        std::string entry(static_cast<size_t>(length) + 1, '\0');
        if (send_list(dialog, LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(entry.data())) == LB_ERR)
            continue;
        // Only a text that cannot be processed ends the reading. A line without a statement is
        // reported and counts as read, so the rows after it are still tried.
        if (!add_breakpoint_from_text(entry.c_str()))
            return 0;
    }
    return 1;
}

void edit_breakpoints(HWND frame)
{
    if (!g_editor.debug.is_debugging || !current_debug_tables())
        return;
    DialogBox(g_editor.instance, "BREAKPTDLG", frame, SETBREAKPTS);
    // The table's count lives in the module's record: nothing to store.
}
