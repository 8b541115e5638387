// The builder's hand-over store, BuilderHandover: the values a form writes
// immediately before it opens another builder form, which that form reads
// (and clears) at its open event, and the window each handler keeps of its
// form. One record for the whole run, zero at start, never saved.
//
// Every operation is silent: a slot number out of range, or a text too long
// for a string slot, changes nothing and reports nothing.
#pragma once

#include "builder_forms.h"

#include "win/types.h"

#include <cstddef>
#include <cstdint>

inline constexpr int HANDOVER_SLOT_COUNT = 20;
// A string slot holds at most 49 characters and the NUL.
inline constexpr size_t SHARED_STRING_SIZE = 50;
// The two hand-over texts hold at most 255 characters and the NUL.
inline constexpr size_t HANDOVER_TEXT_SIZE = 256;

// The form-window slot that holds the form that opens a popup.
inline constexpr int CALLER_SLOT = 0;

// The table-selection modes: which catalog entries the table-selection form
// lists (nothing at start).
inline constexpr int16_t TABLE_SELECTION_NONE = 0;
inline constexpr int16_t TABLE_SELECTION_TABLES = 1;
inline constexpr int16_t TABLE_SELECTION_VIEWS = 2;
inline constexpr int16_t TABLE_SELECTION_BOTH = 3;

// Everything back to zero, as at the start of a run.
void reset_builder_handover();

// Copies the text into the slot when the text is shorter than 50 characters
// and the slot below 20; otherwise nothing changes.
void store_shared_string(const char* text, int slot);
// Copies the slot's text into the buffer (50 bytes at least) when the slot
// is below 20; otherwise the buffer is left as it was.
void fetch_shared_string(char* buffer, int slot);

// The form-window slots 0 to 19; another slot reads as 0 and is not written.
HWND get_form_slot(int slot);
void set_form_slot(HWND window, int slot);

// The word slots 0 to 19: another slot reads as 0 and is not written.
int16_t get_shared_word(int slot);
void set_shared_word(int16_t value, int slot);

// The two hand-over texts: a table name or a decimal number, and the name
// of the column list the table-selection form fills. A text is copied with
// at most 255 characters; the buffers hold 256 bytes.
void set_handover_text(const char* text);
void get_handover_text(char* buffer);
void set_handover_text2(const char* text);
void get_handover_text2(char* buffer);

// The link code: the two table-slot digits of a join link (23 links slots 2
// and 3).
void set_link_code(int16_t code);
int16_t get_link_code();

void set_table_selection_mode(int16_t mode);
int16_t get_table_selection_mode();

// The window of each builder form as its handler was last entered, and, for
// a popup, the window that opened it (see builder_popups.h); 0 until then.
void keep_handler_window(BuilderForm form, HWND window);
HWND handler_window(BuilderForm form);
void keep_handler_caller(BuilderForm form, HWND caller);
HWND handler_caller(BuilderForm form);
