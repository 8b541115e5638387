// The NDX index file: 512-byte pages, page 0 the header, the others nodes of
// a B-tree whose leaves hold every key with its record number.
//
// Header (page 0):
//   OFFSET  SIZE  DESCRIPTION
//      0     4    page number of the root
//      4     4    page count, the header included (the next page to use)
//      8     4    reserved
//     12     2    key length: a character key's width, 8 for a numeric key
//     14     2    most keys a page holds
//     16     2    key type: 0 character, 1 numeric (a little-endian double)
//     18     2    size of a key entry: 8 + the key length rounded up to 4
//     20     2    reserved
//     22     1    language driver of the table the index was made over (as
//                 at offset 29 of its header): the code page of its
//                 character keys, 0 for the OEM set
//     23     1    reserved
//     24   488    key expression, NUL-terminated
// Node page:
//      0     4    key count n
//      4          n key entries, each:
//                    0  4  page of the subtree left of the key (0 in a leaf)
//                    4  4  record number
//                    8     the key, then zeros to the entry's size
//                 and, in an inner node, one more entry whose page is the
//                 subtree right of every key (its record and key unused).
// In an inner node the record numbers are 0 and the key of an entry is not
// smaller than any key of the subtree left of it nor larger than any right
// of it (equal keys may lie on both sides). Keys are ordered by their bytes
// (character) or value (numeric), then by record.
#pragma once

#include <cstdint>

namespace xblink {

inline constexpr uint32_t index_page_size = 512;
inline constexpr uint16_t max_character_key = 100;
inline constexpr uint16_t numeric_key_length = 8;
inline constexpr uint16_t character_key_type = 0;
inline constexpr uint16_t numeric_key_type = 1;

#pragma pack(push, 1)
struct IndexHeader {
    uint32_t root_page;
    uint32_t page_count;
    uint32_t reserved1;
    uint16_t key_length;
    uint16_t keys_per_page;
    uint16_t key_type;
    uint16_t entry_size;
    uint8_t reserved2[2];
    uint8_t language_driver;
    uint8_t reserved3;
    char expression[488];
};
#pragma pack(pop)
static_assert(sizeof(IndexHeader) == index_page_size);

inline uint16_t entry_size_of(uint16_t key_length) { return static_cast<uint16_t>(8 + (key_length + 3) / 4 * 4); }
// Room for the keys and, in an inner node, the entry after the last key.
inline uint16_t keys_per_page_of(uint16_t entry_size)
{
    return static_cast<uint16_t>((index_page_size - 4) / entry_size - 1);
}

} // namespace xblink
