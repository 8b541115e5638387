// What the focus services need from other pieces: the object lookup by
// name, the panels of data access and the in-place editor of Data Fields.
// Those not built yet answer as if their piece had nothing to say until it
// lands; then their body calls that piece, and callers stay as they are.
#pragma once

#include "shell/object_actions.h"
#include "win/types.h"

// The index of the form window's object named by `name` (its name or its
// id), -1 when there is none: the action executor's lookup.
int find_named_object(HWND form_window, NameOrId name);

// Asks data access whether the focus may enter the object `object_id` of the
// panel `panel_id` held by `panel_window`; 0 refuses. Answers 1 (no panel
// concerned) until data access exists.
int track_panel_focus(WORD panel_id, HWND panel_window, WORD object_id);

// Opens the in-place editor over the Data Field at the index and gives it
// the focus. Does nothing until Data Fields exist.
void open_field_editor(HWND form_window, int index);
