// The system-command executor: the busy flag and the dispatch of each
// ActionCode to the code that carries it out.
//
// Invariant: the busy flag is set exactly while a command runs outside its
// released sections; a command that arrives while it is set is dropped.
// Every command clears it when it ends, whatever it did, so a command run
// from a released section (a script's command statement, a click) leaves
// the flag clear and the released section sets it again.
//
// Commands nest where a released section runs actions (SENDCLICK, a script
// and its statements, the events that a nested message loop dispatches),
// and each level takes room on the program's own stack: an object that
// clicks itself, or two that click each other, would nest without end. A
// command that would nest deeper than max_command_depth is dropped, as one
// that finds the executor busy.
#include "shell/action_commands.h"

#include "data/data_access.h"
#include "forms/forms.h"
#include "runtime_messages.h"
#include "script/script.h"
#include "shell/form_printing.h"
#include "shell/object_operations.h"
#include "shell/object_values.h"
#include "shell/runtime_state.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <climits>
#include <string>

namespace {

WORD action_busy = 0;
constexpr int max_command_depth = 100;
int s_command_depth = 0;
std::string not_available_report;

void run_command(HWND form_window, int object_index, ActionCode code, WORD event, NameOrId first,
                 const char* second)
{
    const char* first_text = text_of(first);
    switch (code) {
    case ActionCode::None: return;
    case ActionCode::Chain: return chain_form(form_window, second);
    case ActionCode::Close: PostMessage(form_window, WM_SYSCOMMAND, SC_CLOSE, 0); return;
    case ActionCode::Message: return show_message_command(form_window, first_text, second);
    case ActionCode::Click: return click_objects(form_window, first, false);
    case ActionCode::SendClick: return click_objects(form_window, first, true);
    case ActionCode::SetFocus: return set_focus_command(form_window, first);
    case ActionCode::Show:
    case ActionCode::Hide:
    case ActionCode::Uncheck: return show_hide_check_object(form_window, static_cast<WORD>(code), first);
    case ActionCode::SetCheck: return set_check_with_others(form_window, first, second);
    case ActionCode::Beep: MessageBeep(LOWORD(leading_integer(second))); return;
    case ActionCode::WinEnable: EnableWindow(form_window, TRUE); return;
    case ActionCode::WinDisable: EnableWindow(form_window, FALSE); return;
    case ActionCode::WinShow: ShowWindow(form_window, SW_SHOW); return;
    case ActionCode::WinHide: ShowWindow(form_window, SW_HIDE); return;
    case ActionCode::SetTitle: SetWindowText(form_window, second); return;
    case ActionCode::EditCut:
    case ActionCode::EditCopy:
    case ActionCode::EditPaste:
    case ActionCode::EditClear:
    case ActionCode::EditUndo: send_edit_command(form_window, first, static_cast<WORD>(code)); return;
    case ActionCode::ExitWindows: PostMessage(main_window, WM_EXIT_WINDOWS, 0, 0); return;
    case ActionCode::WaitCursor: return wait_cursor_command(first_text, second);
    case ActionCode::Delay: return delay_command(form_window, first_text, second);
    case ActionCode::Run: return run_program_command(form_window, first_text, second);
    case ActionCode::MdiCascade:
    case ActionCode::MdiTile:
    case ActionCode::MdiArrange: return arrange_mdi_command(form_window, code);
    case ActionCode::Script: return run_script_command(form_window, object_index, event, first_text, second);
    case ActionCode::ProcedureName:
        return run_procedure_command(form_window, object_index, event, first_text, second);
    case ActionCode::CScript:
        return run_native_handler_command(form_window, object_index, event, first_text, second);
    case ActionCode::Display: return display_command(form_window, first, second);
    case ActionCode::Clear: return clear_command(form_window, first);
    case ActionCode::Load: return load_command(form_window, first, second);
    case ActionCode::Save: save_command(form_window, first, second); return;
    case ActionCode::FileList: return list_files_command(form_window, first, second, FILE_LIST_ATTRIBUTES);
    case ActionCode::DirList: return list_files_command(form_window, first, second, DIRECTORY_LIST_ATTRIBUTES);
    case ActionCode::Popup: return popup_command(form_window, object_index, second);
    case ActionCode::ModalPopup: return modal_popup_command(form_window, object_index, second);
    case ActionCode::Popin: return popin_command(form_window, first, second);
    case ActionCode::ZoomEffect: return zoom_effect_command(form_window, first, second);
    case ActionCode::ObjectList: list_form_objects(form_window, first, second); return;
    case ActionCode::Print:
        print_form(static_cast<HINSTANCE>(GetWindowWord(form_window, GWW_HINSTANCE)), form_window,
                   form_window_record(form_window), "");
        return;
    // DDE transfers with a spreadsheet and a word processor.
    case ActionCode::ExcelRequest: return office_request_command(form_window, first, second, TRUE);
    case ActionCode::WordRequest: return office_request_command(form_window, first, second, FALSE);
    case ActionCode::ExcelPoke: return office_poke_command(form_window, first, second, TRUE, FALSE);
    case ActionCode::DdeExecute: return office_poke_command(form_window, first, second, TRUE, TRUE);
    case ActionCode::WordPoke: return office_poke_command(form_window, first, second, FALSE, FALSE);
    // Panel 1 of the form: its events run their own actions meanwhile.
    case ActionCode::FormRequest:
    case ActionCode::FormUpdate:
    case ActionCode::FormDelete:
    case ActionCode::FormNext:
    case ActionCode::FormPrior:
    case ActionCode::FormClear:
    case ActionCode::SqlAccess:
    case ActionCode::FormFirst:
    case ActionCode::FormLast:
    case ActionCode::FormInsert: {
        ReleasedActionGuard released;
        run_sql_action(form_window, object_index, static_cast<WORD>(code), first, second);
        return;
    }
    // dBASE tables.
    case ActionCode::DbAccess:
    case ActionCode::DbOpen:
    case ActionCode::DbClose:
    case ActionCode::DbFirst:
    case ActionCode::DbLast:
    case ActionCode::DbPrior:
    case ActionCode::DbNext:
    case ActionCode::DbWrite:
    case ActionCode::DbAppend:
    case ActionCode::DbCur: return dbf_system_command(form_window, object_index, static_cast<WORD>(code), first, second);
    // SQL sessions.
    case ActionCode::SqlConnect:
    case ActionCode::SqlRequest:
    case ActionCode::SqlConnect2:
        run_sql_action(form_window, object_index, static_cast<WORD>(code), first, second);
        return;
    }
}

} // namespace

ReleasedActionGuard::ReleasedActionGuard() { leave_action_guard(); }
ReleasedActionGuard::~ReleasedActionGuard() { action_busy = 1; }

int enter_action_guard(HWND)
{
    if (action_busy)
        return 0;
    action_busy = 1;
    return 1;
}

void leave_action_guard() { action_busy = 0; }

int pause_action_guard()
{
    int previous = action_busy;
    action_busy = 0;
    return previous;
}

void resume_action_guard(int previous) { action_busy = static_cast<WORD>(previous ? 1 : 0); }

int execute_system_action(HWND form_window, int object_index, WORD code, WORD event, NameOrId first,
                          const char* second)
{
    if (s_command_depth >= max_command_depth || !enter_action_guard(form_window))
        return 0;
    if (!second)
        second = "";
    ++s_command_depth;
    if (code >= first_system_command && code <= last_system_command)
        run_command(form_window, object_index, static_cast<ActionCode>(code), event, first, second);
    --s_command_depth;
    leave_action_guard();
    return 1;
}

int32_t leading_integer(const char* text)
{
    while (*text == ' ')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

void report_not_available(HWND, const char* service)
{
    not_available_report = std::string(service) + " is not available.";
}

const std::string& last_not_available_report() { return not_available_report; }
