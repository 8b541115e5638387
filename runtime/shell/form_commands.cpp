// Menu commands, menu selections and the object messages of outside
// controls: each names an object by its id and posts its event when the
// object's mask has it.
#include "shell/form_event_parts.h"
#include "shell/form_events.h"

#include "forms/forms.h"
#include "shell/mdi_forms.h"
#include "shell/object_actions.h"

#include "win/menus.h"

namespace {

// Ids from here on belong to the MDI window list of the frame.
constexpr WORD FIRST_MDI_CHILD_ID = 32001;
constexpr WORD MENU_CLOSED_FLAGS = 0xFFFF;

// The index of the object with the id when its mask has the event and,
// when `needs_action`, it has an action record; -1 otherwise.
int reacting_object(HWND form_window, WORD object_id, WORD event, bool needs_action)
{
    int index = find_object_by_name(form_window, NameOrId::object_id(object_id), nullptr, nullptr);
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index < 0)
        return -1;
    const FormObject& object = form_objects(form.get())[index];
    return (object.event_mask & event) && (!needs_action || object.action) ? index : -1;
}

} // namespace

LRESULT handle_form_command(HWND form_window, WPARAM wparam, LPARAM lparam)
{
    WORD id = static_cast<WORD>(wparam);
    if (HWND control = LOWORD(lparam))
        return handle_control_notification(form_window, id, control, HIWORD(lparam));
    if (id >= FIRST_MDI_CHILD_ID)
        return default_form_proc(form_window, WM_COMMAND, wparam, lparam);
    if (int index = id ? reacting_object(form_window, id, EVENT_CLICK, true) : -1; index >= 0)
        post_object_event(form_window, index, EVENT_CLICK);
    return 0;
}

BOOL handle_menu_select(HWND form_window, WORD item_id, WORD flags, HMENU menu)
{
    if (flags == MENU_CLOSED_FLAGS && !menu) {
        raise_main_event(form_window, MainEvent::MenuClosed);
        return TRUE;
    }
    if (flags == MENU_CLOSED_FLAGS || (flags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU)) ||
        item_id >= FIRST_MDI_CHILD_ID)
        return FALSE;
    // An item being highlighted.
    if (int index = reacting_object(form_window, item_id, EVENT_DOUBLE_CLICK, true); index >= 0) {
        raise_debugger_window();
        post_object_event(form_window, index, EVENT_DOUBLE_CLICK);
    }
    return TRUE;
}

void post_event_of_object_id(HWND form_window, WORD object_id, WORD event)
{
    if (int index = reacting_object(form_window, object_id, event, false); index >= 0)
        post_object_event(form_window, index, event);
}
