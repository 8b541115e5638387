// Edit Box, Input Box, List Box, Combo Box and Button objects: standard
// controls made from their objects, and the kinds' subclass procedures.
//
// Every creator reads the style (or the kind's default), creates the control
// hidden with WS_CLIPSIBLINGS added, subclasses it, loads its value (text,
// caption or items) from the object's data block and shows it when asked.
// Each returns the control, or 0 when CreateWindow failed.
#pragma once

#include "controls/controls.h"

#include "form_record.h"

#include "win/user.h"

HWND create_edit_box(LPCSTR name, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id);
HWND create_list_box(LPCSTR name, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id);
HWND create_combo_box(LPCSTR name, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id);
HWND create_button(LPCSTR name, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id);
// The masked input box of an Input Box object, made from its style record.
// Returns 0 when the object has no record or the box could not be made.
HWND create_input_box_control(FormObject& object, HWND form_window, int left, int top, int right, int bottom,
                              BOOL show);

// Shows a new control when asked: shown, on top of its siblings without
// moving, and painted.
void show_control(HWND control, BOOL show);

// Moves the object's data text into the control's window text and frees the
// data block (the control holds the value from then on).
void set_control_text(HGLOBAL record, HWND control, WORD id);
// Adds each line of the object's data text (cut at 255 characters, empty
// lines skipped) to a list box or combo box (`add_message` LB_ADDSTRING or
// CB_ADDSTRING). The data block stays with the object.
void fill_list_control(HGLOBAL record, HWND control, WORD id, UINT add_message);

// The window style of the object's style record, or the kind's default.
DWORD get_edit_style(const FormObject& object);
DWORD get_list_style(const FormObject& object);
DWORD get_combo_style(const FormObject& object);
DWORD get_button_style(const FormObject& object);

// The subclass procedures of the classes "EDIT", "LINEDIT", "LISTBOX",
// "COMBOBOX" (and its inner edit) and "BUTTON".
LRESULT CALLBACK NEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK NEWLINEPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK LISTBNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK COMBONEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK BUTNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
