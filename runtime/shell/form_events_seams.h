// What the form window's events need from pieces that are not built yet:
// the data panels and dates of data access and the in-place editor of Data
// Fields, and the native-handler hook (built, in native_handler.cpp). The
// drag records between form windows come with drag_records.h.
// Each answers as its comment says until its piece lands; then its body
// calls that piece, and the form window stays as it is.
#pragma once

#include "shell/drag_records.h"
#include "win/types.h"

// Tells the data panel `panel_id` of `panel_window` (0: this form's panel 0)
// that the object `object_id` bound to it changed, running the form's
// Evaluation procedures first when `evaluate` is set; 1 when a bound column
// was marked. Answers 0 until data panels exist.
int note_bound_object_changed(WORD panel_id, HWND panel_window, WORD object_id, int evaluate);
// Converts a date fetched from the session into the display order, in
// place. Does nothing until SQL sessions convert dates.
void session_date_to_display(int session, int order, char* text);

// Takes the in-place editor's text into the Data Field (or an edited Input
// Box or Edit Box's change into its panel) and raises its value-changed
// event; 1 when something was taken. Answers 0 until Data Fields exist.
int commit_field_editor(HWND form_window, DWORD panel_binding, int index, WORD object_id);
// Hides the in-place editor of Data Fields. Does nothing until Data Fields
// exist.
void hide_field_editor(HWND form_window);

// The program's native dispatcher for the form: its answer, 1 when a
// handler took the event; 0 when the form has no file name or no
// dispatcher is registered (native_handler.h).
int dispatch_native_handler(HWND form_window, int object_index, WORD event, const char* text1, const char* text2);
