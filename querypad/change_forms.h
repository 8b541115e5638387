// What the insert, update and delete forms share: the SQL text of a value
// typed for a column, the run of a list of statements on SQL session 1,
// and the result window that shows the changed table afterwards.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>

// Lines of generated statements hold fewer characters than this.
inline constexpr size_t STATEMENT_LINE_LIMIT = 256;

// The value typed for a column, as SQL. Blanks and TABs around it go. A
// text that begins with '~' goes raw without its '~' (an expression such as
// "~sal + 100"). A column that needs no quotes takes the text as typed. A
// column that needs quotes always gets a literal, whatever the text looks
// like ("Not known", "= 5"): enclosed in single quotes, every single quote
// inside doubled unless it is doubled already; the quotes around a value
// typed in single or double quotes are taken off first. Only the word null
// alone (any case) stays as typed there, and stores NULL.
std::string column_value_text(const char* typed, bool needs_quotes);
// Whether the typed value can go into a statement: the session client reads
// a "~" in a statement as the start of an object reference and puts the
// object's value, or nothing, in its place, so a value that holds one
// anywhere but at its start would store another text than the one typed.
bool is_writable_value(const char* typed);
// Tells that the column's value cannot be written; the caller writes no
// statement.
void refuse_unwritable_value(HWND window, const char* column);

// Whether the first line of the list is empty (or it has none).
bool first_line_is_empty(HWND window, const char* list);
// The INSERT statements of the rows typed into the insert form's grid.
void generate_insert_statements(HWND window);

// Runs the statements of the source list on session 1, one at a time: a
// line that ends with ";" (trailing blanks aside) ends a statement, and so
// does the last line; the statement's non-empty lines, without the ";",
// are collected in the work list and run from there. 1 when every
// statement ran; 0 at the first whose session status is not 0.
int execute_statement_list(HWND window, const char* source, const char* work);

// Whether the first open session reports a failure of the last statement.
bool last_statement_failed(HWND window);
// After the change ran: a failed change gets the failure step, and false;
// a change made gets the closing step, and true when that did not fail.
bool conclude_change(HWND window, bool change_made);

// "sqlrequest2" gets the statement that reads every row of the table, it is
// saved to "request.txt", and the result window "sqlresu" opens at the
// object and runs it.
void show_changed_table(HWND window, const char* table, int16_t anchor_id);
