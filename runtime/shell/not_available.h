// What the shell answers for the pieces this build does not have: DDE
// conversations, the in-place editor and value layout of Data Fields, and
// the chart server. Each answer is the one its callers take as "nothing
// there": no window, nothing taken, nothing to release.
#pragma once

#include "object_styles.h"

#include "forms/forms.h"

#include "win/gdi.h"
#include "win/types.h"

// ---- DDE: not available in this build

// The hidden parent of a form's conversation windows, made a child of the
// form window when none exists: 1 when the parent exists. Answers 0.
int ensure_dde_system_window(HWND form_window);
// Ends the conversations with an active advise that the form owns; every
// conversation, when the last form window goes. There are none.
void end_form_dde_links(HWND form_window);
void terminate_all_dde_conversations();

// ---- Data Fields: their in-place editor and value layout are not
// available in this build

// Opens the in-place editor over the Data Field at the index and gives it
// the focus. Opens nothing.
void open_field_editor(HWND form_window, int index);
// Takes the in-place editor's text into the Data Field (or an edited Input
// Box or Edit Box's change into its panel) and raises its value-changed
// event; 1 when something was taken. Answers 0.
int commit_field_editor(HWND form_window, DWORD panel_binding, int index, WORD object_id);
// Hides the in-place editor. There is none.
void hide_field_editor(HWND form_window);

// Splits a Data Field's inner rectangle into the value rectangle (in place)
// and the rectangle of its label text (a text block or 0), and returns the
// value font from the GdiCache for the caller to release; 0 leaves both
// rectangles alone. Answers 0.
HFONT layout_field_value(HDC hdc, FieldValue& field, HGLOBAL label_text, RECT* value_rect, RECT* label_rect);
// The display text of a Data Field's value as a heap-1 string, which the
// caller frees. Answers 0.
HeapBlock field_display_text(const FieldValue& field);

// ---- The chart server is not in this build: it is never loaded, so there
// is nothing to release

// The chart server, when one was loaded.
void unload_graphics_server();
