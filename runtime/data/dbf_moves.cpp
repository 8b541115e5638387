// Moving through a table: the walk that passes over records marked deleted,
// going to a record by number, and the search for a field's value.
//
// Records are read aside and become current only when the read succeeded,
// so a read error leaves the slot as it was.
#include "data/dbf_slots.h"

#include <cstring>

namespace {

// A new record being prepared: the count + 1, not deleted, blank.
void prepare_new_record(DbfTableSlot& slot, int number, DWORD count)
{
    slot.current = count + 1;
    slot.deleted = 0;
    slot.is_new = 1;
    dbf_blank_record(number);
}

// The first record not marked deleted from `from` on, stepping by `step`
// while it lies in 1 to count: 1 with it current, -1 when the walk left the
// table, 0 on a read error (nothing changed).
int walk_to_undeleted(DbfTableSlot& slot, int64_t from, int step, DWORD count, DWORD* found)
{
    std::vector<char> record;
    for (int64_t n = from; n >= 1 && n <= static_cast<int64_t>(count); n += step) {
        WORD deleted = 0;
        if (!read_dbf_record(slot, static_cast<DWORD>(n), &record, &deleted))
            return 0;
        if (!deleted) {
            *found = static_cast<DWORD>(n);
            return 1;
        }
    }
    return -1;
}

int move_forward(DbfTableSlot& slot, int number, int64_t from, DWORD count)
{
    DWORD found = 0;
    int walked = walk_to_undeleted(slot, from, 1, count, &found);
    if (walked == 1)
        return load_dbf_record(slot, found) ? 1 : 0;
    if (walked == -1)
        prepare_new_record(slot, number, count);
    return walked;
}

int move_backward(DbfTableSlot& slot, int number, int64_t from, DWORD count)
{
    DWORD found = 0;
    int walked = walk_to_undeleted(slot, from, -1, count, &found);
    if (walked == 1)
        return load_dbf_record(slot, found) ? 1 : 0;
    if (walked == -1) {
        // Before the first record: the record from before the move stays
        // current, read again, or blank when it was none of the table's.
        if (slot.current >= 1 && slot.current <= count)
            load_dbf_record(slot, slot.current);
        else
            dbf_blank_record(number);
    }
    return walked;
}

int reread_current(DbfTableSlot& slot, int number, DWORD count)
{
    if (slot.current < 1 || slot.current > count) {
        slot.deleted = 0;
        dbf_blank_record(number);
        return 1;
    }
    return load_dbf_record(slot, slot.current) ? 1 : 0;
}

// The text padded with blanks to `length`.
std::string padded(std::string text, size_t length)
{
    if (text.size() < length)
        text.append(length - text.size(), ' ');
    return text;
}

} // namespace

int dbf_move(int number, char letter)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || !dbf_count_records(*slot, &count))
        return 0;
    switch (letter) {
    case 'A': prepare_new_record(*slot, number, count); return 1;
    case 'C': return reread_current(*slot, number, count);
    case 'F': return move_forward(*slot, number, 1, count);
    case 'N': return move_forward(*slot, number, int64_t{slot->current} + 1, count);
    case 'L': return move_backward(*slot, number, int64_t{count}, count);
    case 'P': return move_backward(*slot, number, int64_t{slot->current} - 1, count);
    }
    return 0;
}

int32_t dbf_move_recno(int number, char letter)
{
    if (dbf_move(number, letter) != 1)
        return 0;
    return static_cast<int32_t>(usable_dbf_slot(number)->current);
}

int32_t dbf_goto(int number, int32_t n)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || !dbf_count_records(*slot, &count))
        return 0;
    if (n == 0)
        return dbf_move(number, 'C') ? static_cast<int32_t>(slot->current) : 0;
    if (n == -1) {
        prepare_new_record(*slot, number, count);
        return static_cast<int32_t>(slot->current);
    }
    if (n < 1 || static_cast<DWORD>(n) > count || !load_dbf_record(*slot, static_cast<DWORD>(n)))
        return 0;
    return slot->deleted ? -n : n;
}

int32_t dbf_locate(int number, int field, const char* value, int32_t first)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    if (!slot || !dbf_count_records(*slot, &count) || count == 0 || first < 1)
        return 0;
    DWORD before = slot->current;
    std::string sought = value ? value : "";
    int32_t found = 0;
    for (DWORD n = static_cast<DWORD>(first); n <= count && !found; ++n) {
        if (!load_dbf_record(*slot, n))
            break;
        if (slot->deleted)
            continue;
        char text[dbf_text_size];
        dbf_get_field(number, field, text, nullptr);
        size_t length = std::max(std::strlen(text), sought.size());
        if (padded(text, length) == padded(sought, length))
            found = static_cast<int32_t>(n);
    }
    slot->current = found ? static_cast<DWORD>(found) : before;
    dbf_move(number, 'C');
    return found;
}
