// SetWindowPos and what stands on it: MoveWindow, ShowWindow with every SW_
// command, BringWindowToTop, OpenIcon; window and client rectangles and the
// conversions between coordinates; windows under a point.
//
// SetWindowPos sends WM_WINDOWPOSCHANGING (the window may change the
// WINDOWPOS), moves, sizes, reorders, shows or hides, and sends
// WM_WINDOWPOSCHANGED, from which DefWindowProc sends WM_MOVE and WM_SIZE.
// ShowWindow sends WM_SHOWWINDOW before a window appears or disappears.
// Without SWP_NOACTIVATE, a top-level window raised or shown is activated,
// and a child window hears WM_CHILDACTIVATE.
// A minimized window is an icon of SM_CXICON x SM_CYICON at the bottom left
// of its parent; SW_RESTORE puts it back at `normal_rect`.
#include <algorithm>

#include "display/display.h"
#include "user/desktop_hooks.h"
#include "user/focus.h"
#include "user/icon_titles.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/window.h"
#include "user/window_layout.h"

namespace platform {
namespace {

// Changes only the parent's `children` list and, for a top-level window raised to the top, tells
// the desktop. Repainting is left to SetWindowPos.
void move_in_z_order(Window& w, HWND insert_after)
{
    Window* parent = window_of(w.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    // Taken out first so that the window is never listed twice. With [A, B, C], putting C after A
    // gives [A, B] and then [A, C, B].
    std::erase(list, w.hwnd);
    // The topmost and not-topmost requests are treated as a plain raise; no separate topmost layer
    // is kept in this list.
    bool to_top = insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST;
    if (to_top)
        list.insert(list.begin(), w.hwnd);
    else if (insert_after == HWND_BOTTOM)
        list.push_back(w.hwnd);
    else {
        // If insert_after is not a sibling in this list, the window goes to the bottom.
        auto at = std::find(list.begin(), list.end(), insert_after);
        list.insert(at == list.end() ? list.end() : at + 1, w.hwnd);
    }
    if (!to_top || parent != &desktop_window())
        return;
    desktop_top_level_raised(w.hwnd);
    // Windows owned by a top-level window stay above it, in their order.
    std::vector<HWND> owned;
    // Collected before any is moved, because changing the list would invalidate this loop's
    // iterators.
    for (HWND h : list)
        if (Window* o = window_of(h); o && o->owner == w.hwnd)
            owned.push_back(h);
    // Going backwards keeps their order. With [W, P, X, Q], where W owns P and Q, Q moves to the
    // front, then P, giving [P, Q, W, X].
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        std::erase(list, *it);
        list.insert(list.begin(), *it);
    }
    // The desktop hears the raises in the same backward order, after that of the owner, so the
    // last one raised is the topmost here too.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        desktop_top_level_raised(*it);
}

// The area a child covered in its parent's client coordinates.
void expose_in_parent(Window& w, const Rect& rect_in_parent)
{
    Window* parent = window_of(w.parent);
    // A top-level window stops here: it has pixels of its own, and nothing of the desktop window
    // is invalidated for it.
    if (!parent || !w.is_child())
        return;
    invalidate_window(*parent, rect_in_parent, true, InvalidateChildren::Yes);
}

void tell_display(Window& w)
{
    // Children are drawn on the surface of their top-level window, so the display is told about
    // the latter only. SetWindowPos makes the surface before it calls this.
    if (w.is_child() || !w.surface)
        return;
    if (is_shown(w))
        display().show_window(w.hwnd, w.rect, surface_of(w));
    else
        display().hide_window(w.hwnd);
    // Reported on every call, not only for icons, so that a restored or hidden window also stops
    // counting as an icon on the desktop.
    if (w.parent == desktop_window().hwnd)
        desktop_top_level_icon(w.hwnd, is_shown(w) && (w.style & WS_MINIMIZE), w.rect.left, w.rect.top);
}

// A new icon takes the first slot that no other icon of its parent covers;
// on the screen, no icon of another program either.
Rect icon_rect(const Window& w)
{
    Window* parent = window_of(w.parent);
    if (!parent)
        return icon_slot_rect(nullptr, 0);
    for (int index = 0;; ++index) {
        Rect slot = icon_slot_rect(parent, index);
        bool is_taken = false;
        // Hidden minimized siblings hold their slots as well, since only WS_MINIMIZE is tested.
        // The window itself is skipped, so its present place does not block a slot.
        for (HWND h : parent->children)
            if (Window* sibling = window_of(h); sibling && sibling != &w && (sibling->style & WS_MINIMIZE) &&
                                                !sibling->rect.intersect(slot).is_empty())
                is_taken = true;
        if (parent == &desktop_window() &&
            desktop_icon_of_other_program_in(slot.left, slot.top, slot.right, slot.bottom))
            is_taken = true;
        // Ends the search when the rows run off the top, even if that slot is taken. In an area
        // 100 high with a row spacing of 75 and icons of 32, row 0 has its top at 46 and row 1 at
        // -29, where the search stops.
        if (!is_taken || slot.top < 0)
            return slot;
    }
}

// SWP_FRAMECHANGED makes SetWindowPos ask for the client rectangle even when the size stays the
// same. ShowWindow changes the minimize and maximize bits before calling this, and the frame
// depends on the new state.
void place(HWND hwnd, const Rect& r, UINT flags)
{
    SetWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), flags | SWP_NOZORDER | SWP_FRAMECHANGED);
}

} // namespace

