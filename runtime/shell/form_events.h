// The events of a form window: everything that happens to a form turns into
// form-level events of its hidden "Main" object, object events of its
// objects, key and timer events for its script, and the runs of object
// actions that these events select.
//
// An object selects the events it reacts to with its 16-bit event mask; an
// event whose bit is not in the mask is dropped. An accepted event runs the
// object's action either at once (direct) or later, when the form window
// handles the WM_RUN_OBJECT_ACTION message posted to itself (posted). Posted
// events run from the message loop in posting order; direct ones inside the
// message that raised them.
//
// The "Main" object is the first menu item object (kind 500) named "Main"
// without regard to case; a form without one has no form-level events.
#pragma once

#include "shell/shell.h"

#include "form_record.h"
#include "runtime_messages.h"

#include "win/types.h"
#include "win/user.h"

// The form-level events of the "Main" object: the code, the mask bit that
// admits it, and how it is delivered (1 posted, 0 direct).
//   X(identifier, code, mask, posted)
#define FOR_EACH_MAIN_EVENT(X)        \
    X(Open, 1, 1, 1)                  \
    X(Close, 2, 2, 0)                 \
    X(Activate, 4, 4, 1)              \
    X(Deactivate, 8, 8, 1)            \
    X(Destroy, 16, 16, 0)             \
    X(ButtonDown, 17, 16, 1)          \
    X(DoubleClick, 18, 16, 1)         \
    X(ButtonUp, 19, 16, 1)            \
    X(RightButtonDown, 20, 16, 1)     \
    X(RightButtonUp, 21, 16, 1)       \
    X(MenuClosed, 22, 16, 1)          \
    X(Restored, 64, 64, 1)            \
    X(Minimized, 65, 64, 1)           \
    X(Maximized, 66, 64, 1)           \
    X(Moved, 70, 64, 1)               \
    X(Painted, 1024, 1024, 0)         \
    X(Message, 0x4000, 0x4000, 0)

enum class MainEvent : WORD {
#define X(name, code, mask, posted) name = code,
    FOR_EACH_MAIN_EVENT(X)
#undef X
};

// The form window's handling of every message that TSTWNDPROC leaves to
// it (all but its creation, closing, destruction and the replacement of its
// form). Messages without handling of their own end in default_form_proc.
LRESULT form_window_event(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam);

// Looks up the Main object; when found and its event mask has any bit of
// `mask`, posts WM_RUN_OBJECT_ACTION (Main's index, event) to the window when
// `posted` is 1, else runs Main's action at once.
void raise_main_event(HWND form_window, WORD mask, WORD event, int posted);
// The same for an event of the table above, with its own mask and delivery.
void raise_main_event(HWND form_window, MainEvent event);

// A message from WM_USER on without handling of its own: when the Main
// object's mask has `mask` (0x4000) and Main has an action record, the text
// "window\tmessage\twParam\tlParam" goes into the argument field of Main's
// action and the action runs at once with the event 0x4000.
void raise_message_event(HWND form_window, WORD mask, UINT message, WPARAM wparam, LPARAM lparam);

// WM_HSCROLL or WM_VSCROLL from a control (the high word of lParam): a
// Scroll Bar or Custom Control object runs its action at once with the
// scroll code as event and the position as "%d" in the action's argument
// field. A Scroll Bar admits SB_THUMBTRACK by mask bit 2 and the other codes
// by bit 1 (and follows the thumb on SB_THUMBPOSITION); a Custom Control
// admits every code by bit 1.
void raise_scroll_event(HWND form_window, WORD scroll_code, LPARAM lparam);

// A WM_COMMAND notification of the object control with that id: 1 when the
// object's kind is handled here, else 0 (also for a control window of 0 or
// a window without a record); 1 for an id that belongs to no object.
int handle_control_notification(HWND form_window, WORD control_id, HWND control, WORD notification);

// After a form window was painted: keeps a copy of the PAINTSTRUCT (in a
// block kept for the whole run) and raises the paint event at once.
void raise_paint_event(HWND form_window, const PAINTSTRUCT& paint);
// Copies the last kept PAINTSTRUCT into the buffer; 0 when no paint event
// was raised yet, else 1.
int get_paint_info(PAINTSTRUCT* buffer);

// Deactivation keeps where the focus was (an object's control by its id,
// else the window itself); activation gives it back, to the form window
// when the kept window no longer exists.
void save_form_focus(HWND form_window);
void restore_form_focus(HWND form_window);
