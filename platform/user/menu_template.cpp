// LoadMenu and LoadMenuIndirect: menus from Win16 menu templates.
//
// Layout: WORD version (0), WORD header size (bytes to skip after it), then
// the items of the top level. Each item: WORD flags; WORD command id unless
// MF_POPUP; the NUL-terminated text. A popup's items follow it directly. The
// last item of each level carries MF_END. A damaged template (running past
// its bytes, nesting too deep) gives no menu at all.
#include <span>
#include <string>

#include "user/menu_bar.h"
#include "user/menu_objects.h"
#include "user/template_reader.h"
#include "win/kernel_memory.h"
#include "win/resources.h"

using namespace platform;

namespace {

constexpr int max_menu_depth = 16;
constexpr size_t max_template_size = 0xFFFF; // one segment

bool read_items(TemplateReader& r, HMENU menu, int depth)
{
    if (depth > max_menu_depth)
        return false;
    for (;;) {
        WORD flags = 0, id = 0;
        std::string text;
        if (!r.word(&flags) || (!(flags & MF_POPUP) && !r.word(&id)) || !r.text(&text))
            return false;
        UINT item_flags = flags & ~static_cast<UINT>(MF_END);
        if (flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            if (!popup || !read_items(r, popup, depth + 1) ||
                !AppendMenu(menu, item_flags, popup, text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
        } else {
            bool is_separator = id == 0 && text.empty() && (flags & ~MF_END) == 0;
            if (!AppendMenu(menu, is_separator ? MF_SEPARATOR : item_flags, id, text.c_str()))
                return false;
        }
        if (flags & MF_END)
            return true;
    }
}

HMENU menu_from_bytes(std::span<const BYTE> bytes)
{
    TemplateReader r{bytes};
    WORD version = 0, header_size = 0;
    if (!r.word(&version) || !r.word(&header_size) || version != 0 || header_size > r.bytes.size() - r.at)
        return 0;
    r.at += header_size;
    HMENU menu = CreateMenu();
    if (menu && !read_items(r, menu, 0)) {
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}

} // namespace

HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_MENU);
    HGLOBAL block = resource ? LoadResource(instance, resource) : 0;
    const auto* bytes = static_cast<const BYTE*>(LockResource(block));
    if (!bytes)
        return 0;
    HMENU menu = menu_from_bytes({bytes, SizeofResource(instance, resource)});
    UnlockResource(block);
    FreeResource(block);
    return menu;
}

HMENU WINAPI LoadMenuIndirect(const void* menu_template)
{
    if (!menu_template)
        return 0;
    // Inside a global block the template ends with the block; elsewhere it
    // can be no longer than a segment.
    size_t size = max_template_size;
    FarPtr far = native_to_far(menu_template);
    if (far) {
        HGLOBAL block = static_cast<HGLOBAL>(LOWORD(GlobalHandle(SELECTOROF(far))));
        DWORD block_size = GlobalSize(block);
        size = block_size > OFFSETOF(far) ? block_size - OFFSETOF(far) : 0;
    }
    return menu_from_bytes({static_cast<const BYTE*>(menu_template), size});
}

namespace platform {

HMENU load_class_menu(HINSTANCE instance, const std::string& menu_name)
{
    return menu_name.empty() ? 0 : LoadMenu(instance, menu_name.c_str());
}

} // namespace platform
