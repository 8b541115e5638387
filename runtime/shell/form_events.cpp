// The form window's messages (see form_events.h). Every message that the
// window does not turn into events goes to the default processing.
#include "shell/form_events.h"

#include "shell/mdi_forms.h"

LRESULT form_window_event(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return default_form_proc(form_window, message, wparam, lparam);
}

void raise_scroll_event(HWND, WORD, LPARAM) {}

int handle_control_notification(HWND, WORD, HWND, WORD) { return 0; }

int find_object_at_point(HWND, POINT, int) { return -1; }

int find_accelerator_object(const FormRecord*, BYTE) { return -1; }

void save_form_focus(HWND) {}

void restore_form_focus(HWND) {}
