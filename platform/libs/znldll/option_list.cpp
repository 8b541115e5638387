// "ZNLOptionList": a list box (the LISTBOX class procedure does the work)
// that always notifies its parent, takes its items over from a block and
// gives them back as one text.
#include "znldll.h"

#include "znldll_classes.h"

#include "win/controls.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <string>

namespace znldll {

namespace {

WNDPROC s_list_box_proc = nullptr;

LRESULT list_box(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProc(s_list_box_proc, list, message, wparam, lparam);
}

// Adds one item per line of the text.
void add_lines(HWND list, const char* text, size_t length)
{
    size_t at = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string item(text + at, end - at);
        list_box(list, LB_ADDSTRING, 0, pointer_to_lparam(item.c_str()));
        if (end < length && text[end] == '\r')
            ++end;
        if (end < length && text[end] == '\n')
            ++end;
        at = end;
    }
}

// The block's texts become the items; the block is freed.
void take_items(HWND list, HGLOBAL block)
{
    list_box(list, LB_RESETCONTENT, 0, 0);
    if (!block)
        return;
    if (const char* text = static_cast<const char*>(GlobalLock(block))) {
        DWORD size = GlobalSize(block);
        for (DWORD at = 0; at < size && text[at];) {
            size_t length = strnlen(text + at, size - at);
            add_lines(list, text + at, length);
            at += static_cast<DWORD>(length) + 1;
        }
        GlobalUnlock(block);
    }
    GlobalFree(block);
}

// A new block with the items joined by CR-LF; 0 when memory is short.
HGLOBAL items_text(HWND list)
{
    std::string text;
    int count = static_cast<int>(list_box(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT length = list_box(list, LB_GETTEXTLEN, i, 0);
        if (length == LB_ERR)
            continue;
        std::string item(static_cast<size_t>(length) + 1, '\0');
        list_box(list, LB_GETTEXT, i, pointer_to_lparam(item.data()));
        if (i > 0)
            text += "\r\n";
        text += item.c_str();
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

LRESULT CALLBACK option_list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_NCCREATE: SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | LBS_NOTIFY); break;
    case OPTION_LIST_TAKE_ITEMS: take_items(list, static_cast<HGLOBAL>(lparam)); return 0;
    case OPTION_LIST_GET_TEXT: return static_cast<LRESULT>(items_text(list));
    }
    return list_box(list, message, wparam, lparam);
}

} // namespace

BOOL register_option_list_class(HINSTANCE instance)
{
    WNDCLASS list_box{};
    BOOL is_registered = register_superclass(instance, "LISTBOX", OPTION_LIST_CLASS, option_list_proc, 0, &list_box);
    s_list_box_proc = list_box.lpfnWndProc;
    return is_registered;
}

} // namespace znldll
