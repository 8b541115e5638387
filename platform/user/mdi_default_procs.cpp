// The default procedures of MDI frames and children, and the MDI keys.
//
// DefFrameProc: window-menu commands activate their child (restoring an
// icon), "More Windows..." lets the user choose one; system commands from the menu bar (a maximized child's system
// menu and restore box) go to the active child; the focus goes on to the
// client and from it to the active child; the client fills the frame's
// client area; Alt+- opens the active child's system menu; a title set on
// the frame while it names a maximized child becomes the frame's own part of
// it. Everything else is DefWindowProc's.
//
// DefMDIChildProc: closing asks the client to destroy the child; gaining the
// focus or WM_CHILDACTIVATE activates it; Next and Previous cycle; a
// maximized child fills the client exactly (its frame and caption outside)
// and does not move; its keyboard menu is the frame's; a change of size or
// title updates the frame's menus and title, a move or a change of size the client's
// scroll bars; a child hidden hands the activation on.
#include <algorithm>

#include "user/controls/mdi_client.h"
#include "user/def_window_proc.h"
#include "user/menu_bar.h"
#include "user/window.h"

namespace platform {
namespace {

LRESULT frame_command(HWND hwnd, HWND client, WPARAM id, LPARAM lparam)
{
    MdiClient* c = mdi_client_of(client);
    if (!c)
        return DefWindowProc(hwnd, WM_COMMAND, id, lparam);
    if (c->lists_more_windows && id == more_windows_id(*c)) {
        choose_from_more_windows(client);
        return 0;
    }
    if (HWND child = mdi_child_of_command(*c, id)) {
        if (IsIconic(child))
            SendMessage(client, WM_MDIRESTORE, child, 0);
        SendMessage(client, WM_MDIACTIVATE, child, 0);
        return 0;
    }
    if (id >= SC_SIZE && c->active && IsZoomed(c->active))
        return SendMessage(c->active, WM_SYSCOMMAND, id, lparam);
    return DefWindowProc(hwnd, WM_COMMAND, id, lparam);
}

LRESULT frame_sys_command(HWND hwnd, HWND client, WPARAM command, LPARAM lparam)
{
    MdiClient* c = mdi_client_of(client);
    bool opens_child_menu = (command & 0xFFF0) == SC_KEYMENU && lparam == '-';
    if (c && opens_child_menu && c->active && !IsZoomed(c->active))
        return SendMessage(c->active, WM_SYSCOMMAND, command, lparam);
    return DefWindowProc(hwnd, WM_SYSCOMMAND, command, lparam);
}

// Alt+- on the menu bar of a frame with a maximized child: its system menu.
LRESULT frame_menu_char(HWND hwnd, HWND client, WPARAM ch, LPARAM lparam)
{
    MdiClient* c = mdi_client_of(client);
    if (c && ch == '-' && c->bar_child && GetMenu(hwnd) == c->bar_menu)
        return MAKELONG(0, MNC_EXECUTE);
    return DefWindowProc(hwnd, WM_MENUCHAR, ch, lparam);
}

LRESULT frame_size(HWND hwnd, HWND client, WPARAM kind, LPARAM size)
{
    if (kind != SIZE_MINIMIZED && IsWindow(client))
        MoveWindow(client, 0, 0, LOWORD(static_cast<DWORD>(size)), HIWORD(static_cast<DWORD>(size)), TRUE);
    return DefWindowProc(hwnd, WM_SIZE, kind, size);
}

LRESULT frame_set_text(HWND hwnd, HWND client, LPARAM text)
{
    if (MdiClient* c = mdi_client_of(client); c && retitle_mdi_frame(*c, static_cast<const char*>(lparam_to_pointer(text))))
        return TRUE;
    return DefWindowProc(hwnd, WM_SETTEXT, 0, text);
}

LRESULT frame_nc_activate(HWND hwnd, HWND client, WPARAM active, LPARAM lparam)
{
    if (MdiClient* c = mdi_client_of(client); c && c->active)
        SendMessage(c->active, WM_NCACTIVATE, active, 0);
    return DefWindowProc(hwnd, WM_NCACTIVATE, active, lparam);
}

MdiClient* client_of_child(HWND hwnd) { return mdi_client_of_child(hwnd); }

void activate_self(HWND hwnd)
{
    if (MdiClient* c = client_of_child(hwnd); c && c->active != hwnd)
        SendMessage(c->hwnd, WM_MDIACTIVATE, hwnd, 0);
}

LRESULT child_sys_command(HWND hwnd, WPARAM command, LPARAM lparam)
{
    MdiClient* c = client_of_child(hwnd);
    if (!c)
        return DefWindowProc(hwnd, WM_SYSCOMMAND, command, lparam);
    switch (command & 0xFFF0) {
    case SC_NEXTWINDOW: return SendMessage(c->hwnd, WM_MDINEXT, hwnd, 0);
    case SC_PREVWINDOW: return SendMessage(c->hwnd, WM_MDINEXT, hwnd, 1);
    case SC_MOVE:
    case SC_SIZE:
        if (IsZoomed(hwnd))
            return 0;
        break;
    case SC_KEYMENU:
        // Alt+- (or Alt+Space) opens the child's own system menu; other
        // letters, and every key while maximized, go to the frame's bar.
        if (IsZoomed(hwnd) || (lparam != '-' && lparam != ' '))
            return SendMessage(c->frame, WM_SYSCOMMAND, command, lparam);
        return DefWindowProc(hwnd, WM_SYSCOMMAND, command, ' ');
    }
    return DefWindowProc(hwnd, WM_SYSCOMMAND, command, lparam);
}

// A maximized child's client area is the MDI client's.
LRESULT child_min_max_info(HWND hwnd, MINMAXINFO* info)
{
    Window* w = window_of(hwnd);
    Window* client = w ? window_of(w->parent) : nullptr;
    if (!info || !client || !client_of_child(hwnd))
        return DefWindowProc(hwnd, WM_GETMINMAXINFO, 0, pointer_to_lparam(info));
    RECT r = to_RECT({0, 0, client->client.width(), client->client.height()});
    AdjustWindowRectEx(&r, w->style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, w->ex_style);
    info->ptMaxPosition = POINT{r.left, r.top};
    info->ptMaxSize = POINT{static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
    info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, info->ptMaxSize.x);
    info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, info->ptMaxSize.y);
    return 0;
}

LRESULT child_size(HWND hwnd, WPARAM kind, LPARAM size)
{
    if (MdiClient* c = client_of_child(hwnd)) {
        sync_frame_menu(*c);
        update_mdi_scroll_bars(c->hwnd);
    }
    return DefWindowProc(hwnd, WM_SIZE, kind, size);
}

LRESULT child_move(HWND hwnd, LPARAM where)
{
    if (MdiClient* c = client_of_child(hwnd))
        update_mdi_scroll_bars(c->hwnd);
    return DefWindowProc(hwnd, WM_MOVE, 0, where);
}

LRESULT child_set_text(HWND hwnd, LPARAM text)
{
    LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, text);
    if (MdiClient* c = client_of_child(hwnd)) {
        refresh_window_menu(*c);
        sync_frame_title(*c);
    }
    return result;
}

