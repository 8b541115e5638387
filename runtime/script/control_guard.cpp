// The running-procedure guard of field procedures (see control_guard.h).
#include "script/control_guard.h"

#include "script/call_chain.h"
#include "script/interpreter.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>
#include <string>

// Keeps a stack of procedure names in one movable global block, so that entering a procedure that
// is still running is detected by its name. open_control_guard creates the block or adds to it and
// returns the depth before its push as a mark; enter_control_proc and leave_control_proc then push
// and pop around each call. close_control_guard cuts the stack back to a mark or drops it whole.
WORD field_procedures_running = 0;

namespace {

inline constexpr WORD GUARD_GROWTH = 10;

struct GuardEntry {
    char name[CONTROL_GUARD_NAME_SIZE];
};

HGLOBAL guard_block = 0;
WORD guard_count = 0;
WORD guard_capacity = 0;

bool push_name(const char* name)
{
    if (guard_count == guard_capacity) {
        DWORD bytes = (DWORD{guard_capacity} + GUARD_GROWTH) * sizeof(GuardEntry);
        HGLOBAL grown = GlobalReAlloc(guard_block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            return false;
        guard_block = grown;
        guard_capacity = static_cast<WORD>(guard_capacity + GUARD_GROWTH);
    }
    LockedBlock<GuardEntry> entries(guard_block);
    if (!entries)
        return false;
    // Copying one byte less than the field leaves its last byte at the zero set by allocation, so
    // a long name is cut but still terminated, even in a reused slot.
    std::strncpy(entries.get()[guard_count].name, name, CONTROL_GUARD_NAME_SIZE - 1);
    ++guard_count;
    return true;
}

bool is_running(const char* name)
{
    LockedBlock<const GuardEntry> entries(guard_block);
    for (WORD i = 0; entries && i < guard_count; ++i) {
        // The comparison ignores case, so names differing only in case count as the same
        // procedure.
        if (lstrcmpi(entries.get()[i].name, name) == 0)
            return true;
    }
    return false;
}

} // namespace

int open_control_guard(const char* name)
{
    const char* wanted = name ? name : "";
    if (!guard_block) {
        guard_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD{GUARD_GROWTH} * sizeof(GuardEntry));
        if (!guard_block)
            return -1;
        guard_capacity = GUARD_GROWTH;
        guard_count = 0;
    } else if (is_running(wanted)) {
        return -1;
    }
    WORD before = guard_count;
    if (!push_name(wanted)) {
        close_control_guard(before);
        return -1;
    }
    field_procedures_running = 1;
    return before;
}

void close_control_guard(int mark)
{
    // A nested open that returned 2 keeps the two outer names here; the first open returned 0,
    // which frees the block and clears the flag.
    if (mark > 0) {
        if (mark <= guard_capacity)
            guard_count = static_cast<WORD>(mark);
        return;
    }
    if (guard_block)
        GlobalFree(guard_block);
    guard_block = 0;
    guard_count = 0;
    guard_capacity = 0;
    field_procedures_running = 0;
}

bool enter_control_proc(ScriptRun* run, int target)
{
    if (!field_procedures_running || !guard_block)
        return true;
    std::string name = procedure_name_at(run->events, target);
    if (name.empty())
        return true;
    // Cut to the length push_name stores; otherwise a longer name would never match its own entry.
    name.resize(std::min<size_t>(name.size(), CONTROL_GUARD_NAME_SIZE - 1));
    if (is_running(name.c_str()))
        return false;
    // A call the guard cannot record ends the run too: unrecorded, a loop
    // through it would never be cut.
    return push_name(name.c_str());
}

void leave_control_proc(ScriptRun*)
{
    if (field_procedures_running && guard_count > 0)
        --guard_count;
}
