// GlobalEntryHandle over this program's block table and the desktop's
// shareable blocks.
#include "desktop/shared_blocks.h"
#include "kernel/memory_blocks.h"
#include "win/kernel_memory.h"
#include "win/toolhelp.h"
#include "win/user.h"

namespace desktop = platform::desktop;

// Fills the caller's entry for a global block handle, taking size, lock count and owner from the
// desktop's shared blocks or from this program's own table. The caller must set dwSize first. The
// answer is built in a local copy, so a FALSE return leaves the entry untouched.
BOOL WINAPI GlobalEntryHandle(GLOBALENTRY FAR* entry, HGLOBAL block)
{
    if (!entry || entry->dwSize != sizeof(GLOBALENTRY) || !block)
        return FALSE;
    GLOBALENTRY account{};
    account.dwSize = sizeof account;
    account.hBlock = block;
    if (desktop::is_shared_selector(block)) {
        desktop::SharedBlockAccount shared{};
        if (!desktop::shared_block_account(block, &shared))
            return FALSE;
        account.dwBlockSize = shared.size;
        // The count is clamped to a WORD: 70000 locks give 65535, where a bare cast would wrap to
        // 4464.
        account.wcLock = static_cast<WORD>(shared.locks > 0xFFFF ? 0xFFFF : shared.locks);
        account.hOwner = shared.owner_task;
    } else {
        uint32_t tile = 0;
        uint16_t handle = 0;
        // Only the handle itself at tile 0 is accepted, not another selector that falls within the
        // block.
        if (!platform::global_blocks().block_of_selector(block, &tile, &handle) || tile || handle != block)
            return FALSE;
        account.dwBlockSize = GlobalSize(block);
        account.wcLock = static_cast<WORD>(GlobalFlags(block) & GMEM_LOCKCOUNT);
        account.hOwner = GetCurrentTask();
    }
    *entry = account;
    return TRUE;
}
