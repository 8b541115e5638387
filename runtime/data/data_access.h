// Data access: the SQL session client and its statement texts, the records
// of new objects and the forms laid out from a field list, dBASE tables and
// indexes, and the data panels.
//
// The runtime never talks to a database itself: every session is a window
// of the outside SQL library, driven by its session messages (message
// numbers and block layouts are those of znlsql/znlsql.h). The runtime keeps
// at most nine such windows, sessions 1 to 9. Scripts and native handlers
// name a session or one of its cursors by an SQL handle:
//   1 to 9     session 1 to 9, cursor 0
//   10 to 99   session handle / 10, cursor handle % 10
//   any other  invalid: the operation sends nothing and gives 0
// A handle or session number whose slot is free counts as invalid too. No
// operation of the client shows a message: failures are results.
#pragma once

#include "runtime_messages.h"
#include "shell/shell.h"
#include "win/gdi.h"
#include "win/types.h"
#include "gswdll.h"
#include "znlsql/znlsql.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int max_sql_sessions = 9;

// The row limit of SQLREQUEST and of the built-in and C API twins that
// fetch at most this many rows.
inline constexpr DWORD SQL_REQUEST_ROW_LIMIT = 32000;

// An SQL handle (see above). It is kept as the caller's whole number, so
// that a script's number beyond 16 bits stays invalid instead of wrapping
// onto a session.
using SqlHandle = int32_t;

// ---- The session table

// The session windows: entry n - 1 holds the window of session n, 0 for a
// free slot. A slot is filled when a session window is created for it and
// emptied when the session is closed or the table is cleared.
extern HWND session_windows[max_sql_sessions];

// Empties all nine slots. The form window calls it when it creates the
// application's first form window: the session windows belong to that
// window, which owns every session window created afterwards.
void clear_session_table();

// The session (1 to 9) that an SQL handle names, with its cursor (0 to 9)
// in *cursor (may be null); 0, cursor 0, for an invalid handle.
int decode_sql_handle(SqlHandle handle, int* cursor);

// Joins the four connect texts, given in the order of the call, into
// `block` (at least znlsql::connect_block_bytes long, zero-filled first):
// the fourth cut to 80 characters, the third and the second to 30, the
// first to 80, each followed by its NUL. Returns the bytes written.
size_t build_connect_block(const char* const texts[4], char* block);

// Opens a session with the connect block: among sessions 1 to 9 the first
// slot that is free (a new session window is created there) or whose window
// answers SESSION_IS_BUSY with 0 is sent SESSION_CONNECT with the block.
// Returns the session number when the connect is answered with a nonzero
// value; 0 when it is not, when all nine sessions are busy, or when no
// session window could be created (a failed connect leaves its window in
// the slot). `unused` is not read.
int open_session(HWND form_window, WORD unused, const char* connect_block);
// Destroys the window of session n, which ends its connection, and frees
// the slot: 1 when a window was destroyed.
int close_session(HWND form_window, int session);
// Opens a cursor on session n: the handle n * 10 + the cursor the session
// replies; 0 when the session replies 0 (all cursors open, not connected).
int open_cursor(HWND form_window, int session);
// Closes the cursor of the handle: the session's reply.
LRESULT close_cursor(HWND form_window, SqlHandle handle);

// The database name of the handle's session into the 256-byte buffer: the
// session's reply, 0 with the buffer as it was when the handle is invalid.
LRESULT session_get_text(HWND form_window, SqlHandle handle, char* buffer);

// ---- Statements and requests into objects
//
// A statement argument is read by the rules of prepare_sql_text. The target
// object (a name, or an id from the C API) is looked up in the form window;
// an empty name names none. The rows that come back become the target's
// value, which owns them from then on (an Edit Box gets CR LF line ends
// first); the column titles become a Table's column headers while
// data_display_enabled is on, and are freed. Without a target both replies
// are freed, but the request is still sent.

// Runs the statement (SESSION_EXECUTE with at most `maximum_rows` rows, 0
// for all; the low 16 bits are sent): 1 when titles came back. The rows,
// even none, become the target's value.
int execute_sql(HWND form_window, SqlHandle handle, NameOrId target, const char* statement, DWORD maximum_rows);
// Runs a statement on the handle's cursor (SESSION_EXECUTE_STATEMENT): 1 when
// the session reports success.
int execute_statement(HWND form_window, SqlHandle handle, const char* statement);
// The next n rows open on the cursor (SESSION_FETCH_ROWS) into the target: 1
// when rows came back; the target keeps its value when none did.
int session_request_3_into_object(HWND form_window, SqlHandle handle, NameOrId target, int n);
// Every row left on the cursor (SESSION_FETCH_ALL_ROWS): 1 when titles came
// back. The rows, even none, become the target's value.
int session_request_5_into_object(HWND form_window, SqlHandle handle, NameOrId target);
// As request 3 without titles (SESSION_FETCH_ROWS_WITHOUT_TITLES).
int session_request_29_into_object(HWND form_window, SqlHandle handle, NameOrId target, int n);
// A request whose text goes as it is in a text block: SESSION_DESCRIBE
// (mode 0) or SESSION_CATALOG (mode 2 is sent as 12). 1 when titles came
// back; they become the target's headers whatever data_display_enabled says.
int session_text_request_into_object(HWND form_window, SqlHandle handle, const char* text, NameOrId target,
                                     UINT message, WORD mode);

