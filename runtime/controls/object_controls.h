// The controls of a form's interactive objects: each such object is shown
// by a child window of its form window whose window id is the object's id.
// This header offers their creation by kind, the style records that new
// objects get, the lookup of an object from its control, the drag mark and
// the procedure that every control's messages pass through first.
#pragma once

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

// Bit 15 of an object's event mask: a drag that began in the object's
// control ended on another object of its form, so the click notification
// that follows runs nothing. Cleared when the control gets the focus, a key
// or a button press.
inline constexpr WORD DRAG_MARK = 0x8000;

// The program-wide switch of the key events: while it is 1, keys typed in
// form windows and controls go to the form's "KeyBEvent" procedure.
// Initially 0; a built-in function switches it.
extern WORD key_events_enabled;

// Creates the control of the object's kind at a rectangle in the form
// window's device coordinates, shown when `show` is set (else hidden), and
// gives it the font of the object's style record. Returns the control, 0 for
// a kind without a control or when the creation failed. The form window's
// word 0 must hold the record that contains `object`.
HWND create_object_control(FormObject& object, HWND form_window, const RECT& device_rect, BOOL show);

// Gives the object at the index a new zero-filled style record of its kind
// with the kind's creation values and stores its handle in the object (0
// when memory is short). Nothing for an index outside the objects or a kind
// that has no record of its own here.
void init_object_properties(HGLOBAL record, WORD kind, int16_t index);

// The window style that the object's control is created with: the one of its
// style record, or its kind's default when it has none (0 for a kind without
// a control).
DWORD control_window_style(const FormObject& object);

// The index of the object whose control is `control` among the objects of
// the form window, with its kind in *kind; -1 (kind 0) when none.
int find_object_by_control(HWND form_window, HWND control, WORD* kind);

// Sets or clears the drag mark of the object at the index; nothing for an
// index outside the objects.
void set_drag_mark(HGLOBAL record, int index, BOOL on);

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
