// The clipboard store in the shared state; see clipboard_store.h.
//
// Invariant: formats[0 .. format_count) are distinct formats in the order
// they were first set; each data handle is 0 or a shareable block owned by
// the desktop.
#include "desktop/clipboard_store.h"

#include <cstring>

#include "desktop/shared_blocks.h"
#include "desktop/shared_state.h"

namespace platform::desktop {

namespace {
// Keeps one clipboard for the desktop's programs in the shared state. The functions a program
// calls for itself first join the desktop, then take StateLock, and return false or 0 when the
// join fails. Changing the contents needs the clipboard open in this program, so clipboard_open
// comes before clipboard_empty and clipboard_set, and clipboard_close ends the turn. Reading does
// not check who has it open. release_program_clipboard instead undoes what a given slot held.
ClipboardState& clip() { return state().clipboard; }

// open_owner holds slot + 1 so that 0 can mean closed: slot 0 is stored as 1.
bool is_open_here() { return clip().open_owner == own_slot() + 1; }

ClipboardFormatEntry* find_format(UINT format)
{
    for (uint16_t i = 0; i < clip().format_count; ++i)
        if (clip().formats[i].format == format)
            return &clip().formats[i];
    return nullptr;
}

void remove_format_at(uint16_t index)
{
    ClipboardState& c = clip();
    // Closes the gap and keeps the set order: removing index 0 of 3 moves two entries, removing
    // the last moves none.
    std::memmove(&c.formats[index], &c.formats[index + 1],
                 (c.format_count - index - 1u) * sizeof(ClipboardFormatEntry));
    --c.format_count;
}
} // namespace

bool clipboard_open(HWND window)
{
    if (!join())
        return false;
    StateLock lock;
    ClipboardState& c = clip();
    // A program that ended with the clipboard open is reaped, which closes it.
    if (c.open_owner != 0 && !is_open_here() && !reap_if_dead(c.open_owner - 1u))
        return false;
    // Reopening with the same window succeeds; another window of this program is refused.
    if (is_open_here() && c.open_window != window)
        return false;
    c.open_owner = static_cast<uint8_t>(own_slot() + 1);
    c.open_window = window;
    return true;
}

bool clipboard_close()
{
    if (!join())
        return false;
    StateLock lock;
    if (!is_open_here())
        return false;
    clip().open_owner = 0;
    clip().open_window = 0;
    return true;
}

bool clipboard_empty()
{
    if (!join())
        return false;
    StateLock lock;
    ClipboardState& c = clip();
    if (!is_open_here())
        return false;
    for (uint16_t i = 0; i < c.format_count; ++i)
        if (c.formats[i].data)
            shared_block_free(c.formats[i].data);
    c.format_count = 0;
    c.owner = c.open_owner;
    c.owner_window = c.open_window;
    ++c.sequence;
    return true;
}

bool clipboard_set(UINT format, HGLOBAL data)
{
    if (!join())
        return false;
    StateLock lock;
    ClipboardState& c = clip();
    if (!is_open_here() || format == 0)
        return false;
    // Data 0 skips both tests and is stored as a promise.
    if (data && (!is_shared_selector(data) || !give_block_to_desktop(data)))
        return false;
    ClipboardFormatEntry* e = find_format(format);
    if (!e) {
        if (c.format_count == max_clipboard_formats)
            return false;
        e = &c.formats[c.format_count++];
        e->format = format;
        // A reused entry may still hold an old handle, which the test below would free a second
        // time.
        e->data = 0;
    }
    // Setting the handle already stored must not free the block being kept.
    if (e->data && e->data != data)
        shared_block_free(e->data);
    e->data = data;
    ++c.sequence;
    return true;
}

HGLOBAL clipboard_data(UINT format)
{
    if (!join())
        return 0;
    StateLock lock;
    ClipboardFormatEntry* e = find_format(format);
    // 0 covers both a missing and a promised format; clipboard_has_format tells them apart.
    return e ? e->data : 0;
}

bool clipboard_has_format(UINT format)
{
    if (!join())
        return false;
    StateLock lock;
    return find_format(format) != nullptr;
}

UINT clipboard_next_format(UINT format)
{
    if (!join())
        return 0;
    StateLock lock;
    ClipboardState& c = clip();
    if (format == 0)
        return c.format_count ? c.formats[0].format : 0;
    // Stopping one short keeps i + 1 in range; the last format and an unknown one both give 0.
    for (uint16_t i = 0; i + 1 < c.format_count; ++i)
        if (c.formats[i].format == format)
            return c.formats[i + 1].format;
    return 0;
}

int clipboard_format_count()
{
    if (!join())
        return 0;
    StateLock lock;
    return clip().format_count;
}

HWND clipboard_owner()
{
    if (!join())
        return 0;
    StateLock lock;
    return clip().owner_window;
}

HWND clipboard_open_window()
{
    if (!join())
        return 0;
    StateLock lock;
    return clip().open_window;
}

uint32_t clipboard_sequence()
{
    if (!join())
        return 0;
    StateLock lock;
    return clip().sequence;
}

void release_program_clipboard(uint32_t slot)
{
    ClipboardState& c = clip();
    auto owner = static_cast<uint8_t>(slot + 1);
    if (c.open_owner == owner) {
        c.open_owner = 0;
        c.open_window = 0;
    }
    // Contents owned by another program keep their promises.
    if (c.owner != owner)
        return;
    c.owner = 0;
    c.owner_window = 0;
    // Walks backwards because a removal shifts later entries down: with 3 formats it visits 2, 1,
    // 0.
    for (uint16_t i = c.format_count; i-- > 0;)
        if (c.formats[i].data == 0)
            remove_format_at(i);
    ++c.sequence;
}

} // namespace platform::desktop
