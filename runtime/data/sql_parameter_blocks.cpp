// ParameterBlocks and text blocks: the statement and host-variable texts
// that travel with a session message, and their release.
//
// Invariant: every handle stored in a block belongs to the block, and the
// count is the highest index stored, so free_parameter_block frees exactly
// what was stored. The block is 2 x index + 4 bytes long (at least 6).
#include "data/data_access.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr DWORD text_block_bytes = 514;

DWORD block_bytes_for(int index) { return std::max<DWORD>(6, 2 * static_cast<DWORD>(index) + 4); }

// The handles of a locked block: index 0 the statement, k host variable k.
HGLOBAL* block_handles(ParameterBlock* block)
{
    return reinterpret_cast<HGLOBAL*>(reinterpret_cast<BYTE*>(block) + offsetof(ParameterBlock, statement));
}

} // namespace

BOOL set_parameter_handle(HGLOBAL* block, int index, HGLOBAL text)
{
    if (index < 0 || index > INT16_MAX)
        return FALSE;
    DWORD needed = block_bytes_for(index);
    if (*block == 0) {
        *block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, needed);
        if (*block == 0)
            return FALSE;
    } else if (GlobalSize(*block) < needed) {
        HGLOBAL grown = GlobalReAlloc(*block, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (grown == 0)
            return FALSE;
        *block = grown;
    }
    LockedBlock<ParameterBlock> parameters(*block);
    if (!parameters)
        return FALSE;
    if (parameters->count < index)
        parameters->count = static_cast<int16_t>(index);
    block_handles(parameters.get())[index] = text;
    return TRUE;
}

HGLOBAL build_text_block(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text_block_bytes);
    if (LockedBlock<ParameterBlock> parameters(block); parameters)
        parameters->statement = new_text_block(text ? text : "");
    return block;
}

void free_parameter_block(HGLOBAL block)
{
    if (block == 0)
        return;
    {
        LockedBlock<ParameterBlock> parameters(block);
        if (parameters) {
            // A count beyond the block's handles is damage: only the handles
            // that lie in the block are freed.
            int handles = static_cast<int>((parameters.size() - sizeof(int16_t)) / sizeof(HGLOBAL));
            int last = std::min<int>(parameters->count, handles - 1);
            HGLOBAL* texts = block_handles(parameters.get());
            for (int i = 0; i <= last; ++i)
                if (texts[i])
                    GlobalFree(texts[i]);
        }
    }
    GlobalFree(block);
}
