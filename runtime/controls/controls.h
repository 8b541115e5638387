// The object controls: the child windows that show a form's interactive
// objects (Edit Boxes, Input Boxes, List and Combo Boxes, Buttons, Scroll
// Bars, Option Lists, Custom Controls, Tables and Extended Tables), the
// typed values and in-place editor of Data Fields, and the content store of
// Tables.
// This is the one header through which the rest of the runtime reaches
// them; inside runtime/controls the files also include the headers of the
// single controls.
#pragma once

#include "form_record.h"
#include "object_styles.h"

#include "forms/forms.h"

#include "win/gdi.h"
#include "win/user.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// ---- Data Fields
//
// A Data Field has no window while it is only shown: the form painter draws
// its label and value. Entering it opens the form window's one in-place
// editor over its value area. Texts of values are heap-1 texts (HeapBlock);
// the release of a field's record before its object goes is
// release_data_field (forms/form_window_services.h).

// The value as text, in display form (display set: as the painter shows it)
// or edit form (as the editor edits it and reads it back); a new heap-1 text
// that the caller frees, 0 when memory is short. A null value gives an
// empty text.
HeapBlock field_value_to_text(const FieldValue& field, BOOL display);
// The edit form in a new shareable block (DDE, the clipboard, values read as
// text); 0 when the value has no text or the record is unusable.
HGLOBAL field_value_to_shared_text(HGLOBAL field_record);

// Takes a heap-1 text into the record (the text is the field's from then
// on; 0 or an empty text stand for the null value): as typed, it becomes the
// raw text, which the field shows until a value is set; otherwise it is read
// by the field's type, and an existing raw text goes. 1 when the field
// changed, 0 when not; a text that is no value of the field's type (an
// integer, real or time that cannot be read whole, a date that is no day of
// the calendar) changes nothing and gives 0.
int set_field_value_from_text(HGLOBAL field_record, HeapBlock text, BOOL as_typed);
// Whether the field's type takes the text as a value: any text for text and
// picture text, a number, date or time only when it reads whole.
bool field_reads_text(HGLOBAL field_record, const char* text);
// The digits last given as text to the record's real field, while its
// value is the one read from them (a plain decimal, perhaps longer than a
// double holds); empty otherwise. Statements write these digits in place of
// the edit form.
std::string field_typed_number(HGLOBAL field_record);
// The same for the object at the index, set from outside the editor: when
// the field changed and not as typed, its value-changed event runs at once
// (when its mask has 16) and its data panel hears of it; an editor open on
// it is reloaded. 1 when it changed; 0 for an index below 0 or no change.
int set_data_field_from_text(HWND form_window, int index, const FormObject& object, HeapBlock text,
                             BOOL as_typed);
// Gives the record another value type: frees its text value and raw text,
// clears the value and the format block and sets the type's null value.
void set_field_value_type(FieldValue& field, WORD value_type);
// Writes the type's null value into the value bytes (a text value's text,
// if any, stays the caller's); nothing else changes.
void set_field_null_value(FieldValue& field);
// Picture text and the form's edit templates (the list's entry at the
// field's format variant): format_field_value turns a value text into its
// display text ("5551234567" into "(555)123-4567"), unformat_field_value a
// display text back into its value text. The text is converted in place in
// its buffer of 256 bytes. 1 when converted; 0, the text left alone, when
// the list has no such entry or the text does not fit the template.
int format_field_value(HGLOBAL template_list, HGLOBAL field_record, char* text);
int unformat_field_value(HGLOBAL template_list, HGLOBAL field_record, char* text);

// Opens (or moves) the form window's editor over the Data Field at the
// index, loads its text and gives it the focus. Returns the editor, 0 when
// the object is no Data Field or no editor can be made.
HWND open_field_editor(HWND form_window, int index);
// Hides the form window's editor, when it has one.
void hide_field_editor(HWND form_window);
// Takes a pending edit of the object into it: the editor's modified text
// into a Data Field, or an edited Input Box's or Edit Box's change into its
// data panel (panel_binding: panel id in the low word, the form window that
// holds the panel in the high word; 0 for panel 0 of this form). 1 when
// something was taken; 0 for an index below 0 or nothing to take;
// FIELD_COMMIT_REFUSED when the editor's text is no value of the field's
// type: the editor beeps and keeps its text, and the field stays as it was.
inline constexpr int FIELD_COMMIT_REFUSED = -1;
int commit_field_editor(HWND form_window, DWORD panel_binding, int index, WORD object_id);