// Whether the session takes host variables (SESSION_ACCEPTS_HOST_VARIABLES):
// its reply, 0 for a free slot.
LRESULT session_accepts_host_variables(HWND form_window, int session);

// ---- Reports printed by the report engine ZNREPORT
//
// Both print at most `maximum_rows` rows (below 1: 32000) with the report
// description read from the file named (none, or a file that cannot be
// read: no description) or, without one, under a line of column titles,
// and return the engine's result: 0 when nothing was printed (the engine
// not loaded among them). No message is shown.

// Runs the statement on the handle's session or cursor and prints its
// rows; the titles of the result serve as the titles line. 0 for an
// invalid handle, no statement, no rows, or rows without titles or
// description.
int print_query_report(HWND form_window, SqlHandle handle, const char* statement, const char* description_file,
                       int maximum_rows);
// Prints the value of the form's object of that name (cells split by the
// data separator), else the whole file of that name. Without a description
// the titles are a Table's column titles, 30 blanks for another object, and
// "A" to "J" for a file. 0 when there is no such object or readable file.
int print_object_report(HWND form_window, NameOrId name, const char* description_file, int maximum_rows);

// ---- Requests of one session

// SESSION_COMMIT, SESSION_ROLLBACK and SESSION_BEGIN to session n: the reply.
LRESULT session_commit(HWND form_window, int session);
LRESULT session_request_15(HWND form_window, int session);
LRESULT session_request_17(HWND form_window, int session);
// To the open session with the lowest number, the window as wParam: its
// status (SESSION_GET_STATUS) and its rows changed (SESSION_ROWS_CHANGED); 0
// when no session is open.
LRESULT first_session_status(HWND window);
// The status of the last statement of the handle's own session (the window
// as wParam); 0 for an invalid handle.
LRESULT session_status(HWND window, SqlHandle handle);
// The rows that the last statement of the handle's own session inserted,
// changed or deleted (SESSION_ROWS_CHANGED); 0 for an invalid handle.
LRESULT session_rows_changed(HWND window, SqlHandle handle);
LRESULT first_session_request_7(HWND window);
// SESSION_CHOOSE_DATA_SOURCE with n, sign-extended, to the first open
// session; with none open a session window is made for session 1 first.
LRESULT first_session_request_8(HWND window, int16_t n);
// The error text of the first open session (SESSION_GET_ERROR_TEXT) into the
// 256-byte buffer: 1 when sent, 0 when no session is open.
int first_session_text_35(HWND form_window, char* buffer);
// The same of the handle's own session: 0 (the buffer emptied) for an
// invalid handle.
int session_error_text(HWND form_window, SqlHandle handle, char* buffer);
// The session kind (SESSION_GET_KIND, the window as wParam; 0 allowed).
LRESULT get_session_kind(HWND window, SqlHandle handle);

// Dates rewritten in place through the handle's session in the date order
// (WIN.INI [intl] iDate): a fetched date into the display order, and a
// display date into the session's own form. The text (of `size` bytes,
// NUL-terminated) travels in a 256-byte block and comes back cut to fit.
// The reply; 0 with the text unchanged when the handle is invalid.
LRESULT session_date_to_display(HWND form_window, SqlHandle handle, int date_order, char* text, size_t size);
LRESULT session_date_from_display(HWND form_window, SqlHandle handle, int date_order, char* text, size_t size);