LRESULT child_window_pos_changed(HWND hwnd, LPARAM lparam)
{
    LRESULT result = DefWindowProc(hwnd, WM_WINDOWPOSCHANGED, 0, lparam);
    const auto* pos = static_cast<const WINDOWPOS*>(lparam_to_pointer(lparam));
    if (MdiClient* c = client_of_child(hwnd); c && pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        mdi_child_visibility_changed(c->hwnd, hwnd);
    return result;
}

LRESULT child_close(HWND hwnd)
{
    if (MdiClient* c = client_of_child(hwnd))
        return SendMessage(c->hwnd, WM_MDIDESTROY, hwnd, 0);
    return DefWindowProc(hwnd, WM_CLOSE, 0, 0);
}

} // namespace
} // namespace platform

using namespace platform;

LRESULT WINAPI DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!mdi_client_of(client))
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_COMMAND: return frame_command(hwnd, client, wparam, lparam);
    case WM_SYSCOMMAND: return frame_sys_command(hwnd, client, wparam, lparam);
    case WM_MENUCHAR: return frame_menu_char(hwnd, client, wparam, lparam);
    case WM_SETFOCUS: SetFocus(client); return 0;
    case WM_SIZE: return frame_size(hwnd, client, wparam, lparam);
    case WM_NCACTIVATE: return frame_nc_activate(hwnd, client, wparam, lparam);
    case WM_SETTEXT: return frame_set_text(hwnd, client, lparam);
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT WINAPI DefMDIChildProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SYSCOMMAND: return child_sys_command(hwnd, wparam, lparam);
    case WM_GETMINMAXINFO: return child_min_max_info(hwnd, static_cast<MINMAXINFO*>(lparam_to_pointer(lparam)));
    case WM_SIZE: return child_size(hwnd, wparam, lparam);
    case WM_MOVE: return child_move(hwnd, lparam);
    case WM_WINDOWPOSCHANGED: return child_window_pos_changed(hwnd, lparam);
    case WM_SETTEXT: return child_set_text(hwnd, lparam);
    case WM_CLOSE: return child_close(hwnd);
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE: activate_self(hwnd); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG msg)
{
    MdiClient* c = mdi_client_of(client);
    if (!c || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    UINT command = 0;
    switch (msg->wParam) {
    case VK_F4: command = shift ? 0 : SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    }
    HWND active = c->active;
    if (!command || !active || !IsWindowEnabled(active))
        return FALSE;
    SendMessage(active, WM_SYSCOMMAND, command, MAKELONG(msg->wParam, 0));
    return TRUE;
}
