// Text blocks (see text_blocks.h).
#include "forms/text_blocks.h"

#include "forms/locked_block.h"

#include <cstring>

std::string text_of_handle(HGLOBAL text)
{
    LockedBlock<const char> bytes(text);
    if (!bytes)
        return {};
    return std::string(bytes.get(), strnlen(bytes.get(), bytes.size()));
}

HGLOBAL new_text_block(std::string_view text, UINT extra_flags)
{
    // The extra byte is for the NUL, so an empty text still gets a block of one byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | extra_flags, static_cast<DWORD>(text.size() + 1));
    LockedBlock<char> bytes(block);
    if (!bytes) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    // The copy goes by size because a string_view need not end in a NUL; text_of_handle would stop
    // at one inside the text.
    std::memcpy(bytes.get(), text.data(), text.size());
    bytes.get()[text.size()] = '\0';
    return block;
}
