// The MDI client's scroll bars: a client made with WS_HSCROLL or WS_VSCROLL
// shows a bar while its visible children reach past its client area on that
// side, and scrolling moves the children.
//
// The range runs from the farthest reach left (or up) of the children, as a
// negative number, to the farthest reach right (or down) past the client
// area; the position 0 is the view at the time of the reckoning. Every move
// or size of a child reckons again, except the moves that scrolling makes.
// While a child is maximized no bar shows.
#include <algorithm>

#include "user/controls/mdi_client.h"
#include "user/window.h"

namespace platform {
namespace {

bool s_is_scrolling = false;

void set_bar(HWND client, int bar, int min, int max)
{
    SetScrollRange(client, bar, min, max, TRUE);
    SetScrollPos(client, bar, 0, TRUE);
}

// One reckoning; a bar that comes or goes changes the client area, so the
// caller reckons twice.
void reckon(HWND client)
{
    MdiClient* c = mdi_client_of(client);
    Window* w = window_of(client);
    if (!c || !w)
        return;
    int width = w->client.width(), height = w->client.height();
    Rect reach{0, 0, width, height};
    bool has_maximized = false;
    for (HWND h : mdi_children_in_z_order(*c, false)) {
        Window* child = window_of(h);
        has_maximized = has_maximized || (child->style & WS_MAXIMIZE);
        reach = {std::min(reach.left, child->rect.left), std::min(reach.top, child->rect.top),
                 std::max(reach.right, child->rect.right), std::max(reach.bottom, child->rect.bottom)};
    }
    if (has_maximized)
        reach = {0, 0, width, height};
    if (c->style & WS_HSCROLL)
        set_bar(client, SB_HORZ, reach.left, reach.right - width);
    if ((c = mdi_client_of(client)) && (c->style & WS_VSCROLL))
        set_bar(client, SB_VERT, reach.top, reach.bottom - height);
}

int scrolled_position(HWND client, int bar, WPARAM code, int thumb)
{
    int min = 0, max = 0;
    GetScrollRange(client, bar, &min, &max);
    int pos = GetScrollPos(client, bar);
    RECT r;
    GetClientRect(client, &r);
    int page = bar == SB_HORZ ? r.right : r.bottom;
    int line = GetSystemMetrics(SM_CYCAPTION) / 2;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = min; break;
    case SB_BOTTOM: pos = max; break;
    }
    return std::clamp(pos, min, std::max(min, max));
}

} // namespace

void update_mdi_scroll_bars(HWND client)
{
    MdiClient* c = mdi_client_of(client);
    if (s_is_scrolling || !c || !(c->style & (WS_HSCROLL | WS_VSCROLL)))
        return;
    reckon(client);
    reckon(client);
}

void scroll_mdi_client(HWND client, int bar, WPARAM code, int thumb)
{
    int old = GetScrollPos(client, bar);
    int pos = scrolled_position(client, bar, code, thumb);
    if (pos == old || s_is_scrolling)
        return;
    s_is_scrolling = true;
    SetScrollPos(client, bar, pos, TRUE);
    if (bar == SB_HORZ)
        ScrollWindow(client, old - pos, 0, nullptr, nullptr);
    else
        ScrollWindow(client, 0, old - pos, nullptr, nullptr);
    UpdateWindow(client);
    s_is_scrolling = false;
}

} // namespace platform
