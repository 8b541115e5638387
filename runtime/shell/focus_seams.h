// What the focus services need from pieces that are not built yet: the
// object lookup by name, the panels of data access and the in-place editor
// of Data Fields. Each answers as if its piece had nothing to say until the
// piece lands; then its body calls that piece, and callers stay as they are.
#pragma once

#include "win/types.h"

// The index of the form window's object named by `name` (its name or its id
// as text), -1 when there is none. Answers -1 until the object lookup of the
// action executor exists.
int find_named_object(HWND form_window, LPCSTR name);

// Asks data access whether the focus may enter the object `object_id` of the
// panel `panel_id` held by `panel_window`; 0 refuses. Answers 1 (no panel
// concerned) until data access exists.
int track_panel_focus(WORD panel_id, HWND panel_window, WORD object_id);

// Opens the in-place editor over the Data Field at the index and gives it
// the focus. Does nothing until Data Fields exist.
void open_field_editor(HWND form_window, int index);