// The current row of the handle's cursor: column a as a new text block of
// at most b characters (SESSION_COLUMN_TEXT), column n as a new 4-byte block
// of a 32-bit number, the 16-bit number, the byte, a new 8-byte block of a
// double (SESSION_COLUMN_LONG to SESSION_COLUMN_DOUBLE). The blocks are the
// caller's. 0 without sending for a or n below 1, b below 0 or an invalid
// handle.
HGLOBAL session_request_22(SqlHandle handle, int a, int b);
HGLOBAL session_request_23(SqlHandle handle, int n);
LRESULT session_request_24(SqlHandle handle, int n);
LRESULT session_request_25(SqlHandle handle, int n);
HGLOBAL session_request_26(SqlHandle handle, int n);
// Posts SESSION_DROP_RESULT to the handle's cursor: 1 when posted.
int session_post_31(HWND form_window, SqlHandle handle);
// Sends SESSION_SET_TIME_OUT with the value: 1 when sent.
int session_request_32(HWND form_window, SqlHandle handle, int value);
// Sends a named value (SESSION_SET_OPTION): the NamedValueEntry holds the
// name (cut to 39 characters), `number` as its 16-bit word, `first` at
// offset 46 and `second` at offset 0. The 16-bit reply; 0 when the block
// could not be built or the handle is invalid.
int session_send_named_value(SqlHandle handle, int number, const char* name, LONG first, LONG second);

// Long values (SESSION_WRITE_LONG_VALUE, SESSION_READ_LONG_VALUE), named by
// three texts that must fit with their NULs in the 300-byte text block (a
// longer set is refused: 0, nothing sent). Writing stores `size` bytes of
// the data block, which stays the caller's: 1 when stored. Reading gives a
// new data block (the caller's) and its size: 1 when one came back.
int sql_write_long_value(HWND form_window, SqlHandle handle, const char* text1, const char* text2, const char* text3,
                         HGLOBAL data, DWORD size);
int sql_read_long_value(HWND form_window, SqlHandle handle, const char* text1, const char* text2, const char* text3,
                        HGLOBAL* data, DWORD* size);
// The same through a file: the whole file (a run-file member or a disk file)
// is written, 1 when stored; the value read is written to the file, its size
// returned, 0 when nothing came back or the file could not be written.
int sql_write_long_value_from_file(HWND form_window, SqlHandle handle, const char* text1, const char* text2,
                                   const char* text3, const char* file_name);
DWORD sql_read_long_value_to_file(HWND form_window, SqlHandle handle, const char* text1, const char* text2,
                                  const char* text3, const char* file_name);

// Every LF of the text that does not follow a CR gets a CR before it; CR LF
// and a lone CR stay. The block grows as needed and *text may change; when
// it cannot grow the text stays as it was (FALSE).
BOOL convert_lf_to_crlf(HGLOBAL* text);

// ---- Statement texts: ParameterBlocks (znlsql.h)

// The statement of an argument: the value of the form's object of that
// name, else a quoted text without its quotes, else a text with a blank as
// written, else the whole file that a single word names (run-file member or
// disk file); then its object references are substituted. The block, 0 when
// there is no statement, it is empty, or memory is short.
HGLOBAL prepare_sql_text(HWND form_window, const char* statement, int session);
// Replaces every "~name~", "~name(row,column)~" and "~name(row)~" of the text
// by that object's value; a value of 256 characters or more, or one of
// several lines, becomes host variable ":HVk" when the session takes host
// variables. Takes the text over: it becomes handle 0 when it holds no "~",
// otherwise it is freed. The block, 0 when memory is short (nothing to send).
HGLOBAL substitute_object_references(HWND form_window, HGLOBAL text, int session);
// Row and column of "row,column" or "row" (column 1); blanks are skipped and
// what is no number reads as 0.
void parse_cell_reference(const char* text, int* row, int* column);
// Stores the handle at the index (0 the statement, k host variable k) of the
// block, making the block when *block is 0 and growing it; the count rises
// to the index. FALSE when memory is short (the handle stays the caller's).
BOOL set_parameter_handle(HGLOBAL* block, int index, HGLOBAL text);
// Whether the Button at the index keeps a text value (a push button, its
// caption) rather than a check state; true for a Button without a record.
bool button_keeps_text_value(HWND form_window, int index);
// A text block of 514 bytes holding a copy of the text as handle 0 (0 when
// the copy cannot be made); 0 when the block cannot be made.
HGLOBAL build_text_block(const char* text);
// Frees every handle of the block from index 0 to its count, then the block.
void free_parameter_block(HGLOBAL block);
// Whether SQLite or PostgreSQL reserves the word (in lower case), so that
// neither reads it written bare as a name.
bool is_reserved_sql_word(std::string_view word);
// The name between double quotes, each double quote inside it doubled: how
// both engines read a name exactly as it is spelled.
std::string quoted_sql_name(std::string_view name);
// A column's name as statements write it: bare when both engines read it
// so (lower-case letters, digits, "_" and "$", not a reserved word), else
// quoted.
std::string sql_column_name(std::string_view name);

// ---- The SQL commands of actions

