// The handle registry: the blocks that scripts allocate, keyed by the far
// address each had when it was allocated. Entries lie in one movable block
// that starts with room for 20 and grows by 20; a handle of 0 marks a free
// entry. The registry lives until the last form window is destroyed, which
// frees every block still registered.
#include "script/script_module.h"

#include "forms/forms.h"

namespace {

//   OFFSET SIZE  FIELD
//      0     2   block handle (0: a free entry)
//      2     4   key: the far address the block had when allocated
//      6     4   value: the block's size
#pragma pack(push, 1)
struct RegisteredBlock {
    HGLOBAL handle;
    FarPtr key;
    DWORD value;
};
#pragma pack(pop)
static_assert(sizeof(RegisteredBlock) == 10);

constexpr int registry_growth = 20;

HGLOBAL s_registry = 0;
int s_used = 0;

int registry_capacity()
{
    return s_registry ? static_cast<int>(GlobalSize(s_registry) / sizeof(RegisteredBlock)) : 0;
}

} // namespace

int register_script_block(HGLOBAL handle, FarPtr key, DWORD value)
{
    if (!handle || !key)
        return 0;
    int capacity = registry_capacity();
    if (s_used >= capacity) {
        DWORD bytes = static_cast<DWORD>(capacity + registry_growth) * sizeof(RegisteredBlock);
        HGLOBAL grown = s_registry ? GlobalReAlloc(s_registry, bytes, GHND) : GlobalAlloc(GHND, bytes);
        if (!grown)
            return 0;
        s_registry = grown;
        capacity += registry_growth;
    }
    LockedBlock<RegisteredBlock> entries(s_registry);
    if (!entries)
        return 0;
    for (int i = 0; i < capacity; ++i) {
        if (!entries.get()[i].handle) {
            entries.get()[i] = {handle, key, value};
            ++s_used;
            return 1;
        }
    }
    return 0;
}

int unregister_script_block(HGLOBAL handle)
{
    LockedBlock<RegisteredBlock> entries(s_registry);
    if (!entries || !handle || s_used == 0)
        return 0;
    for (int i = 0, n = registry_capacity(); i < n; ++i) {
        if (entries.get()[i].handle == handle) {
            entries.get()[i] = {};
            --s_used;
            break;
        }
    }
    return 1;
}

HGLOBAL find_script_block(FarPtr key)
{
    LockedBlock<const RegisteredBlock> entries(s_registry);
    if (!entries)
        return 0;
    for (int i = 0, n = registry_capacity(); i < n; ++i) {
        if (entries.get()[i].handle && entries.get()[i].key == key)
            return entries.get()[i].handle;
    }
    return 0;
}

void free_handle_registry()
{
    {
        LockedBlock<const RegisteredBlock> entries(s_registry);
        for (int i = 0, n = entries ? registry_capacity() : 0; i < n; ++i) {
            if (entries.get()[i].handle)
                GlobalFree(entries.get()[i].handle);
        }
    }
    if (s_registry)
        GlobalFree(s_registry);
    s_registry = 0;
    s_used = 0;
}
