// The SELECT text of a query window, written line by line into its request
// editor "sqlrequest" from the window's objects: "distinct", "edcreate",
// the result grid "resultable" (row 1 the expression, row 2 the header,
// row 3 the sort mark, rows 4 and below compute rows), "having", the join
// links of "curjoins" and the table slots with their condition cells
// (table_slots.h). The update and delete windows reuse the from and where
// generators on their own slots. Missing objects read as empty, so their
// clause is left out; the generators report nothing.
//
// A line holds at most MAX_REQUEST_LINE characters: a longer one continues
// on further lines at blanks outside quoted texts, so the statement stays
// the same; a line is never cut.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <string>

inline constexpr size_t MAX_REQUEST_LINE = 255;

// Empties "sqlrequest" and writes the whole statement, under the wait
// cursor.
void generate_select_request(HWND window);

// The clauses, each appended to the window's "sqlrequest".
// "create view <name> as " when "edcreate" holds a name: 1; else 0.
int add_create_view_line(HWND window);
void build_select_clause(HWND window);
void build_from_clause(HWND window);
// Whether a condition's column needs quotes comes from the type codes of
// the grids (types_from_grid 1) or, for windows whose grids keep none, from
// the column catalog of each slot's table read into "sqllisret1".
void build_where_clause(HWND window, int types_from_grid);
// Group by and having (when a result column holds an aggregate call), order
// by, and the compute lines of the session kinds that have them: those of
// session 1, or the kind given.
void build_group_order_compute(HWND window);
void build_group_order_compute(HWND window, int session_kind);

// Appends the line to "sqlrequest", continued on further lines when it is
// longer than MAX_REQUEST_LINE.
void add_request_line(HWND window, const std::string& line);
// The caret of "sqlrequest" back at its first character, once the request
// is written: each line added leaves it at the text's end, where the box
// scrolls sideways to keep it in view after a last line wider than itself.
void show_request_from_start(HWND window);

// 1 when every table slot in use is joined to the others through the rows
// of "curjoins" (no table and one table count as joined), else 0. The two
// lists are the check's work lists.
int check_join_network(HWND window, const char* first_list, const char* second_list);

// The SQL form of a condition typed by the user into `result`, and its
// kind: 0 an operator leads it (> 10), 1 it is written as typed (is null,
// like, in (, not, between), 2 it is a value to compare with "=" (it begins
// with null, or has no operator). With `quote` the value after the operator
// becomes a quoted text (its single quotes doubled) unless it begins with
// '~', which takes the rest as written.
enum ConditionKind { CONDITION_AFTER_OPERATOR = 0, CONDITION_AS_TYPED = 1, CONDITION_VALUE = 2 };
int parse_condition_value(const char* text, std::string& result, int quote);
// The value as a quoted text: its enclosing quotes (single or double) go,
// and every single quote that is not doubled already is doubled.
std::string quoted_value(std::string value);
// The value as the inside of an SQL string: every single quote that is not
// doubled already is doubled.
std::string doubled_quotes(const std::string& value);
// 0 for the numeric SQL type codes (2 to 8, -7 bit, -6 tinyint), 1 for any
// other code and for an empty one.
int type_needs_quotes(const char* type_code);
// The same for the column found by name (case ignored) in field 4 of a
// column catalog list, its type code in field 5; 1 when it is not there.
int column_needs_quotes(HWND window, const char* catalog_list, const char* column);

// 1 when the result expression holds an aggregate call (min, max, sum, avg
// or count before a parenthesis, case ignored).
int holds_aggregate_call(const char* expression);

// The number n of a condition cell reading "subquery<n>"; 0 for any other
// cell.
int subquery_number_of(const char* cell);
// Sub-query n of "sqlsubrequest" (the lines between its two marker lines
// "~n"): copied to the end of "sqlrequest", or deleted with its markers.
// Nothing happens when the list has no such pair of markers.
void insert_subquery_text(HWND window, int number);
void remove_subquery_text(HWND window, int number);
