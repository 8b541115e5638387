// The row index of a table's text: one movable global block of 6-byte
// entries, kept in memory only and rebuilt from the text after loading.
//
//   entry 0      32-bit row count n, then a word that stays 0
//   entry k      32-bit offset of the first byte of row k, 16-bit length of
//   (1 to n)     row k with its CR or CR-LF
//
// Entry 1 has offset 0, each row starts where the one before it ends, and the
// text ends at the offset plus the length of entry n.
#pragma once

#include <cstddef>

#include "form_record.h"
#include "win/types.h"

#pragma pack(push, 1)
struct TableRowIndexEntry {
    DWORD offset; // entry 0: the row count
    WORD length;
};
#pragma pack(pop)
static_assert(sizeof(TableRowIndexEntry) == 6 && offsetof(TableRowIndexEntry, length) == 4);

// The length of a table's content text; false when the block cannot be
// locked or holds no NUL (the content is damaged).
bool table_content_length(HGLOBAL content, DWORD* length);

// A row index built from a content text, 0 with no content, a damaged one,
// or when memory runs out; *rows gets the row count either way (counted
// from the text when there is no index).
HGLOBAL build_row_index(HGLOBAL content, DWORD* rows);

// Rebuilds the row index of a Table's entry from its content (the table
// command TABLE_REINDEX, and every Table of a form file that is read).
void reindex_table(FormObject& table);
