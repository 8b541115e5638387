// DefWindowProc: what a window does with a message its procedure passes on,
// as Windows 3.x does it.
//
// Non-client messages draw and hit-test the frame and caption; mouse clicks
// on the non-client area become WM_SYSCOMMAND (SC_MOVE, SC_SIZE,
// SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE, SC_MOUSEMENU), and
// WM_SYSCOMMAND carries them out; Alt and F10 become SC_KEYMENU for the menu
// manager. Child windows pass WM_SETCURSOR and WM_MOUSEACTIVATE to their
// parent first, so a parent can decide for its children.
#include <cstring>
#include <utility>

#include "display/display.h"
#include "user/cursors.h"
#include "user/def_window_proc.h"
#include "user/desktop_hooks.h"
#include "user/icon_titles.h"
#include "user/input_events.h"
#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/window.h"
#include "user/window_words.h"

namespace platform {
namespace {

// Draws the frame again at once, unless a WM_NCPAINT is still due (the
// window has not been drawn since it was shown), which will draw it.
void redraw_frame(Window& w)
{
    if (!w.needs_ncpaint)
        paint_nonclient_now(w);
}

LRESULT on_set_text(Window& w, std::string text)
{
    w.text = std::move(text);
    if (!w.is_child() && w.parent == desktop_window().hwnd) {
        desktop_top_level_changed(w.hwnd, w.window_class->name.c_str(), w.text.c_str());
        // Only a window that has been on the display has a host title; a
        // batch run that names hidden windows never opens the display.
        if (w.surface)
            display().retitle_window(w.hwnd);
    }
    if (has_caption(w.style))
        redraw_frame(w);
    note_icon_title(w, TitleChange::Redrawn);
    return TRUE;
}

LRESULT on_nc_calc_size(Window& w, RECT* rect)
{
    if (rect)
        *rect = to_RECT(default_client_rect(w, rect_from(*rect)));
    return 0;
}

LRESULT on_nc_activate(Window& w, bool active)
{
    w.is_frame_active = active;
    redraw_frame(w);
    note_icon_title(w, TitleChange::Redrawn);
    return TRUE;
}

LRESULT on_activate(Window& w, WORD state, bool minimized)
{
    if (state != WA_INACTIVE && !minimized)
        SetFocus(w.hwnd);
    return 0;
}

LRESULT on_set_cursor(Window& w, HWND target, int hit, UINT mouse_message)
{
    if (w.is_child())
        if (Window* parent = window_of(w.parent))
            if (send_to(*parent, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hit), mouse_message)))
                return TRUE;
    // A parent asked about a child's cursor leaves the choice to the child.
    if (target != w.hwnd)
        return FALSE;
    return set_cursor_for_hit(w, hit) ? TRUE : FALSE;
}

LRESULT on_mouse_activate(Window& w, HWND top, int hit, UINT mouse_message)
{
    if (w.is_child())
        if (Window* parent = window_of(w.parent))
            if (LRESULT r = send_to(*parent, WM_MOUSEACTIVATE, top, MAKELONG(static_cast<WORD>(hit), mouse_message)))
                return r;
    return MA_ACTIVATE;
}

