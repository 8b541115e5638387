// The clipboard API over the desktop's clipboard store.
//
// The store keeps every format's data as a shareable block. Bitmaps,
// palettes and metafile pictures are local objects, so this program keeps
// the objects it handed over or read back in `s_objects`, valid while the
// store's sequence number is `s_objects_sequence`; when the contents change
// (here or in another program) they are deleted, as the clipboard owns them.
#include <cstring>
#include <vector>

#include "desktop/clipboard_store.h"
#include "desktop/shared_blocks.h"
#include "kernel/atom_table.h"
#include "user/clipboard_objects.h"
#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/user.h"

using namespace platform;

namespace {

constexpr UINT first_registered_format = 0xC000;

struct LocalObject {
    UINT format;
    HANDLE handle;
};
std::vector<LocalObject> s_objects;
uint32_t s_objects_sequence = 0;

void delete_objects()
{
    for (const LocalObject& o : s_objects)
        delete_clipboard_object(o.format, o.handle);
    s_objects.clear();
}

// Deletes the objects of contents that have since changed.
void drop_stale_objects()
{
    uint32_t sequence = desktop::clipboard_sequence();
    if (sequence != s_objects_sequence)
        delete_objects();
    s_objects_sequence = sequence;
}

HANDLE local_object(UINT format)
{
    for (const LocalObject& o : s_objects)
        if (o.format == format)
            return o.handle;
    return 0;
}

void keep_object(UINT format, HANDLE handle)
{
    for (LocalObject& o : s_objects)
        if (o.format == format) {
            if (o.handle != handle)
                delete_clipboard_object(format, o.handle);
            o.handle = handle;
            return;
        }
    s_objects.push_back({format, handle});
}

// A shareable copy of data handed over as format (the block itself when it
// is shareable already); 0 when data is no valid block or object.
HGLOBAL block_for_store(UINT format, HANDLE data)
{
    if (is_object_format(format))
        return object_to_shared_block(format, data);
    if (desktop::is_shared_selector(data))
        return GlobalSize(data) ? data : 0;
    const void* from = GlobalLock(data);
    if (!from)
        return 0;
    DWORD size = GlobalSize(data);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    void* to = GlobalLock(block);
    if (to) {
        std::memcpy(to, from, size);
        GlobalUnlock(block);
    } else {
        GlobalFree(block);
        block = 0;
    }
    GlobalUnlock(data);
    return block;
}

// WM_RENDERFORMAT to the owner of a promised format.
void render_format(UINT format)
{
    HWND owner = desktop::clipboard_owner();
    if (owner && IsWindow(owner))
        SendMessage(owner, WM_RENDERFORMAT, static_cast<WPARAM>(format), 0);
}

bool s_is_open = false;

} // namespace

BOOL WINAPI OpenClipboard(HWND hwnd)
{
    if (!desktop::clipboard_open(hwnd))
        return FALSE;
    s_is_open = true;
    drop_stale_objects();
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    if (!desktop::clipboard_close())
        return FALSE;
    s_is_open = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    if (!s_is_open || !desktop::clipboard_empty())
        return FALSE;
    delete_objects();
    s_objects_sequence = desktop::clipboard_sequence();
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data)
{
    if (!s_is_open || format == 0)
        return 0;
    drop_stale_objects();
    HGLOBAL block = data ? block_for_store(format, data) : 0;
    if (data && !block)
        return 0;
    if (!desktop::clipboard_set(format, block)) {
        if (block && block != data)
            GlobalFree(block);
        return 0;
    }
    s_objects_sequence = desktop::clipboard_sequence();
    if (!data)
        return 0;
    if (is_object_format(format)) {
        keep_object(format, data);
        return data;
    }
    if (block != data)
        GlobalFree(data);
    return block;
}

HANDLE WINAPI GetClipboardData(UINT format)
{
    if (!s_is_open)
        return 0;
    drop_stale_objects();
    if (!desktop::clipboard_has_format(format))
        return 0;
    HGLOBAL block = desktop::clipboard_data(format);
    if (!block) {
        render_format(format);
        drop_stale_objects();
        block = desktop::clipboard_data(format);
        if (!block)
            return 0;
    }
    if (!is_object_format(format))
        return block;
    if (HANDLE kept = local_object(format))
        return kept;
    HANDLE object = object_from_shared_block(format, block);
    if (object)
        keep_object(format, object);
    return object;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) { return desktop::clipboard_has_format(format); }

UINT WINAPI EnumClipboardFormats(UINT format)
{
    return s_is_open ? desktop::clipboard_next_format(format) : 0;
}

int WINAPI CountClipboardFormats() { return desktop::clipboard_format_count(); }

UINT WINAPI RegisterClipboardFormat(LPCSTR name)
{
    if (!name || !*name || *name == '#')
        return 0;
    // Registered for good, as the clipboard's data outlives its program: a
    // later program must find it under the same number and name.
    ATOM atom = register_atom_name(global_atoms(), name);
    return atom >= first_registered_format ? atom : 0;
}

int WINAPI GetClipboardFormatName(UINT format, LPSTR buffer, int size)
{
    if (format < first_registered_format || !buffer || size <= 0)
        return 0;
    return static_cast<int>(GlobalGetAtomName(static_cast<ATOM>(format), buffer, size));
}

HWND WINAPI GetClipboardOwner() { return desktop::clipboard_owner(); }

HWND WINAPI GetOpenClipboardWindow() { return desktop::clipboard_open_window(); }
