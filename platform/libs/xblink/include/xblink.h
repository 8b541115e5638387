// XBLINK: dBASE III+ tables (.DBF), their memo files (.DBT) and single-key
// indexes (.NDX).
//
// The programs import it by ordinal; each function's comment names its
// ordinal. Every function returns 0 for success or one of the codes below.
// Texts and field values are bytes as the files hold them (the OEM set):
// the library converts nothing. File names are DOS paths in the Windows set,
// opened through the layer.
//
// Handles are small numbers from 1, tables and indexes counted apart.
//
// Open modes (ordinals 2 and 17):
//   0  shared: read and write, other programs may open the file too
//   1  read-only, shared: every write is refused with XB_READ_ONLY
//   2  exclusive: read and write, no other open of the file succeeds
//
// Locks keep programs of one desktop apart. They are byte-range locks of the
// layer (_dos_lock) on a region past the data, one byte a record, so a lock
// never stops a reader:
//   ordinal 44 (table, number)    the whole table: number 0 shared (other
//                                 programs may take shared locks but not
//                                 write), 1 exclusive (no other program may
//                                 lock or write)
//   ordinal 47 (table, first, count, number)
//                                 records first to first + count - 1, number
//                                 0 shared or 1 exclusive as above
//   ordinal 45 (index, number)    the whole index, as 44
//   ordinal 43 (selector, handle, number)
//                                 releases: selector 0 a table, 1 an index;
//                                 number 0 every lock of the handle, or, on a
//                                 table, the record range that ordinal 47
//                                 locked starting at record `number` (one
//                                 that starts past record 65,535 goes with
//                                 every lock, by 0)
// A lock that another program holds fails at once with XB_LOCKED. Writes
// take a short exclusive lock of their own (appends the table's header
// byte, rewrites and deletion marks their record, key changes the index),
// unless the handle holds the lock already, and fail with XB_LOCKED when
// another program holds a lock in the way. Closing a handle frees its locks.
#pragma once

#include <windows.h>

#define FOR_EACH_XBLINK_RESULT(X)                                                  \
    X(XB_OK, 0, "done")                                                            \
    X(XB_CANNOT_OPEN, 1, "the file cannot be opened")                              \
    X(XB_NOT_DBASE_III, 2, "the file is no dBASE III table (version 0x03 or 0x83)") \
    X(XB_DAMAGED, 3, "the file is damaged")                                        \
    X(XB_BAD_HANDLE, 4, "no such open table or index")                             \
    X(XB_BAD_ARGUMENT, 5, "an argument is out of range")                           \
    X(XB_NO_RECORD, 6, "no such record")                                           \
    X(XB_READ_ERROR, 7, "the file cannot be read")                                 \
    X(XB_NEXT_KEY, 8, "no equal key: the next greater key is current")             \
    X(XB_LOCKED, 9, "another program holds a lock in the way")                     \
    X(XB_READ_ONLY, 10, "the table or index is open read-only")                    \
    X(XB_WRITE_ERROR, 11, "the file cannot be written")                            \
    X(XB_TOO_MANY_OPEN, 12, "too many tables or indexes are open")                 \
    X(XB_NO_KEY, 13, "no key there")                                               \
    X(XB_NO_MEMORY, 14, "out of memory")

enum XblinkResult : int {
#define X(name, code, text) name = code,
    FOR_EACH_XBLINK_RESULT(X)
#undef X
};

// The text of a result, for messages ("the file is damaged").
const char* xb_result_text(int result) noexcept;

// The field description of a new table, many in a row (ordinal 1):
//   OFFSET  SIZE  DESCRIPTION
//      0    11    field name, NUL-terminated (at most 10 characters)
//     11     1    type letter: C, D, L, M or N
//     12     1    width: C 1-254, D 8, L 1, M 10, N 1-254
//     13     1    decimals: N at most 12 and at most width - 2; else 0
#pragma pack(push, 1)
struct XbFieldDescriptor {
    char name[11];
    char type;
    BYTE width;
    BYTE decimals;
};
#pragma pack(pop)
static_assert(sizeof(XbFieldDescriptor) == 14);

