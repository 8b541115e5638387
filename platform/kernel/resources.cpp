// Finding and loading resources in the compiled tables of a module.
//
// An HRSRC names one entry of one module's table. Handles are kept per
// entry, so finding the same resource again gives the same handle; a handle
// whose module has gone (or no longer holds that table) is refused.
//
// As on Windows, a resource is loaded once: LoadResource gives the same
// global block (a copy of the bytes) until as many FreeResource calls have
// released it, so a caller that loads a resource again and again holds one
// block, not one per call.
#include "win/resources.h"

#include "kernel/handle_table.h"
#include "kernel/module_table.h"
#include "kernel/name_codec.h"
#include "win/kernel_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace platform {
namespace {

struct ResourceRef {
    HMODULE module;
    const ResourceTable* table;
    const ResourceEntry* entry;
    HGLOBAL loaded = 0;
    int load_count = 0;
};

struct Resources {
    HandleTable<ResourceRef> handles;
    std::map<const ResourceEntry*, HRSRC> by_entry;
};

Resources& resources()
{
    static Resources s_resources;
    return s_resources;
}

// Whether an entry's type or name (a number, or a name) is what was asked
// for: MAKEINTRESOURCE(id), "#id", or a name without regard to case.
bool id_matches(WORD entry_id, const char* entry_name, LPCSTR wanted)
{
    if (IS_INTRESOURCE(wanted))
        return !entry_name && entry_id == RESOURCE_ID(wanted);
    if (wanted[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(wanted + 1, &end, 10);
        return !entry_name && end != wanted + 1 && *end == '\0' && number == entry_id;
    }
    return entry_name && ansi_equal_nocase(entry_name, wanted);
}

// Whether a block handed out for an entry still holds the entry's bytes: a
// caller that freed it with GlobalFree (not FreeResource) may have let its
// handle go to other data.
bool still_holds(HGLOBAL block, const ResourceEntry& entry)
{
    if (GlobalSize(block) != std::max<DWORD>(entry.size, 1))
        return false;
    const void* bytes = GlobalLock(block);
    bool is_same = bytes && std::memcmp(bytes, entry.data, entry.size) == 0;
    GlobalUnlock(block);
    return is_same;
}

ResourceRef* resolve(HINSTANCE instance, HRSRC resource)
{
    ResourceRef* ref = resources().handles.get(resource);
    if (!ref || ref->module != instance)
        return nullptr;
    const Module* module = find_module(instance);
    if (!module || std::find(module->resources.begin(), module->resources.end(), ref->table) ==
                       module->resources.end())
        return nullptr;
    return ref;
}

// Where a resource lies: a table of the module and its index there (no
// table when the module has no such resource).
struct EntryPlace {
    const ResourceTable* table = nullptr;
    size_t index = 0;
};

bool is_resource(const ResourceEntry& e, LPCSTR name, LPCSTR type)
{
    return id_matches(e.type_id, e.type_name, type) && id_matches(e.name_id, e.name, name);
}

EntryPlace find_entry(const Module& module, LPCSTR name, LPCSTR type)
{
    for (const ResourceTable* table : module.resources)
        for (size_t i = 0; i < table->count; ++i)
            if (is_resource(table->entries[i], name, type))
                return {table, i};
    return {};
}

// The string block `block` of a module, or nullptr. Strings are read in
// runs (a block holds sixteen), so the last block found is kept; it is
// taken again only while the module still has its table and the entry at
// its place is still that block, so a module freed meanwhile, or another
// one at the same handle, is looked up afresh.
const ResourceEntry* string_block(HINSTANCE instance, WORD block)
{
    static HINSTANCE s_instance = 0;
    static EntryPlace s_place;
    const Module* module = find_module(instance);
    if (!module)
        return nullptr;
    const ResourceTable* table = s_place.table;
    bool is_kept = instance == s_instance && table &&
                   std::find(module->resources.begin(), module->resources.end(), table) != module->resources.end() &&
                   s_place.index < table->count &&
                   is_resource(table->entries[s_place.index], MAKEINTRESOURCE(block), RT_STRING);
    if (!is_kept) {
        s_place = find_entry(*module, MAKEINTRESOURCE(block), RT_STRING);
        s_instance = instance;
    }
    return s_place.table ? &s_place.table->entries[s_place.index] : nullptr;
}

} // namespace
} // namespace platform

