// The shared keyboard and mouse steps of the controls (see control_input.h).
#include "controls/control_input.h"

#include "controls/object_controls.h"
#include "script/script.h"
#include "shell/shell.h"
#include "forms/forms.h"

namespace {

// Added to the virtual key to set these events apart from character codes: F1, key 112, raises
// 1136.
constexpr WORD KEY_DOWN_EVENT_BASE = 1024;
constexpr WORD BACKSPACE = 8;
// Turns a control character back into its letter: Ctrl+A arrives as 1 and becomes 65, "A".
constexpr WORD CONTROL_LETTER_OFFSET = 64;

// Virtual keys 48 to 111 (digits, letters, the number pad) give characters
// and raise their key event as WM_CHAR.
bool gives_no_character(WPARAM virtual_key) { return virtual_key < 48 || virtual_key > 111; }

// Moves the focus to the object with that id, as a script's SETFOCUS does.
void move_focus_to_id(HWND form_window, int id)
{
    set_focus_to_object(form_window, NameOrId::object_id(static_cast<WORD>(id)));
}

} // namespace

void raise_key_event(HWND form_window, WORD event)
{
    if (key_events_enabled)
        run_script_procedure(form_window, key_event_object, event, "", "", nullptr, 1, nullptr, nullptr);
}

void raise_key_down_event(HWND form_window, WPARAM virtual_key)
{
    if (gives_no_character(virtual_key))
        raise_key_event(form_window, static_cast<WORD>(virtual_key + KEY_DOWN_EVENT_BASE));
}

void post_notification(HWND form_window, WORD id, HWND notifier, WORD code)
{
    // Posted, not sent: the call returns without waiting for the form window to handle the
    // notification.
    PostMessage(form_window, WM_COMMAND, id, MAKELPARAM(notifier, code));
}

void leave_by_tab(HWND form_window, int index, WORD id, HWND notifier)
{
    // GetKeyState sets the high bit while the key is down, which makes its result negative.
    bool is_backward = GetKeyState(VK_SHIFT) < 0;
    post_notification(form_window, id, notifier, is_backward ? NOTIFY_SHIFT_TAB : NOTIFY_TAB);
    int next = find_tab_object(form_window, index, is_backward ? FALSE : TRUE);
    // Without a next object the focus stays, though the Tab notification is already posted.
    if (next >= 0)
        move_focus_to_id(form_window, next);
}

bool post_accelerator_click(HWND form_window, WORD character)
{
    // Backspace has the same code as Ctrl+H, so H is never looked up here.
    if (character >= 32 || character == BACKSPACE)
        return false;
    int target = -1;
    {
        // The form record stays locked only for the search. Without a record, target stays -1 and
        // the character isn't taken.
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (form)
            target = find_accelerator_object(form.get(), static_cast<BYTE>(character + CONTROL_LETTER_OFFSET));
    }
    if (target < 0)
        return false;
    PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(target), MAKELPARAM(1, 0));
    return true;
}

void post_missed_release(HWND control, HWND focus_before, WPARAM wparam, LPARAM lparam)
{
    // The caller must read focus_before ahead of the class procedure, or a focus change can't be
    // seen.
    if (GetFocus() == focus_before)
        return;
    POINT pressed = MAKEPOINT(lparam);
    // The press is in client coordinates and the cursor in screen coordinates, so one is converted
    // before comparing. The posted release still carries the press's own client position.
    ClientToScreen(control, &pressed);
    POINT now;
    GetCursorPos(&now);
    if (now.x != pressed.x || now.y != pressed.y)
        PostMessage(control, WM_LBUTTONUP, wparam, lparam);
}
