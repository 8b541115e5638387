// Built-ins 1184 and 1240: a form opened as a popup at an object of the
// running form.
//
// 1184 zooms the popup from the object whose event runs the script; 1240
// places it over the object the script names, or zooms it from a one-pixel
// rectangle at the form's corner when no object has that name. The form
// file name gets ".ZNL" when it has no extension; a name that does not fit
// in 80 characters with it opens nothing. When the debugger is attached it
// hears that the script left its code for the new form.
#include "script/builtin_dispatch.h"

#include "script/script_seams.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/runtime_state.h"
#include "win/gdi.h"


namespace {

constexpr size_t form_name_size = 80;

// The popup is the result; the debugger hears that the script left its code.
void opened(BuiltinCall* call, HWND popup)
{
    set_number_result(call, popup);
    if (debug_mode)
        debugger_leaves_code(call->run);
}

} // namespace

void popup_at_running_object(BuiltinCall* call)
{
    ScriptRun* run = call->run;
    char name[form_name_size];
    if (!form_file_name(call->arguments[0].text, name, sizeof name))
        return opened(call, 0);
    get_object_device_rect(run->window, run->object, &origin_rect);
    opened(call, create_form_window(run->window, name, FORM_OPEN_POPUP));
}

void popup_at_named_object(BuiltinCall* call)
{
    ScriptRun* run = call->run;
    char name[form_name_size];
    if (!form_file_name(call->arguments[1].text, name, sizeof name))
        return opened(call, 0);
    WORD kind = 0, sub_kind = 0;
    int index = find_object_by_name(run->window, call->arguments[0].text, &kind, &sub_kind);
    if (index < 0) {
        SetRect(&origin_rect, 0, 0, 1, 1);
        return opened(call, create_form_window(run->window, name, FORM_OPEN_POPUP));
    }
    get_object_device_rect(run->window, index, &origin_rect);
    opened(call, create_form_window(run->window, name, FORM_OPEN_POPIN));
}