using namespace platform;

HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    const Module* module = find_module(instance);
    if (!module || !name || !type)
        return 0;
    EntryPlace place = find_entry(*module, name, type);
    if (!place.table)
        return 0;
    const ResourceEntry& e = place.table->entries[place.index];
    Resources& all = resources();
    auto known = all.by_entry.find(&e);
    if (known != all.by_entry.end() && resolve(instance, known->second))
        return known->second;
    HRSRC handle = all.handles.allocate(ResourceRef{instance, place.table, &e});
    if (handle)
        all.by_entry[&e] = handle;
    return handle;
}

HGLOBAL WINAPI LoadResource(HINSTANCE instance, HRSRC resource)
{
    ResourceRef* ref = resolve(instance, resource);
    if (!ref)
        return 0;
    if (ref->loaded && still_holds(ref->loaded, *ref->entry)) {
        ++ref->load_count;
        return ref->loaded;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<DWORD>(ref->entry->size, 1));
    if (!block)
        return 0;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, ref->entry->data, ref->entry->size);
        GlobalUnlock(block);
    }
    ref->loaded = block;
    ref->load_count = 1;
    return block;
}

void FAR* WINAPI LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL WINAPI UnlockResource(HGLOBAL resource) { return GlobalUnlock(resource); }

BOOL WINAPI FreeResource(HGLOBAL resource)
{
    ResourceRef* owner = nullptr;
    if (resource)
        resources().handles.for_each([&](HRSRC, ResourceRef& ref) {
            if (ref.loaded == resource)
                owner = &ref;
        });
    if (owner && --owner->load_count > 0)
        return FALSE;
    if (owner)
        owner->loaded = 0;
    return GlobalFree(resource) == 0 ? FALSE : TRUE;
}

DWORD WINAPI SizeofResource(HINSTANCE instance, HRSRC resource)
{
    const ResourceRef* ref = resolve(instance, resource);
    return ref ? ref->entry->size : 0;
}

namespace {

// Hands `take` the strings of a string block, in order (its index in the
// block, its text, its length), while it returns true. Each length is
// checked against what is left: false when one runs past the block.
template <typename Take>
bool walk_string_block(const ResourceEntry& block, Take take)
{
    const BYTE* at = block.data;
    const BYTE* end = at + block.size;
    for (UINT index = 0; at < end; ++index) {
        size_t length = *at++;
        if (length > static_cast<size_t>(end - at))
            return false;
        if (!take(index, reinterpret_cast<const char*>(at), length))
            return true;
        at += length;
    }
    return true;
}

} // namespace

int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    const ResourceEntry* block = string_block(instance, static_cast<WORD>((id >> 4) + 1));
    if (!block)
        return 0;
    int copied = 0;
    bool is_whole = walk_string_block(*block, [&](UINT index, const char* text, size_t length) {
        if (index != (id & 15))
            return true;
        size_t count = std::min(length, static_cast<size_t>(size - 1));
        std::memcpy(buffer, text, count);
        buffer[count] = '\0';
        copied = static_cast<int>(count);
        return false;
    });
    return is_whole ? copied : 0;
}

int load_string_range(HINSTANCE instance, UINT first, UINT last, StringRangeProc take, void* context)
{
    int handed = 0;
    for (UINT block_id = first >> 4; block_id <= (last >> 4) && first <= last; ++block_id) {
        const ResourceEntry* block = string_block(instance, static_cast<WORD>(block_id + 1));
        if (!block)
            continue;
        walk_string_block(*block, [&](UINT index, const char* text, size_t length) {
            UINT id = (block_id << 4) + index;
            if (index >= 16 || id > last)
                return false;
            if (id >= first && length > 0) {
                take(context, id, text, static_cast<int>(length));
                ++handed;
            }
            return true;
        });
    }
    return handed;
}

HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    return LoadResource(instance, FindResource(instance, name, RT_ACCELERATOR));
}
