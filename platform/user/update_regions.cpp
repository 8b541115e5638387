// Update regions and the WM_PAINT messages of the queue; InvalidateRect,
// ValidateRect, GetUpdateRect, UpdateWindow; the surfaces of top-level
// windows and the visible parts of windows on them.
#include <algorithm>

#include "user/def_window_proc.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/window.h"
#include "user/window_layout.h"

namespace platform {
namespace {

// Keeps what must be redrawn as state of each window, not as queued messages: invalidation grows
// the update region and sets the erase and frame flags, and take_paint_message makes a WM_PAINT
// from that state when asked. UpdateWindow sends the message directly instead. Drawing lands in
// the pixel buffer of the top-level window, which its children share; surface_origin places a
// window on it and visible_rects clips it.
bool needs_paint(const Window& w) { return !w.update.is_empty() || w.needs_ncpaint; }

// The first window in tree order, below `at`, that needs WM_PAINT.
Window* find_paint(Window& at, const MessageFilter& filter)
{
    // A parent comes before its children. A hidden window hides its whole subtree from the search,
    // but one that the filter refuses is still searched below.
    for (HWND h : at.children) {
        Window* w = window_of(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if (needs_paint(*w) && filter.accepts(h, WM_PAINT))
            return w;
        if (Window* below = find_paint(*w, filter))
            return below;
    }
    return nullptr;
}

Rect client_bounds(const Window& w) { return {0, 0, w.client.width(), w.client.height()}; }

void invalidate_children(Window& w, const Rect& rect, bool erase)
{
    for (HWND h : w.children) {
        Window* c = window_of(h);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        // From the parent's client coordinates to the child's: with the child at left 50 and its
        // client area 4 further in, x 60 becomes 6. The test below uses the whole child, so
        // touching just its border still marks the frame.
        Rect in_child = rect.offset(-c->rect.left - c->client.left, -c->rect.top - c->client.top);
        if (!rect.intersect(c->rect).is_empty()) {
            c->needs_ncpaint = true;
            invalidate_window(*c, in_child, erase, InvalidateChildren::Yes);
        }
    }
}

} // namespace

void invalidate_window(Window& w, const Rect& rect, bool erase, InvalidateChildren children)
{
    Rect r = rect.intersect(client_bounds(w));
    if (!r.is_empty()) {
        w.update.add(r);
        // Once asked for, the erase stays pending even if later calls pass false.
        w.needs_erase = w.needs_erase || erase;
    }
    // Without WS_CLIPCHILDREN the parent paints over its children, so they must repaint too, even
    // for InvalidateChildren::No.
    if (children == InvalidateChildren::Yes || !(w.style & WS_CLIPCHILDREN))
        invalidate_children(w, rect, erase);
}

void invalidate_whole_window(Window& w)
{
    w.needs_ncpaint = true;
    invalidate_window(w, client_bounds(w), true, InvalidateChildren::Yes);
}

bool take_paint_message(MSG* out, const MessageFilter& filter)
{
    // Nothing is cleared here, so the same window is found again until its region and frame flag
    // are cleared. The desktop window itself is not tested, only those below it.
    Window* w = find_paint(desktop_window(), filter);
    if (!w)
        return false;
    *out = MSG{w->hwnd, WM_PAINT, 0, 0, message_clock(), {}};
    out->pt = MAKEPOINT(static_cast<LPARAM>(GetMessagePos()));
    return true;
}

Surface* surface_of(Window& w)
{
    Window* top = top_level_of(&w);
    return top && top->surface ? &top->surface->surface : nullptr;
}

void resize_window_surface(Window& w)
{
    int width = std::max(w.rect.width(), 1);
    int height = std::max(w.rect.height(), 1);
    if (!w.surface)
        w.surface = std::make_unique<TopLevelSurface>();
    TopLevelSurface& s = *w.surface;
    // Discards the old picture for white and may move the pixels, so the Surface is rebuilt from
    // the new pointer.
    s.pixels.assign(static_cast<size_t>(width) * height, 0x00FFFFFF);
    s.surface = Surface{s.pixels.data(), width, height, width};
}

void release_window_surface(Window& w) { w.surface.reset(); }

// As on Windows 3.x, redraw off takes the visible bit away (nothing is drawn
// and no WM_PAINT comes), and redraw on gives it back without drawing: the
// caller invalidates what changed.
void set_redraw(Window& w, bool enabled)
{
    // The update region is kept while redraw is off, so what was invalidated meanwhile can still
    // bring a WM_PAINT afterwards.
    if (enabled)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
}

POINT surface_origin(Window& w, bool client_origin)
{
    Window* top = top_level_of(&w);
    Rect top_rect = window_rect_on_screen(*top);
    Rect r = client_origin ? client_rect_on_screen(w) : window_rect_on_screen(w);
    return POINT{static_cast<int16_t>(r.left - top_rect.left), static_cast<int16_t>(r.top - top_rect.top)};
}

std::vector<Rect> visible_rects(Window& w, bool client_only)
{
    Window* top = top_level_of(&w);
    if (!top || !is_shown(w))
        return {};
    Rect origin = window_rect_on_screen(*top);
    auto to_surface = [&](const Rect& screen) { return screen.offset(-origin.left, -origin.top); };
    RectSet shown;
    shown.add(to_surface(client_only ? client_rect_on_screen(w) : window_rect_on_screen(w)));
    if (client_only && (w.style & WS_CLIPCHILDREN))
        for (HWND h : w.children)
            if (Window* c = window_of(h); c && (c->style & WS_VISIBLE))
                shown.subtract(to_surface(window_rect_on_screen(*c)));
    // Climbs to the top-level window, clipping to each parent's client area. Siblings earlier in
    // the list lie above, so the inner loop stops at the window itself. Other top-level windows
    // are not subtracted, as each has its own surface.
    for (Window* at = &w; at != top; at = window_of(at->parent)) {
        Window* parent = window_of(at->parent);
        shown.intersect(to_surface(client_rect_on_screen(*parent)));
        if (at->style & WS_CLIPSIBLINGS)
            for (HWND h : parent->children) {
                if (h == at->hwnd)
                    break;
                if (Window* s = window_of(h); s && (s->style & WS_VISIBLE))
                    shown.subtract(to_surface(window_rect_on_screen(*s)));
            }
    }
    return shown.rects();
}

} // namespace platform

using namespace platform;

BOOL WINAPI InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    // A null handle means the desktop window.
    Window* w = hwnd ? window_of(hwnd) : &desktop_window();
    if (!w)
        return FALSE;
    Rect r = rect ? rect_from(*rect) : client_bounds(*w);
    invalidate_window(*w, r, erase != FALSE, InvalidateChildren::No);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, LPCRECT rect)
{
    Window* w = window_of(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update.subtract(rect_from(*rect));
    else
        w->update.clear();
    // A pending erase is dropped only when nothing is left to paint; needs_ncpaint stays, so a
    // WM_PAINT for the frame can still come.
    if (w->update.is_empty())
        w->needs_erase = false;
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* w = window_of(hwnd);
    if (!w)
        return FALSE;
    if (erase && w->needs_erase && !w->update.is_empty())
        erase_pending_background(*w);
    // The window may be gone after the erase, so the handle is looked up again.
    if (!(w = window_of(hwnd)))
        return FALSE;
    Rect bounds = w->update.bounds();
    if (rect)
        *rect = to_RECT(bounds);
    return bounds.is_empty() ? FALSE : TRUE;
}

void WINAPI UpdateWindow(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w)
        return;
    if (needs_paint(*w) && is_shown(*w))
        send_to(*w, WM_PAINT, 0, 0);
    if (!(w = window_of(hwnd)))
        return;
    // A copy, since painting a child may change the list; a handle that died meanwhile ends at the
    // check above.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        UpdateWindow(child);
}
