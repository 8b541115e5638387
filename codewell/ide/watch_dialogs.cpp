// The Watch Variables and Quick Watch dialogs and the three commands (see
// watch_dialogs.h).
#include "watch_dialogs.h"

#include "caret_word.h"
#include "compiler_strings.h"
#include "debug_message.h"
#include "debug_session.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "generator_fields.h"
#include "module_table.h"
#include "variable_list.h"
#include "watch_values.h"
#include "watch_window.h"

#include <cstring>

namespace {

// Bounds the loop of read_watch_list: entries 0 to 63 become watches, later ones are ignored.
constexpr int max_listed_watches = 64;
// The Add field's text: at most this many characters reach the list.
constexpr int watch_name_limit = 128;
constexpr ListButtons watch_list_buttons{IDC_WATCH_DELETE, IDC_WATCH_CLEAR_ALL};

// Set when the Quick Watch dialog opens and kept outside the dialog procedure, because the name is
// needed again at each later refresh message.
char s_quick_name[caret_word_size] = "";

void init_watch_dialog(HWND dialog)
{
    // Filling the list gives it the focus, so this has to come before focus_whole_field below,
    // which moves the focus to the name field.
    if (const ModuleDebugTables* tables = current_debug_tables())
        fill_variable_list(dialog, IDC_VARIABLE_LIST, VariableListControl::list_box, *tables);
    list_watches(dialog);
    enable_control(dialog, IDC_WATCH_CLEAR_ALL, list_count(dialog, IDC_WATCH_LIST) > 0);
    // A freshly filled list has no selection, so there is nothing to delete yet.
    enable_control(dialog, IDC_WATCH_DELETE, false);
    char word[caret_word_size];
    word_at_caret(word);
    SetDlgItemText(dialog, IDC_WATCH_NAME, word);
    focus_whole_field(dialog, IDC_WATCH_NAME);
    // Comes after the word at the caret is in the field, since the button depends on the field
    // having text.
    enable_control(dialog, IDC_WATCH_ADD, field_has_text(dialog, IDC_WATCH_NAME));
}

void add_typed_watch(HWND dialog)
{
    // GetDlgItemText cuts longer text to fit: 127 characters and the NUL.
    char text[watch_name_limit] = "";
    GetDlgItemText(dialog, IDC_WATCH_NAME, text, sizeof text);
    if (text[0])
        add_list_entry(dialog, IDC_WATCH_LIST, text, true, watch_list_buttons);
}

// The chosen variable goes into the Add field; a double click adds it.
void on_variable_list(HWND dialog, WORD code)
{
    auto selected = SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || (code != LBN_SELCHANGE && code != LBN_DBLCLK))
        return;
    char name[watch_name_limit] = "";
    // LB_GETTEXTLEN does not count the NUL, so a name of 127 characters still fits and one of 128
    // does not. Such a name is passed over whole, not cut, since a cut name would mean another
    // variable.
    if (SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0) >=
        static_cast<LRESULT>(sizeof name))
        return;
    list_entry(dialog, IDC_VARIABLE_LIST, static_cast<int>(selected), name);
    SetDlgItemText(dialog, IDC_WATCH_NAME, name);
    focus_whole_field(dialog, IDC_WATCH_NAME);
    if (code == LBN_DBLCLK)
        add_list_entry(dialog, IDC_WATCH_LIST, name, true, watch_list_buttons);
}

void on_watch_command(HWND dialog, UINT id, WORD code)
{
    switch (id) {
    case IDC_WATCH_NAME:
        // Add follows the text at each change, so it is disabled while the field is empty.
        if (code == EN_CHANGE)
            enable_control(dialog, IDC_WATCH_ADD, field_has_text(dialog, IDC_WATCH_NAME));
        return;
    case IDC_WATCH_ADD: add_typed_watch(dialog); return;
    case IDC_WATCH_LIST:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            enable_control(dialog, IDC_WATCH_DELETE,
                           SendDlgItemMessage(dialog, IDC_WATCH_LIST, LB_GETCURSEL, 0, 0) != LB_ERR);
        return;
    case IDC_WATCH_DELETE: delete_list_entry(dialog, IDC_WATCH_LIST, watch_list_buttons); return;
    case IDC_WATCH_CLEAR_ALL: clear_list(dialog, IDC_WATCH_LIST, watch_list_buttons); return;
    case IDC_VARIABLE_LIST: on_variable_list(dialog, code); return;
    case IDOK:
        // The list box is only a working copy: the watches in the debug tables are replaced here,
        // on OK, while IDCANCEL ends the dialog without reading the list.
        read_watch_list(dialog);
        EndDialog(dialog, 1);
        return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    }
}

