// Device contexts of windows: GetDC, GetWindowDC, ReleaseDC, BeginPaint and
// EndPaint, the default WM_PAINT and WM_ERASEBKGND, InvalidateRgn and
// ValidateRgn, ScrollWindow.
//
// A DC draws on the surface of the window's top-level window, clipped to the
// part of the window that shows (see visible_rects); BeginPaint clips it
// further to the update region. A class with CS_OWNDC keeps one DC for each
// window, whose attributes survive ReleaseDC. What is drawn is handed to the
// display when the DC is released (a frame painted in bursts, at most once a
// frame: user/pending_presents.h). The desktop's DC (GetDC(0)) is a screen
// DC: it draws over the windows that show.
#include <algorithm>
#include <map>

#include "display/display.h"
#include "gdi/gdi_objects.h"
#include "gdi/surface.h"
#include "user/caret.h"
#include "user/cursors.h"
#include "user/def_window_proc.h"
#include "user/icon_titles.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/pending_presents.h"
#include "user/window.h"
#include "user/window_layout.h"
#include "win/gdi.h"

namespace platform {
namespace {

// Creates, tracks and releases the DCs that windows are painted through. window_dc makes or reuses
// a DC clipped to what shows and enters it in open_dcs; release_dc looks it up there and gives 0
// for a handle it does not find. Painting runs from BeginPaint, which takes over the update
// region, to EndPaint, which adds icon titles, presents and brings back the caret. Messages sent
// on the way may destroy the window, so code that needs it afterwards looks the handle up again.
struct OpenDc {
    HWND hwnd;
    bool is_own_dc;
};

std::map<HDC, OpenDc>& open_dcs()
{
    static std::map<HDC, OpenDc> s_dcs;
    return s_dcs;
}

std::map<HWND, HDC>& own_dcs()
{
    static std::map<HWND, HDC> s_dcs;
    return s_dcs;
}

std::vector<RECT> to_RECTs(const std::vector<Rect>& rects)
{
    std::vector<RECT> out;
    for (const Rect& r : rects)
        out.push_back(to_RECT(r));
    return out;
}

// A DC for w; `clip_to`, when given, further limits it (surface coordinates).
HDC window_dc(Window& w, bool client_only, const RectSet* clip_to)
{
    if (&w == &desktop_window()) {
        HDC hdc = create_screen_dc(w.hwnd);
        if (hdc)
            open_dcs()[hdc] = {w.hwnd, false};
        return hdc;
    }
    Surface* surface = surface_of(w);
    if (!surface) {
        // A window that has never been shown has no surface yet; its DC
        // still measures (fonts, metrics, mapping) but draws nowhere.
        HDC hdc = create_surface_dc(screen_staging_surface(), POINT{0, 0}, {}, w.hwnd);
        // Entered as not own even for a CS_OWNDC class, so release destroys it and the lasting DC
        // is made once the window has a surface.
        if (hdc)
            open_dcs()[hdc] = {w.hwnd, false};
        return hdc;
    }
    std::vector<Rect> visible = visible_rects(w, client_only);
    if (clip_to) {
        // Both lists hold surface coordinates. A visible {0,0,100,50} met by an update
        // {80,40,120,60} leaves {80,40,100,50}; pairs that do not meet add nothing.
        RectSet limited;
        for (const Rect& v : visible)
            for (const Rect& c : clip_to->rects())
                limited.add(v.intersect(c));
        visible = limited.rects();
    }
    POINT origin = surface_origin(w, client_only);
    // The kept DC has its origin at the client area, so a window DC is made afresh even for a
    // CS_OWNDC class.
    bool own = client_only && (w.window_class->style & CS_OWNDC);
    if (own) {
        auto found = own_dcs().find(w.hwnd);
        if (found != own_dcs().end()) {
            // The window may have moved or been covered since, so origin and clip are set anew. A
            // nested GetDC gets this same handle and changes its clip.
            set_surface_dc_visible(found->second, origin, to_RECTs(visible));
            open_dcs()[found->second] = {w.hwnd, true};
            return found->second;
        }
    }
    HDC hdc = create_surface_dc(surface, origin, to_RECTs(visible), w.hwnd);
    if (hdc) {
        open_dcs()[hdc] = {w.hwnd, own};
        if (own)
            own_dcs()[w.hwnd] = hdc;
    }
    return hdc;
}

// Children draw on the top-level window's surface, so the whole of that goes out, and its waiting
// part is dropped as covered.
void present(Window& w)
{
    Window* top = top_level_of(&w);
    if (top && top->surface && &w != &desktop_window()) {
        display().present(top->hwnd, Rect{0, 0, top->rect.width(), top->rect.height()});
        note_whole_present(top->hwnd);
    }
}

// The DC goes; with `is_presented`, what it drew goes to the display.
int release_dc(HWND hwnd, HDC hdc, bool is_presented)
{
    auto found = open_dcs().find(hdc);
    if (found == open_dcs().end())
        return 0;
    if (hwnd && found->second.hwnd != hwnd && !(hwnd == 0 && found->second.hwnd == desktop_window().hwnd))
        return 0;
    if (Window* w = window_of(found->second.hwnd); w && is_presented)
        present(*w);
    // An own DC stays in the table, so releasing it again also presents and returns 1.
    if (!found->second.is_own_dc) {
        destroy_surface_dc(hdc);
        open_dcs().erase(found);
    }
    return 1;
}

RectSet update_on_surface(Window& w)
{
    // A copy is moved, since w.update must stay in client coordinates: with the client at (4,23),
    // {0,0,10,10} becomes {4,23,14,33}.
    RectSet set = w.update;
    POINT origin = surface_origin(w, true);
    set.offset(origin.x, origin.y);
    return set;
}

HBRUSH class_brush(Window& w, bool* is_temporary)
{
    HBRUSH brush = w.window_class->background;
    *is_temporary = false;
    // A class brush of a system colour index plus one stands for that colour.
    if (brush != 0 && brush <= COLOR_ENDCOLORS + 1) {
        *is_temporary = true;
        // A background of 6 gives index 5, COLOR_WINDOW. The caller must delete this brush, but
        // never the class's own.
        return CreateSolidBrush(GetSysColor(brush - 1));
    }
    return brush;
}

} // namespace

// As the answer to WM_ERASEBKGND, 0 (a class without a brush) makes BeginPaint leave fErase at 1,
// which tells the program to erase for itself.
LRESULT erase_background(Window& w, HDC hdc)
{
    bool is_temporary = false;
    HBRUSH brush = class_brush(w, &is_temporary);
    if (!brush)
        return 0;
    RECT client = to_RECT(Rect{0, 0, w.client.width(), w.client.height()});
    if (w.style & WS_MINIMIZE)
        client = to_RECT(Rect{0, 0, w.rect.width(), w.rect.height()});
    FillRect(hdc, &client, brush);
    if (is_temporary)
        DeleteObject(brush);
    return 1;
}

// BeginPaint empties the update region, so even when nothing is drawn here the window is not asked
// to paint the same area again.
void paint_default(Window& w)
{
    HWND hwnd = w.hwnd;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // WM_NCPAINT or WM_ERASEBKGND may have destroyed the window.
    Window* still = window_of(hwnd);
    if (hdc && still && (still->style & WS_MINIMIZE))
        draw_window_icon(*still, hdc);
    EndPaint(hwnd, &ps);
}

void erase_pending_background(Window& w)
{
    RectSet update = update_on_surface(w);
    // Cleared before the message goes out, so the next BeginPaint does not erase again unless
    // something asks for it meanwhile.
    w.needs_erase = false;
    HWND hwnd = w.hwnd;
    HDC hdc = window_dc(w, true, &update);
    if (!hdc)
        return;
    send_to(w, (w.style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND, hdc, 0);
    ReleaseDC(hwnd, hdc);
}

void paint_nonclient_now(Window& w)
{
    w.needs_ncpaint = false;
    if (!is_shown(w))
        return;
    HDC hdc = window_dc(w, false, nullptr);
    if (!hdc)
        return;
    paint_nonclient(w, hdc);
    ReleaseDC(w.hwnd, hdc);
}

void paint_nonclient_presented_soon(Window& w)
{
    w.needs_ncpaint = false;
    Window* top = top_level_of(&w);
    if (!is_shown(w) || !top || !top->surface)
        return;
    HDC hdc = window_dc(w, false, nullptr);
    if (!hdc)
        return;
    paint_nonclient(w, hdc);
    // Released without a present; the window's rectangle on the top-level surface waits instead. A
    // 16 by 100 window at (4,23) waits as {4,23,20,123}.
    release_dc(w.hwnd, hdc, false);
    POINT origin = surface_origin(w, false);
    keep_for_present(top->hwnd, Rect{origin.x, origin.y, origin.x + w.rect.width(), origin.y + w.rect.height()});
    present_waiting_if_due();
}

void release_window_dcs(Window& w)
{
    // An own DC is found here too, since ReleaseDC leaves it in the table.
    for (auto it = open_dcs().begin(); it != open_dcs().end();)
        if (it->second.hwnd == w.hwnd) {
            destroy_surface_dc(it->first);
            it = open_dcs().erase(it);
        } else {
            ++it;
        }
    if (auto own = own_dcs().find(w.hwnd); own != own_dcs().end()) {
        if (!open_dcs().count(own->second))
            destroy_surface_dc(own->second);
        own_dcs().erase(own);
    }
}

} // namespace platform

using namespace platform;

HDC WINAPI GetDC(HWND hwnd)
{
    Window* w = hwnd ? window_of(hwnd) : &desktop_window();
    return w ? window_dc(*w, true, nullptr) : 0;
}

HDC WINAPI GetWindowDC(HWND hwnd)
{
    Window* w = hwnd ? window_of(hwnd) : &desktop_window();
    return w ? window_dc(*w, false, nullptr) : 0;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) { return release_dc(hwnd, hdc, true); }

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Window* w = window_of(hwnd);
    if (!w || !ps)
        return 0;
    *ps = PAINTSTRUCT{};
    hide_caret_for_paint(hwnd);
    if (w->needs_ncpaint) {
        // 1 asks for the whole frame. The handler may destroy the window, hence the new lookup.
        send_to(*w, WM_NCPAINT, 1, 0);
        if (!(w = window_of(hwnd)))
            return 0;
    }
    // Taken and cleared before the erase message, so what the handler invalidates stays for the
    // next WM_PAINT. The clip needs surface coordinates, rcPaint client ones.
    RectSet update = update_on_surface(*w);
    Rect bounds = w->update.bounds();
    bool erase = w->needs_erase;
    w->update.clear();
    w->needs_erase = false;
    HDC hdc = window_dc(*w, true, &update);
    if (!hdc)
        return 0;
    ps->hdc = hdc;
    ps->rcPaint = to_RECT(bounds);
    ps->fErase = 1;
    if (erase)
        ps->fErase = send_to(*w, (w->style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND, hdc, 0) ? 0 : 1;
    return hdc;
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (ps && ps->hdc) {
        // Titles go in before the release so that the same present shows them.
        draw_icon_titles(hwnd, ps->hdc);
        ReleaseDC(hwnd, ps->hdc);
    }
    show_caret_after_paint(hwnd);
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = window_of(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    const Region* r = gdi_object_as<Region>(region);
    if (!r)
        return FALSE;
    for (const IntRect& part : r->rects)
        invalidate_window(*w, Rect{part.left, part.top, part.right, part.bottom}, erase != FALSE,
                          InvalidateChildren::No);
    return TRUE;
}

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region)
{
    Window* w = window_of(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return ValidateRect(hwnd, nullptr);
    const Region* r = gdi_object_as<Region>(region);
    if (!r)
        return FALSE;
    // Only the region shrinks; a pending erase stays noted in needs_erase.
    for (const IntRect& part : r->rects)
        w->update.subtract(Rect{part.left, part.top, part.right, part.bottom});
    return TRUE;
}

void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll_rect, const RECT* clip_rect)
{
    Window* w = window_of(hwnd);
    if (!w || (dx == 0 && dy == 0))
        return;
    Rect client{0, 0, w->client.width(), w->client.height()};
    Rect area = scroll_rect ? rect_from(*scroll_rect).intersect(client) : client;
    Rect clip = clip_rect ? rect_from(*clip_rect).intersect(client) : client;
    // Where pixels land that were inside the area before. For a 100 by 100 client and dy -10 it is
    // {0,0,100,90}, copied from {0,10,100,100}, and {0,90,100,100} is uncovered.
    Rect target = area.offset(dx, dy).intersect(area).intersect(clip);
    move_caret_with_scroll(hwnd, dx, dy);
    Surface* surface = surface_of(*w);
    if (surface && is_shown(*w) && !target.is_empty()) {
        POINT origin = surface_origin(*w, true);
        // Copy through a buffer: source and destination overlap.
        Rect source = target.offset(-dx, -dy);
        std::vector<uint32_t> copy(static_cast<size_t>(target.width()) * target.height());
        for (int y = 0; y < target.height(); ++y)
            std::copy_n(surface->row(origin.y + source.top + y) + origin.x + source.left, target.width(),
                        copy.begin() + static_cast<ptrdiff_t>(y) * target.width());
        // Writes go just to the visible parts, so siblings and children that clip w keep their
        // pixels on the shared surface.
        for (const Rect& v : visible_rects(*w, true)) {
            Rect part = v.offset(-origin.x, -origin.y).intersect(target);
            for (int y = part.top; y < part.bottom; ++y)
                std::copy_n(copy.begin() + static_cast<ptrdiff_t>(y - target.top) * target.width() + (part.left - target.left),
                            part.width(), surface->row(origin.y + y) + origin.x + part.left);
        }
        present(*w);
    }
    // The pending update region moves with the pixels: the part inside the
    // scrolled area shifts (and is clipped), the rest stays.
    RectSet inside = w->update;
    // With dy -10, pending rows 50 to 60 move to 40 to 50, while rows 0 to 5 leave the clip and
    // vanish.
    inside.intersect(area);
    inside.offset(dx, dy);
    inside.intersect(clip);
    RectSet moved = w->update;
    moved.subtract(area);
    for (const Rect& r : inside.rects())
        moved.add(r);
    w->update = moved;
    // After a scroll farther than the area is wide or high, target is empty and the whole area
    // within the clip is invalidated.
    RectSet uncovered;
    uncovered.add(area.intersect(clip));
    uncovered.subtract(target);
    for (const Rect& r : uncovered.rects())
        invalidate_window(*w, r, true, InvalidateChildren::Yes);
    if (!scroll_rect) {
        // A copy, since SetWindowPos may send messages whose handlers change the list; each handle
        // is looked up again for the same reason.
        std::vector<HWND> children = w->children;
        for (HWND h : children)
            if (Window* c = window_of(h))
                SetWindowPos(h, 0, c->rect.left + dx, c->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
