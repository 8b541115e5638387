// The table functions: opening, reading, appending, rewriting and marking
// records of dBASE III tables (layout in table_format.h, locks in
// xblink.h).
//
// Invariant: a table's known record count never exceeds what its file
// holds; it is read again from the header before a write and whenever a
// record past it is asked for, since other programs append.
#include "tables.h"

#include "file_io.h"
#include "handle_table.h"

#include <cstring>

namespace xblink {
namespace {

// Serves the table functions of the module: a handle leads to a Table, which holds the file, its
// layout and the locks of that handle. Reads go through check_record and record_offset to the
// file; writes first pass table_to_write and then run under a short exclusive lock of the record,
// or of position 0 for an append. The layout is read once at opening, and only its record count is
// refreshed later. open_table and read_record work without a handle, so that index creation can
// use them too.
HandleTable<Table>& open_tables()
{
    static HandleTable<Table> s_tables;
    return s_tables;
}

// Records count from 1 and must have been checked, as record 0 would wrap around. With a header of
// 97 bytes and records of 16, record 3 starts at 97 + 2 * 16 = 129.
uint32_t record_offset(const TableLayout& layout, DWORD record)
{
    return layout.header_length + (record - 1) * static_cast<uint32_t>(layout.record_length);
}

// Makes sure `record` lies within the count, reading the count again when
// it may have grown.
int check_record(Table& table, DWORD record)
{
    if (record == 0)
        return XB_NO_RECORD;
    // A record within the known count costs no extra read. When reading the count again fails, the
    // known count stays as it was.
    if (record > table.layout.record_count) {
        int result = read_record_count(table.file, table.layout, &table.layout.record_count);
        if (result != XB_OK)
            return result;
        if (record > table.layout.record_count)
            return XB_NO_RECORD;
    }
    return XB_OK;
}

// The table of a handle that may be written, or null with the reason.
Table* table_to_write(WORD handle, int* result)
{
    // Sets *result in each case, so a caller may test either the pointer or the result.
    Table* table = open_tables().find(handle);
    *result = !table ? XB_BAD_HANDLE : table->is_read_only ? XB_READ_ONLY : XB_OK;
    return *result == XB_OK ? table : nullptr;
}

int write_mark(WORD handle, DWORD record, char mark)
{
    int result;
    Table* table = table_to_write(handle, &result);
    if (table)
        result = check_record(*table, record);
    // Catches both a refused handle and a refused record; past this point the table is not null.
    if (result != XB_OK)
        return result;
    // Only the first byte of the record is written, so its fields stay as they are, and marking a
    // record twice the same way does no harm.
    return table->locks.under_short_lock(table->file, record, 1, true, [&] {
        return write_at(table->file, record_offset(table->layout, record), &mark, 1) ? XB_OK : XB_WRITE_ERROR;
    });
}

} // namespace

// On success the caller owns the open file and must close it. On failure it is closed here and the
// handle reset, so the caller has nothing to undo.
int open_table(LPCSTR file, WORD mode, Table* table)
{
    if (mode > static_cast<WORD>(OpenMode::Exclusive))
        return XB_BAD_ARGUMENT;
    table->file = open_in_mode(file, mode);
    if (table->file == HFILE_ERROR)
        return XB_CANNOT_OPEN;
    table->is_read_only = mode == static_cast<WORD>(OpenMode::ReadOnly);
    int result = read_table_layout(table->file, &table->layout);
    // Looked at only once the layout is good, because the layout tells whether a memo file belongs
    // to the table.
    if (result == XB_OK && table->layout.has_memo)
        result = check_memo_file(file);
    if (result != XB_OK) {
        _lclose(table->file);
        table->file = HFILE_ERROR;
    }
    return result;
}

// The buffer must hold the whole record length, deletion mark included; no NUL is added.
int read_record(Table& table, DWORD record, void* buffer)
{
    int result = check_record(table, record);
    if (result != XB_OK)
        return result;
    return read_at(table.file, record_offset(table.layout, record), buffer, table.layout.record_length) ? XB_OK
                                                                                                      : XB_READ_ERROR;
}

} // namespace xblink

using namespace xblink;

// Does nothing and keeps no state, so the other functions work the same with or without it.
int WINAPI xb_begin_operation() noexcept { return XB_OK; }

