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

#include "form_window_words.h"
#include "runtime_messages.h"

#include "win/types.h"
#include "win/user.h"

#include <cstddef>

// How create_form_window opens a form.
inline constexpr int FORM_OPEN_START = 0;
inline constexpr int FORM_OPEN_POPUP = 1;
inline constexpr int FORM_OPEN_POPIN = 2;

// The form option bits the form window reads.
inline constexpr WORD FORM_OPTION_MDI_CHILD = 0x02;
inline constexpr WORD FORM_OPTION_MDI_FRAME = 0x04;
inline constexpr WORD FORM_OPTION_DEFAULT_SIZE = 0x08;
inline constexpr WORD FORM_OPTION_DEFAULT_POSITION = 0x10;

// The five blocks of a compiled module, in this order: code, constants area,
// variables area (kept locked while the window exists), event table,
// procedure table.
inline constexpr int MODULE_BLOCK_COUNT = 5;
inline constexpr int MODULE_VARIABLES_BLOCK = 2;

// The state of one form window: a movable, shareable, zero-filled global
// block in word 4.
//   OFFSET SIZE  FIELD
//      0     2   caller window (0 when unknown)
//      2    80   form file name shown in the window, NUL-terminated
//     82     2   data-base word of the form's own module
//     84     8   zoom rectangle in the caller's client pixels
//     92    10   own module blocks (the .ZNX named like the form file)
//    102    10   module blocks compiled into the form file
//    112     2   data panels belong to the form
//    114     2   512-byte block of the form's Edit Box texts, 0 for none
//    116     2   no closing zoom
//    118     2   the close event refused the close
//    120     2   window that had the focus at deactivation (no object's control)
//    122     2   id of the object whose control had the focus, 0 for none
//    124     2   in-place editor of Data Fields
//    126     2   style handle of the Data Field that editor serves
//    128     2   MDI client of a form that is an MDI frame
//    130     2   the palette changed since the window realized it
#pragma pack(push, 1)
struct FormWindowState {
    HWND caller_window;
    char window_file_name[80];
    WORD module_data_base;
    RECT zoom_rect;
    HGLOBAL own_module[MODULE_BLOCK_COUNT];
    HGLOBAL embedded_module[MODULE_BLOCK_COUNT];
    WORD panels_attached;
    HGLOBAL edit_text_segment;
    WORD no_zoom_back;
    WORD close_refused;
    HWND saved_focus_window;
    WORD saved_focus_object;
    HWND field_editor_window;
    HGLOBAL field_editor_style;
    HWND mdi_client;
    WORD palette_changed;
};
#pragma pack(pop)
static_assert(sizeof(FormWindowState) == 132);
static_assert(offsetof(FormWindowState, zoom_rect) == 84 && offsetof(FormWindowState, panels_attached) == 112);
static_assert(offsetof(FormWindowState, mdi_client) == 128);

// The runtime-wide state of form windows.
// The number of existing form windows.
extern int open_window_count;
// 1: popups open and close with the zoom; 0: without.
extern WORD zoom_enabled;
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

// Loads the form file and opens its window: mode 0 the start form (only
// while start_form_window is 0), 1 a popup, 2 a pop-in over origin_rect.
// Returns the window, or 0 when the form cannot be loaded, the class cannot
// be registered, or mode 0 is asked while a start form window exists.
HWND create_form_window(HWND caller, const char* file_name, int mode);
// Opens application_file_name as the start form. When that fails during
// start-up (the main window hidden and no form window open) the main window
// is destroyed, so the run ends instead of lingering without a window.
void open_start_form(HWND main);
// Creates the child controls of the record's objects that have none yet.
void create_object_controls(HWND form_window, HGLOBAL record);
// WM_CHAIN_FORM: replaces the window's form by the form file named in the
// block (which is freed). A form that cannot be loaded changes nothing.
void load_form_into_window(HWND form_window, HGLOBAL name_block);

// The window's state block (word 4), 0 for none.
HGLOBAL form_state_block(HWND form_window);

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
// Copies the name of object `index` into the buffer; an empty text for an
// index below 0 or past the objects.
void get_object_name(HWND form_window, int index, char* buffer, size_t size);
// The index (or the id) of the first menu item object (kind 500) whose name
// equals `name` without regard to case; -1 (0 for the id) for none or
// without a record.
int find_named_menu_object(HWND form_window, const char* name);
WORD find_named_menu_object_id(HWND form_window, const char* name);
