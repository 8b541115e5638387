// Reading and writing the header of a dBASE III table (layout in
// table_format.h). Every count and length is checked against the file
// before it is used; a table that does not fit its file is refused whole.
#include "table_format.h"

#include "byte_reader.h"
#include "file_io.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace xblink {
namespace {

// Turns the header of a table file into a TableLayout and writes headers for new tables, with the
// companion memo file beside them. read_table_layout builds the layout in a local copy and then
// has read_record_count check the count against the file's size; the same check serves later when
// the count is read again. For a new table, fields_are_valid must pass before write_new_table,
// which relies on its limits.
bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The scan stops after 10 characters, so a name that fills its array without a NUL is still read
// within bounds.
std::string field_name(const char (&stored)[11])
{
    return std::string(stored, strnlen(stored, 10));
}

bool type_width_is_valid(const XbFieldDescriptor& field)
{
    switch (field.type) {
    case 'C': return field.width >= 1 && field.width <= 254 && field.decimals == 0;
    case 'D': return field.width == 8 && field.decimals == 0;
    case 'L': return field.width == 1 && field.decimals == 0;
    case 'M': return field.width == 10 && field.decimals == 0;
    case 'N':
        // Decimals need room for the point and at least one digit before it: 2 decimals ask for a
        // width of 4, as in "0.12".
        return field.width >= 1 && field.width <= 254 && field.decimals <= 12 &&
               (field.decimals == 0 || field.width >= field.decimals + 2);
    }
    return false;
}

} // namespace

int read_table_layout(HFILE file, TableLayout* layout)
{
    TableHeader header;
    int64_t size = file_size(file);
    // A file too short for a header is simply not a table, while a failed read of a long enough
    // file, or an unknown size, is a read error.
    if (size < 0 || !read_at(file, 0, &header, sizeof header))
        return size < static_cast<int64_t>(sizeof header) && size >= 0 ? XB_NOT_DBASE_III : XB_READ_ERROR;
    if (header.version != table_version && header.version != table_version_with_memo)
        return XB_NOT_DBASE_III;
    // The least header is 32 + 32 + 1 = 65 bytes, for one field and the end byte; the least record
    // is the deletion mark and one byte.
    if (header.header_length < header_size + descriptor_size + 1 || header.header_length > size ||
        header.record_length < 2)
        return XB_DAMAGED;

    std::vector<uint8_t> bytes(header.header_length - header_size);
    if (!read_at(file, header_size, bytes.data(), static_cast<uint32_t>(bytes.size())))
        return XB_READ_ERROR;
    ByteReader reader(bytes);
    TableLayout read;
    read.has_memo = header.version == table_version_with_memo;
    read.language_driver = header.language_driver;
    read.header_length = header.header_length;
    read.record_length = header.record_length;
    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    uint32_t offset = 1;
    FieldDescriptor descriptor;
    // The remaining length is tested first, which keeps the look at the next byte inside the
    // buffer. The list ends at 0x0D or when no whole descriptor is left.
    while (reader.remaining() >= sizeof descriptor && bytes[reader.position()] != header_end) {
        if (!reader.record(&descriptor))
            return XB_DAMAGED;
        // Keeps each field inside the record, so that later code can use offset and width without
        // checking again.
        if (descriptor.width == 0 || offset + descriptor.width > read.record_length)
            return XB_DAMAGED;
        Field field{};
        // Ten of the eleven bytes are copied; the last stays zero and ends the name.
        std::memcpy(field.name, descriptor.name, 10);
        field.type = descriptor.type;
        field.width = descriptor.width;
        field.decimals = descriptor.decimals;
        field.offset = static_cast<uint16_t>(offset);
        offset += descriptor.width;
        read.fields.push_back(field);
    }
    // The widths must fill the record exactly: fields of 10 and 5 need a record length of 16.
    if (read.fields.empty() || offset != read.record_length)
        return XB_DAMAGED;
    *layout = std::move(read);
    // Comes after the layout is stored, because the check needs its header and record lengths.
    return read_record_count(file, *layout, &layout->record_count);
}

int read_record_count(HFILE file, const TableLayout& layout, uint32_t* count)
{
    uint32_t stored;
    int64_t size = file_size(file);
    if (size < 0 || !read_at(file, 4, &stored, sizeof stored))
        return XB_READ_ERROR;
    // Worked out in 64 bits, since count times length can pass 32. A header of 97 bytes and 3
    // records of 16 need 145 bytes; the end mark is not asked for. On failure *count keeps its old
    // value.
    if (layout.header_length + static_cast<uint64_t>(stored) * layout.record_length > static_cast<uint64_t>(size))
        return XB_DAMAGED;
    *count = stored;
    return XB_OK;
}

