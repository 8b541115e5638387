// Script memory blocks over the handle registry of script modules.
#include "script/script_memory.h"

#include "script/script_module.h"

#include <cstring>

// Gives scripts zero-filled global blocks known by far address: allocation registers the handle
// under that address, freeing looks it up again, and reads and copies turn addresses into native
// pointers at each use.
FarPtr allocate_script_memory(int32_t size)
{
    if (size <= 0 || size > max_script_memory_block)
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    if (!block)
        return 0;
    void* bytes = GlobalLock(block);
    FarPtr address = bytes ? native_to_far(bytes) : 0;
    GlobalUnlock(block);
    // An unregistered block could not be found by free_script_memory, so it is released here.
    if (address == 0 || !register_script_block(block, address, static_cast<DWORD>(size))) {
        GlobalFree(block);
        return 0;
    }
    return address;
}

int free_script_memory(FarPtr address)
{
    HGLOBAL block = address ? find_script_block(address) : 0;
    if (!block)
        return 0;
    // Unregistered first, so the registry does not hold a freed handle.
    unregister_script_block(block);
    GlobalFree(block);
    return 1;
}

int32_t script_memory_byte(FarPtr address, int32_t offset)
{
    FarPtr at = script_memory_address(address, offset);
    const auto* byte = at ? static_cast<const uint8_t*>(far_to_native(at, 1)) : nullptr;
    // 0 means either a zero byte or an unresolved address.
    return byte ? *byte : 0;
}

int32_t copy_script_memory(FarPtr destination, FarPtr source, int32_t count)
{
    if (count <= 0)
        return 0;
    // Both ranges are resolved for the full count before any byte moves.
    void* to = far_to_native(destination, static_cast<DWORD>(count));
    const void* from = far_to_native(source, static_cast<DWORD>(count));
    if (!to || !from)
        return 0;
    // The ranges may overlap, as when 4 bytes move up by 2 within one block.
    std::memmove(to, from, static_cast<size_t>(count));
    return count;
}

FarPtr script_memory_address(FarPtr address, int32_t add)
{
    return far_ptr_add(address, add);
}
