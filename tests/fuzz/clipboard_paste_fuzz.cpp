// Feeds arbitrary bytes to the runtime's paste as another program's
// clipboard data: the first byte picks the format (text, a packed DIB, and
// the bitmap, palette and metafile picture that the layer rebuilds from
// their shared blocks), the rest is the shareable block that the desktop's
// clipboard store holds for it, as a peer leaves it there. The block is
// pasted into an object of every kind that takes a paste, each of which
// repaints itself with what it took.
#include "desktop/clipboard_store.h"
#include "native_api.h"

#include "win/clipboard.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include "fuzz_forms.h"
#include "fuzz_sandbox.h"

#include <cstdint>
#include <cstring>
#include <iterator>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

namespace {

constexpr UINT formats[] = {CF_TEXT, CF_DIB, CF_BITMAP, CF_PALETTE, CF_METAFILEPICT};

constexpr const char* pasted_objects[] = {"table", "list", "edit", "picture", "grid", "button"};

// Leaves the bytes in the store under the format, as a peer's SetClipboardData does.
bool put_on_clipboard(UINT format, const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size ? size : 1));
    if (!block)
        return false;
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    bool is_set = platform::desktop::clipboard_open(0) && platform::desktop::clipboard_empty() &&
                  platform::desktop::clipboard_set(format, block);
    platform::desktop::clipboard_close();
    if (!is_set)
        GlobalFree(block);
    return is_set;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HWND s_form = open_fuzz_form(fuzz_objects_form, "C:\\PASTE.ZNL");
    if (!s_form || size == 0 || !put_on_clipboard(formats[data[0] % std::size(formats)], data + 1, size - 1))
        return 0;
    for (const char* name : pasted_objects)
        api_paste(s_form, name);
    for (const char* name : pasted_objects)
        api_clear(s_form, name);
    return 0;
}
