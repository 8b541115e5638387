// Run files (".ZNR"): an application's forms, compiled modules and other
// files packed into one file behind a directory.
//
//   the header (114 bytes), then `capacity` directory slots of 25 bytes,
//   then (optionally) an extra block, then the members back to back.
//
// Format 1 ("2.1") has one slot per member file, named with its extension,
// holding the member's offset and length. Format 0 ("1.10") has one slot per
// application base name, holding the offset of its form and the offset of
// its compiled module. An offset of -1 marks a member that is not in the
// file. Header and directory are read in one piece of at most 65,535 bytes,
// so a run file has at most 2,616 slots.
#pragma once

#include "win/types.h"

#include <cstddef>

//   OFFSET SIZE  FIELD
//      0     2   header size (114)
//      2     6   signature "!ZNRT" with its NUL (compared without regard to case)
//      8     2   directory format: 1 "2.1", 0 "1.10"
//     10     2   slots in use
//     12     2   slots (capacity)
//     14    81   text field (empty)
//     95     9   text field (empty)
//    104     4   offset of the extra block (-1: none)
//    108     2   size of the extra block
//    110     4   reserved
#pragma pack(push, 1)
struct RunFileHeader {
    WORD header_size;
    char signature[6];
    WORD format;
    WORD entries_used;
    WORD entries_allocated;
    char text_14[81];
    char text_95[9];
    LONG extra_offset;
    WORD extra_size;
    WORD reserved_110;
    WORD reserved_112;
};

//   OFFSET SIZE  FIELD
//      0     2   in use (0: an unused slot, never matched)
//      2    13   member name, NUL-terminated (format 0: the base name)
//     15     4   offset of the member (format 0: of the form), -1 absent
//     19     4   length of the member (format 0: offset of the module), -1 absent
//     23     2   reserved
struct RunFileEntry {
    WORD in_use;
    char name[13];
    LONG offset;
    LONG length;
    WORD reserved;
};
#pragma pack(pop)
static_assert(sizeof(RunFileHeader) == 114 && offsetof(RunFileHeader, extra_offset) == 104);
static_assert(sizeof(RunFileEntry) == 25 && offsetof(RunFileEntry, offset) == 15);

inline constexpr WORD RUN_FILE_HEADER_SIZE = sizeof(RunFileHeader);
inline constexpr char RUN_FILE_SIGNATURE[] = "!ZNRT";
inline constexpr WORD RUN_FILE_FORMAT_MEMBERS = 1; // "2.1"
inline constexpr WORD RUN_FILE_FORMAT_FORMS = 0;   // "1.10"
inline constexpr WORD RUN_FILE_MAX_ENTRIES = (0xFFFF - RUN_FILE_HEADER_SIZE) / sizeof(RunFileEntry);
inline constexpr size_t RUN_FILE_MAX_MEMBER_NAME = 12;
// Member offsets and sizes are signed 32-bit: no member ends beyond this.
inline constexpr LONG RUN_FILE_MAX_OFFSET = 0x7FFFFFFF;
static_assert(RUN_FILE_MAX_ENTRIES == 2616);

inline RunFileEntry* run_file_entries(RunFileHeader* header)
{
    return reinterpret_cast<RunFileEntry*>(reinterpret_cast<BYTE*>(header) + RUN_FILE_HEADER_SIZE);
}
