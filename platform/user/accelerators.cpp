// TranslateAccelerator over the loaded accelerator table: a global block of
// 5-byte ACCEL entries, the last one's flags carrying 0x80.
//
// A VIRTKEY entry matches WM_KEYDOWN/WM_SYSKEYDOWN of its key with exactly
// its Shift, Ctrl and Alt state; any other entry matches the character of
// WM_CHAR/WM_SYSCHAR (Alt held for an FALT entry). A command that is in the
// window's menu bar or system menu goes as WM_COMMAND or WM_SYSCOMMAND only
// while its item is enabled; first the window hears WM_INITMENU and
// WM_INITMENUPOPUP for the popup that holds the item, as if the user opened
// it, so a program that sets its items' states when a popup drops down has
// them right before the key is judged (unless the window is disabled or the
// mouse is captured).
#include <cstring>

#include "user/menu_objects.h"
#include "user/menu_tracking.h"
#include "win/kernel_memory.h"
#include "win/menus.h"

namespace {

constexpr BYTE last_entry = 0x80;

bool is_down(int key) { return GetKeyState(key) < 0; }

bool matches(const ACCEL& a, const MSG& msg)
{
    bool alt = (msg.lParam & 0x20000000) != 0;
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return a.key == msg.wParam && ((a.fVirt & FSHIFT) != 0) == is_down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == is_down(VK_CONTROL) && ((a.fVirt & FALT) != 0) == alt;
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return a.key == msg.wParam && ((a.fVirt & FALT) != 0) == alt;
}

// The position of `popup` in the menu that holds it, `menu` or one of its
// popups; -1 when it is in none.
int popup_position(HMENU menu, HMENU popup)
{
    const platform::Menu* m = platform::menu_of(menu);
    if (!m)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].is_popup() && static_cast<HMENU>(m->items[i].id) == popup)
            return static_cast<int>(i);
    for (const platform::MenuItem& it : m->items)
        if (it.is_popup())
            if (int found = popup_position(static_cast<HMENU>(it.id), popup); found >= 0)
                return found;
    return -1;
}

// Whether a matched command may be sent: not when it names an inactive item
// of the window's menu `menu`. The window first sets up the menu as for its
// opening.
bool is_command_enabled(HWND hwnd, HMENU menu, UINT command, bool is_system)
{
    HMENU owner = 0;
    if (platform::find_menu_item(menu, command, MF_BYCOMMAND, &owner) < 0)
        return true;
    if (IsWindowEnabled(hwnd) && !GetCapture()) {
        SendMessage(hwnd, WM_INITMENU, menu, 0);
        int position = owner == menu ? (is_system ? 0 : -1) : popup_position(menu, owner);
        if (position >= 0 && IsWindow(hwnd))
            SendMessage(hwnd, WM_INITMENUPOPUP, owner, MAKELONG(position, is_system ? 1 : 0));
    }
    // Found again: the window may have changed its menu meanwhile.
    int i = platform::find_menu_item(menu, command, MF_BYCOMMAND, &owner);
    return i < 0 || !platform::menu_of(owner)->items[static_cast<size_t>(i)].is_inactive();
}

} // namespace

int WINAPI TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!msg || !IsWindow(hwnd))
        return 0;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(table));
    if (!bytes)
        return 0;
    DWORD size = GlobalSize(table);
    int translated = 0;
    for (DWORD at = 0; at + sizeof(ACCEL) <= size; at += sizeof(ACCEL)) {
        ACCEL a;
        std::memcpy(&a, bytes + at, sizeof a);
        if (matches(a, *msg)) {
            HMENU system = platform::system_menu_of(hwnd, false);
            HMENU system_hit = 0;
            bool is_system = platform::find_menu_item(system, a.cmd, MF_BYCOMMAND, &system_hit) >= 0;
            if (is_command_enabled(hwnd, is_system ? system : GetMenu(hwnd), a.cmd, is_system) && IsWindow(hwnd))
                SendMessage(hwnd, is_system ? WM_SYSCOMMAND : WM_COMMAND, a.cmd, MAKELONG(0, 1));
            translated = 1;
            break;
        }
        if (a.fVirt & last_entry)
            break;
    }
    GlobalUnlock(table);
    return translated;
}
