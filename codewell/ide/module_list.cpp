// The list of modules to debug (see module_list.h).
#include "module_list.h"

#include "compiler_strings.h"
#include "debug_message.h"
#include "debug_tables.h"
#include "module_table.h"

#include "win/kernel_memory.h"

#include <cstring>

namespace {

constexpr int module_list_step = 5;

// A zero handle means there is no list, which differs from a list with no names yet. The capacity
// counts name slots, not bytes.
HGLOBAL s_block = 0;
int s_count = 0;
int s_capacity = 0;

void tell_no_memory(HWND owner)
{
    debug_string_message(owner, static_cast<int>(CompilerString::InsufficientMemory), nullptr,
                         DebugMessageKind::error);
}

bool grow(HWND owner)
{
    // With a capacity of 5 the request is (5 + 5) * 256 = 2560 bytes.
    DWORD bytes = static_cast<DWORD>(s_capacity + module_list_step) * module_list_name_bytes;
    HGLOBAL grown = s_block ? GlobalReAlloc(s_block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                            : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    // A failed GlobalReAlloc leaves the old block valid, so the handle and capacity stay as they
    // were and the stored names remain readable.
    if (!grown) {
        tell_no_memory(owner);
        return false;
    }
    s_block = grown;
    s_capacity += module_list_step;
    return true;
}

} // namespace

bool has_module_list()
{
    return s_block != 0;
}

bool create_module_list(HWND owner)
{
    // Freeing zeroes the handle and capacity, so grow allocates a fresh block of 5 slots.
    free_module_list();
    return grow(owner);
}

bool add_module_list_entry(HWND owner, const char* name)
{
    // Growing comes before locking, because reallocation may move the block and leave an earlier
    // pointer stale.
    if (!s_block || (s_count == s_capacity && !grow(owner)))
        return false;
    auto* names = static_cast<char*>(GlobalLock(s_block));
    if (!names)
        return false;
    char* slot = names + static_cast<size_t>(s_count) * module_list_name_bytes;
    // Stopping at 255 bytes keeps the last byte of the slot for the terminator.
    size_t length = strnlen(name, module_list_name_bytes - 1);
    std::memcpy(slot, name, length);
    slot[length] = '\0';
    GlobalUnlock(s_block);
    ++s_count;
    return true;
}

int module_list_count()
{
    return s_count;
}

std::string module_list_entry(int index)
{
    if (index < 0 || index >= s_count)
        return {};
    const auto* names = static_cast<const char*>(GlobalLock(s_block));
    if (!names)
        return {};
    const char* slot = names + static_cast<size_t>(index) * module_list_name_bytes;
    std::string name(slot, strnlen(slot, module_list_name_bytes));
    GlobalUnlock(s_block);
    return name;
}

void free_module_list()
{
    if (s_block)
        GlobalFree(s_block);
    s_block = 0;
    s_count = 0;
    s_capacity = 0;
}

bool take_listed_module(HWND owner, const std::string& module_name)
{
    // A name not in the table gives -1, which mark_module refuses, so one test covers both lookup
    // and marking.
    if (mark_module(find_debugged_module(module_name)))
        return true;
    std::string source = with_module_extension(module_name, "ZNS");
    LoadedDebugInfo loaded;
    if (!load_debug_info(owner, source.empty() ? module_name.c_str() : source.c_str(), &loaded))
        return false;
    // The record is filed under the module file reported by the loader, and adding it also marks
    // it in use.
    return add_debugged_module(loaded.module_file, std::move(loaded.tables)) >= 0;
}

int load_listed_modules(HWND owner)
{
    int taken = 0;
    // A module that fails to load does not stop the others: three names with one failure give 2.
    for (int i = 0; i < s_count; ++i)
        taken += take_listed_module(owner, module_list_entry(i)) ? 1 : 0;
    return taken;
}
