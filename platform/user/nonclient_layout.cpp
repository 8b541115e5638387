// The parts of the non-client area, and the hit test over them.
//
// From the outside in: the frame (a sizing frame of SM_CXFRAME, a dialog
// frame of SM_CXDLGFRAME, or a one-pixel border), the caption bar of
// SM_CYCAPTION with its line below (system-menu box on the left, minimize and
// maximize boxes on the right, each SM_CXSIZE wide), the menu bar, then the
// client area with the window's scroll bars on its right and bottom edges.
// A minimized window is all icon: its client area, which answers the hit
// test as caption, so that it can be dragged.
#include <algorithm>

#include "user/menu_bar.h"
#include "user/nonclient.h"

namespace platform {

bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

int frame_width(DWORD style, DWORD ex_style)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

NonclientLayout nonclient_layout(const Window& w, int width, int height)
{
    NonclientLayout l;
    l.window = {0, 0, width, height};
    if (w.style & WS_MINIMIZE) {
        l.client = l.window; // the icon
        return l;
    }
    l.frame = frame_width(w.style, w.ex_style);
    l.is_thick_frame = (w.style & WS_THICKFRAME) != 0;
    Rect inside = l.window.inflate(-l.frame, -l.frame);
    if (has_caption(w.style)) {
        int bar = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
        // The bar, then the one-pixel line that parts it from what follows.
        int top = inside.top;
        l.caption = {inside.left, top, inside.right, top + bar - 1};
        int box = GetSystemMetrics(SM_CXSIZE);
        int right = l.caption.right;
        if (w.style & WS_SYSMENU)
            l.system_box = {l.caption.left, l.caption.top, l.caption.left + box, l.caption.bottom};
        if (w.style & WS_MAXIMIZEBOX) {
            l.maximize_box = {right - box, l.caption.top, right, l.caption.bottom};
            right -= box + 1;
        }
        if (w.style & WS_MINIMIZEBOX)
            l.minimize_box = {right - box, l.caption.top, right, l.caption.bottom};
        inside.top = l.caption.bottom + 1; // the line under the caption
    }
    if (!w.is_child() && w.menu) {
        int bar = menu_bar_height(w.hwnd, w.menu, inside.width());
        if (bar > 0) {
            l.menu_bar = {inside.left, inside.top, inside.right, inside.top + bar};
            inside.top += bar;
        }
    }
    bool has_v = (w.style & WS_VSCROLL) != 0;
    bool has_h = (w.style & WS_HSCROLL) != 0;
    int v_width = GetSystemMetrics(SM_CXVSCROLL);
    int h_height = GetSystemMetrics(SM_CYHSCROLL);
    if (has_v && inside.width() >= v_width) {
        l.vscroll = {inside.right - v_width, inside.top, inside.right, inside.bottom - (has_h ? h_height : 0)};
        inside.right -= v_width;
    }
    if (has_h && inside.height() >= h_height) {
        l.hscroll = {inside.left, inside.bottom - h_height, inside.right, inside.bottom};
        inside.bottom -= h_height;
    }
    if (!l.vscroll.is_empty() && !l.hscroll.is_empty())
        l.size_box = {l.hscroll.right, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
    inside.right = std::max(inside.right, inside.left);
    inside.bottom = std::max(inside.bottom, inside.top);
    l.client = inside;
    return l;
}

Rect default_client_rect(const Window& w, const Rect& window_rect)
{
    NonclientLayout l = nonclient_layout(w, window_rect.width(), window_rect.height());
    return l.client.offset(window_rect.left, window_rect.top);
}

int nonclient_hit_test(const Window& w, POINT screen)
{
    Rect outer = window_rect_on_screen(w);
    if (!outer.contains(screen.x, screen.y))
        return HTNOWHERE;
    int x = screen.x - outer.left;
    int y = screen.y - outer.top;
    NonclientLayout l = nonclient_layout(w, outer.width(), outer.height());
    if (w.style & WS_MINIMIZE)
        return HTCAPTION;
    if (l.client.contains(x, y))
        return HTCLIENT;
    if (l.system_box.contains(x, y))
        return HTSYSMENU;
    if (l.minimize_box.contains(x, y))
        return HTMINBUTTON;
    if (l.maximize_box.contains(x, y))
        return HTMAXBUTTON;
    if (l.caption.contains(x, y))
        return HTCAPTION;
    if (l.menu_bar.contains(x, y))
        return HTMENU;
    if (l.vscroll.contains(x, y))
        return HTVSCROLL;
    if (l.hscroll.contains(x, y))
        return HTHSCROLL;
    if (l.size_box.contains(x, y))
        return l.is_thick_frame ? HTGROWBOX : HTNOWHERE;
    if (!l.is_thick_frame)
        return l.frame > 0 ? HTBORDER : HTNOWHERE;
    // The sizing frame: corners reach a caption's height along each edge.
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    bool left = x < l.frame, right = x >= outer.width() - l.frame;
    bool top = y < l.frame, bottom = y >= outer.height() - l.frame;
    bool near_left = x < corner, near_right = x >= outer.width() - corner;
    bool near_top = y < corner, near_bottom = y >= outer.height() - corner;
    if ((top && near_left) || (left && near_top))
        return HTTOPLEFT;
    if ((top && near_right) || (right && near_top))
        return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom))
        return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTBORDER;
}

} // namespace platform