// The layout of a Data Field: the value rectangle (in place; the inside of
// the object's frame on the way in) and the label rectangle. The screen
// layout returns the value font from the GdiCache, which the caller
// releases there; the printer layout makes its fonts for a DC of
// `units_per_inch` logical units per inch and returns the value font, which
// the caller deletes. 0, with the rectangles left alone, when no font can
// be had.
HFONT layout_field_text(HDC hdc, const FieldValue& field, RECT* value_rect, RECT* label_rect, HGLOBAL label_text);
void layout_field_value_rect(HDC hdc, const FieldValue& field, RECT* value_rect, HGLOBAL label_text);
HFONT layout_field_text_for_print(HDC hdc, const FieldValue& field, RECT* value_rect, RECT* label_rect,
                                  HGLOBAL label_text, int units_per_inch);

// The subclass procedures that FORMLINK exports by name: of every field
// editor, of the inner edit of drop-down Combo Boxes, of Scroll Bars and of
// option lists (the grid's, XTABLENEWPROC, is with the Extended Tables).
LRESULT CALLBACK DATAFLDNEWPROC(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK COMBOEDNEWPROC(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK SCROLLNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK OPTLISTNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// ---- Tables

// Owner commands that hand content to a table (also sent to its window as
// TABLE_COMMAND, runtime_messages.h, with lParam = MAKELONG(handle, command)).
inline constexpr WORD TABLE_DETACH = 0;
inline constexpr WORD TABLE_TAKE = 1;
inline constexpr WORD TABLE_FREE = 2;
inline constexpr WORD TABLE_REINDEX = 3;
inline constexpr WORD TABLE_TITLES = 10;

// The owner commands on the object at the index of a form record.
// Commands 0, 1 and 2 also end keep_table_values_whole.
void table_set_content(HGLOBAL record, int index, HGLOBAL handle, WORD command);
// The table's content came whole from the data side, TAB between its
// cells: a value there may hold the data separator, so the cells end at
// TAB alone until the content is replaced. The text itself is unchanged.
void keep_table_values_whole(HGLOBAL record, int index);
// The character that ends a cell of the table besides TAB: the data
// separator, or TAB itself while the table keeps its values whole.
char table_cell_separator(const FormObject& table);

// A new movable block with the cell's text (the caller frees it); 0 when
// there is no such cell, no content, no memory or no table window.
HGLOBAL table_get_cell(HWND form_window, int index, int row, int column, BOOL expand_line_feeds);
// Gives a Table its column titles from a TAB-separated line; the handle
// stays the caller's.
void table_set_column_titles(HGLOBAL record, int index, HGLOBAL titles);
// The Table's column titles as one line: each title padded with blanks to
// its column's width in characters (8 pixels each), TAB between them, CR LF
// at the end; a new text block, 0 when the object is no Table, has no
// columns or memory is short.
HGLOBAL table_titles_to_text(HGLOBAL record, int index);

// Cell n (from 0) of a row's text, blanks and colour code removed, into
// the buffer; returns its length. Cells end at TAB and the data separator,
// or at TAB and `separator` (table_cell_separator gives a table's).
int get_tab_field(int n, const char* row, char* buffer, int size);
int get_tab_field(int n, const char* row, char* buffer, int size, char separator);

// The cells of a Table, counted from 1, by form window and object index.
// row_column = MAKELONG(row, column); row 0 gives the title, column 0 the
// row number. Returns the length copied.
int get_table_cell_text(HWND form_window, int index, DWORD row_column, char* buffer, int size);
// The selected cell (row 0 for a whole column); FALSE when none is.
BOOL get_table_selection(HWND form_window, int index, int* row, int* column);
// The first column from the start (row 0: the titles) or the first row from
// the start whose whole cell equals the text, ignoring case; 0 when none.
int table_find_in_row(HWND form_window, int index, int row, int start_column, const char* text);
int table_find_in_column(HWND form_window, int index, int start_row, int column, const char* text);
// The first row whose listed columns all equal the values (whole cells,
// ignoring case): values holds count NUL-terminated texts end to end,
// columns count column numbers. 0 when none does.
int table_find_row_by_columns(HWND form_window, int index, int count, const char* values, const int* columns);
// Row 0 sets a title, a value starting with CR inserts a row, one starting
// with BS deletes the row, any other replaces the cell. Returns the value's
// (or title's) length, 1 for a deletion, -1 on failure.
int table_set_cell(HWND form_window, int index, int row, int column, const char* value);
// A column with the title put before `column` (columns + 1 appends), and
// the column removed: -1 on failure.
int table_insert_columns(HWND form_window, int index, int column, const char* title);
int table_delete_columns(HWND form_window, int index, int column);

// Makes (row, column) the current cell, the row held to 0..rows (0: the
// whole column) and the column to 1..columns; row and column 0 clear it.
// The first visible row or column moves to the cell only when it lies
// outside the part shown; the window, when there is one, updates its scroll
// bars and repaints. FALSE when the object is no Table or has no columns.
BOOL table_set_current_cell(HWND form_window, int index, int row, int column);

// One row of a Table or Extended Table and the form's objects whose names
// are its column titles (row 0 from column 1, case ignored; a name of 70
// characters also matches a longer title that begins with it): each such
// object takes its cell of the row by its kind, or gives its value to it.
// list_row_to_fields returns the number of objects filled,
// fields_to_list_row the number of cells stored; 0 when the source is no
// Table or Extended Table. The objects are named by name or id (NameOrId,
// shell/shell.h).
struct NameOrId;
int list_row_to_fields(HWND form_window, NameOrId source, int row);
int fields_to_list_row(HWND form_window, NameOrId target, int row);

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

// ---- Extended Tables
//
// An Extended Table is shown by ZNLDLL's spreadsheet grid, which keeps its
// cells. The wrappers take the row before the column, both counted from 1;
// row or column 0 names the header row or column. A colour of SYSTEM_COLOR
// reaches the grid as its own system colour.

// The grid window of an Extended Table, subclassed with XTABLENEWPROC: 10
// rows and 10 columns, editing in place on, the object's saved data loaded
// (and its data handle freed and set to 0) or, without saved data, the
// style's colours and font given to all cells. Shown on top and updated when
// `show` is set. Returns the window, 0 when it cannot be made.
HWND create_grid_window(FormObject& object, HWND form_window, int left, int top, int width, int height, BOOL show);
// The subclass procedure of every grid window, which FORMLINK exports by
// name.
LRESULT CALLBACK XTABLENEWPROC(HWND grid, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// Gives the object at the index its 105-byte style record (shareable, window
// style 0x40B10080). 1, or 0 for an index outside the objects or no memory.
int init_grid_style(HGLOBAL record, int index);
// An Extended Table is seen only through its grid window: drawing one onto
// a device context draws nothing. Returns 0.
int draw_grid_object(HDC hdc, const RECT& rect);

// The size of the buffer the cell readers fill: texts are cut to 255
// characters.
inline constexpr int GRID_CELL_TEXT_SIZE = 256;

// The current cell; the grid's answer, 0 (and 0, 0) when there is none.
BOOL grid_get_active_cell(HWND grid, int* row, int* column);
BOOL grid_set_active_cell(HWND grid, int row, int column);
// Copies the cell's text into the buffer of `size` bytes, cut to fit;
// returns the number of characters copied.
int grid_get_cell_text(HWND grid, int row, int column, char* buffer, int size);
// Sets the cell at row_column = MAKELONG(row, column), raising the counts to
// reach it. FALSE, nothing written, beyond the grid's largest row or column.
BOOL grid_set_cell_text(HWND grid, DWORD row_column, const char* text);
// The row and column counts. Returns 1.
int grid_get_size(HWND grid, int* rows, int* columns);
// Imports a TAB and CR text (the caller keeps the handle) into the selected
// block, else into the whole grid from its first cell; returns 1. Without a
// handle the grid is emptied and the result is 0.
int grid_set_text_block(HWND grid, HGLOBAL text);
// Every cell as TAB and CR-LF text in a new shareable block that the caller
// frees; 0 when memory is short.
HGLOBAL grid_export_all(HWND grid);
// Switches the grid's repainting on or off; returns the previous state.
int grid_set_redraw(HWND grid, BOOL on);
// Gives the columns their titles from a TAB-separated line: one column per
// title, as wide as the title's characters. Nothing while a block is
// selected. 0 without a handle, else 1.
int grid_set_column_headers(HWND grid, HGLOBAL titles);

// Selects the block of the two corners; the grid's answer.
BOOL grid_select_block(HWND grid, int row1, int column1, int row2, int column2);
// The selected block's corners (all 0 first); 1 when a block is selected.
int grid_get_selection(HWND grid, int* row1, int* column1, int* row2, int* column2);

// Rows and columns inserted before the place, or deleted; the grid's
// answer. A new row or column takes the colours of its neighbour below or
// to the right. Nothing, and 0, when the last row or column would go, or
// the grid holds all the rows or columns it can.
BOOL grid_insert_row(HWND grid, int row);
BOOL grid_delete_row(HWND grid, int row);
BOOL grid_insert_column(HWND grid, int column);
BOOL grid_delete_column(HWND grid, int column);

// Sizes in pixels; a setter returns the old size.
int grid_set_column_width(HWND grid, int column, int pixels);
int grid_get_column_width(HWND grid, int column);
int grid_set_row_height(HWND grid, int row, int pixels);
int grid_get_row_height(HWND grid, int row);

// The first column from the start column (or row from the start row) whose
// whole non-empty cell equals the text, ignoring case; 0 when none or when
// the start lies outside the grid. Row or column 0 searches the headers.
int grid_find_in_row(HWND grid, int row, int start_column, const char* text);
int grid_find_in_column(HWND grid, int start_row, int column, const char* text);

// The background or text colour given to the selected block, else to the
// current cell; returns the current cell's colour of that kind read back,
// 0xFFFFFFFF when there is no current cell.
COLORREF grid_set_back_color(HWND grid, COLORREF color);
COLORREF grid_set_text_color(HWND grid, COLORREF color);
// The font given to the selected block, else to the current cell; 1 when it
// went somewhere.
int grid_set_selection_font(HWND grid, HFONT font);
// The cell under a client point (0 for a header); the grid's answer, 0 with
// both 0 when no cell is there.
int grid_cell_at_point(HWND grid, POINT point, WORD* row, WORD* column);

// ---- Field procedures

// build_form_control_program, which every save calls, is declared with
// what the form layer asks of the controls (forms/form_window_services.h).

// The source of the form's field procedures with its declarations first
// (empty when no field has one), the reference marks set; false when a
// field's range or expression cannot be written or memory ran short.
bool generate_form_control_source(HGLOBAL record, std::string* source);

// Compiles a script source with the CODEWELL of the program directory (a
// DOS path) in a directory of its own under the temporary directory,
// waiting at most 60 seconds for it with the program's messages
// dispatched. The module file's bytes and one zero byte in a new block;
// 0 when CODEWELL cannot be started, fails or writes no module.
HGLOBAL compile_field_procedures(std::string_view source, const char* program_directory);

// A field selector is a null or empty text for every field, a field's
// object name (without regard to case) or its object id in decimal.

// Runs the Control procedure "C_<field>" of the field whose control is
// `control`: 1 when the value lies in its range (a field without such a
// procedure passes), else 0 after a beep, the range message under "Out of
// Range!" and the focus put back into the control.
int check_field_range(HWND form_window, HWND control, const char* name, WORD id);
// Whether the field whose control is `control` may be left: the range
// check of an Input Box with input control on and a Control procedure, or
// of a Data Field whose procedure word is Control; 1 for any other control.
int validate_object_on_leave(HWND form_window, HGLOBAL record, HWND control);
// Runs the Evaluation procedures of the form's fields in object order, up to
// and including the field the selector names: 1 when at least one ran.
int run_evaluation_procedures(HWND form_window, LPCSTR selector);
// The same, as scripts and native handlers ask for it.
int evaluate_fields(HWND form_window, const char* selector);
// Runs one generated procedure of the form's compiled field procedures for
// the object at the index, guarded against procedures that call each other
// and never stopped by the debugger; the interpreter's result, 0 without
// running when the procedure is already running or memory ran short.
int run_field_procedure(HWND form_window, int index, const char* procedure_name);

// Field control on or off: a Data Field through its procedure word, an
// Input Box through its input control. One field: 1 for a Data Field, the
// box's previous state for an Input Box (with the check and a Control
// procedure, the check's result instead), 0 for a selector naming neither.
// Every field (empty selector): 1 when any was a Data Field or a box had
// input control on before; with the check the first failing box ends the
// walk with 0.
int enable_field_control(HWND form_window, const char* selector);
int disable_field_control(HWND form_window, const char* selector);
int enable_field_control_checked(HWND form_window, const char* selector);
