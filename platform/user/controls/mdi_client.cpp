// The "MDIClient" window class: the child of an MDI frame that creates,
// activates, maximizes, restores, cycles and destroys the MDI children.
//
// The client learns of every child that goes, by WM_MDIDESTROY or by a
// plain DestroyWindow, from WM_PARENTNOTIFY(WM_DESTROY), sent while the child
// still lives; forget_child then renumbers the ids, passes the activation on
// and updates the menus. A button pressed anywhere over a child reaches the
// client as WM_PARENTNOTIFY too and activates that child.
#include "user/controls/mdi_client.h"

#include <algorithm>
#include <map>

#include "user/window.h"
#include "user/window_layout.h"

namespace platform {
namespace {

// One record for each client window. A std::map keeps its elements in place, so a pointer to one
// record survives adding or erasing others.
std::map<HWND, MdiClient>& clients()
{
    static std::map<HWND, MdiClient> s_clients;
    return s_clients;
}

bool is_listed(const MdiClient& c, HWND child) { return std::find(c.children.begin(), c.children.end(), child) != c.children.end(); }

bool frame_is_active(const MdiClient& c) { return GetActiveWindow() == c.frame; }

LRESULT on_create(HWND hwnd, const CREATESTRUCT* cs)
{
    MdiClient c;
    c.hwnd = hwnd;
    c.frame = GetParent(hwnd);
    // Without a CREATESTRUCT or a CLIENTCREATESTRUCT the fields keep their zero defaults: no
    // window menu and ids from 0.
    c.style = cs ? static_cast<DWORD>(cs->style) : 0;
    if (const auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr) {
        c.window_menu = ccs->hWindowMenu;
        c.first_id = ccs->idFirstChild;
    }
    // The record must be stored before the scroll bars are updated, because that call gets just
    // the handle.
    clients()[hwnd] = c;
    update_mdi_scroll_bars(hwnd);
    return 0;
}

void on_destroy(HWND hwnd)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c)
        return;
    // The menu items go first, while the record that says which ones were added still exists.
    remove_mdi_menu_items(*c);
    clients().erase(hwnd);
}

// The style a child gets: without MDIS_ALLCHILDSTYLES, a visible overlapped
// child that keeps only the minimized, maximized and scroll-bar bits asked.
DWORD child_style(const MdiClient& c, DWORD asked)
{
    constexpr DWORD standard = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // With this style the caller's bits stand as given, so a child asked for without WS_VISIBLE
    // stays hidden and on_mdi_create doesn't activate it.
    if (c.style & MDIS_ALLCHILDSTYLES)
        return asked | WS_CHILD;
    return standard | WS_VISIBLE | (asked & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
}

LRESULT on_mdi_create(HWND hwnd, MDICREATESTRUCT* mcs)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c || !mcs)
        return 0;
    DWORD style = child_style(*c, static_cast<DWORD>(mcs->style));
    // A child that comes while the active one is maximized comes maximized.
    if (c->active && IsZoomed(c->active) && (style & WS_MAXIMIZEBOX))
        style = (style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    Rect place = default_mdi_child_rect(*c);
    // x alone decides for both coordinates, and cx for both sizes: with x CW_USEDEFAULT and y 40,
    // the 40 is ignored and place.top is used.
    int x = mcs->x == CW_USEDEFAULT ? place.left : mcs->x;
    int y = mcs->x == CW_USEDEFAULT ? place.top : mcs->y;
    int width = mcs->cx == CW_USEDEFAULT ? place.width() : mcs->cx;
    int height = mcs->cx == CW_USEDEFAULT ? place.height() : mcs->cy;
    // The id matches the slot the child is about to take: with first_id 100 and three children it
    // is 103, for children[3].
    WORD id = static_cast<WORD>(c->first_id + c->children.size());
    HWND child = CreateWindow(mcs->szClass, mcs->szTitle, style, x, y, width, height, hwnd, id, mcs->hOwner, mcs);
    // Creating the child runs its window procedure, which may destroy the client, so the record is
    // looked up again.
    if (!child || !(c = mdi_client_of(hwnd)))
        return 0;
    // Until this point the child isn't listed, and the handlers that check is_listed ignore it;
    // that is why the activation is done explicitly below.
    c->children.push_back(child);
    if (IsWindowVisible(child))
        activate_mdi_child(hwnd, child);
    if ((c = mdi_client_of(hwnd)))
        refresh_window_menu(*c);
    update_mdi_scroll_bars(hwnd);
    return IsWindow(child) ? child : 0;
}