// SQLCONNECT, SQLREQUEST and SQLCONNECT2 of the form window's action, and
// FORMUPDATE, FORMDELETE and FORMINSERT through their statement option (the
// object index is not read). Returns 1.
int run_sql_action(HWND form_window, int object_index, WORD code, NameOrId first, const char* second);
// FORMUPDATE, FORMDELETE and FORMINSERT with their statement option: the
// first argument "<session digit> /B" runs the second as a statement on that
// session before the panel command, "/A" after it. Returns 1.
int run_panel_command_with_statement(HWND form_window, WORD command, const char* first, const char* second);

// ---- New object records and forms laid out from a field list

// Object names are cut to this many characters.
inline constexpr size_t MAX_OBJECT_NAME_LENGTH = 70;

// The type flags of a field list entry that choose a Data Field's value
// kind; any other value is a text. The dBASE layout hands the flags to its
// Input Boxes as their input types (a logical dBASE field comes as
// INPUT_LOGIC).
inline constexpr DWORD FIELD_LIST_NUMBER = 4;
inline constexpr DWORD FIELD_LIST_DECIMAL = 8;
inline constexpr DWORD FIELD_LIST_DATE = 16;
inline constexpr DWORD FIELD_LIST_LOGICAL = 128;
// The input type of an Input Box of logic values (INPUT_LOGIC), which the
// dBASE layout gives a logical field.
inline constexpr DWORD FIELD_LIST_LOGIC_INPUT = 32;

// The font of new objects: the ANSI variable font at 8 points on the
// screen, its height in twips; its face "Helv" under Windows 3.0, else "MS
// Sans Serif".
LOGFONT make_default_font();

// Appends an object of the kind to the form record (which may move) with
// the next id, the rectangle and the name (cut to 70 characters; none: an
// empty one), and its kind's properties: controls their default records
// with the default head (an Input Box also the type flags as its input
// type, the width as its maximum length, the decimals and the text as its
// template), a Data Field a value record whose kind and format come from
// the type flags (FIELD_LIST_) and whose value is null, a Menu Item event
// bit 0, Groups and Panels nothing, every other kind an 88-byte head.
// Objects that are neither controls, Data Fields nor Groups go before the
// trailing controls. Returns the id, -1 when memory is short or the ids are
// used up (nothing is added then).
int add_object_record(HGLOBAL* record, WORD kind, const char* name, const char* text, POINT top_left,
                      POINT bottom_right, DWORD type_flags, WORD width, WORD decimals);

// The same for objects pasted or copied between forms and made by scripts:
// the hidden flag sets the object's hidden bit; every kind keeps its code
// but the Selection and unknown codes, which become Rectangles; an Input Box
// and a Data Field take texts of up to 255 characters and the Data Field's
// value is left as made. The object's index goes to *index_out (may be
// null).
int create_object_record(HGLOBAL* record, WORD kind, const char* name, POINT top_left, POINT bottom_right,
                         BOOL hidden, int* index_out);

// Removes the object of the id from the form window's record and frees
// what it held; an id that is not on the form removes nothing.
void remove_object_record(HWND form_window, WORD id);

// A Button whose value is the caption and whose action is the keyword with
// its target and argument (absent texts stay empty); the id, -1 when it
// could not be made.
int add_action_button(HGLOBAL* record, const char* name, const char* caption, const char* keyword,
                      const char* target, const char* argument, POINT top_left, POINT bottom_right);
// The "Main" object of a generated form, off the form at -5,-5 to 0,0,
// which clicks the targets (SENDCLICK; "connect;access;query" for an SQL
// form) as the form opens. Its hidden flag stays clear: a Main object that
// has it keeps its form window hidden. The id, -1 when it could not be
// made.
int add_connect_main_object(HGLOBAL* record, const char* targets);

// The field list from which forms are laid out: one list for the program,
// filled by the table readers and emptied by the layouts. A name keeps as
// many characters as the name of the object it becomes (a database keeps
// longer column names than 50: PostgreSQL 63), the second text (an Input
// Box's template) 31, the width and the decimals at most 255.
inline constexpr size_t FIELD_NAME_SIZE = MAX_OBJECT_NAME_LENGTH + 1;
inline constexpr size_t FIELD_TEXT_SIZE = 32;
// Empties the list (making it when there is none).
void reset_field_list();
// Frees the list.
void free_field_list();
// Appends a field; 0 when the list cannot grow.
int append_field(const char* name, const char* second_text, DWORD type_flags, int width, int decimals);
// Copies field n (from 0) out; null outputs are skipped. 0 past the end.
int get_field(int index, char* name, char* second_text, DWORD* type_flags, int* width, int* decimals);

