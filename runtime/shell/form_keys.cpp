// Keys and timers of a form window: keys go to the form's "KeyBEvent"
// procedure while key events are on, control characters look for the
// object whose accelerator is the letter, and timer ticks run the form's
// "TimerEvent" procedure and the program's native dispatcher.
#include "shell/form_event_parts.h"
#include "shell/form_events.h"
#include "shell/native_handler.h"

#include "controls/controls.h"
#include "script/script.h"
#include "forms/forms.h"
#include "shell/object_actions.h"

namespace {

// Virtual keys from 48 to 111 give characters and reach the script as such.
bool is_key_without_character(WPARAM virtual_key) { return virtual_key < 48 || virtual_key > 111; }

void run_key_event(HWND form_window, WORD event)
{
    run_script_procedure(form_window, key_event_object, event, "", "", nullptr, 1, nullptr, nullptr);
}

} // namespace

int find_accelerator_object(const FormRecord* form, BYTE letter)
{
    const FormObject* objects = form_objects(const_cast<FormRecord*>(form));
    for (int i = 0; i < form->object_count; ++i) {
        const FormObject& object = objects[i];
        if (object.accel_key == letter && (object.event_mask & EVENT_CLICK) && object.action &&
            !(object.flags & OBJECT_HIDDEN) && (!object.control || IsWindowEnabled(object.control)))
            return i;
    }
    return -1;
}

void on_key_down(HWND form_window, WPARAM virtual_key, LPARAM key_data)
{
    HWND active = GetActiveWindow();
    if (active && active != form_window) {
        PostMessage(active, WM_KEYDOWN, virtual_key, key_data);
        return;
    }
    if (key_events_enabled && is_key_without_character(virtual_key))
        run_key_event(form_window, static_cast<WORD>(virtual_key + 1024));
}

void on_char(HWND form_window, WORD character)
{
    if (key_events_enabled)
        run_key_event(form_window, character);
    if (character >= 32)
        return;
    int index;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form)
            return;
        index = find_accelerator_object(form.get(), static_cast<BYTE>(character + 64));
    }
    if (index < 0)
        return;
    invert_pressed_object(form_window);
    set_pressed_object(form_window, index);
    invert_pressed_object(form_window);
    run_object_action(form_window, index, EVENT_CLICK);
    invert_pressed_object(form_window);
    set_pressed_object(form_window, -1);
}

void on_timer(HWND form_window, WORD timer_id)
{
    run_script_procedure(form_window, timer_event_object, timer_id, "", "", nullptr, 1, nullptr, nullptr);
    dispatch_native_handler(form_window, timer_event_object, timer_id, "", "");
}
