// The ten table slots: opening and closing tables, and what every other
// operation of the slots reads through (the slot check, the record count,
// field descriptions, records read aside before they become current).
#include "data/dbf_slots.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

// Keeps the table slots in one static array and hands them out by number. dbf_open fills a slot
// with an XBLINK table and a global block for one record, and dbf_close releases both.
// load_dbf_record reads into a separate vector and copies it to the block only after success.
// Field access rests on describe_dbf_field, whose bounds check lets raw_dbf_field and
// dbf_blank_record index the block by a field's offset.
WORD dbf_open_mode = 0;

namespace {

DbfTableSlot table_slots[dbf_slot_count];

DbfTableSlot* slot_of(int slot)
{
    // Numbers count from 1: slot 1 is element 0, slot 10 is element 9, and 0 or 11 gives nullptr.
    return slot >= 1 && slot <= dbf_slot_count ? &table_slots[slot - 1] : nullptr;
}

DbfCodePage code_page_of(WORD table)
{
    BYTE driver = 0;
    return xb_table_language(table, &driver) == XB_OK ? dbf_code_page(driver) : DbfCodePage::Oem;
}

} // namespace

DbfTableSlot* usable_dbf_slot(int slot)
{
    DbfTableSlot* found = slot_of(slot);
    return found && found->in_use && found->table && found->buffer ? found : nullptr;
}

WORD dbf_set_open_mode(WORD mode)
{
    WORD previous = dbf_open_mode;
    dbf_open_mode = mode;
    return previous;
}

int dbf_open(const char* file_name)
{
    int number = 0;
    // The lowest free number wins; a nonzero number ends the loop.
    for (int i = 1; i <= dbf_slot_count && !number; ++i)
        if (!slot_of(i)->in_use)
            number = i;
    if (!number)
        return 0;
    WORD table = 0;
    xb_begin_operation();
    if (xb_open_table(file_name, dbf_open_mode, &table) != XB_OK)
        return 0;
    WORD record_length = 0, field_count = 0;
    HGLOBAL buffer = 0;
    if (xb_table_header(table, &record_length, &field_count) == XB_OK && record_length > 0)
        buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, record_length);
    // Reached with the table already open, also for a record length of 0, so it must be closed
    // here; the slot itself is still untouched.
    if (!buffer) {
        xb_close_table(table);
        return 0;
    }
    *slot_of(number) = DbfTableSlot{1, 0, table, buffer, 0, record_length, 0, code_page_of(table)};
    // The slot starts at current 0 with a zeroed buffer, so no record is current until a move or
    // dbf_goto.
    return number;
}

int dbf_open_first(const char* file_name)
{
    int slot = dbf_open(file_name);
    // The move's result does not affect the open: in an empty table it prepares record 1 and the
    // slot number is still returned.
    if (slot)
        dbf_move(slot, 'F');
    return slot;
}

void dbf_close(int number)
{
    // Uses slot_of, not usable_dbf_slot, so that a slot in use but lacking its table or buffer
    // still releases the other.
    DbfTableSlot* slot = slot_of(number);
    if (!slot || !slot->in_use)
        return;
    if (slot->table)
        xb_close_table(slot->table);
    if (slot->buffer)
        GlobalFree(slot->buffer);
    *slot = DbfTableSlot{};
}

void dbf_close_all()
{
    for (int i = 1; i <= dbf_slot_count; ++i)
        dbf_close(i);
    drop_pending_dbf_fields();
    dbf_open_mode = 0;
}

bool dbf_count_records(const DbfTableSlot& slot, DWORD* count)
{
    *count = 0;
    return xb_record_count(slot.table, count) == XB_OK;
}

bool describe_dbf_field(const DbfTableSlot& slot, int field, DbfField* described)
{
    *described = DbfField{};
    // The number is narrowed to a WORD below; without this check 65537 would describe field 1.
    if (field < 1 || field > 0xFFFF)
        return false;
    if (xb_describe_field(slot.table, static_cast<WORD>(field), described->name, &described->offset,
                          &described->type, &described->width, &described->decimals) != XB_OK)
        return false;
    described->name[sizeof described->name - 1] = '\0';
    // Offset 0 is the deletion mark. With a record of 20 bytes and a width of 5, the last offset
    // accepted is 15, covering bytes 15 to 19.
    return described->offset >= 1 && described->width <= slot.record_length &&
           described->offset <= slot.record_length - described->width;
}

DbfTableSlot* find_dbf_field(int number, int field, DbfField* described)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    return slot && describe_dbf_field(*slot, field, described) ? slot : nullptr;
}

bool read_dbf_record(const DbfTableSlot& slot, DWORD n, std::vector<char>* record, WORD* deleted)
{
    record->assign(slot.record_length, ' ');
    *deleted = 0;
    return xb_read_record(slot.table, n, record->data(), deleted) == XB_OK;
}

bool load_dbf_record(DbfTableSlot& slot, DWORD n)
{
    std::vector<char> record;
    WORD deleted = 0;
    if (!read_dbf_record(slot, n, &record, &deleted))
        return false;
    LockedBlock<char> buffer(slot.buffer);
    if (!buffer || buffer.size() < slot.record_length)
        return false;
    std::memcpy(buffer.get(), record.data(), slot.record_length);
    // The slot's state changes only after the copy, so a failed read or lock leaves the old record
    // current.
    slot.current = n;
    slot.deleted = deleted ? 1 : 0;
    slot.is_new = 0;
    return true;
}

std::string raw_dbf_field(const DbfTableSlot& slot, const DbfField& field)
{
    LockedBlock<const char> buffer(slot.buffer);
    if (!buffer || buffer.size() < slot.record_length)
        return std::string(field.width, ' ');
    // One byte beyond the width is provided for the read and cut off again, so the result has
    // exactly `width` characters.
    std::string text(field.width + 1u, '\0');
    xb_read_field(buffer.get() + field.offset, field.width, text.data());
    text.resize(field.width);
    return text;
}

void dbf_blank_record(int number)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    if (!slot)
        return;
    WORD field_count = 0, record_length = 0;
    if (xb_table_header(slot->table, &record_length, &field_count) != XB_OK)
        return;
    LockedBlock<char> buffer(slot->buffer);
    if (!buffer || buffer.size() < slot->record_length)
        return;
    // The deletion mark of a new record: not deleted.
    buffer.get()[0] = ' ';
    for (WORD i = 1; i <= field_count; ++i) {
        DbfField field;
        // A field whose description does not fit is skipped, since storing through it could write
        // outside the buffer.
        if (describe_dbf_field(*slot, i, &field))
            xb_store_text(buffer.get() + field.offset, 'L', field.width, "");
    }
}

void trim_trailing_blanks(std::string* text)
{
    size_t end = text->find_last_not_of(' ');
    // "AB  " has its last nonblank at 1 and is cut from 2; an empty or all-blank text gives npos
    // and is cut from 0.
    text->erase(end == std::string::npos ? 0 : end + 1);
}
