// Copying, measuring and walking blocks and texts that may exceed 64 KB.
//
// A locked global block is one run of native memory however large it is, so
// these helpers work on native pointers.
#pragma once

#include "win/types.h"

// Copies count bytes forward, one at a time; returns the low word of count.
WORD huge_copy(void* destination, const void* source, DWORD count);

DWORD huge_strlen(const char* text);

BYTE get_huge_byte(const void* block, WORD offset);

// The first character of line `line` (counted from 1) of a text whose lines
// end with CR or CR-LF. A line of 0 or less gives the text's start. With a
// row index (table_row_index.h) the address comes from the index: a
// line beyond its rows gives the end of the last row. Without one (0) the
// text is walked; a line beyond the text gives its closing NUL. A row index
// handle that cannot be locked is treated as none.
const char* find_text_line(LONG line, const char* text, HGLOBAL row_index);
