// The table slots of the query window and of the update, delete and insert
// windows: up to four tables, each shown as a title ("titre<n>"), a column
// grid ("table<n>": row 0 the column names, rows 1 and 2 the conditions,
// and in a query window row 3 the display width and row 4 the SQL type
// code), a synonym ("syn<n>") and an alias ("alias<n>").
//
// The query-window flag tells a query window (1) from the other windows
// (0): a query window fills its grids' widths and type codes from the
// catalog list "tbcols", the others only the names, from "sqllisret".
#pragma once

#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int FIRST_TABLE_SLOT = 1;
inline constexpr int LAST_TABLE_SLOT = 4;
// The slot of the table that the insert and update forms change
// ("titre0", "table0"): its title events choose its table as another
// slot's do.
inline constexpr int CHANGED_TABLE_SLOT = 0;
// A slot object's name ("titre4", "alias2") fits in this many bytes.
inline constexpr size_t SLOT_NAME_SIZE = 16;
// Slot texts (table names, qualifiers, cells) are read into buffers of
// this size.
inline constexpr size_t SLOT_TEXT_SIZE = 256;
// The grid rows of a slot.
inline constexpr int16_t COLUMN_NAME_ROW = 0;
inline constexpr int16_t FIRST_CONDITION_ROW = 1;
inline constexpr int16_t SECOND_CONDITION_ROW = 2;
inline constexpr int16_t DISPLAY_WIDTH_ROW = 3;
inline constexpr int16_t TYPE_CODE_ROW = 4;

// The whole text of a one-value object (a label, an edit box, a button)
// into a buffer of SLOT_TEXT_SIZE bytes; an object without one, or with a
// longer one, reads as empty. Its length.
int16_t read_object_text(HWND window, const char* name, char* buffer);

// Whether the object holds a text.
int holds_text(HWND window, const char* name);

// The object of slot n by its format ("titre%d", "table%d", "syn%d",
// "alias%d") into a buffer of SLOT_NAME_SIZE bytes.
const char* slot_object_name(char* buffer, const char* format, int slot);
// The slot's table name (empty: the slot is free).
int16_t read_slot_title(HWND window, int slot, char* buffer);
// The slot's qualifier as the statement writes it: the synonym as typed, or
// the table name (sql_table_name) when the synonym is empty; empty when
// the slot has neither.
std::string slot_qualifier(HWND window, int slot);
// qualifier.column for a column of the slot, as the statement writes it.
std::string slot_column_term(HWND window, int slot, const char* column);
// A window whose object "grcond" is not empty is a query window.
int is_query_window(HWND window);

// The column's display width by its SQL type code, precision and length.
int16_t column_display_width(int type_code, int precision, int length);

// Empties the slot, then shows the table in it with its columns: 1; an
// empty name does nothing (and gives 1 too).
int fill_table_slot(HWND window, const char* table, int slot, const char* column_list, int query_window);
// Frees the slot: its title, grid, synonym and alias, the result columns
// built from its columns, its joins and (query window) its link buttons.
void empty_table_slot(HWND window, int slot);
// Reads the table's column catalog into the column list and the column
// names into the grid's row 0, each column sized to its name (with the
// flag: display widths into row 3, type codes into row 4). The number of
// columns.
int load_slot_columns(HWND window, const char* grid, const char* column_list, const char* table,
                      int query_window);
// The name goes into row 0 of the grid's column, a new last column when the
// grid has fewer.
void set_grid_column_name(HWND window, const char* grid, int16_t column, const char* name);
// The synonym and alias of every slot from the first one on that holds a
// table are shown.
void show_slot_synonyms(HWND window, int first_slot);
// The number of slots that hold a table.
int count_used_slots(HWND window);
// The grids of the slots other than this one lose their current column.
void clear_other_grid_selections(HWND window, int slot);

// A title's events (click: choose its table; drops onto "info", "bin" or
// another title). `mode` is the table-selection mode the chooser lists.
void slot_title_event(HWND window, int slot, int16_t id, WORD event, const char* first, int16_t mode,
                      int query_window);
// A grid's events in the query window (click and double click: the
// condition editor; a cell dropped onto "bin" or "resultable").
void slot_grid_event(HWND window, int slot, WORD event, const char* first, int16_t editor_button_id);
