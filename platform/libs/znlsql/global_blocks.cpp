// Reading and making global blocks; see global_blocks.h.
#include "global_blocks.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstring>

LockedBlock::LockedBlock(HGLOBAL handle)
    : m_handle(handle)
{
    if (handle == 0)
        return;
    m_bytes = static_cast<const uint8_t*>(GlobalLock(handle));
    // A failed lock leaves the pointer null and the size 0, which gives an empty span and leaves
    // the destructor nothing to unlock.
    if (m_bytes)
        m_size = GlobalSize(handle);
}

LockedBlock::~LockedBlock()
{
    if (m_bytes)
        GlobalUnlock(m_handle);
}

std::optional<std::string> text_of_block(HGLOBAL handle)
{
    LockedBlock block(handle);
    if (!block.is_locked())
        return std::nullopt;
    auto bytes = block.bytes();
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data()) : bytes.size();
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

HGLOBAL new_block_of(std::string_view bytes, size_t size)
{
    // Raised to at least the length of the bytes, so the copy below stays inside the block.
    // new_text_block of "abc" asks for 4 and gets its NUL from the zero fill.
    size = std::max({size, bytes.size(), size_t{1}});
    if (size > GLOBAL_MAX_BLOCK)
        return 0;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    void* at = handle ? GlobalLock(handle) : nullptr;
    if (!at) {
        GlobalFree(handle);
        return 0;
    }
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(handle);
    // The block leaves here unlocked, and freeing it is up to the caller.
    return handle;
}