// The child that gets the activation when `leaving` goes: the next visible
// one in z-order.
HWND successor_of(const MdiClient& c, HWND leaving)
{
    // Disabled children count here too. With no other visible child the result is 0, which
    // activate_mdi_child takes as no active child.
    for (HWND h : mdi_children_in_z_order(c, false))
        if (h != leaving)
            return h;
    return 0;
}

// WM_MDIDESTROY leads here twice, first directly and then through the WM_PARENTNOTIFY that
// DestroyWindow causes; the second call finds the child unlisted and does nothing.
void forget_child(HWND hwnd, HWND child)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c || !is_listed(*c, child))
        return;
    if (c->active == child) {
        // Marks the child so that activate_mdi_child, when handing on a maximized state, doesn't
        // restore a window that is about to go.
        c->leaving = child;
        activate_mdi_child(hwnd, successor_of(*c, child));
    }
    // The windows told of the activation may have destroyed the client or already removed this
    // child.
    if (!(c = mdi_client_of(hwnd)) || !is_listed(*c, child))
        return;
    c->leaving = 0;
    // A handler may have made the child active again in the meantime; active must not name a child
    // that leaves the list.
    if (c->active == child)
        c->active = 0;
    // The last child takes the id that is freed, so the ids stay contiguous.
    auto at = std::find(c->children.begin(), c->children.end(), child);
    size_t index = static_cast<size_t>(at - c->children.begin());
    // With first_id 100 and children A, B, C, D, removing B moves D to slot 1 with id 101 and
    // leaves A, D, C. If the last child goes, no id changes.
    if (index + 1 < c->children.size()) {
        *at = c->children.back();
        SetWindowWord(*at, GWW_ID, static_cast<WORD>(c->first_id + index));
    }
    c->children.pop_back();
    sync_frame_menu(*c);
    refresh_window_menu(*c);
    update_mdi_scroll_bars(hwnd);
}

LRESULT on_mdi_destroy(HWND hwnd, HWND child)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c || !is_listed(*c, child))
        return 0;
    // The activation passes on while the child is still a whole window, before its destruction
    // starts.
    forget_child(hwnd, child);
    DestroyWindow(child);
    return 0;
}

LRESULT on_mdi_activate(HWND hwnd, HWND child)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (c && is_listed(*c, child))
        activate_mdi_child(hwnd, child);
    return 0;
}

LRESULT on_mdi_get_active(HWND hwnd)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c || !c->active)
        return 0;
    // The handle is in the low word and the maximized flag in the high word.
    return MAKELONG(c->active, IsZoomed(c->active) ? TRUE : FALSE);
}

LRESULT on_mdi_show(HWND hwnd, HWND child, int command)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c || !is_listed(*c, child))
        return 0;
    ShowWindow(child, command);
    // Showing the child can run code that destroys the client, so the earlier pointer isn't used
    // again.
    if ((c = mdi_client_of(hwnd)))
        sync_frame_menu(*c);
    return 0;
}

// WM_MDINEXT: the next child comes up and the one it starts from goes to the
// bottom, so that going on visits every child; the previous one is the
// bottom child.
LRESULT on_mdi_next(HWND hwnd, HWND from, bool previous)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c)
        return 0;
    if (!from)
        from = c->active;
    // Disabled children are skipped, so a starting child that is itself hidden or disabled isn't
    // found and nothing happens.
    std::vector<HWND> order = mdi_children_in_z_order(*c, true);
    auto at = std::find(order.begin(), order.end(), from);
    if (order.size() < 2 || at == order.end())
        return 0;
    // From A in the order A, B, C, next activates B and leaves B, C, A, so the following step
    // reaches C. Previous raises C to give C, A, B, where the raise alone turns the order.
    HWND to = previous ? order.back() : (at + 1 == order.end() ? order.front() : *(at + 1));
    if (to == from)
        return 0;
    activate_mdi_child(hwnd, to);
    if (!previous && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

LRESULT on_mdi_set_menu(HWND hwnd, bool refresh_only, HMENU frame_menu, HMENU window_menu)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c)
        return 0;
    HMENU old = GetMenu(c->frame);
    if (refresh_only) {
        refresh_window_menu(*c);
        return old;
    }
    // The items must leave the old menus before window_menu and the frame's menu change;
    // afterwards the record would point at the new ones.
    remove_mdi_menu_items(*c);
    if (window_menu)
        c->window_menu = window_menu;
    if (frame_menu)
        SetMenu(c->frame, frame_menu);
    if (!(c = mdi_client_of(hwnd)))
        return old;
    // Puts the maximized child's items and the window list into the menus now in use.
    sync_frame_menu(*c);
    refresh_window_menu(*c);
    return old;
}

