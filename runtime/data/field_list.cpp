// The program's field list: the fields (dBASE fields, SQL columns) from
// which the layouts make forms. One shareable movable block, zero-filled:
//   OFFSET SIZE  FIELD
//      0     2   index of the last field, -1 when the list is empty
//      2     2   capacity in entries (5 at first, grown by 5)
//      4     2   length of the longest name
//      6     .   the entries (FieldListEntry)
#include "data/data_access.h"
#include "data/field_forms.h"

#include "forms/forms.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

namespace {

// Room is added five entries at a time, so most appends need no reallocation.
constexpr WORD FIELD_LIST_GROWTH = 5;
constexpr int BYTE_LIMIT = 255;

#pragma pack(push, 1)
struct FieldListHeader {
    int16_t last_index;
    WORD capacity;
    WORD longest_name;
};
// Packed, so the entries follow the 6-byte header without gaps; the 38 bytes besides the name are
// 4 for the flags, 1 each for width and decimals, and 32 for the second text.
struct FieldListEntry {
    char name[FIELD_NAME_SIZE];
    DWORD type_flags;
    BYTE width;
    BYTE decimals;
    char second_text[FIELD_TEXT_SIZE];
};
#pragma pack(pop)
static_assert(sizeof(FieldListHeader) == 6 && sizeof(FieldListEntry) == FIELD_NAME_SIZE + 38);

// 0 means there is no list yet; the first reset or append makes one.
HGLOBAL s_field_list = 0;

constexpr DWORD list_bytes(WORD capacity) { return sizeof(FieldListHeader) + capacity * sizeof(FieldListEntry); }

FieldListEntry* entries_of(FieldListHeader* header) { return reinterpret_cast<FieldListEntry*>(header + 1); }

// Keeps a value within its one-byte field: 300 is stored as 255, -1 as 0.
BYTE clamped_byte(int value) { return static_cast<BYTE>(std::clamp(value, 0, BYTE_LIMIT)); }

// Makes the list when there is none; false when it cannot be made.
bool ensure_list()
{
    if (s_field_list)
        return true;
    s_field_list = GlobalAlloc(GHND | GMEM_SHARE, list_bytes(FIELD_LIST_GROWTH));
    LockedBlock<FieldListHeader> header{s_field_list};
    if (!header)
        return false;
    // The zero-filled block would otherwise read as a list with one entry, at index 0.
    header->last_index = -1;
    header->capacity = FIELD_LIST_GROWTH;
    return true;
}

} // namespace

void reset_field_list()
{
    if (!ensure_list())
        return;
    LockedBlock<FieldListHeader> header{s_field_list};
    // Only the header is reset: the block keeps its capacity, and old entries stay in memory out
    // of reach until overwritten.
    header->last_index = -1;
    header->longest_name = 0;
}

void free_field_list()
{
    if (s_field_list)
        GlobalFree(s_field_list);
    s_field_list = 0;
}

int append_field(const char* name, const char* second_text, DWORD type_flags, int width, int decimals)
{
    if (!ensure_list())
        return 0;
    WORD capacity = 0;
    int16_t last = 0;
    {
        // The lock ends with this scope, since the block must be unlocked when it is reallocated
        // below.
        LockedBlock<FieldListHeader> header{s_field_list};
        capacity = header->capacity;
        last = header->last_index;
    }
    // With capacity 5 and last index 4, 5 >= 5 holds and the list grows to 10 entries.
    if (last + 1 >= capacity) {
        WORD grown = static_cast<WORD>(capacity + FIELD_LIST_GROWTH);
        if (last + 1 >= INT16_MAX)
            return 0;
        HGLOBAL larger = GlobalReAlloc(s_field_list, list_bytes(grown), GMEM_MOVEABLE | GMEM_ZEROINIT);
        // A failed reallocation leaves the old block valid, so the list keeps its fields.
        if (!larger)
            return 0;
        s_field_list = larger;
        LockedBlock<FieldListHeader> header{s_field_list};
        header->capacity = grown;
    }
    LockedBlock<FieldListHeader> header{s_field_list};
    FieldListEntry& entry = entries_of(header.get())[++header->last_index];
    // Clears what an entry from before a reset may have left in this slot.
    entry = FieldListEntry{};
    lstrcpyn(entry.name, name ? name : "", static_cast<int>(sizeof entry.name));
    lstrcpyn(entry.second_text, second_text ? second_text : "", static_cast<int>(sizeof entry.second_text));
    entry.type_flags = type_flags;
    entry.width = clamped_byte(width);
    entry.decimals = clamped_byte(decimals);
    // Measures the name as stored, after any cut to FIELD_NAME_SIZE - 1 characters.
    header->longest_name = std::max<WORD>(header->longest_name, static_cast<WORD>(std::strlen(entry.name)));
    return 1;
}

// Null outputs are skipped; text buffers must hold FIELD_NAME_SIZE and FIELD_TEXT_SIZE bytes, as
// the copies check no length.
int get_field(int index, char* name, char* second_text, DWORD* type_flags, int* width, int* decimals)
{
    LockedBlock<FieldListHeader> header{s_field_list};
    if (!header || index < 0 || index > header->last_index)
        return 0;
    const FieldListEntry& entry = entries_of(header.get())[index];
    if (name)
        lstrcpy(name, entry.name);
    if (second_text)
        lstrcpy(second_text, entry.second_text);
    if (type_flags)
        *type_flags = entry.type_flags;
    if (width)
        *width = entry.width;
    if (decimals)
        *decimals = entry.decimals;
    return 1;
}

int field_count()
{
    LockedBlock<FieldListHeader> header{s_field_list};
    // An empty list has last index -1 and so counts 0, the same as no list.
    return header ? header->last_index + 1 : 0;
}

int longest_field_name()
{
    LockedBlock<FieldListHeader> header{s_field_list};
    return header ? header->longest_name : 0;
}