// The form of a dBASE table: per field a Picture/Text Box labelled with the
// field name and an Input Box of the field's type, 70 fields to a column,
// measured with the system font. The list is freed and the form saved under
// the name (".ZNL" appended when it has not that ending). 1 when the file
// was written; 0, writing nothing, when an object could not be added.
int layout_field_form(HWND form_window, const char* file_name);
// The form of an SQL table: per column a Data Field, 40 to a column, the
// "Main" object that connects, and the buttons that page, query, change and
// connect, Access aimed at the table. Saved as above.
int layout_sql_field_form(HWND form_window, const char* file_name, const char* table_name);

// ---- Charts through the chart server GSWDLL.DLL (gswdll.h)
//
// A chart of a block of cells of a Table or of an Extended Table is drawn by
// the chart server and reaches a picture object of the same form through
// the clipboard, which is emptied afterwards. No operation shows a message:
// every failure gives 0.

// The server's library (0 when not loaded), whether it is loaded, and its
// sixteen entry points bound by name.
struct GraphicsServerLink {
    HINSTANCE library = 0;
    bool is_loaded = false;
#define X(ordinal, name, result, parameters) gswdll::name##Proc name = nullptr;
    FOR_EACH_GSWDLL_ENTRY(X)
#undef X
};
const GraphicsServerLink& graphics_server_link();

// Loads GSWDLL.DLL, binds its entries and opens the server and its chart:
// 1 when loaded (also when it already was); 0 when the library or an entry
// is missing or the server refuses, with nothing kept.
int load_graphics_server(HINSTANCE instance);
// Closes the chart and the server and frees the library when it is loaded.
// Returns 1.
int unload_graphics_server();

// What a chart is drawn from. The kind word's low byte is the chart kind
// (1 and 2 pies, 3 and 4 bars, 5 to 11 lines, areas and points); for the
// bars, CHART_NO_SIDE_BY_SIDE, CHART_VALUES and CHART_PERCENT choose their
// variant (gswdll.h). `unused` is not read.
struct ChartRequest {
    HWND form_window;
    const char* picture;  // the picture object that receives the chart
    const char* source;   // a Table or an Extended Table
    const char* range;    // "B2:D4": columns by letters, rows by number
    WORD kind;
    WORD unused;
    const char* labels;   // "", "0": none; a column's letters; "%" pies only
    const char* legend;   // "": none; else the number of the legend row
};
inline constexpr WORD CHART_NO_SIDE_BY_SIDE = 0x100;
inline constexpr WORD CHART_VALUES = 0x200;
inline constexpr WORD CHART_PERCENT = 0x400;

// The block of a cell range, columns and rows counted from 1.
struct ChartRange {
    int first_column;
    int first_row;
    int last_column;
    int last_row;
};
// Upper-cases and reads "<letters><row>:<letters><row>": one or two letters
// (A = 1 ... Z = 26, AA = 27), a row of 1 to 32767. False for anything else,
// and for a block whose last column or row lies before its first.
bool parse_chart_range(const char* text, ChartRange* range);
// The column that one or two letters name (upper-cased first); 0 for any
// other text.
int chart_column_of(const char* letters);
// The style flags that AGShow receives for a kind word (without the
// additions of pie labels).
WORD chart_style_flags(WORD kind);

// Draws the chart into the picture object: 1 when the chart was drawn and
// pasted; 0 when the server cannot be loaded, the source is missing or of
// another kind, its content or window is missing, the range or the labels
// are invalid, memory is short, or the server or the paste fails.
int draw_chart(const ChartRequest& request);
// The chart of the Table or Extended Table at the object index of the form.
int chart_from_table(const ChartRequest& request, int index);
int chart_from_grid(const ChartRequest& request, int index);

// ---- Forms generated from an SQL table and from a form definition

// The form of the SQL table described by the handle's session, laid out
// by layout_sql_field_form and saved as the form file named: 1 when it was
// written; 0 when the handle names no session, the table has no column, or
// the form could not be made or written.
int generate_form_from_sql_table(HWND form_window, SqlHandle handle, const char* table, const char* form_file);
// The form and the script of a form definition (a table file, ".ZFD"):
// the definition named by the first buffer (empty: asked for in the file
// dialog), the output named by the second (empty: the definition's name).
// The form file and the script are written beside each other, after asking
// before either is overwritten, and CODEWELL is started hidden to compile
// the script. The buffers (256 bytes each) receive the definition's and the
// form file's names. 1 when the form and its script were written; 0 when
// cancelled, when the definition has no usable field row, or on failure.
int generate_form_from_definition(HWND window, char* definition_name, char* form_name);

// ---- Data panels
//
// A data panel binds objects of a form to the columns of one SQL table of
// one session. It is named by the pair (form window, panel id 0 to 149) and
// by its panel handle, MAKELONG(panel id, form window), which every bound
// object also holds (FormObject::panel_link; 0 unbound). Operations on a
// handle that names no live panel answer 0.

