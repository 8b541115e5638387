// The controls of a form's interactive objects: each such object is shown
// by a child window of its form window whose window id is the object's id.
// Their creation by kind, the lookup of an object from its control and the
// drag mark are in controls.h; this header adds the style records of the
// standard controls, the window style a control is made with, the focus
// veto of clicks and the procedure that every control's messages pass
// through first.
#pragma once

#include "controls/controls.h"

#include "form_record.h"
#include "object_styles.h"

#include "win/user.h"

// The style records of the standard controls all have the 105-byte layout
// of ControlStyle; the Input Box and the Custom Control extend it.
using EditBoxStyle = ControlStyle;
using ButtonStyle = ControlStyle;
using ListBoxStyle = ControlStyle;
using ComboBoxStyle = ControlStyle;
using ScrollBarStyle = ControlStyle;
using OptionListStyle = ControlStyle;
using GridStyle = ControlStyle;

// The window style that the object's control is created with: the one of its
// style record made a child's (WS_CHILD, never WS_POPUP), or its kind's
// default when it has none (0 for a kind without a control).
DWORD control_window_style(const FormObject& object);

// Sets or clears the drag mark of the object at the index; nothing for an
// index outside the objects.
void set_drag_mark(HGLOBAL record, int index, BOOL on);

// A control moved by a script keeps its object's rectangle in step: the
// control's new top-left corner in the form's own (scrolled) coordinates
// becomes the rectangle's, its size stays. Nothing for an index outside the
// objects.
void follow_control_move(HWND form_window, int index, HWND control);

// Whether a click may move the focus to the object at the index: data access
// decides for the object's panel. On agreement the focus moves to the
// object, on a veto it goes back to the object that had it. Returns the
// answer, 0 when vetoed (also for an object that cannot take the focus).
int focus_change_allowed(HWND form_window, int index, HWND focused_window);

// The common subclass procedure of the controls: key events, the Enter and
// Tab notifications and the tab order, Ctrl+letter accelerators, the focus
// veto of clicks and dragging an object out of its control. Everything it
// does not take goes to `class_proc`, the class procedure kept at
// subclassing, whose result it returns.
LRESULT object_control_proc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC class_proc) noexcept;
