// TranslateAccelerator over the loaded accelerator table: a global block of
// 5-byte ACCEL entries, the last one's flags carrying 0x80.
//
// A VIRTKEY entry matches WM_KEYDOWN/WM_SYSKEYDOWN of its key with exactly
// its Shift, Ctrl and Alt state; any other entry matches the character of
// WM_CHAR/WM_SYSCHAR (Alt held for an FALT entry). A command that is in the
// window's menu bar or system menu goes as WM_COMMAND or WM_SYSCOMMAND only
// while its item is enabled.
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

// Whether a matched command may be sent: not when it names an inactive item
// of the window's menus.
bool is_command_enabled(HMENU menu, UINT command)
{
    HMENU owner = 0;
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
            if (is_system ? is_command_enabled(system, a.cmd) : is_command_enabled(GetMenu(hwnd), a.cmd))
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