Rect maximized_rect(Window& w)
{
    // The record is filled in before it is sent, so a window that ignores the message gets the
    // proposed place and size.
    MINMAXINFO info = default_min_max_info(w);
    send_to(w, WM_GETMINMAXINFO, 0, pointer_to_lparam(&info));
    return {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y};
}

Rect icon_slot_rect(const Window* parent, int index)
{
    int area_width = parent ? parent->client.width() : GetSystemMetrics(SM_CXSCREEN);
    int bottom = parent ? parent->client.height() : GetSystemMetrics(SM_CYSCREEN);
    int size = GetSystemMetrics(SM_CXICON);
    int spacing_x = GetSystemMetrics(SM_CXICONSPACING);
    int spacing_y = GetSystemMetrics(SM_CYICONSPACING);
    // At least one column, so that a parent narrower than the spacing does not cause a division by
    // zero below.
    int per_row = std::max(1, area_width / spacing_x);
    int left = (index % per_row) * spacing_x + (spacing_x - size) / 2;
    // Rows are counted from the bottom, and the icon is centred in its cell. In an area of 640 x
    // 480 with spacings of 75 and icons of 32, a row holds 8; index 9 is column 1 of the second
    // row, with left = 75 + 21 = 96 and top = 480 - 150 + 21 = 351.
    int top = bottom - (index / per_row + 1) * spacing_y + (spacing_y - size) / 2;
    return {left, top, left + size, top + size};
}

