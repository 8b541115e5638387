// The dBASE III table file.
//
// Header, 32 bytes:
//   OFFSET  SIZE  DESCRIPTION
//      0     1    version: 0x03, or 0x83 when a memo file (.DBT) belongs to it
//      1     3    date of the last change: year - 1900, month, day
//      4     4    record count
//      8     2    header length: this header, the descriptors and the 0x0D
//     10     2    record length: 1 for the deletion mark plus every width
//     12    17    reserved (zeros)
//     29     1    language driver: the code page of the table's texts, as
//                 later dBASE versions and other programs write it (0:
//                 none named, the OEM set)
//     30     2    reserved (zeros)
// Then one 32-byte descriptor a field:
//      0    11    name, NUL-padded
//     11     1    type letter
//     12     4    reserved
//     16     1    width
//     17     1    decimals
//     18    14    reserved
// then 0x0D, the records from the header length on (deletion mark ' ' or
// '*', the fields as fixed-width texts) and 0x1A after the last one.
//
// The memo file: 512-byte blocks; block 0 starts with the number of the next
// free block (4 bytes), each memo is text ended by 0x1A 0x1A from its first
// block on. A memo field holds its first block's number as 10 digits, or
// blanks.
#pragma once

#include "xblink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xblink {

inline constexpr uint8_t table_version = 0x03;
inline constexpr uint8_t table_version_with_memo = 0x83;
inline constexpr uint32_t header_size = 32;
inline constexpr uint32_t descriptor_size = 32;
inline constexpr uint8_t header_end = 0x0D;
inline constexpr uint8_t file_end = 0x1A;
inline constexpr uint32_t memo_block_size = 512;
inline constexpr unsigned max_fields = 128;

#pragma pack(push, 1)
struct TableHeader {
    uint8_t version;
    uint8_t year;
    uint8_t month;
    uint8_t day;
    uint32_t record_count;
    uint16_t header_length;
    uint16_t record_length;
    uint8_t reserved[17];
    uint8_t language_driver;
    uint8_t reserved2[2];
};
struct FieldDescriptor {
    char name[11];
    char type;
    uint8_t reserved1[4];
    uint8_t width;
    uint8_t decimals;
    uint8_t reserved2[14];
};
#pragma pack(pop)
static_assert(sizeof(TableHeader) == header_size && sizeof(FieldDescriptor) == descriptor_size);

struct Field {
    char name[11];
    char type;
    uint8_t width;
    uint8_t decimals;
    uint16_t offset;
};

struct TableLayout {
    bool has_memo = false;
    uint8_t language_driver = 0;
    uint32_t record_count = 0;
    uint16_t header_length = 0;
    uint16_t record_length = 0;
    std::vector<Field> fields;
};

// The layout of the open table: XB_OK, XB_READ_ERROR, XB_NOT_DBASE_III, or
// XB_DAMAGED when a count, length or field does not fit the file.
int read_table_layout(HFILE file, TableLayout* layout);
// The record count of the header checked against the file's size as it is
// now (another program may have appended): XB_OK, XB_READ_ERROR, XB_DAMAGED.
int read_record_count(HFILE file, const TableLayout& layout, uint32_t* count);
// Sets the header's count and today's date.
bool write_record_count(HFILE file, uint32_t count);

// Checks new fields as xb_create_table describes them.
bool fields_are_valid(const XbFieldDescriptor* fields, unsigned count);
// Writes the header and descriptors of an empty table; XB_OK or
// XB_WRITE_ERROR.
int write_new_table(HFILE file, const XbFieldDescriptor* fields, unsigned count);

// The memo file's name beside a table's: its extension becomes .DBT.
std::string memo_file_of(LPCSTR table_file);
// An empty memo file: XB_OK, XB_WRITE_ERROR.
int write_empty_memo_file(LPCSTR table_file);
// XB_OK when the memo file is missing or whole, XB_DAMAGED when it is
// shorter than its first block or its next free block lies past its end.
int check_memo_file(LPCSTR table_file);

} // namespace xblink