// Creates panel `id` of the form window over the table (freeing the
// panel that had that id): the four hidden objects "_HIDSQL_n",
// "_HIDTBL_n", "_HIDWRK_n" and "_HIDDESC_n" are found or made, the table
// is described through the session's column catalog, and each described
// column binds the objects named "panel.column", "panel.column.1" ...,
// "column.1" ... or "column" (no Panel or Menu Item); objects named
// "panel.other" become extra columns. An empty name takes the table's. The
// handle; 0 when the session does not answer its kind, the id is outside 0
// to 149, every slot is taken, no column is bound or memory is short, and
// then nothing is left behind.
DWORD panel_access(HWND form_window, int id, const char* name, int session, const char* key_columns,
                   const char* table);
// Links the detail to the master by pairs of table columns named in the
// two lists (split at ';', '+' and ','; names matching no column skipped):
// 1; 0 when the ids are equal or negative, a panel is missing, the counts
// differ or are 0, there are more than 20 pairs, or the master has 30
// details.
int panel_link(DWORD master, DWORD detail, const char* master_columns, const char* detail_columns);
// panel_link, then the display mode; a Table named by `table_object`
// becomes the detail's row table. Mode 1 requests the detail's rows at
// once, mode 2 takes the rows the table holds as fetched.
int panel_link_display(DWORD master, DWORD detail, const char* master_columns, const char* detail_columns,
                       int display_mode, const char* table_object);
int panel_unlink(DWORD handle);
// A lookup of the statement (its enclosing quotes removed) whose result
// fills the target object, filtered by a table column ("" none): 1; 0 for
// an empty statement, an unknown target or column, or 20 lookups.
int panel_add_lookup(DWORD handle, int session, const char* filter_column, const char* target,
                     const char* statement);
// The same on panel 1 of the form window with session 1, and its row count.
int form_add_lookup(HWND form_window, const char* filter_column, const char* target, const char* statement);
int form_row_count(HWND form_window);
// Frees the panel whole: 1.
int panel_free(DWORD handle);
int panel_row_count(DWORD handle);
// The fetched row on the line of the focused object, -1 for a line without
// one, 0 when no bound object has the focus.
int panel_current_row(DWORD handle);
// The extra condition and the order-by text (at most 255 characters); the
// getters write "" for no panel.
int panel_set_where(DWORD handle, const char* text);
int panel_set_order_by(DWORD handle, const char* text);
void panel_get_where(DWORD handle, char* out);
void panel_get_order_by(DWORD handle, char* out);
LONG panel_last_error(DWORD handle);
int panel_state(DWORD handle);
// Stores the low 16 bits; bits 1 and 2 together keep only bit 1.
int panel_set_options(DWORD handle, int options);
// Vetoes the operation whose event handler is running: 1.
int panel_cancel(DWORD handle);

// The panel's last error when a value typed for a column written without
// quotes (a number column) is no number outside query by form, or a date
// field's value for a date column is no date: the statement that needed it
// was not sent. The library's own statuses are
// -1 to -29, the engines' positive.
inline constexpr LONG PANEL_VALUE_NOT_A_NUMBER = -100;
// The panel's last error when an update or a delete that the session ran
// without error changed no row: its keys matched none (the row is gone, or
// a key holds a letter that Windows-1252 lacks, which the programs see as
// "?"). The row stays on the form as the database holds it.
inline constexpr LONG PANEL_NO_ROW_MATCHED = -101;

// Requests. Building writes the select of the table columns, the master
// link's conditions, the extra condition, the query-by-form terms and the
// order into the request object "_HIDSQL_n": 1; 0 when the panel has no
// table column or the master's link columns hold no value. Running sends
// the request object's text to the query session into the row table and
// shows the first page: the rows fetched (at most 32,000), 0 when the
// before-request handler vetoed. Request builds and runs, and clears the
// panel when the build fails; Rerun runs the last request again (0 when
// there is none). A session error becomes the panel's last error; the rows
// fetched are shown all the same.
int panel_build_request(DWORD handle);
LONG panel_run_request(DWORD handle);
LONG panel_request(DWORD handle);
LONG panel_rerun(DWORD handle);
// Query by form on (the panel and its details cleared for the user's
// conditions, field control off); called again, empties the conditions.
// 1; 0 for no panel.
int panel_query_by_form(DWORD handle);
// Paging: a page forward or back, the first page, the page of the last
// row: 1, 0 for no panel. Past the last row comes one page of empty lines
// for new rows, unless option 0x20 stops at the last row.
int panel_next(DWORD handle);
int panel_prior(DWORD handle);
int panel_first(DWORD handle);
int panel_last(DWORD handle);
// The page whose first line shows the row (at most the last): the top row
// afterwards; a row below 1 moves nothing.
LONG panel_goto_row(DWORD handle, LONG row);
// The same on panel 1 of the form window.
LONG form_goto_row(HWND form_window, LONG row);
// Clears the details, then the panel: 1; 0 when vetoed or no panel.
int panel_clear(DWORD handle);

