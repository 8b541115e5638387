// Fields of list entries and table rows, as every builder form reads them.
//
// The runtime gives the cells of Tables and Extended Tables and the fields
// of option lists by column; of every other kind (List Box, Combo Box, Edit
// Box ...) it gives an entry's text from a character column. So fields of
// those are picked here from the whole entry: field n is the n-th part
// between TABs or the data separator.
#pragma once

#include "win/types.h"

#include <cstdint>

// Field `field` (from 1; below 1 counts as 1) of entry `row` (from 1; -1 the
// current one; row 0 of a table is its title row) into the buffer of 256
// bytes, emptied first. The length of the field; 0 when it is empty or the
// object or entry does not exist.
int16_t read_list_field(HWND window, const char* object, int16_t row, int16_t field, char* buffer);

// Entry `row` (from 1; -1 the current one) whole into the buffer of 256
// bytes, emptied first: the entries of a table list are names, and a name
// may hold the data separator, which would end field 1 there. Its length;
// 0 when it is empty or the object or entry does not exist.
int16_t read_list_entry(HWND window, const char* object, int16_t row, char* buffer);

// Field `field` (from 1) of the text into the buffer of 256 bytes: the part
// after field - 1 TABs or data separators up to the next one. Its length.
int16_t pick_list_field(const char* text, int16_t field, char* buffer);

// Whether the text stays one cell when written into a table and comes back
// whole when the cell is read: at most 255 characters (a read of a cell
// gives no more), no TAB and no data separator, which would end the cell
// there and spread the rest over the cells after it.
bool fits_one_cell(const char* text);
