// Data access: the SQL sessions of the runtime, the default records of new
// objects, and the data panels and dBASE tables, which this build does not
// have.
//
// The runtime never talks to a database itself: every session is a window
// of the outside SQL library, driven by the session messages WM_USER+0 to
// WM_USER+36. The runtime keeps at most nine such windows, sessions 1 to 9.
#pragma once

#include "runtime_messages.h"
#include "win/types.h"
#include "znlsql/znlsql.h"

#include <cstddef>

inline constexpr int max_sql_sessions = 9;

// The session windows: entry n - 1 holds the window of session n, 0 for a
// free slot. A slot is filled when a session window is created for it and
// emptied when the session is closed; every slot is cleared when the
// application's first form window is created, as the session windows belong
// to that window.
extern HWND session_windows[max_sql_sessions];

// The connect block: four NUL-terminated texts one after the other, the last
// text of the call first. The limits below are those of the texts in that
// order.
inline constexpr size_t connect_text_limits[4] = {80, 30, 30, 80};
inline constexpr size_t connect_block_bytes = 80 + 1 + 30 + 1 + 30 + 1 + 80 + 1;

// Joins the four connect texts, given in the order of the call, into
// `block` (at least connect_block_bytes long, zero-filled first): the fourth
// cut to 80 characters, the third and the second to 30, the first to 80,
// each followed by its NUL. Returns the bytes written.
size_t build_connect_block(const char* const texts[4], char* block);

// Opens a session with the connect block: among sessions 1 to 9 the first
// slot that is free (a new session window is created there) or whose window
// answers SESSION_IS_BUSY with 0 is sent SESSION_CONNECT with the block.
// Returns the session number when the connect is answered with a nonzero
// value; 0 when it is not, when all nine sessions are busy, or when no
// session window could be created (a failed connect leaves its window in
// the slot). `unused` is not read.
int open_session(HWND form_window, WORD unused, const char* connect_block);

// Appends an object of the kind to the form record (which may move) with
// the next id, the rectangle, the name (none: an empty one), the hidden
// flag and its kind's default properties: controls their style records with
// the default head, Data Fields a text value record, shapes, pictures and
// Menu Items (and every unknown kind, which becomes a Rectangle) a shape
// style; objects without a control go before the trailing controls. The
// object's index goes to *index_out (may be null). Returns its id, -1 when
// memory is short or the ids are used up.
int create_object_record(HGLOBAL* record, WORD kind, const char* name, POINT top_left, POINT bottom_right,
                         BOOL hidden, int* index_out);

// ---- Data panels, dBASE tables and the dates of sessions: not available in
// this build (not_available.cpp). Each answers as "nothing
// bound, nothing open".

// Whether the focus may enter the object `object_id` of the panel
// `panel_id` held by `panel_window`; 0 refuses. No panel is concerned:
// answers 1.
int track_panel_focus(WORD panel_id, HWND panel_window, WORD object_id);
// Tells the data panel `panel_id` of `panel_window` (0: this form's panel 0)
// that the object `object_id` bound to it changed, running the form's
// Evaluation procedures first when `evaluate` is set; 1 when a bound column
// was marked. Answers 0.
int note_bound_object_changed(WORD panel_id, HWND panel_window, WORD object_id, int evaluate);
// Frees the data panels of a form window (full = 1 also removes the objects
// they created). There are none.
void free_form_panels(HWND form_window, int full);
// Closes every dBASE table and every index slot. There are none.
void dbf_close_all();
void dbf_close_all_indexes();
// Converts a date fetched from the session into the display order, in
// place. Leaves the text as it is.
void session_date_to_display(int session, int order, char* text);