LRESULT on_window_pos_changed(Window& w, const WINDOWPOS* pos)
{
    if (!pos)
        return 0;
    if (!(pos->flags & SWP_NOSIZE)) {
        WPARAM kind = (w.style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        send_to(w, WM_SIZE, kind, MAKELONG(w.client.width(), w.client.height()));
    }
    if (Window* still = window_of(pos->hwnd); still && !(pos->flags & SWP_NOMOVE)) {
        Rect c = still->client.offset(still->rect.left, still->rect.top);
        send_to(*still, WM_MOVE, 0, MAKELONG(static_cast<WORD>(c.left), static_cast<WORD>(c.top)));
    }
    return 0;
}

LRESULT on_nc_button_down(Window& w, int hit, POINT screen)
{
    LPARAM where = MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    switch (hit) {
    case HTCAPTION: return send_to(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, where);
    case HTSYSMENU:
    case HTMENU: return send_to(w, WM_SYSCOMMAND, SC_MOUSEMENU + static_cast<WPARAM>(hit), where);
    case HTMINBUTTON: return track_box_click(w, hit) ? send_to(w, WM_SYSCOMMAND, SC_MINIMIZE, where) : 0;
    case HTMAXBUTTON:
        if (!track_box_click(w, hit))
            return 0;
        return send_to(w, WM_SYSCOMMAND, (w.style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, where);
    case HTVSCROLL: return send_to(w, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, where);
    case HTHSCROLL: return send_to(w, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, where);
    }
    if (hit >= HTSIZEFIRST && hit <= HTSIZELAST)
        return send_to(w, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTSIZEFIRST + 1), where);
    return 0;
}

// A double click on the caption maximizes or restores, on the system-menu
// box it closes; anywhere else it counts as a second press.
LRESULT on_nc_double_click(Window& w, int hit, POINT screen)
{
    LPARAM where = MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    if (hit == HTCAPTION && (w.style & WS_MAXIMIZEBOX))
        return send_to(w, WM_SYSCOMMAND, (w.style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, where);
    if (hit == HTSYSMENU && (w.style & WS_SYSMENU))
        return send_to(w, WM_SYSCOMMAND, SC_CLOSE, where);
    if (hit == HTCAPTION || hit == HTSYSMENU)
        return 0;
    return on_nc_button_down(w, hit, screen);
}

LRESULT on_sys_command(Window& w, WPARAM command, LPARAM where)
{
    switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE: track_move_size(w, command, MAKEPOINT(where)); return 0;
    case SC_MINIMIZE: ShowWindow(w.hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(w.hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(w.hwnd, SW_RESTORE); return 0;
    case SC_CLOSE: send_to(w, WM_CLOSE, 0, 0); return 0;
    case SC_VSCROLL:
    case SC_HSCROLL: track_window_scroll_bar(w, command, MAKEPOINT(where)); return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU: track_menu(w.hwnd, command, where); return 0;
    }
    return 0;
}

// Alt+F4 closes the top-level window; Alt pressed and released with no
// other key pressed in between, or F10, opens its menu bar.
LRESULT on_sys_key(Window& w, UINT message, WPARAM key, LPARAM flags)
{
    bool alt_held = (flags & 0x20000000) != 0;
    Window* top = top_level_of(&w);
    if (message == WM_SYSKEYDOWN) {
        if (key == VK_F4 && alt_held)
            send_to(*top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if ((key == VK_MENU || key == VK_F10) && last_key_pressed() == key)
        send_to(*top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

// Alt and a character open the menu bar at the item of that letter; a
// character typed without Alt (to an active window without the focus) opens
// nothing.
LRESULT on_sys_char(Window& w, WPARAM ch, LPARAM flags)
{
    if (!(flags & 0x20000000))
        return 0;
    Window* top = top_level_of(&w);
    send_to(*top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
    return 0;
}

} // namespace
} // namespace platform

using namespace platform;

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    Window* found = window_of(hwnd);
    if (!found)
        return 0;
    Window& w = *found;
    POINT at = MAKEPOINT(lparam);
    // WM_SETCURSOR and WM_MOUSEACTIVATE: the hit code and the mouse message.
    int hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lparam)));
    UINT mouse_message = HIWORD(static_cast<DWORD>(lparam));
    switch (message) {
    case WM_NCCREATE: init_window_scroll_bars(w); return TRUE;
    case WM_NCCALCSIZE: return on_nc_calc_size(w, static_cast<RECT*>(lparam_to_pointer(lparam)));
    case WM_NCHITTEST: return nonclient_hit_test(w, at);
    case WM_NCPAINT: paint_nonclient_now(w); return 0;
    case WM_NCACTIVATE: return on_nc_activate(w, wparam != 0);
    case WM_NCLBUTTONDOWN: return on_nc_button_down(w, static_cast<int16_t>(wparam), at);
    case WM_NCLBUTTONDBLCLK: return on_nc_double_click(w, static_cast<int16_t>(wparam), at);
    case WM_ACTIVATE: return on_activate(w, wparam, HIWORD(static_cast<DWORD>(lparam)) != 0);
    case WM_SETTEXT: return on_set_text(w, lparam_to_text(lparam));
    case WM_GETTEXT: return copy_text_out(w.text, static_cast<char*>(lparam_to_pointer(lparam)), lparam_buffer_room(lparam, wparam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w.text.size());
    case WM_PAINT: paint_default(w); return 0;
    case WM_ICONERASEBKGND:
    case WM_ERASEBKGND: return erase_background(w, static_cast<HDC>(wparam));
    case WM_SETREDRAW: set_redraw(w, wparam != 0); return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_SETCURSOR: return on_set_cursor(w, wparam, hit, mouse_message);
    case WM_MOUSEACTIVATE: return on_mouse_activate(w, wparam, hit, mouse_message);
    case WM_WINDOWPOSCHANGED: return on_window_pos_changed(w, static_cast<const WINDOWPOS*>(lparam_to_pointer(lparam)));
    case WM_SYSCOMMAND: return on_sys_command(w, wparam, lparam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return on_sys_key(w, message, wparam, lparam);
    case WM_SYSCHAR: return on_sys_char(w, wparam, lparam);
    case WM_CTLCOLOR: return default_control_colors(static_cast<HDC>(wparam), HIWORD(static_cast<DWORD>(lparam)));
    case WM_QUERYDRAGICON: return w.window_class->icon;
    case WM_PAINTICON: paint_default(w); return 0;
    }
    return 0;
}