int WINAPI xb_open_table(LPCSTR file, WORD mode, WORD FAR* handle) noexcept
{
    if (!handle)
        return XB_BAD_ARGUMENT;
    auto table = std::make_unique<Table>();
    int result = open_table(file, mode, table.get());
    if (result != XB_OK)
        return result;
    // Noted before add takes the Table over, so that the file can still be closed when no handle
    // is free, which add tells by returning 0.
    HFILE opened = table->file;
    *handle = open_tables().add(std::move(table));
    if (*handle == 0) {
        _lclose(opened);
        return XB_TOO_MANY_OPEN;
    }
    return XB_OK;
}

int WINAPI xb_close_table(WORD handle) noexcept
{
    std::unique_ptr<Table> table = open_tables().remove(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Needs the open file, so it comes before the close.
    table->locks.release_all(table->file);
    _lclose(table->file);
    return XB_OK;
}

int WINAPI xb_table_header(WORD handle, WORD FAR* record_length, WORD FAR* field_count) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Both values come from the layout kept since opening. The record length counts the deletion
    // mark, so it is the buffer size that reads and writes need.
    if (record_length)
        *record_length = table->layout.record_length;
    if (field_count)
        *field_count = static_cast<WORD>(table->layout.fields.size());
    return XB_OK;
}

int WINAPI xb_table_language(WORD handle, BYTE FAR* driver) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Taken from memory, with no read of the file.
    if (driver)
        *driver = table->layout.language_driver;
    return XB_OK;
}

int WINAPI xb_record_count(WORD handle, DWORD FAR* count) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Read from the header on each call, so records appended by other programs are counted. The
    // known count is refreshed even when `count` is null.
    int result = read_record_count(table->file, table->layout, &table->layout.record_count);
    if (result == XB_OK && count)
        *count = table->layout.record_count;
    return result;
}

int WINAPI xb_describe_field(WORD handle, WORD field, LPSTR name, WORD FAR* offset, LPSTR type, WORD FAR* width,
                             WORD FAR* decimals) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Fields are numbered from 1, as in xb_create_index.
    if (field == 0 || field > table->layout.fields.size())
        return XB_BAD_ARGUMENT;
    const Field& described = table->layout.fields[field - 1];
    // Copies all 11 bytes, the closing NUL among them, so the caller's buffer must be that long.
    if (name)
        std::memcpy(name, described.name, sizeof described.name);
    // Counted from the deletion mark, so it fits the buffer of xb_read_record directly; the first
    // field has offset 1.
    if (offset)
        *offset = described.offset;
    if (type)
        *type = described.type;
    if (width)
        *width = described.width;
    if (decimals)
        *decimals = described.decimals;
    return XB_OK;
}

int WINAPI xb_read_record(WORD handle, DWORD record, LPSTR buffer, WORD FAR* deleted) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    if (!buffer)
        return XB_BAD_ARGUMENT;
    int result = read_record(*table, record, buffer);
    // The mark also stays in the buffer's first byte. A deleted record is read like any other, and
    // it is up to the caller to pass over it.
    if (result == XB_OK && deleted)
        *deleted = buffer[0] == '*';
    return result;
}

int WINAPI xb_append_record(WORD handle, DWORD record, LPCSTR buffer) noexcept
{
    int result;
    Table* table = table_to_write(handle, &result);
    if (!table)
        return result;
    if (!buffer)
        return XB_BAD_ARGUMENT;
    TableLayout& layout = table->layout;
    // Position 0 is shared by all appends, so two programs cannot both take the same new record
    // number. The count is read inside the lock for the same reason.
    return table->locks.under_short_lock(table->file, 0, 1, true, [&] {
        result = read_record_count(table->file, layout, &layout.record_count);
        if (result != XB_OK)
            return result;
        // The caller names the number it expects. With 5 records only 6 is accepted; if another
        // program has appended a sixth meanwhile, the call gives XB_NO_RECORD and the caller must
        // ask for the count again.
        if (record != layout.record_count + 1)
            return static_cast<int>(XB_NO_RECORD);
        // Offsets are 32-bit: the file ends below 2 GB.
        if (layout.header_length + static_cast<uint64_t>(record) * layout.record_length >= 0x7FFFFFFF)
            return static_cast<int>(XB_WRITE_ERROR);
        // The record and the end mark first, the count last: a program that
        // stops between them leaves a whole table of the old count.
        std::vector<char> bytes(buffer, buffer + layout.record_length);
        // Record and end mark go out in one write, and the record's first byte lands on the old
        // end mark.
        bytes.push_back(static_cast<char>(file_end));
        if (!write_at(table->file, record_offset(layout, record), bytes.data(), static_cast<uint32_t>(bytes.size())) ||
            !write_record_count(table->file, record))
            return static_cast<int>(XB_WRITE_ERROR);
        // Raised only after both writes succeeded, so the known count never runs ahead of the
        // header.
        layout.record_count = record;
        return static_cast<int>(XB_OK);
    });
}