bool is_shown(const Window& w)
{
    // Climbs up to and including the desktop window, whose own parent handle finds no window and
    // ends the loop.
    for (const Window* p = &w; p; p = window_of(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool recalc_client(Window& w)
{
    // Kept aside because w may be freed while its procedure handles the message; only the handle
    // can be used to check.
    HWND hwnd = w.hwnd;
    RECT r = to_RECT(w.rect);
    send_to(w, WM_NCCALCSIZE, FALSE, pointer_to_lparam(&r));
    if (!window_of(hwnd))
        return false;
    Rect client = rect_from(r);
    // An answer with its edges crossed becomes an empty rectangle, so width and height never go
    // below 0.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    // The message works in the parent's coordinates, while `client` counts from the window's
    // corner. A window at {100, 50, 300, 200} that answers {104, 73, 296, 196} keeps {4, 23, 196,
    // 146}.
    w.client = client.offset(-w.rect.left, -w.rect.top);
    return true;
}

MINMAXINFO default_min_max_info(const Window& w)
{
    int frame = frame_width(w.style, w.ex_style);
    Window* parent = window_of(w.parent);
    int area_w = parent ? parent->client.width() : GetSystemMetrics(SM_CXSCREEN);
    int area_h = parent ? parent->client.height() : GetSystemMetrics(SM_CYSCREEN);
    auto p = [](int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
    MINMAXINFO info{};
    // A maximized window is larger than its area by one frame on each side. With a frame of 4 and
    // an area of 640 x 480 it is 648 x 488 at (-4, -4), so the frame falls just outside.
    info.ptMaxSize = p(area_w + 2 * frame, area_h + 2 * frame);
    info.ptMaxPosition = p(-frame, -frame);
    info.ptMinTrackSize = p(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
    // The largest tracking size comes from the screen, even for a child, whose maximized size
    // comes from its parent.
    info.ptMaxTrackSize = p(GetSystemMetrics(SM_CXSCREEN) + 2 * frame, GetSystemMetrics(SM_CYSCREEN) + 2 * frame);
    return info;
}

} // namespace platform

using namespace platform;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags)
{
    Window* w = window_of(hwnd);
    if (!w || w == &desktop_window())
        return FALSE;
    // Places and sizes the caller left out are filled in from the current rectangle, so the
    // WINDOWPOS sent to the window is complete.
    if (flags & SWP_NOMOVE) {
        x = w->rect.left;
        y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        width = w->rect.width();
        height = w->rect.height();
    }
    WINDOWPOS pos{hwnd, insert_after, static_cast<int16_t>(x), static_cast<int16_t>(y),
                  static_cast<int16_t>(std::max(width, 0)), static_cast<int16_t>(std::max(height, 0)), flags};
    send_to(*w, WM_WINDOWPOSCHANGING, 0, pointer_to_lparam(&pos));
    // Every message may run code that destroys the window, so the pointer is looked up again
    // before it is used.
    if (!(w = window_of(hwnd)))
        return FALSE;
    // From here on the record as the window left it counts, not the arguments.
    flags = pos.flags;

    // Both are taken before anything changes; the repainting below needs the old area and the old
    // visibility.
    Rect old_rect = w->rect;
    bool was_shown = is_shown(*w);
    Rect new_rect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
    bool sized = new_rect.width() != old_rect.width() || new_rect.height() != old_rect.height();
    w->rect = new_rect;
    // recalc_client reads `rect`, so the new one must already be stored.
    if ((sized || (flags & SWP_FRAMECHANGED)) && !recalc_client(*w))
        return FALSE;
    if (!(flags & SWP_NOZORDER))
        move_in_z_order(*w, pos.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && w->parent == desktop_window().hwnd)
        desktop_top_level_changed(w->hwnd, w->window_class->name.c_str(), w->text.c_str());
    // Takes the ancestors into account: a child with WS_VISIBLE in a hidden parent is not shown
    // and causes no painting.
    bool now_shown = is_shown(*w);

    // The surface is made on the first call even if the size is unchanged, and it must exist
    // before tell_display, which does nothing without one.
    if (!w->is_child() && (sized || !w->surface))
        resize_window_surface(*w);
    bool changed = moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ||
                   !(flags & SWP_NOZORDER);
    if (changed && !(flags & SWP_NOREDRAW)) {
        // Uses the old rectangle because `rect` already holds the new one. A change of z-order
        // counts too, as it can bring siblings into view.
        if (was_shown && (moved || sized || !now_shown || !(flags & SWP_NOZORDER)))
            expose_in_parent(*w, old_rect);
        // A change of z-order alone does not repaint the window itself here.
        if (now_shown && (!was_shown || moved || sized || (flags & SWP_FRAMECHANGED)))
            invalidate_whole_window(*w);
    }
    if (was_shown && !now_shown) {
        window_leaves_input(*w);
        if (!(w = window_of(hwnd)))
            return FALSE;
    }
    tell_display(*w);

    if (!(w = window_of(hwnd)))
        return FALSE;
    // A child placed with SWP_NOREDRAW leaves its title alone; a top-level window reports its new
    // place in either case.
    if (!(flags & SWP_NOREDRAW) || !w->is_child())
        note_icon_title(*w, TitleChange::Placed);
    // Filled in again from the window, since the calls above may have changed its rectangle.
    pos.x = static_cast<int16_t>(w->rect.left);
    pos.y = static_cast<int16_t>(w->rect.top);
    pos.cx = static_cast<int16_t>(w->rect.width());
    pos.cy = static_cast<int16_t>(w->rect.height());
    // Tells the receiver what really changed. A call that gives the old position and a new width
    // adds SWP_NOMOVE but not SWP_NOSIZE.
    pos.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    send_to(*w, WM_WINDOWPOSCHANGED, 0, pointer_to_lparam(&pos));
    // A top-level window brought up or shown becomes active, unless asked
    // not to; a child hears WM_CHILDACTIVATE (an MDI child activates itself).
    if (!(flags & SWP_NOACTIVATE) && (w = window_of(hwnd)) && w->is_child())
        send_to(*w, WM_CHILDACTIVATE, 0, 0);
    else if (!(flags & SWP_NOACTIVATE) && (w = window_of(hwnd)) && now_shown &&
             (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)))
        activate_window(hwnd, false);
    // Also TRUE when the window was destroyed by the messages after its placement.
    return TRUE;
}

void WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // Neither z-order nor activation changes, which is why insert_after can be 0.
    SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Works in two steps: the command first changes the minimize or maximize state and the place, then
// the visibility is brought in line. The result tells whether WS_VISIBLE was set before the call,
// not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int command)
{
    Window* w = window_of(hwnd);
    if (!w)
        return desktop_show_remote(hwnd, command);
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    // Children are never activated from here.
    bool activate = !w->is_child();
    bool show = true;
    switch (command) {
    case SW_HIDE: show = false; break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: activate = false; [[fallthrough]];
    case SW_SHOW: break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // For a window that is neither minimized nor maximized these commands only show it;
        // `normal_rect` is not applied.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            // The bits go first, so that the messages sent during the placement find the window in
            // its new state.
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            place(hwnd, w->normal_rect, SWP_NOACTIVATE);
        }
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE: activate = false; [[fallthrough]];
    case SW_SHOWMINIMIZED:
        if (!(w->style & WS_MINIMIZE)) {
            // A maximized window keeps the `normal_rect` it had. One of 400 x 300 that is
            // maximized, then minimized, then restored comes back as 400 x 300, not at its
            // maximized size.
            if (!(w->style & WS_MAXIMIZE))
                w->normal_rect = w->rect;
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
            place(hwnd, icon_rect(*w), SWP_NOACTIVATE);
        }
        break;
    case SW_SHOWMAXIMIZED:
        if (!(w->style & WS_MAXIMIZE)) {
            // An icon's rectangle must not be saved either, or a later restore would give a window
            // the size of an icon.
            if (!(w->style & WS_MINIMIZE))
                w->normal_rect = w->rect;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            place(hwnd, maximized_rect(*w), SWP_NOACTIVATE);
        }
        break;
    // An unknown command changes nothing.
    default: return was_visible;
    }
    if (!(w = window_of(hwnd)))
        return was_visible;
    // The placements above leave WS_VISIBLE alone, so the change is made and announced here, once.
    // Showing a window that is already visible sends no WM_SHOWWINDOW.
    if (show != was_visible) {
        send_to(*w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = window_of(hwnd)))
            return was_visible;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         SWP_NOACTIVATE);
    }
    if (show && activate && IsWindow(hwnd))
        activate_window(hwnd, false);
    // Done for SW_MINIMIZE only: SW_SHOWMINNOACTIVE makes the same icon without this step, and
    // SW_SHOWMINIMIZED activates a top-level window instead.
    if (Window* still = window_of(hwnd); still && command == SW_MINIMIZE)
        window_leaves_input(*still, true);
    return was_visible;
}

