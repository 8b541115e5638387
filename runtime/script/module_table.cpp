// The module table: the modules that scripts call by name. Entries lie in one
// movable block that starts with room for 5 and grows by 5; names compare
// exactly (case-sensitive), so one module under two spellings is loaded
// twice. The table lives until the last form window is destroyed.
#include "script/script_module.h"

#include "script/dll_calls.h"
#include "forms/forms.h"

#include <cstring>

namespace {

//   OFFSET SIZE  FIELD
//      0   128   the name as the caller gave it, NUL-terminated
//    128    10   constants, variables, code, event and procedure handles
//    138     2   data base
#pragma pack(push, 1)
struct ModuleCacheEntry {
    char name[128];
    HGLOBAL constants;
    HGLOBAL variables;
    HGLOBAL code;
    HGLOBAL events;
    HGLOBAL procedures;
    WORD data_base;
};
#pragma pack(pop)
static_assert(sizeof(ModuleCacheEntry) == 140);

constexpr int table_growth = 5;

HGLOBAL s_table = 0;
int s_last_used = -1;

int table_capacity()
{
    return s_table ? static_cast<int>(GlobalSize(s_table) / sizeof(ModuleCacheEntry)) : 0;
}

// Room for one more entry; false when memory is short.
bool make_room()
{
    int capacity = table_capacity();
    if (s_last_used + 1 < capacity)
        return true;
    DWORD bytes = static_cast<DWORD>(capacity + table_growth) * sizeof(ModuleCacheEntry);
    HGLOBAL grown = s_table ? GlobalReAlloc(s_table, bytes, GHND) : GlobalAlloc(GHND, bytes);
    if (!grown)
        return false;
    s_table = grown;
    return true;
}

} // namespace

int find_script_module(const char* name)
{
    LockedBlock<const ModuleCacheEntry> entries(s_table);
    if (!entries || !name)
        return -1;
    for (int i = 0; i <= s_last_used; ++i) {
        if (std::strcmp(entries.get()[i].name, name) == 0)
            return i;
    }
    return -1;
}

int load_script_module(const char* name)
{
    if (!name || !*name || std::strlen(name) >= sizeof(ModuleCacheEntry::name) || !make_room())
        return -1;
    ScriptModule module;
    if (!read_znx_file(name, &module))
        return -1;
    LockedBlock<ModuleCacheEntry> entries(s_table);
    if (!entries) {
        free_script_module(&module);
        return -1;
    }
    ModuleCacheEntry& entry = entries.get()[++s_last_used];
    std::strcpy(entry.name, name);
    entry.constants = module.constants;
    entry.variables = module.variables;
    entry.code = module.code;
    entry.events = module.events;
    entry.procedures = module.procedures;
    entry.data_base = module.data_base;
    return s_last_used;
}

int get_script_module(int index, ScriptModule* module)
{
    *module = {};
    LockedBlock<const ModuleCacheEntry> entries(s_table);
    if (!entries || index < 0 || index > s_last_used)
        return 0;
    const ModuleCacheEntry& entry = entries.get()[index];
    *module = {entry.constants, entry.variables, entry.code, entry.events, entry.procedures, entry.data_base};
    return 1;
}

void free_script_modules()
{
    for (int i = 0; i <= s_last_used; ++i) {
        ScriptModule module;
        if (get_script_module(i, &module))
            free_script_module(&module);
    }
    if (s_table)
        GlobalFree(s_table);
    s_table = 0;
    s_last_used = -1;
    free_dll_libraries();
}