void show_quick_watch(HWND dialog)
{
    char value[value_text_size];
    // The value is computed anew at each call in the scope current at that time, so repeating the
    // refresh message brings the display up to date.
    evaluate_quick_watch(current_watch_scope(), s_quick_name, value);
    SetDlgItemText(dialog, IDC_QUICK_NAME, s_quick_name);
    SetDlgItemText(dialog, IDC_QUICK_VALUE, value);
}

} // namespace

void list_watches(HWND dialog)
{
    const ModuleDebugTables* tables = current_debug_tables();
    WatchEntry entry;
    // The entries are numbered from 0 and the first failing read_watch ends the list. Without
    // debug tables the list stays empty.
    for (int i = 0; tables && read_watch(*tables, i, &entry); ++i)
        SendDlgItemMessage(dialog, IDC_WATCH_LIST, LB_ADDSTRING, 0, pointer_to_lparam(entry.text));
}

void read_watch_list(HWND dialog)
{
    ModuleDebugTables* tables = current_debug_tables();
    if (!tables)
        return;
    // The watches are rebuilt from the list, not merged with it, so the old ones must go first;
    // otherwise entries still listed would be added a second time.
    clear_watches(tables);
    WatchScope scope = current_watch_scope();
    int count = list_count(dialog, IDC_WATCH_LIST);
    for (int i = 0; i < count && i < max_listed_watches; ++i) {
        char text[sizeof WatchEntry::text] = "";
        auto length = SendDlgItemMessage(dialog, IDC_WATCH_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An entry whose text and NUL do not fit a WatchEntry is skipped before it is copied into
        // the buffer.
        if (length == LB_ERR || length >= static_cast<LRESULT>(sizeof text))
            continue;
        list_entry(dialog, IDC_WATCH_LIST, i, text);
        // A result of -1 rejects just this entry: the user is told its name and the loop goes on.
        // A result of 0 means no memory and ends the loop, keeping the watches added so far.
        int added = add_watch(scope, text, g_editor.debug.shown_source_file);
        if (added == -1)
            debug_string_message(dialog, static_cast<int>(CompilerString::NotAVariable), text,
                                 DebugMessageKind::warning);
        if (added == 0) {
            debug_string_message(dialog, static_cast<int>(CompilerString::InsufficientMemory), nullptr,
                                 DebugMessageKind::error);
            return;
        }
    }
}

void run_watch_dialog(HWND frame)
{
    // Runs before the tests below, so that they see the state of the session after a vanished
    // runtime has been dealt with.
    end_session_if_runtime_gone(frame);
    if (!g_editor.debug.is_debugging || !current_debug_tables())
        return;
    // Only OK ends the dialog with 1. Cancel gives 0 and a dialog that could not be created gives
    // -1, and neither opens the watch window.
    if (DialogBox(g_editor.instance, "WATCHEXPRDLG", frame, SETWATCHEXPR) == 1) {
        open_watch_window();
        set_watch_window_asked();
    }
}

void run_quick_watch(HWND frame)
{
    end_session_if_runtime_gone(frame);
    if (g_editor.debug.is_runtime_in_script)
        DialogBox(g_editor.instance, "QUICKWATCHDLG", frame, QUICKWATCHPROC);
}

BOOL CALLBACK SETWATCHEXPR(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_watch_dialog(dialog); return FALSE;  // the focus is set
    // This is the 16-bit layout of WM_COMMAND: wparam is the control's id and the high word of
    // lparam the notification code.
    case WM_COMMAND: on_watch_command(dialog, wparam, HIWORD(lparam)); return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK QUICKWATCHPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        // The name must be stored before the refresh message is handled, as show_quick_watch
        // evaluates it. Posting instead of sending lets the dialog finish its initialization
        // before the evaluation starts.
        word_at_caret(s_quick_name);
        PostMessage(dialog, watch_refresh_message, 0, 0);
        return TRUE;
    case watch_refresh_message: show_quick_watch(dialog); return TRUE;
    case WM_COMMAND:
        // Both buttons end the dialog with the same result, which run_quick_watch does not look
        // at.
        if (wparam == IDOK || wparam == IDCANCEL)
            EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