// Pending changes. Changes of bound objects by the user are noted as
// updates of their rows, lines without a row as new rows; applying sends
// each as its UPDATE, INSERT or DELETE on the update session keyed by the
// values the row had.
// Deletes the row of the focused object's line: 1; 0 with option 0x10,
// without rows, or when that line shows no fetched row.
int panel_delete_row(DWORD handle);
// Applies the pending changes of the panel and its details with the mode
// (0 apply, 3 revert: nothing sent, every edited row read back) and shows
// the rows: 1; 0 when a statement failed (its session's first error is the
// last error) or the panel has no key column.
int panel_apply(DWORD handle, int mode);

// Whether the focus may enter the object `object_id` of the panel
// `panel_id` held by `panel_window` (panel 0 of the form for an unbound
// object), raising the panels' enter and leave events: 0 when a handler
// vetoed the move, and the focus goes back; 1 when no panel is concerned or
// the panel vetoed its entry; 2 the same object; 3 a move inside the panel;
// 5 the panel entered.
int track_panel_focus(WORD panel_id, HWND panel_window, WORD object_id);
// Tells the data panel `panel_id` of `panel_window` (0: this form's panel 0)
// that the user changed the object `object_id` bound to it, running the
// form's Evaluation procedures first when `evaluate` is set: the object is
// marked and its line's row noted as updated (a line without a row as a new
// row). 1 when the change was noted; 0 for a panel that is read-only (option
// 0x40), in query by form, filling its objects, or without key columns.
int note_bound_object_changed(WORD panel_id, HWND panel_window, WORD object_id, int evaluate);
// Frees every panel of the form window (full = 1: whole, with the hidden
// objects they made; 0: their rows only) and clears its panel word.
void free_form_panels(HWND form_window, int full);

// ---- dBASE tables and indexes, over XBLINK (xblink.h)
//
// Ten table slots and ten index slots, numbered 1 to 10. A table slot keeps
// the table, a record buffer, the current record number (0 none, 1 to the
// record count, the count + 1 for a new record being prepared) and whether
// the current record is marked deleted. An operation on a slot number
// outside 1 to 10, or on a slot not in use, gives its failure value (in
// brackets where it is not 0). No operation shows a message.
//
// Tables hold OEM characters (code page 850) and dates as YYYYMMDD; the
// runtime shows them in the Windows set and in the [intl] date order with
// two-digit years, which read back in the years 1950 to 2049 (four typed
// digits are the year itself). Text buffers are dbf_text_size bytes.

inline constexpr int dbf_text_size = 256;

// The open mode passed to XBLINK with every later open; the previous mode.
WORD dbf_set_open_mode(WORD mode);

// Opens the table in the first free slot: the slot, 0 when none is free or
// the table cannot be opened. No record is current.
int dbf_open(const char* file_name);
// The same, then the first record not marked deleted becomes current.
int dbf_open_first(const char* file_name);
// Closes the slot's table and frees its record buffer.
void dbf_close(int slot);
// Closes every table slot, empties the pending field definitions and resets
// the open mode to 0. Called when the last form window goes.
void dbf_close_all();

// Moves by the letter: 'F' first, 'L' last, 'N' next, 'P' prior (records
// marked deleted are passed over), 'C' re-read the current record, 'A' a
// new blank record. 1; -1 at an end ('N' past the last makes the count + 1
// current with a blank buffer, 'P' before the first keeps the record
// current); 0 on an error or another letter, and the slot stays as it was.
int dbf_move(int slot, char letter);
// The same, giving the new current record number; 0 when the move gave 0
// or -1.
int32_t dbf_move_recno(int slot, char letter);
// Record n becomes current: n, negated when it is marked deleted; 0 re-reads
// the current record and gives its number; -1 prepares a new record and
// gives the count + 1. 0 for any number outside the table, and the slot
// stays as it was.
int32_t dbf_goto(int slot, int32_t n);
// The first record from `first` on that is not marked deleted and whose
// field holds the value (the shorter of the two padded with blanks; case
// matters) becomes current: its number, 0 when none. The current record is
// re-read in every case.
int32_t dbf_locate(int slot, int field, const char* value, int32_t first);
// dbf_locate on slot 1, then the record is copied into the form; 0 when slot
// 1 is not usable.
int32_t dbf_locate_to_form(HWND form_window, int field, const char* value, int32_t first);

