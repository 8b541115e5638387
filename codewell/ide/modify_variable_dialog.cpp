// The Modify Variable dialog: the variable's name, the list of offered
// variables, the new value and the current one.
//
// The name is resolved when the new value changes (a name that cannot be
// modified is said so at once) and again at OK, so that the value goes to
// the variable the name field shows then, never to one resolved for an
// earlier name.
#include "watch_dialogs.h"

#include "caret_word.h"
#include "compiler_strings.h"
#include "debug_session.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "generator_fields.h"
#include "module_table.h"
#include "variable_list.h"
#include "watch_values.h"
#include "watch_window.h"

#include <string>

namespace {

// The new value: at most this many characters reach the variable.
constexpr int value_limit = 128;

void init_dialog(HWND dialog)
{
    char word[caret_word_size];
    word_at_caret(word);
    SetDlgItemText(dialog, IDC_MODIFY_NAME, word);
    if (const ModuleDebugTables* tables = current_debug_tables())
        fill_variable_list(dialog, IDC_VARIABLE_LIST, VariableListControl::combo_box, *tables);
    enable_control(dialog, IDOK, false);
    focus_whole_field(dialog, IDC_MODIFY_NAME);
}

// The variable the name field names: its type, or -1 after saying that it
// cannot be modified (the name field is then emptied and focused).
int resolve_name(HWND dialog, ValuePlace* place)
{
    char name[caret_word_size] = "";
    GetDlgItemText(dialog, IDC_MODIFY_NAME, name, sizeof name);
    char shown[value_text_size];
    int type = read_variable_for_change(current_watch_scope(), name, place, shown);
    if (type == -1) {
        std::string refused(compiler_string(CompilerString::CannotModifyVariable));
        SetDlgItemText(dialog, IDC_MODIFY_CURRENT, refused.c_str());
        MessageBeep(0);
        SetDlgItemText(dialog, IDC_MODIFY_NAME, "");
        SetFocus(GetDlgItem(dialog, IDC_MODIFY_NAME));
        return -1;
    }
    SetDlgItemText(dialog, IDC_MODIFY_CURRENT, shown);
    return type;
}

void on_edit_change(HWND dialog, UINT id)
{
    enable_control(dialog, IDOK, field_has_text(dialog, IDC_MODIFY_NAME) && field_has_text(dialog, IDC_MODIFY_VALUE));
    ValuePlace place;
    if (id == IDC_MODIFY_VALUE)
        resolve_name(dialog, &place);
}

void on_variable_list(HWND dialog, WORD code)
{
    if (code == CBN_DBLCLK) {
        SetFocus(GetDlgItem(dialog, IDC_MODIFY_VALUE));
        return;
    }
    auto selected = SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, CB_GETCURSEL, 0, 0);
    char name[caret_word_size] = "";
    if (code != CBN_SELCHANGE || selected == CB_ERR ||
        SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) >=
            static_cast<LRESULT>(sizeof name))
        return;
    SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, CB_GETLBTEXT, static_cast<WPARAM>(selected), pointer_to_lparam(name));
    SetDlgItemText(dialog, IDC_MODIFY_NAME, name);
    focus_whole_field(dialog, IDC_MODIFY_NAME);
}

void store_and_end(HWND dialog)
{
    ValuePlace place;
    if (resolve_name(dialog, &place) == -1)
        return;
    char value[value_limit] = "";
    GetDlgItemText(dialog, IDC_MODIFY_VALUE, value, sizeof value);
    store_variable_value(current_watch_scope(), value, place);
    if (is_watch_window_asked() && watch_window())
        PostMessage(watch_window(), watch_refresh_message, 0, 0);
    EndDialog(dialog, 1);
}

void on_command(HWND dialog, UINT id, WORD code)
{
    switch (id) {
    case IDC_MODIFY_NAME:
    case IDC_MODIFY_VALUE:
        if (code == EN_CHANGE)
            on_edit_change(dialog, id);
        return;
    case IDC_VARIABLE_LIST: on_variable_list(dialog, code); return;
    case IDOK: store_and_end(dialog); return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    }
}

} // namespace

void run_modify_variable(HWND frame)
{
    end_session_if_runtime_gone(frame);
    if (g_editor.debug.is_runtime_in_script)
        DialogBox(g_editor.instance, "MODIFYVARDLG", frame, MODIFYVAR);
}

BOOL CALLBACK MODIFYVAR(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_dialog(dialog); return FALSE;  // the focus is set
    case WM_COMMAND: on_command(dialog, wparam, HIWORD(lparam)); return TRUE;
    }
    return FALSE;
}