LRESULT on_parent_notify(HWND hwnd, WORD event, LPARAM lparam)
{
    switch (event) {
    // The low word holds the window being destroyed; forget_child ignores it unless it is a listed
    // child.
    case WM_DESTROY: forget_child(hwnd, LOWORD(static_cast<DWORD>(lparam))); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        POINT at = MAKEPOINT(lparam);
        // This finds the client's direct child even when the press hit a control inside it, and
        // returns the client itself over empty space.
        HWND child = ChildWindowFromPoint(hwnd, at);
        MdiClient* c = mdi_client_of(hwnd);
        if (c && child != hwnd && is_listed(*c, child) && child != c->active)
            activate_mdi_child(hwnd, child);
        return 0;
    }
    }
    return 0;
}

void on_set_focus(HWND hwnd)
{
    // The client passes the focus on to its active child, but keeps it when that child is
    // minimized or there is none.
    MdiClient* c = mdi_client_of(hwnd);
    if (c && c->active && !IsIconic(c->active))
        SetFocus(c->active);
}

// A maximized child follows the client's size.
void on_size(HWND hwnd)
{
    MdiClient* c = mdi_client_of(hwnd);
    if (!c)
        return;
    // Goes through a copy, since resizing a child runs its code and that may change the list; a
    // child gone by then has no Window and is skipped.
    for (HWND child : std::vector<HWND>(c->children))
        if (Window* w = window_of(child); w && (w->style & WS_MAXIMIZE)) {
            Rect r = maximized_rect(*w);
            SetWindowPos(child, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    update_mdi_scroll_bars(hwnd);
}

} // namespace

// The pointer is good until the record is erased, so callers look it up again after a call that
// may run other windows' code.
MdiClient* mdi_client_of(HWND client)
{
    auto found = clients().find(client);
    if (found == clients().end())
        return nullptr;
    // A record outlives its window only when the window's WM_DESTROY never
    // reached the class; a new window under the same handle is no client.
    Window* w = window_of(client);
    if (!w || w->window_class->proc != MDIClientWndProc) {
        clients().erase(found);
        return nullptr;
    }
    return &found->second;
}

MdiClient* mdi_client_of_child(HWND child)
{
    Window* w = window_of(child);
    if (!w || !w->is_child())
        return nullptr;
    MdiClient* c = mdi_client_of(w->parent);
    // A child still inside its CreateWindow call isn't listed yet and gives nullptr.
    return c && is_listed(*c, child) ? c : nullptr;
}

void mdi_child_visibility_changed(HWND client, HWND child)
{
    MdiClient* c = mdi_client_of(client);
    if (!c || !is_listed(*c, child))
        return;
    bool is_visible = IsWindowVisible(child) != FALSE;
    // An active child that is hidden gives way to the next visible one, or to none if it was the
    // last.
    if (!is_visible && c->active == child)
        activate_mdi_child(client, successor_of(*c, child));
    else if (is_visible && !c->active)
        activate_mdi_child(client, child);
    if ((c = mdi_client_of(client))) {
        refresh_window_menu(*c);
        sync_frame_menu(*c);
    }
    update_mdi_scroll_bars(client);
}

std::vector<HWND> mdi_children_in_z_order(const MdiClient& c, bool skip_disabled)
{
    std::vector<HWND> out;
    Window* client = window_of(c.hwnd);
    if (!client)
        return out;
    // The order comes from the window's own child list, as c.children is in id order; is_listed
    // leaves out children of the client that aren't MDI children.
    for (HWND h : client->children)
        if (Window* w = window_of(h); w && is_listed(c, h) && (w->style & WS_VISIBLE) && !w->is_destroying &&
                                       !(skip_disabled && (w->style & WS_DISABLED)))
            out.push_back(h);
    return out;
}

void activate_mdi_child(HWND client, HWND child)
{
    MdiClient* c = mdi_client_of(client);
    if (!c || c->active == child)
        return;
    HWND old = c->active;
    // Read before any message goes out, because the handlers may change the old child's state.
    bool hands_on_maximized = old && child && IsZoomed(old);
    // Set before the old child is told, so that a handler asking for the active child gets the new
    // one and a nested activation shows up in the check below.
    c->active = child;
    // Both children get the same pair: the one activated in the low word, the one deactivated in
    // the high word.
    LPARAM pair = MAKELONG(child, old);
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, pair);
    }
    // Stops when the client is gone, a handler has activated another child, or the new child is 0
    // or destroyed. Deactivating to none therefore ends here.
    if (!(c = mdi_client_of(client)) || c->active != child || !IsWindow(child)) {
        if (c)
            refresh_window_menu(*c);
        return;
    }
    // With A maximized and B activated, B is maximized and then A restored, unless A is the child
    // that is leaving.
    if (hands_on_maximized) {
        if (!IsZoomed(child))
            ShowWindow(child, SW_SHOWMAXIMIZED);
        if (IsWindow(old) && old != c->leaving)
            ShowWindow(old, SW_RESTORE);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(c = mdi_client_of(client)) || !IsWindow(child))
        return;
    bool frame_active = frame_is_active(*c);
    // The child's caption shows as active only while the frame is the active window.
    SendMessage(child, WM_NCACTIVATE, frame_active ? TRUE : FALSE, 0);
    // The focus first, so that the child may pass it on to one of its own
    // windows when it hears that it is active.
    HWND focus = GetFocus();
    // Focus already on the child or inside it stays where it is.
    if (frame_active && IsWindow(child) && focus != child && !IsChild(child, focus))
        SetFocus(child);
    if (IsWindow(child))
        SendMessage(child, WM_MDIACTIVATE, TRUE, pair);
    if ((c = mdi_client_of(client))) {
        sync_frame_menu(*c);
        refresh_window_menu(*c);
    }
}