// Field n of the record buffer in display form into the buffer, without
// trailing blanks and cut to 255 characters: C in the Windows set, D in the
// display date order, M "memo", P "pict", the others as stored; its type
// letter into *type (may be null). 1, or 0 with an empty buffer.
int dbf_get_field(int slot, int field, char* buffer, char* type);
// Stores the display text into field n of the record buffer: C and L in the
// OEM set, D as YYYYMMDD (a text that is still the display of the stored
// date keeps it), N as a number of the field's width and decimals (empty:
// blanks); other types store nothing. 1, or 0 with the field unchanged when
// the field does not exist or a date or number text is refused.
int dbf_put_field(int slot, int field, const char* text);
// Writes the record buffer: rewrites the current record, or appends it when
// it is the count + 1. The record number, 0 on failure or with no current
// record.
int32_t dbf_write_record(int slot);
// Fills every field of the record buffer with blanks.
void dbf_blank_record(int slot);
// Marks record n (0: the current one) deleted (code 1114) or recalls it
// (any other code): 1 when done.
int dbf_delete_record(int slot, int32_t n, int code);
inline constexpr int DBF_MARK_DELETED = 1114;
inline constexpr int DBF_RECALL = 1115;
// The deleted flag of the current record; 1 when there is none (and for an
// unusable slot).
int dbf_is_deleted(int slot);

// The field's name into the buffer: 1, or 0 with an empty buffer.
int dbf_field_name(int slot, int field, char* buffer);
// The number of the first field of that name, ignoring case; 0 when none.
int dbf_field_number(int slot, const char* name);
int dbf_field_count(int slot);
int32_t dbf_record_count(int slot);
// The field's type letter (with its NUL) into the buffer: 1, or 0.
int dbf_field_type(int slot, int field, char* buffer);
int dbf_field_width(int slot, int field);
int dbf_field_decimals(int slot, int field);

// Appends a field definition to the list of the next dbf_create_table: the
// name cut to 10 characters and upper-cased (40 characters or more are
// refused); C and N need a width of 1 to 254, N at most 12 decimals and,
// with decimals, a width of at least decimals + 2; D is 8 wide, L 1, M 10;
// at most 128 definitions. 1, or 0 when refused.
int dbf_define_field(const char* name, char type, int width, int decimals);
// Creates the table from the pending definitions, which are dropped in any
// case: 1 when XBLINK created it, 0 without definitions or when it failed.
int dbf_create_table(const char* file_name);

// XBLINK's locks of a slot's table passed through (xblink.h): the whole
// table, a range of records, and their release. XBLINK's result; 1 for an
// unusable slot.
int dbf_table_request(int slot, WORD number);
int dbf_table_request_ext(int slot, DWORD first, DWORD count, WORD number);
int dbf_table_release(int slot, WORD number);

// Lays out a form for the table: a label and an input box per field, saved
// as the form file `form_name`. 1 when the form file was written.
int generate_form_from_dbf(HWND form_window, const char* form_name, const char* file_name);

// DBACCESS to DBCUR of an object's action, on slot 1; the second argument
// names the table.
void dbf_system_command(HWND form_window, int object_index, WORD code, NameOrId first, const char* second);

// ---- Indexes, of character keys only (other key types fail)

// Opens the index in the first free index slot: the slot, 0 on failure.
int dbf_open_index(const char* file_name);
void dbf_close_index(int index);
// Closes every index slot. Called when the last form window goes.
void dbf_close_all_indexes();
// Creates the index of the table over the field numbered `field` (1 to
// 255) with keys of the type letter: 1 when XBLINK created it.
int dbf_create_index(const char* table_file, const char* index_file, WORD field, char key_type);
// Adds, deletes the key (in the OEM set, padded to the key length) of the
// record: 1 when done.
int dbf_add_key(int index, const char* key, int32_t record);
int dbf_delete_key(int index, const char* key, int32_t record);
// Moves by the letter ('C' current, 'F' first, 'L' last, 'N' next, 'P'
// prior) and gives the key reached in the Windows set without trailing
// blanks (an all-blank key as one blank): 1, or 0 with an empty buffer.
int dbf_index_move(int index, char* buffer, char letter);
// The first key equal to the key or, without one, the next greater becomes
// current and goes into the buffer without trailing blanks: 1, or 0.
int dbf_index_seek(int index, const char* key, char* buffer);
// The record of the current key, 0 on failure.
int32_t dbf_index_recno(int index);
// The key expression into the buffer: 1, or 0 with an empty buffer.
int dbf_index_expression(int index, char* buffer);
int dbf_index_key_length(int index);
// XBLINK's locks of an index passed through: XBLINK's result; 1 when the
// index slot is closed.
int dbf_index_request(int index, WORD number);
int dbf_index_release(int index, WORD number);
