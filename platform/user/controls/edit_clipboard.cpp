// The edit's text on the clipboard: CF_TEXT in a shareable global block.
#include <cstring>

#include "user/controls/edit.h"

namespace platform {

// Copies text between a string and the clipboard as one CF_TEXT global block, closing the
// clipboard again after each successful open; on false, the reader leaves the caller's string as
// it was.
bool put_text_on_clipboard(HWND owner, const std::string& text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    bool is_set = false;
    if (char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        is_set = SetClipboardData(CF_TEXT, block) != 0;
    }
    // A successful SetClipboardData hands the block over to the system, so it is freed here only
    // when that did not happen.
    if (!is_set && block)
        GlobalFree(block);
    CloseClipboard();
    return is_set;
}

bool take_text_from_clipboard(HWND owner, std::string* text)
{
    if (!OpenClipboard(owner))
        return false;
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (p) {
        // The scan is bounded by the block's size, so a text without a terminating zero ends at
        // the block's end.
        size_t size = static_cast<size_t>(GlobalSize(block));
        *text = std::string(p, strnlen(p, size));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return p != nullptr;
}

} // namespace platform
