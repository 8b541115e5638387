// Global blocks the session reads and the blocks it replies with.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The bytes of a global block, locked while the object lives; no bytes for
// a handle that names no block.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL handle);
    ~LockedBlock();
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    bool is_locked() const { return m_bytes != nullptr; }
    std::span<const uint8_t> bytes() const { return {m_bytes, m_size}; }

private:
    HGLOBAL m_handle;
    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

// The NUL-terminated text at the start of a block, cut at the block's end
// when no NUL comes first; nothing for a handle that names no block.
std::optional<std::string> text_of_block(HGLOBAL handle);

// A new movable, zero-filled block of `size` bytes (at least one) that
// begins with the bytes; 0 when memory is short or the block would be larger
// than a block can be.
HGLOBAL new_block_of(std::string_view bytes, size_t size);

// A new block holding the text and a NUL; 0 as new_block_of.
inline HGLOBAL new_text_block(std::string_view text) { return new_block_of(text, text.size() + 1); }