int WINAPI xb_rewrite_record(WORD handle, DWORD record, LPCSTR buffer) noexcept
{
    int result;
    Table* table = table_to_write(handle, &result);
    if (!table)
        return result;
    if (!buffer)
        return XB_BAD_ARGUMENT;
    result = check_record(*table, record);
    if (result != XB_OK)
        return result;
    const TableLayout& layout = table->layout;
    // The stored record is read under the same lock as the write; read earlier, it could bring
    // back a mark that another program has changed in between.
    return table->locks.under_short_lock(table->file, record, 1, true, [&] {
        std::vector<char> stored(layout.record_length);
        if (!read_at(table->file, record_offset(layout, record), stored.data(), layout.record_length))
            return static_cast<int>(XB_READ_ERROR);
        // The mark and the memo block numbers stay as stored: the caller
        // changes neither (ordinals 10 and 11 mark records).
        std::vector<char> bytes(buffer, buffer + layout.record_length);
        bytes[0] = stored[0];
        for (const Field& field : layout.fields)
            if (field.type == 'M')
                std::memcpy(bytes.data() + field.offset, stored.data() + field.offset, field.width);
        return write_at(table->file, record_offset(layout, record), bytes.data(), layout.record_length)
                   ? static_cast<int>(XB_OK)
                   : static_cast<int>(XB_WRITE_ERROR);
    });
}

// The record keeps its number and its data, and the count does not drop, which is what lets
// xb_recall_record bring it back.
int WINAPI xb_delete_record(WORD handle, DWORD record) noexcept { return write_mark(handle, record, '*'); }

int WINAPI xb_recall_record(WORD handle, DWORD record) noexcept { return write_mark(handle, record, ' '); }

int WINAPI xb_create_table(LPCSTR file, BYTE count, const XbFieldDescriptor FAR* fields) noexcept
{
    if (!file || !fields_are_valid(fields, count))
        return XB_BAD_ARGUMENT;
    OFSTRUCT of{};
    // A table already there under this name is emptied, so the fields are checked first.
    HFILE created = OpenFile(file, &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (created == HFILE_ERROR)
        return XB_CANNOT_OPEN;
    int result = write_new_table(created, fields, count);
    _lclose(created);
    bool has_memo = false;
    for (unsigned i = 0; i < count; ++i)
        has_memo = has_memo || fields[i].type == 'M';
    // The memo file is made only after the table itself was written, and only when a field of type
    // M needs one.
    if (result == XB_OK && has_memo)
        result = write_empty_memo_file(file);
    return result;
}

int WINAPI xb_lock_table(WORD handle, WORD number) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    if (number > 1)
        return XB_BAD_ARGUMENT;
    // Covers position 0 and the records alike, so it keeps out appends as well as changes by
    // others. Held exclusively, it also spares this handle's own writes their short locks.
    return table->locks.lock(table->file, 0, lock_region_size, number == 1);
}

int WINAPI xb_lock_records(WORD handle, DWORD first, DWORD count, WORD number) noexcept
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    // Position 0 belongs to the header and is left to xb_lock_table. A count of 0 is refused
    // later, by LockSet::lock.
    if (number > 1 || first == 0)
        return XB_BAD_ARGUMENT;
    return table->locks.lock(table->file, first, count, number == 1);
}

int xblink::release_table_locks(WORD handle, WORD number)
{
    Table* table = open_tables().find(handle);
    if (!table)
        return XB_BAD_HANDLE;
    if (number == 0) {
        table->locks.release_all(table->file);
        return XB_OK;
    }
    // The number must be the first record of a range as it was locked: after locking 3 records
    // from 5, number 5 frees records 5 to 7, while 6 gives XB_BAD_ARGUMENT. A lock of the whole
    // table starts at 0, so only number 0 frees it, along with the rest.
    return table->locks.release(table->file, number);
}
