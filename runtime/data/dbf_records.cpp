// Writing the record buffer, deletion marks, and XBLINK's locks of a slot's
// table passed through unchanged.
#include "data/dbf_slots.h"

// Writes a slot's record buffer to its table, sets or lifts deletion marks, and hands lock
// requests to XBLINK. Each operation starts from usable_dbf_slot, and those that touch a record
// compare its number with a freshly read count. Writing and marking give 0 on failure, but the
// lock calls give 1 for an unusable slot and otherwise XBLINK's own result.
int32_t dbf_write_record(int number)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || slot->current < 1 || !dbf_count_records(*slot, &count))
        return 0;
    LockedBlock<const char> buffer(slot->buffer);
    if (!buffer || buffer.size() < slot->record_length)
        return 0;
    // A new record goes after the records the table has now, which another
    // program may have added since the record was prepared.
    if (slot->is_new || slot->current > count) {
        // The number prepared earlier is not used: a record prepared as 21 while the table has
        // grown to 23 is written as 24.
        if (xb_append_record(slot->table, count + 1, buffer.get()) != XB_OK)
            return 0;
        slot->current = count + 1;
        slot->is_new = 0;
        return static_cast<int32_t>(slot->current);
    }
    return xb_rewrite_record(slot->table, slot->current, buffer.get()) == XB_OK ? static_cast<int32_t>(slot->current)
                                                                               : 0;
}

int dbf_delete_record(int number, int32_t n, int code)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || !dbf_count_records(*slot, &count))
        return 0;
    DWORD record = n == 0 ? slot->current : static_cast<DWORD>(n);
    // A current record of count + 1 is still unwritten, so it fails here and cannot be marked.
    if (n < 0 || record < 1 || record > count)
        return 0;
    int done = code == DBF_MARK_DELETED ? xb_delete_record(slot->table, record) : xb_recall_record(slot->table, record);
    if (done != XB_OK)
        return 0;
    // Rereading brings the buffer and the deleted flag in line with the table; unwritten changes
    // in the buffer are lost.
    if (record == slot->current)
        load_dbf_record(*slot, record);
    return 1;
}

int dbf_is_deleted(int number)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || !dbf_count_records(*slot, &count) || slot->current < 1 || slot->current > count)
        return 1;
    return slot->deleted;
}

int dbf_table_request(int number, WORD request)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    return slot ? xb_lock_table(slot->table, request) : 1;
}

int dbf_table_request_ext(int number, DWORD first, DWORD count, WORD request)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    return slot ? xb_lock_records(slot->table, first, count, request) : 1;
}

int dbf_table_release(int number, WORD request)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    return slot ? xb_release(0, slot->table, request) : 1;
}
