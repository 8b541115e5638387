// The object controls: the child windows that show a form's interactive
// objects (Edit Boxes, Input Boxes, List and Combo Boxes, Buttons, Scroll
// Bars, Option Lists, Custom Controls and Tables), and the content store of
// Tables.
// This is the one header through which the rest of the runtime reaches
// them; inside runtime/controls the files also include the headers of the
// single controls.
#pragma once

#include "form_record.h"

#include "win/user.h"

#include <cstdint>

// ---- Start-up and shutdown

// Registers "LINEDIT" once per run. Returns 1, or 0 when registration fails.
BOOL register_input_box_class();
// Deletes the fonts of the input-box font cache and frees it.
void free_input_box_fonts();

// Loads every control DLL of ZENDREL.INI [CustomControl] (a previous list is
// freed first). 1, or 0 when the loading stopped at the DLL after the
// hundredth.
int init_custom_controls();
// Frees the DLLs and the registry. Returns 1.
int exit_custom_controls();

// ---- The controls of objects

// Creates the control of the object's kind at a rectangle in the form
// window's device coordinates, shown when `show` is set (else hidden), and
// gives it the font of the object's style record. Returns the control, 0 for
// a kind without a control or when the creation failed. The form window's
// word 0 must hold the record that contains `object`.
HWND create_object_control(FormObject& object, HWND form_window, const RECT& device_rect, BOOL show);

// The index of the object whose control is `control` among the objects of
// the form window, with its kind in *kind; -1 (kind 0) when none.
int find_object_by_control(HWND form_window, HWND control, WORD* kind);

// Gives the object at the index a new zero-filled style record of its kind
// with the kind's creation values and stores its handle in the object (0
// when memory is short). Nothing for an index outside the objects or a kind
// that has no record of its own here.
void init_object_properties(HGLOBAL record, WORD kind, int16_t index);

// Bit 15 of an object's event mask: a drag that began in the object's
// control ended on another object of its form, so the click notification
// that follows runs nothing. Cleared when the control gets the focus, a key
// or a button press.
inline constexpr WORD DRAG_MARK = 0x8000;

// The program-wide switch of the key events: while it is 1, keys typed in
// form windows and controls go to the form's "KeyBEvent" procedure.
// Initially 0; a built-in function switches it.
extern WORD key_events_enabled;

// The ignore-next-click mark of the buttons: set while a radio button that
// has just received the focus has not yet seen another message, so that the
// click notification caused by the focus alone runs no action. The form
// window clears it when it ignores a click.
extern WORD button_ignore_next_click;

// ---- Tables

// Owner commands that hand content to a table (also sent to its window as
// TABLE_COMMAND, runtime_messages.h, with lParam = MAKELONG(handle, command)).
inline constexpr WORD TABLE_DETACH = 0;
inline constexpr WORD TABLE_TAKE = 1;
inline constexpr WORD TABLE_FREE = 2;
inline constexpr WORD TABLE_REINDEX = 3;
inline constexpr WORD TABLE_TITLES = 10;

// The owner commands on the object at the index of a form record.
void table_set_content(HGLOBAL record, int index, HGLOBAL handle, WORD command);

// A new movable block with the cell's text (the caller frees it); 0 when
// there is no such cell, no content, no memory or no table window.
HGLOBAL table_get_cell(HWND form_window, int index, int row, int column, BOOL expand_line_feeds);
// Gives a Table its column titles from a TAB-separated line; the handle
// stays the caller's.
void table_set_column_titles(HGLOBAL record, int index, HGLOBAL titles);

// The table window of Table objects, class "ZnlTable": registered once per
// run (start-up registers it; the first table window does when start-up did
// not). Returns the class atom, 0 when registration fails.
ATOM register_table_class(HINSTANCE instance);
// The table window's procedure and its cell editor's subclass procedure,
// which the programs export by name.
LRESULT CALLBACK TABLEWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK TBEDPROC(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The rectangle of a row of a table window: the low word of `row` is the
// row (the row just above the first visible one answers with that one; a
// row past the row count gives the area below the last row), 0 with a
// nonzero high word the title row. The rectangle spans the client width,
// one row high with `row_only`, else down to the client's bottom. 1 when
// the row is in the window, else 0.
BOOL get_table_row_rect(HWND table, DWORD row, RECT* rect, BOOL row_only);

// The visible cell under a point of the table window's client area: 1 with
// its row and column (row 0 for a title cell), else 0 with both 0.
int table_cell_at_point(HWND table, POINT point, WORD* row, WORD* column);

// Not available in this build: the spreadsheet grid has no window of its
// own, so no grid cell lies under a point and no grid selection takes a
// colour; each answers 0.
int grid_cell_at_point(HWND grid, POINT point, WORD* row, WORD* column);
COLORREF grid_set_selection_color(HWND grid, COLORREF color, int text);

// ---- Field procedures

// Not available in this build: the Evaluation procedures of a form's fields
// (a null or empty selector: all of them). Answers 0, "none ran".
int run_evaluation_procedures(HWND form_window, LPCSTR selector);
