// The field definitions collected for the next new table, and its creation.
//
// The pending list is a movable block of XbFieldDescriptors that grows by
// five at a time, at most 128 of them; it lives from the first definition
// until the table is created or every table is closed.
#include "data/dbf_slots.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int max_pending_fields = 128;
constexpr int pending_growth = 5;
// A name this long or longer is no field name at all.
constexpr size_t refused_name_length = 40;
constexpr size_t stored_name_length = 10;
constexpr int max_field_width = 254;
constexpr int max_decimals = 12;

HGLOBAL pending_fields = 0;
WORD pending_count = 0;

// The width and decimals of a field of the type, or false when the type
// refuses them.
bool fix_width(char type, int* width, int* decimals)
{
    switch (type) {
    case 'C': *decimals = 0; return *width >= 1 && *width <= max_field_width;
    case 'D': *width = 8; *decimals = 0; return true;
    case 'L': *width = 1; *decimals = 0; return true;
    case 'M': *width = 10; *decimals = 0; return true;
    case 'N':
        return *width >= 1 && *width <= max_field_width && *decimals >= 0 && *decimals <= max_decimals &&
               (*decimals == 0 || *width >= *decimals + 2);
    }
    return false;
}

// Room for one more descriptor; false when the block cannot grow.
bool make_room()
{
    DWORD needed = (pending_count + 1u) * sizeof(XbFieldDescriptor);
    if (pending_fields && GlobalSize(pending_fields) >= needed)
        return true;
    DWORD grown = (pending_count + pending_growth) * sizeof(XbFieldDescriptor);
    HGLOBAL block = pending_fields ? GlobalReAlloc(pending_fields, grown, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                   : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, grown);
    if (!block)
        return false;
    pending_fields = block;
    return true;
}

} // namespace

void drop_pending_dbf_fields()
{
    if (pending_fields)
        GlobalFree(pending_fields);
    pending_fields = 0;
    pending_count = 0;
}

int dbf_define_field(const char* name, char type, int width, int decimals)
{
    type = static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
    if (!name || std::strlen(name) >= refused_name_length || pending_count >= max_pending_fields ||
        !fix_width(type, &width, &decimals) || !make_room())
        return 0;
    XbFieldDescriptor field{};
    for (size_t i = 0; i < stored_name_length && name[i]; ++i)
        field.name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    field.type = type;
    field.width = static_cast<BYTE>(width);
    field.decimals = static_cast<BYTE>(decimals);
    LockedBlock<XbFieldDescriptor> fields(pending_fields);
    if (!fields)
        return 0;
    fields.get()[pending_count++] = field;
    return 1;
}

int dbf_create_table(const char* file_name)
{
    int created = 0;
    if (pending_count > 0) {
        LockedBlock<const XbFieldDescriptor> fields(pending_fields);
        xb_begin_operation();
        created = fields && xb_create_table(file_name, static_cast<BYTE>(pending_count), fields.get()) == XB_OK;
    }
    drop_pending_dbf_fields();
    return created;
}
