// The queue of script calls that arrive while a debugged script is held: a
// ring of DebugQueueEntry records in one movable block, with a write index,
// a read index and the count of waiting calls.
#include "script/debugger_link.h"

#include "script/script_invocation.h"
#include "windows.h"

#include <cstring>

namespace {

// Calls are copied in at the write index and out at the read index, in arrival order, and the
// block is locked just for each copy. create_debug_queue must succeed first; without a block,
// queueing and taking both return 0. The count tells a full ring from an empty one, since both
// indexes then stand for the same slot.
constexpr DWORD queue_bytes = sizeof(DebugQueueEntry) * debug_queue_capacity;

HGLOBAL s_queue = 0;
int s_write = 0;
int s_read = 0;
int s_count = 0;

void reset_indexes()
{
    s_write = s_read = s_count = 0;
}

void copy_text(char* field, size_t size, const char* text)
{
    // Null becomes empty text. Text of size characters or more is cut to size - 1, where strncpy
    // writes no terminator, so the next line sets it.
    std::strncpy(field, text ? text : "", size - 1);
    field[size - 1] = 0;
}

} // namespace

DebugQueueEntry make_debug_queue_entry(HWND form_window, int object_index, WORD event, const char* text1,
                                       const char* text2, const char* procedure_name, int own_script)
{
    DebugQueueEntry entry{};
    entry.form_window = form_window;
    entry.object_index = static_cast<WORD>(object_index);
    entry.event = event;
    copy_text(entry.text1, sizeof entry.text1, text1);
    copy_text(entry.text2, sizeof entry.text2, text2);
    copy_text(entry.procedure_name, sizeof entry.procedure_name, procedure_name);
    entry.own_script = static_cast<WORD>(own_script);
    return entry;
}

int create_debug_queue()
{
    if (!s_queue)
        s_queue = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, queue_bytes);
    // A repeated call keeps the block but drops the calls still waiting.
    reset_indexes();
    return s_queue ? 1 : 0;
}

int queue_debug_event(const DebugQueueEntry& call)
{
    if (!s_queue)
        return 0;
    if (s_count >= debug_queue_capacity) {
        MessageBox(0, "Debugging Script Queue is Fulled!", nullptr, MB_OK | MB_ICONHAND);
        return 0;
    }
    auto* ring = static_cast<DebugQueueEntry*>(GlobalLock(s_queue));
    if (!ring)
        return 0;
    ring[s_write] = call;
    GlobalUnlock(s_queue);
    s_write = (s_write + 1) % debug_queue_capacity;
    ++s_count;
    return 1;
}

int take_debug_event(DebugQueueEntry* call)
{
    if (!s_queue || s_count == 0)
        return 0;
    auto* ring = static_cast<DebugQueueEntry*>(GlobalLock(s_queue));
    if (!ring)
        return 0;
    // Taking the last slot leaves the read index at debug_queue_capacity, so it wraps here, on the
    // next take.
    if (s_read >= debug_queue_capacity)
        s_read = 0;
    *call = ring[s_read];
    ring[s_read].form_window = 0;
    GlobalUnlock(s_queue);
    ++s_read;
    --s_count;
    return 1;
}

void free_debug_queue()
{
    if (s_queue)
        GlobalFree(s_queue);
    // With the handle cleared, create_debug_queue can allocate again.
    s_queue = 0;
    reset_indexes();
}

int debug_queue_count()
{
    return s_count;
}