void WINAPI BringWindowToTop(HWND hwnd)
{
    // The handle may belong to a window of another program, which only the desktop can raise.
    if (!window_of(hwnd)) {
        desktop_raise_remote(hwnd);
        return;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bring_to_front_on_screen(hwnd);
}

BOOL WINAPI OpenIcon(HWND hwnd)
{
    // IsIconic knows only windows of this program, so a handle from elsewhere gives FALSE.
    if (!IsIconic(hwnd))
        return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w)
        return desktop_remote_window_visible(hwnd) ? TRUE : FALSE;
    // True only if all ancestors are visible too, unlike ShowWindow's result, which looks at the
    // window's own bit.
    return is_shown(*w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd)
{
    Window* w = window_of(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd)
{
    Window* w = window_of(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

void WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = window_of(hwnd);
    // For an unknown handle the caller's rectangle is left as it was.
    if (w && rect)
        *rect = to_RECT(window_rect_on_screen(*w));
}

void WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = window_of(hwnd);
    // The origin is always (0, 0); the place of the client area comes from ClientToScreen.
    if (w && rect)
        *rect = to_RECT(Rect{0, 0, w->client.width(), w->client.height()});
}

void WINAPI ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = window_of(hwnd);
    if (!w || !point)
        return;
    Rect c = client_rect_on_screen(*w);
    // With the client area's corner at (104, 73), the point (10, 5) becomes (114, 78). Sums are
    // cut to 16 bits, the range the casts allow for.
    point->x = static_cast<int16_t>(point->x + c.left);
    point->y = static_cast<int16_t>(point->y + c.top);
}

void WINAPI ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = window_of(hwnd);
    if (!w || !point)
        return;
    Rect c = client_rect_on_screen(*w);
    point->x = static_cast<int16_t>(point->x - c.left);
    point->y = static_cast<int16_t>(point->y - c.top);
}

