// Moving the keyboard focus between the objects of a form window.
//
// Objects with a control window take the focus in that window; a Data Field
// has none and takes it in its in-place editor, whose control id is the
// field's id. Every move asks data access first whether the focus may enter
// the object's panel.
#pragma once

#include "shell/shell.h"
#include "win/types.h"

// The id of the next object after the one at current_index (forward) or
// before it (backward) that can take the focus, wrapping round the form and
// ending with the current object itself; -1 when there is none. Data Fields
// stand in the tab order like controls, unless hidden, refusing the focus or
// of a negative id.
int find_tab_object(HWND form_window, int current_index, BOOL forward);

// The id of the object whose control window (or, for a Data Field, whose
// editor) has the focus; 0 when the focus is not in a child of the form
// window, -1 when it is but no object holds it.
int get_focused_object_id(HWND form_window);

// Asks whether the focus may move to the object at the index (a Data Field)
// and moves the panel focus; when refused, the focus goes back to the object
// that had it. Returns the answer, 0 when refused.
int focus_record_object(HWND form_window, int index);

// Moves the keyboard focus to the object named by its name or its id; 1,
// or 0 when there is no such object.
int set_focus_to_object(HWND form_window, NameOrId name);