// ---- Tables ----------------------------------------------------------------

// Ordinal 64: called before every open and create. Nothing is kept between
// operations, so there is nothing to prepare; it answers XB_OK.
int WINAPI xb_begin_operation() noexcept;

// Ordinal 1: creates (or replaces) the table `file` with `count` fields, a
// version 0x03 table, or 0x83 with an empty memo file beside it (same name,
// extension .DBT) when a field is of type M. At most 128 fields, names
// unique and of letters, digits and "_", a record of at most 65,535 bytes;
// otherwise XB_BAD_ARGUMENT and no file is touched.
int WINAPI xb_create_table(LPCSTR file, BYTE count, const XbFieldDescriptor FAR* fields) noexcept;
// Ordinal 2: opens a table in `mode` (above). A file that is no dBASE III
// table gives XB_NOT_DBASE_III; counts, lengths or fields that do not fit the
// file give XB_DAMAGED. A 0x83 table opens without its memo file, but one
// whose memo file is damaged does not.
int WINAPI xb_open_table(LPCSTR file, WORD mode, WORD FAR* handle) noexcept;
// Ordinal 3.
int WINAPI xb_close_table(WORD handle) noexcept;
// Ordinal 63: the record length (1 for the deletion mark plus the widths)
// and the field count.
int WINAPI xb_table_header(WORD handle, WORD FAR* record_length, WORD FAR* field_count) noexcept;
// Ordinal 65: the language driver byte of the table's header (offset 29),
// which names the code page of its texts: 0 when none is named (a dBASE III
// table, whose texts are in the OEM set), 0x03 and 0x57 to 0x59 for the
// Windows set, others for other code pages.
int WINAPI xb_table_language(WORD handle, BYTE FAR* driver) noexcept;
// Ordinal 12: the record count as the file holds it now.
int WINAPI xb_record_count(WORD handle, DWORD FAR* count) noexcept;
// Ordinal 7: field `field` (from 1): its name as stored (at most 10
// characters and the NUL into 11 bytes), its offset in the record buffer
// (the deletion mark is byte 0), type letter, width and decimals.
int WINAPI xb_describe_field(WORD handle, WORD field, LPSTR name, WORD FAR* offset, LPSTR type, WORD FAR* width,
                             WORD FAR* decimals) noexcept;
// Ordinal 4: record `record` (1 to the count) into `buffer` of the record
// length; *deleted 1 when it is marked deleted, else 0.
int WINAPI xb_read_record(WORD handle, DWORD record, LPSTR buffer, WORD FAR* deleted) noexcept;
// Ordinal 8: appends `buffer` as record `record`, which must be the count +
// 1 (XB_NO_RECORD otherwise); the header's count and date follow. The
// buffer's deletion mark is written as it is.
int WINAPI xb_append_record(WORD handle, DWORD record, LPCSTR buffer) noexcept;
// Ordinal 9: rewrites record `record` from `buffer`, keeping its deletion
// mark and memo block numbers as the file holds them.
int WINAPI xb_rewrite_record(WORD handle, DWORD record, LPCSTR buffer) noexcept;
// Ordinals 10 and 11: marks the record deleted, recalls it.
int WINAPI xb_delete_record(WORD handle, DWORD record) noexcept;
int WINAPI xb_recall_record(WORD handle, DWORD record) noexcept;

// ---- Field values in a record buffer ---------------------------------------

// Ordinal 13: `text` stored at `field` left-justified and blank-padded to
// `width` (cut when longer). `justification` must be 'L'.
int WINAPI xb_store_text(LPSTR field, char justification, WORD width, LPCSTR text) noexcept;
// Ordinal 32: the number `text` stored at `field` right-justified in
// `width` characters with `decimals` decimals; a text that is no number
// or does not fit gives XB_BAD_ARGUMENT and leaves the field.
int WINAPI xb_store_number(LPCSTR text, WORD width, WORD decimals, LPSTR field) noexcept;
// Ordinal 33: the `width` characters at `field` into `text` with a NUL
// (`text` holds width + 1 bytes).
int WINAPI xb_read_field(LPCSTR field, WORD width, LPSTR text) noexcept;