HWND WINAPI WindowFromPoint(POINT point)
{
    // The deepest visible window under the point, topmost first at each
    // level; for a disabled child the answer is its parent. A child that
    // answers the hit test with HTTRANSPARENT (a group box) lets the point
    // through to the siblings beneath it.
    Window* at = &desktop_window();
    // Goes down one level each time round; `at` is the deepest window accepted so far and the
    // answer if no child of it fits.
    for (;;) {
        Window* found = nullptr;
        for (HWND h : at->children) {
            Window* c = window_of(h);
            if (!c || !(c->style & WS_VISIBLE) || !window_rect_on_screen(*c).contains(point.x, point.y))
                continue;
            // Only children are asked, with the point in screen coordinates as WM_NCHITTEST
            // expects.
            if (c->is_child() && static_cast<int16_t>(SendMessage(h, WM_NCHITTEST, 0,
                                                                  MAKELONG(static_cast<WORD>(point.x),
                                                                           static_cast<WORD>(point.y)))) ==
                                     HTTRANSPARENT)
                continue;
            found = c;
            break;
        }
        if (!found)
            return at->hwnd;
        // The search does not go on to siblings beneath a disabled child. A disabled top-level
        // window is not stopped here and can be the answer itself.
        if (found->style & WS_DISABLED && found->is_child())
            return at->hwnd;
        // On the frame, or on an icon, the search ends, because children lie within the client
        // area only.
        if (!client_rect_on_screen(*found).contains(point.x, point.y) || (found->style & WS_MINIMIZE))
            return found->hwnd;
        at = found;
    }
}

// Looks only at direct children, and hidden or disabled ones count too. The point is in the
// parent's client coordinates, as is each child's `rect`, so nothing is converted.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point)
{
    Window* w = window_of(parent);
    if (!w)
        return 0;
    Rect client{0, 0, w->client.width(), w->client.height()};
    if (!client.contains(point.x, point.y))
        return 0;
    for (HWND h : w->children) {
        Window* c = window_of(h);
        if (c && c->rect.contains(point.x, point.y))
            return h;
    }
    // Inside the client area but on no child, the answer is the parent itself; 0 is kept for
    // points outside it.
    return parent;
}

void WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL has_menu, DWORD ex_style)
{
    if (!rect)
        return;
    // The same rule as in CreateWindowEx: an overlapped window gets a caption even if the style
    // lacks it, so the two must agree.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION;
    int frame = frame_width(style, ex_style);
    // With a frame of 4, a caption of 20 and a border of 1, the top grows by 4 + 19 = 23. A client
    // area of {0, 0, 100, 50} without a menu then needs {-4, -23, 104, 54}.
    int top = frame + (has_caption(style) ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0) +
              (has_menu ? GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER) : 0);
    rect->left = static_cast<int16_t>(rect->left - frame);
    rect->right = static_cast<int16_t>(rect->right + frame);
    rect->top = static_cast<int16_t>(rect->top - top);
    rect->bottom = static_cast<int16_t>(rect->bottom + frame);
}

void WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL has_menu)
{
    AdjustWindowRectEx(rect, style, has_menu, 0);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    Window* w = window_of(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = window_of(hwnd);
    if (!w)
        return FALSE;
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state: no WM_ENABLE is sent. The result is nonzero if the window was
    // disabled before the call.
    if (was_disabled == !enable)
        return was_disabled ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Called after the bit is set and before WM_ENABLE; the window is looked up again afterwards
    // in case it is gone.
    if (!enable)
        window_disabled(*w);
    if (Window* still = window_of(hwnd))
        send_to(*still, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

HWND WINAPI SetParent(HWND child, HWND new_parent)
{
    Window* w = window_of(child);
    Window* p = new_parent ? window_of(new_parent) : &desktop_window();
    // Refuses a window as its own parent or a parent from among its own descendants, which would
    // cut the subtree off from the desktop in a loop.
    if (!w || !p || w == p || IsChild(child, p->hwnd))
        return 0;
    // GetParent's answer, not the `parent` field, so an overlapped window gives 0 even when the
    // move succeeds.
    HWND old = GetParent(child);
    bool shown = is_shown(*w);
    if (shown)
        ShowWindow(child, SW_HIDE);
    std::erase(window_of(w->parent)->children, child);
    w->parent = p->hwnd;
    // The window arrives topmost among its new siblings. `rect` is not converted: the same numbers
    // now count from the new parent's client corner.
    p->children.insert(p->children.begin(), child);
    if (p == &desktop_window() && !w->surface)
        resize_window_surface(*w);
    if (shown)
        ShowWindow(child, SW_SHOWNA);
    return old;
}
