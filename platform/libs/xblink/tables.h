// Open tables, shared by the table functions and the index builder.
#pragma once

#include "lock_set.h"
#include "table_format.h"

namespace xblink {

struct Table {
    HFILE file = HFILE_ERROR;
    bool is_read_only = false;
    TableLayout layout;
    LockSet locks;
};

// The table `file` opened in `mode`: XB_OK with *table filled, or the error.
int open_table(LPCSTR file, WORD mode, Table* table);
// Record `record` (1 to the count, which is read again when the record lies
// past the count known) into `buffer`: XB_OK, XB_NO_RECORD, XB_READ_ERROR,
// XB_DAMAGED.
int read_record(Table& table, DWORD record, void* buffer);

// Ordinal 43 on a table: every lock with number 0, else the record range
// locked from record `number`.
int release_table_locks(WORD handle, WORD number);

} // namespace xblink
