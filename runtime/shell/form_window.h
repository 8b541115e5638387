// The form window: every open form is shown in a window of the class
// "ZneTst". The window owns the form's FormRecord (word 0), the index of the
// object pressed under the left button (word 2, -1 for none) and its
// FormWindowState (word 4), and the child controls of the form's
// interactive objects. This header offers the class, the opening of forms
// (the start form, popups, pop-ins and MDI children), the replacement of a
// window's form (CHAIN), the state block's accessors and the lookups over a
// window's record.
//
// Invariants:
//   1. a form window has a state block from WM_CREATE to WM_DESTROY; a
//      replaced form starts a new zero-filled block (only the caller, the MDI
//      client, the zoom rectangle and the file name carry over);
//   2. open_window_count counts the existing form windows; when it drops to
//      0 after one was created the main window is destroyed and the program
//      ends.
#pragma once

#include "shell/shell.h"

#include "form_window_words.h"
#include "runtime_messages.h"

#include "win/types.h"
#include "win/user.h"

#include <cstddef>

// The form option bits the form window reads.
inline constexpr WORD FORM_OPTION_MDI_CHILD = 0x02;
inline constexpr WORD FORM_OPTION_MDI_FRAME = 0x04;
inline constexpr WORD FORM_OPTION_DEFAULT_SIZE = 0x08;
inline constexpr WORD FORM_OPTION_DEFAULT_POSITION = 0x10;

// The runtime-wide state of form windows.
// The number of existing form windows.
extern int open_window_count;
// The calling object's rectangle in the caller's client pixels, set by the
// actions that open popups and pop-ins before they call create_form_window.
extern RECT origin_rect;
// The MDI client of the active form window, 0 when it is no MDI frame or no
// form window is active.
extern HWND active_mdi_client;

// Registers "ZneTst" on first use; returns the class atom (later calls the
// kept one), 0 when the class cannot be registered.
ATOM register_form_class(HINSTANCE instance);

LRESULT CALLBACK TSTWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// Opens application_file_name as the start form. When that fails during
// start-up (the main window hidden and no form window open) the main window
// is destroyed, so the run ends instead of lingering without a window.
void open_start_form(HWND main);
// Creates the child controls of the record's objects that have none yet.
void create_object_controls(HWND form_window, HGLOBAL record);
// WM_CHAIN_FORM: replaces the window's form by the form file named in the
// block (which is freed). A form that cannot be loaded changes nothing.
void load_form_into_window(HWND form_window, HGLOBAL name_block);


// Accessors of the state block; getters answer 0 (an empty name, an empty
// rectangle) and setters do nothing when the window has none.
HWND get_caller_window(HWND form_window);
void set_caller_window(HWND form_window, HWND caller);
// Copies the form file name into the buffer (at most size - 1 characters).
void get_form_file_name(HWND form_window, char* buffer, size_t size);
void set_form_file_name(HWND form_window, const char* name);
// The setter also sets no_zoom_back to the negation of zoom_enabled.
void get_zoom_rect(HWND form_window, RECT* rect);
void set_zoom_rect(HWND form_window, const RECT& rect);
HWND get_mdi_client(HWND form_window);
void set_mdi_client(HWND form_window, HWND client);
WORD get_close_refused(HWND form_window);
void set_close_refused(HWND form_window, WORD refused);
WORD get_palette_changed(HWND form_window);
void set_palette_changed(HWND form_window, WORD changed);

// 1 when the form's "Main" object is hidden (flag bit 0); 0 otherwise or
// without one.
int main_object_hidden(HWND form_window);
// The index (or the id) of the first menu item object (kind 500) whose name
// equals `name` without regard to case; -1 (0 for the id) for none or
// without a record.
int find_named_menu_object(HWND form_window, const char* name);
WORD find_named_menu_object_id(HWND form_window, const char* name);