bool write_record_count(HFILE file, uint32_t count)
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // Date and count lie side by side from byte 1 on, so one 7-byte write sets both. tm_year
    // already counts from 1900 (2024 gives 124), while tm_mon counts from 0.
    uint8_t stamp[7] = {static_cast<uint8_t>(std::clamp(local.tm_year, 0, 255)), static_cast<uint8_t>(local.tm_mon + 1),
                        static_cast<uint8_t>(local.tm_mday)};
    std::memcpy(stamp + 3, &count, sizeof count);
    return write_at(file, 1, stamp, sizeof stamp);
}

bool fields_are_valid(const XbFieldDescriptor* fields, unsigned count)
{
    if (!fields || count == 0 || count > max_fields)
        return false;
    uint32_t record_length = 1;
    for (unsigned i = 0; i < count; ++i) {
        std::string name = field_name(fields[i].name);
        if (name.empty() || !std::all_of(name.begin(), name.end(), is_name_character) || !type_width_is_valid(fields[i]))
            return false;
        // Names are compared without regard to case, so "Name" after "NAME" is refused.
        for (unsigned j = 0; j < i; ++j)
            if (strcasecmp(field_name(fields[j].name).c_str(), name.c_str()) == 0)
                return false;
        record_length += fields[i].width;
    }
    return record_length <= 0xFFFF;
}

int write_new_table(HFILE file, const XbFieldDescriptor* fields, unsigned count)
{
    ByteWriter out;
    TableHeader header{};
    bool has_memo = std::any_of(fields, fields + count, [](const XbFieldDescriptor& f) { return f.type == 'M'; });
    header.version = has_memo ? table_version_with_memo : table_version;
    // Fits 16 bits because of the field limit: 128 fields give 32 + 4096 + 1 = 4129.
    header.header_length = static_cast<uint16_t>(header_size + descriptor_size * count + 1);
    header.record_length = 1;
    for (unsigned i = 0; i < count; ++i)
        header.record_length = static_cast<uint16_t>(header.record_length + fields[i].width);
    out.record(header);
    for (unsigned i = 0; i < count; ++i) {
        FieldDescriptor descriptor{};
        std::memcpy(descriptor.name, fields[i].name, strnlen(fields[i].name, 10));
        descriptor.type = fields[i].type;
        descriptor.width = fields[i].width;
        descriptor.decimals = fields[i].decimals;
        out.record(descriptor);
    }
    out.u8(header_end);
    // Stands where the first record will go; the first append writes over it.
    out.u8(file_end);
    if (!write_at(file, 0, out.bytes().data(), static_cast<uint32_t>(out.size())) || !write_record_count(file, 0))
        return XB_WRITE_ERROR;
    return XB_OK;
}

std::string memo_file_of(LPCSTR table_file)
{
    std::string name = table_file;
    // A dot counts as an extension only after the last separator: "CUST.DBF" gives "CUST.DBT",
    // while "DATA.OLD\CUST" keeps its folder name and gives "DATA.OLD\CUST.DBT".
    size_t part = name.find_last_of("\\/:");
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (part == std::string::npos || dot > part))
        name.erase(dot);
    return name + ".DBT";
}

int write_empty_memo_file(LPCSTR table_file)
{
    std::string name = memo_file_of(table_file);
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (file == HFILE_ERROR)
        return XB_WRITE_ERROR;
    uint8_t block[memo_block_size] = {};
    block[0] = 1; // the next free block
    bool is_written = write_at(file, 0, block, sizeof block);
    _lclose(file);
    return is_written ? XB_OK : XB_WRITE_ERROR;
}

int check_memo_file(LPCSTR table_file)
{
    std::string name = memo_file_of(table_file);
    // The runtime never reads memos: a table whose memo file is gone (or
    // cannot be opened) is still a table.
    HFILE file = _lopen(name.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return XB_OK;
    uint32_t next_free = 0;
    int64_t size = file_size(file);
    // The block before the next free one must start inside the file but may be cut short: with
    // next free block 3, block 2 starts at 1024, so 1100 bytes are enough.
    bool is_whole = size >= memo_block_size && read_at(file, 0, &next_free, sizeof next_free) && next_free >= 1 &&
                    (static_cast<uint64_t>(next_free) - 1) * memo_block_size < static_cast<uint64_t>(size);
    _lclose(file);
    return is_whole ? XB_OK : XB_DAMAGED;
}

} // namespace xblink
