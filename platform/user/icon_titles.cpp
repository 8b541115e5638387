// The titles of minimized windows: the window's text on one line under its
// icon, centred on it and cut to the width of an icon slot, in the small
// sans-serif face; the active window's title shows in the active caption's
// colours.
//
// A child's title (an MDI child's icon) is drawn by the layer on the
// parent's client area as the parent paints, beneath the parent's children,
// in the window text colour on the parent's background. A top-level
// window's title lies on the host's screen beside the icon: the layer draws
// it in pixels of its own, on the desktop colour, and the display shows
// them under the icon; the title is no window of the program.
//
// Invariant: `icon_title` of a window is the area its title was last given
// (client coordinates of the parent, screen coordinates for a top-level
// window; empty for none). A child's parent is invalidated wherever a title
// goes or comes, so that the parent's next paint draws each title as it now
// is; a top-level window's title is drawn anew at each change.
#include <algorithm>
#include <map>
#include <vector>

#include "display/display.h"
#include "gdi/surface.h"
#include "user/icon_titles.h"
#include "user/painting.h"
#include "user/window_layout.h"
#include "win/gdi.h"

namespace platform {
namespace {

struct TitlePixels {
    std::vector<uint32_t> pixels;
    Surface surface;
};

// The pixels of each top-level window's title shown on the display.
std::map<HWND, TitlePixels>& top_level_titles()
{
    static std::map<HWND, TitlePixels> s_titles;
    return s_titles;
}

// Where the title of w goes now, in its parent's coordinates; empty when it
// has none (a top-level window has one only once it has been on the display).
Rect title_rect_of(const Window& w)
{
    if (!(w.style & WS_MINIMIZE) || !is_shown(w) || w.is_destroying || w.text.empty() ||
        (!w.is_child() && !w.surface))
        return {};
    HDC hdc = GetDC(0);
    if (!hdc)
        return {};
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    SIZE extent{};
    GetTextExtentPoint(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &extent);
    SelectObject(hdc, old_font);
    ReleaseDC(0, hdc);
    int width = std::min(extent.cx + 4, GetSystemMetrics(SM_CXICONSPACING));
    int centre = (w.rect.left + w.rect.right) / 2;
    int left = centre - width / 2;
    return {left, w.rect.bottom + 1, left + width, w.rect.bottom + 1 + extent.cy};
}

void invalidate_in_parent(const Window& w, const Rect& area)
{
    if (Window* parent = window_of(w.parent); parent && !area.is_empty())
        invalidate_window(*parent, area, true, InvalidateChildren::No);
}

void fill(HDC hdc, const RECT& r, int colour)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// The title's text in `r` of hdc; the background under an inactive title is
// the caller's.
void draw_title_text(const Window& icon, HDC hdc, RECT r)
{
    if (icon.is_frame_active)
        fill(hdc, r, COLOR_ACTIVECAPTION);
    SetTextColor(hdc, GetSysColor(icon.is_frame_active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    DrawText(hdc, icon.text.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void draw_child_title(const Window& parent, const Window& icon, HDC hdc)
{
    const Rect& area = icon.icon_title;
    int saved = SaveDC(hdc);
    for (HWND h : parent.children)
        if (Window* c = window_of(h); c && (c->style & WS_VISIBLE) && !c->rect.intersect(area).is_empty())
            ExcludeClipRect(hdc, c->rect.left, c->rect.top, c->rect.right, c->rect.bottom);
    draw_title_text(icon, hdc, to_RECT(area));
    RestoreDC(hdc, saved);
}

// Shows the title of a top-level window at `area` on the screen, or takes
// it away when `area` is empty.
void show_top_level_title(const Window& w, const Rect& area)
{
    auto found = top_level_titles().find(w.hwnd);
    if (area.is_empty()) {
        if (found != top_level_titles().end()) {
            top_level_titles().erase(found);
            display().hide_icon_title(w.hwnd);
        }
        return;
    }
    TitlePixels& title = top_level_titles()[w.hwnd];
    int width = area.width(), height = area.height();
    title.pixels.assign(static_cast<size_t>(width) * height, 0);
    title.surface = Surface{title.pixels.data(), width, height, width};
    RECT whole{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    HDC hdc = create_surface_dc(&title.surface, POINT{0, 0}, {whole}, 0);
    if (!hdc)
        return;
    fill(hdc, whole, COLOR_BACKGROUND);
    draw_title_text(w, hdc, whole);
    destroy_surface_dc(hdc);
    display().show_icon_title(w.hwnd, area, &title.surface);
}

} // namespace

void note_icon_title(Window& w, TitleChange change)
{
    Rect now = title_rect_of(w);
    if (now == w.icon_title && change == TitleChange::Placed)
        return;
    if (w.is_child()) {
        invalidate_in_parent(w, w.icon_title);
        invalidate_in_parent(w, now);
    } else {
        show_top_level_title(w, now);
    }
    w.icon_title = now;
}

void draw_icon_titles(HWND parent, HDC hdc)
{
    Window* p = window_of(parent);
    if (!p || !hdc)
        return;
    for (HWND h : p->children)
        if (Window* c = window_of(h); c && c->is_child() && !c->icon_title.is_empty())
            draw_child_title(*p, *c, hdc);
}

} // namespace platform
