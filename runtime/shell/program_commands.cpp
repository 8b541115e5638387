// The commands that leave the executor for code of their own: programs
// (RUN), the form's script (SCRIPT and procedure names), the program's
// native handlers (CSCRIPT) and MDI children.
#include "shell/action_commands.h"

#include "script/script.h"
#include "shell/native_handler.h"
#include "shell/object_actions.h"
#include "shell/form_window.h"
#include "shell/mdi_forms.h"
#include "win/messages.h"

namespace {

constexpr int own_script = 1;
// The program search mode of RUN: the program as given.
constexpr int program_as_given = 0;

} // namespace

void run_program_command(HWND form_window, const char* program, const char* parameter)
{
    if (program[0] == '\0')
        return;
    char chosen[ACTION_TEXT_SIZE];
    copy_action_text(chosen, parameter);
    if (prompt_file_name(form_window, PROMPT_OPEN, chosen) > 0)
        run_program_checked(form_window, program_as_given, program, chosen);
}

void run_script_command(HWND form_window, int object_index, WORD event, const char* first, const char* second)
{
    ReleasedActionGuard released;
    run_script_procedure(form_window, object_index, event, first, second, nullptr, own_script, nullptr, nullptr);
}

void run_procedure_command(HWND form_window, int object_index, WORD event, const char* procedure,
                           const char* second)
{
    if (object_index < 0)
        return;
    char name[ACTION_TEXT_SIZE];
    get_object_name(form_window, object_index, name, sizeof name);
    ReleasedActionGuard released;
    run_script_procedure(form_window, object_index, event, name, second, procedure, own_script, nullptr, nullptr);
}

void run_native_handler_command(HWND form_window, int object_index, WORD event, const char* first,
                                const char* second)
{
    ReleasedActionGuard released;
    dispatch_native_handler(form_window, object_index, event, first, second);
}

void arrange_mdi_command(HWND form_window, ActionCode code)
{
    UINT message = code == ActionCode::MdiCascade ? WM_MDICASCADE
                   : code == ActionCode::MdiTile  ? WM_MDITILE
                                                  : WM_MDIICONARRANGE;
    arrange_mdi_children(form_window, message);
}
