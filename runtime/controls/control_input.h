// The keyboard and mouse steps that the common control procedure and the
// combo boxes' inner edits share: key events for the form's script, the
// Enter and Tab notifications, accelerators and the focus check of a press.
#pragma once

#include "win/user.h"

// Notification codes that a control posts to its form window in WM_COMMAND.
inline constexpr WORD NOTIFY_ENTER = 0x80;
inline constexpr WORD NOTIFY_TAB = 0x81;
inline constexpr WORD NOTIFY_SHIFT_TAB = 0x82;
inline constexpr WORD NOTIFY_ESCAPE = 0x83;

// Runs the form's "KeyBEvent" procedure with the event while key events are
// switched on.
void raise_key_event(HWND form_window, WORD event);
// The same for a WM_KEYDOWN: only keys that give no character (virtual keys
// below 48 or above 111) raise the event key + 1024.
void raise_key_down_event(HWND form_window, WPARAM virtual_key);

// Posts WM_COMMAND (id, notifier and code) to the form window.
void post_notification(HWND form_window, WORD id, HWND notifier, WORD code);

// Tab or Shift+Tab leaves a field: posts its Tab notification and moves the
// focus to the next or previous object that can take it, when there is one.
void leave_by_tab(HWND form_window, int index, WORD id, HWND notifier);

// A Ctrl+letter (a character below 32 other than Backspace) clicks the
// form's object with that accelerator letter: WM_RUN_OBJECT_ACTION (see
// shell/form_events.h) with event 1 is posted. True when an object took it.
bool post_accelerator_click(HWND form_window, WORD character);

// After the class procedure took the press: when the press moved the focus
// and the mouse is no longer where it was pressed, the release that the
// control would miss is posted to it.
void post_missed_release(HWND control, HWND focus_before, WPARAM wparam, LPARAM lparam);