// ---- Indexes ---------------------------------------------------------------
//
// An index keeps one key a record, in key order and, among equal keys, in
// record order. Character keys are compared byte by byte, numeric keys as
// numbers. Keys passed in and out are texts: a character key of the key
// length (shorter ones are blank-padded), a numeric key as its number's text.

// A key given out (ordinals 22 to 24) needs this many bytes at most: the
// longest character key and its NUL; a numeric key comes as the shortest
// text of its number.
inline constexpr int XB_KEY_TEXT_SIZE = 101;

// Ordinal 16: creates the index `index_file` over field number `field` of
// the table `table_file`, of key type `key_type` 'C' (the field's text, key
// length its width, at most 100) or 'N' (a C, D or N field read as a number,
// key length 8), holding the keys of every record of the table, deleted ones
// included. The key expression is the field's name.
int WINAPI xb_create_index(LPCSTR table_file, LPCSTR index_file, BYTE field, char key_type) noexcept;
// Ordinal 17: opens an index in `mode` (above); there is no current key.
int WINAPI xb_open_index(LPCSTR file, WORD mode, WORD FAR* handle) noexcept;
// Ordinal 18.
int WINAPI xb_close_index(WORD handle) noexcept;
// Ordinals 19 and 20: adds the key for `record`, deletes the key of
// `record` (XB_NO_KEY when the index has none).
int WINAPI xb_add_key(WORD handle, LPCSTR key, DWORD record) noexcept;
int WINAPI xb_delete_key(WORD handle, LPCSTR key, DWORD record) noexcept;
// Ordinal 21: makes current the first key equal to `key` (XB_OK) or, when
// there is none, the first greater one (XB_NEXT_KEY); XB_NO_KEY when every
// key is smaller. *record is the current key's record.
int WINAPI xb_seek_key(WORD handle, LPCSTR key, DWORD FAR* record) noexcept;
// Ordinal 22: the current key into `key` (XB_KEY_TEXT_SIZE bytes) and its
// record; XB_NO_KEY when there is none.
int WINAPI xb_current_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept;
// Ordinals 23 and 24: the key after and before the current one becomes
// current and is returned as by 22; past either end XB_NO_KEY.
int WINAPI xb_next_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept;
int WINAPI xb_prior_key(WORD handle, LPSTR key, DWORD FAR* record) noexcept;
// Ordinals 25 and 26: places the index before its first key (so that 23
// gives the first) or after its last (so that 24 gives the last).
int WINAPI xb_go_top(WORD handle) noexcept;
int WINAPI xb_go_bottom(WORD handle) noexcept;
// Ordinal 31: the key type ('C' or 'N'), the key expression (at most 255
// characters and the NUL), the most keys a page holds, and the key length.
int WINAPI xb_describe_index(WORD handle, LPSTR key_type, LPSTR expression, WORD FAR* keys_per_page,
                             WORD FAR* key_length) noexcept;
// Ordinal 66: the language driver of the table the index was made over,
// the code page of its character keys (as xb_table_language gives it; 0 for
// an index made before the index kept it, whose keys are in the OEM set).
int WINAPI xb_index_language(WORD handle, BYTE FAR* driver) noexcept;

// ---- Locks (see the table above) -------------------------------------------

// Ordinal 44.
int WINAPI xb_lock_table(WORD handle, WORD number) noexcept;
// Ordinal 47.
int WINAPI xb_lock_records(WORD handle, DWORD first, DWORD count, WORD number) noexcept;
// Ordinal 45.
int WINAPI xb_lock_index(WORD handle, WORD number) noexcept;
// Ordinal 43.
int WINAPI xb_release(WORD selector, WORD handle, WORD number) noexcept;
