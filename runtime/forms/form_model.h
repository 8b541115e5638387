// Operations on form records: create and free them, add, find, order and
// delete objects, and the object predicates of the form window.
#pragma once

#include "form_record.h"
#include "form_window_words.h"

#include <vector>

// A zero-filled movable record with room for 20 objects, version 7, the
// window as large as the screen, check word 9999, the system form colour and
// the window style of new forms; 0 when memory is short.
HGLOBAL new_form_record();

// Frees the form-level blocks, the icon, every object's contents and the
// record itself. Returns GlobalFree's result (0 on success).
HGLOBAL free_form_record(HGLOBAL record);

// Appends an object of the kind with the next id and companion -1, named by
// `name` (nullptr: "FID" and the id). The array grows by 20 entries when it
// is full, so *record may change. Returns the new object's index, or -1 when
// memory is short or the ids are used up.
int append_form_object(HGLOBAL* record, WORD kind, const char* name);

// The index of the object with that id, -1 when none has it.
int find_object_index(const FormRecord* form, WORD id);
int find_object_index(HGLOBAL record, WORD id);
// The id of the object at the index, -1 for an index outside the objects.
int object_id_at(HGLOBAL record, int index);
// The record of a form window (its window word FORM_WORD_RECORD), 0 for
// none.
HGLOBAL form_window_record(HWND form_window);
// Copies the entry of the form window's object at the index; false when the
// window has no record or no such object.
bool copy_form_object(HWND form_window, int index, FormObject* object);

// The member ids of a Group (its data: a count word, then the ids); empty
// without a block; only the ids the block holds when it is short.
std::vector<WORD> group_member_ids(HGLOBAL members);

// The form colour of a form window's record.
COLORREF get_form_color(HWND form_window);
// Clears the client size and the scroll ranges and positions of a form
// window's record and stores the resolution of the window's device in it.
void reset_form_view(HWND form_window);

// Moves the object at the index down past the control objects and Data
// Fields directly before it; returns its new index.
int place_before_controls(HGLOBAL record, int index);

// Deletes the object at the index (a Group with all its members) from the
// record of a form window. Returns -1.
int delete_object(HWND form_window, int index);
// The same on a record; form_window may be 0 for a record that no window
// shows, and then nothing is repainted.
int delete_object_in_record(HWND form_window, HGLOBAL record, int index);

// Frees everything an object entry holds (data, control, style, action,
// auxiliary handle, name) and clears the handles.
void free_object_contents(FormObject& object);

bool object_is_clickable(const FormObject& object);
bool object_is_drag_source(const FormObject& object);
bool object_is_editable(const FormObject& object);
// 1 when the Table style record exists and both its row count and its
// column count are nonzero.
BOOL table_has_cells(HGLOBAL style_handle);
// A Table takes the focus when it is editable or selectable and has cells.
bool table_accepts_focus(const FormObject& object);
