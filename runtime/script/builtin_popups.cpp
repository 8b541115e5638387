// The built-ins PopupAtObject and PopupAtNamedObject: a form opened as a
// popup at an object of the running form.
//
// PopupAtObject zooms the popup from the object whose event runs the script;
// PopupAtNamedObject places it over the object the script names, or zooms it
// from a one-pixel rectangle at the form's corner when no object has that
// name. The form file name gets ".ZNL" when it has no extension; a name that
// does not fit in 80 characters with it opens nothing. When the debugger is attached it
// hears that the script left its code for the new form.
#include "script/builtin_dispatch.h"

#include "script/debugger_link.h"
#include "shell/shell.h"

namespace {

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
    opened(call, open_form_at_object_index(call->run->window, call->run->object, call->arguments[0].text));
}

void popup_at_named_object(BuiltinCall* call)
{
    opened(call, open_form_at_named_object(call->run->window, call->arguments[0].text, call->arguments[1].text));
}
