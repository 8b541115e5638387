// The parts of the form window's event handling that its message switch
// (form_events.cpp) calls: the mouse on the form, keys and timers, menu
// commands and selections. Internal to the form window events.
#pragma once

#include "win/types.h"
#include "win/user.h"

// Posts WM_RUN_OBJECT_ACTION (index, event) to the form window.
void post_object_event(HWND form_window, int index, WORD event);
// The index in window word 2 (the pressed object), -1 for none.
int pressed_object(HWND form_window);
void set_pressed_object(HWND form_window, int index);
// Inverts the rectangle of the pressed object when its kind has no control:
// drawn objects show inverted while pressed; a second call restores them.
void invert_pressed_object(HWND form_window);
// In debug mode, brings the debugger's window to the top.
void raise_debugger_window();

// The mouse (form_mouse.cpp); points are in client pixels.
void close_open_combo_list();
void on_left_button_down(HWND form_window, POINT point);
void on_mouse_move(HWND form_window, POINT point);
void on_left_button_up(HWND form_window, POINT point);
void on_left_double_click(HWND form_window, POINT point);
void on_right_button(HWND form_window, bool is_down);
// WM_SETCURSOR over a child control: TRUE when the click cursor was set.
BOOL set_cursor_over_control(HWND form_window, HWND cursor_window, WORD hit_code);

// Keys and timers (form_keys.cpp).
void on_key_down(HWND form_window, WPARAM virtual_key, LPARAM key_data);
void on_char(HWND form_window, WORD character);
void on_timer(HWND form_window, WORD timer_id);

// WM_COMMAND and WM_MENUSELECT (form_commands.cpp): the message's result;
// FALSE from handle_menu_select leaves the message to the default
// processing.
LRESULT handle_form_command(HWND form_window, WPARAM wparam, LPARAM lparam);
BOOL handle_menu_select(HWND form_window, WORD item_id, WORD flags, HMENU menu);
// WM_OBJECT_DOUBLE_CLICKED, WM_OBJECT_CLICKED and WM_OBJECT_VALUE_CHANGED:
// the object with that id posts the event when its mask has it.
void post_event_of_object_id(HWND form_window, WORD object_id, WORD event);
