// The query context file (".ZCX"): the state of a query window under
// construction, saved so that it can be taken up again. The file is a text
// of lines, built in the window's hidden list "saver" and written by SAVE,
// read back into the same list, empty lines included, and walked line by
// line.
//
// A line of exactly one character is a section letter; a key line reads
// "%d" or "%d %d" and is followed by one value line. The sections, in this
// order:
//   T  once at the start
//   #  per table slot n with a table: n, its table name, its synonym, then
//      key "row column" and text of every non-empty cell of rows 1 and 2
//      of its grid
//   L  key "a b" and text of every visible link button between slots a < b
//   R  key and text of every non-empty cell of "resultable"
//   E  the view name; D "Y" or "N" for "distinct"; H the having text;
//   S  "row column" of the current cell of "resultable"
//   R  the line count of "sqlrequest", then its lines
//   O  key and text of the cells of "ordvarlis"; C the same of "curjoins"
//   S  the row count of "sqlsubrequest", then its rows
//   C  the text of "condeditor"; C the text of "curtable"; A "Y" or "N" for
//      "all"
// A value never holds a line break: one would split it into two lines and
// throw every later key off, so each line break in a value is written as
// one blank, as SQL reads it the same.
#pragma once

#include "win/types.h"

// Asks for a file ("Context File...", "*.ZCX") and writes the window to it;
// a cancelled dialog writes nothing.
void save_query_context(HWND window);
// Asks for a file, resets the window and restores it from the file. The
// reading stops without a message at the end of the file, a missing
// section letter, a malformed key or a slot number outside 1 to 4; what
// was restored until then stays. A cancelled dialog changes nothing.
void load_query_context(HWND window);

// What next_context_line answers besides a section letter.
inline constexpr char CONTEXT_END = '=';
inline constexpr char CONTEXT_VALUE = '-';
// Advances the line counter and copies that line of "saver" (the whole
// item, 256 bytes) into the buffer: CONTEXT_END when the counter passes the
// line count, the character itself for a line of one character, and
// CONTEXT_VALUE for an empty or a longer line.
char next_context_line(HWND window, char* buffer, int& line, int line_count);