LRESULT CALLBACK MDIClientWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Used by the messages whose lparam is a structure, WM_CREATE and WM_MDICREATE.
    void* pointer = lparam_to_pointer(lparam);
    switch (message) {
    case WM_CREATE: return on_create(hwnd, static_cast<const CREATESTRUCT*>(pointer));
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_MDICREATE: return on_mdi_create(hwnd, static_cast<MDICREATESTRUCT*>(pointer));
    case WM_MDIDESTROY: return on_mdi_destroy(hwnd, wparam);
    case WM_MDIACTIVATE: return on_mdi_activate(hwnd, wparam);
    case WM_MDIGETACTIVE: return on_mdi_get_active(hwnd);
    case WM_MDIMAXIMIZE: return on_mdi_show(hwnd, wparam, SW_SHOWMAXIMIZED);
    case WM_MDIRESTORE: return on_mdi_show(hwnd, wparam, SW_RESTORE);
    case WM_MDINEXT: return on_mdi_next(hwnd, wparam, lparam != 0);
    case WM_MDICASCADE: return cascade_mdi_children(hwnd, wparam);
    case WM_MDITILE: return tile_mdi_children(hwnd, wparam);
    case WM_MDIICONARRANGE: ArrangeIconicWindows(hwnd); return 0;
    case WM_MDISETMENU:
        // The low word is the frame's new menu and the high word the new window menu; 0 in either
        // leaves that one as it is.
        return on_mdi_set_menu(hwnd, wparam != 0, LOWORD(static_cast<DWORD>(lparam)), HIWORD(static_cast<DWORD>(lparam)));
    case WM_PARENTNOTIFY: return on_parent_notify(hwnd, wparam, lparam);
    case WM_SETFOCUS: on_set_focus(hwnd); return 0;
    case WM_SIZE: on_size(hwnd); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The thumb position is read as a signed word, so 0xFFF6 means -10.
        scroll_mdi_client(hwnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wparam,
                          static_cast<int16_t>(LOWORD(static_cast<DWORD>(lparam))));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace platform
