// The titles of minimized child windows (an MDI child's icon): the
// window's text on one line under its icon, centred on it and cut to the
// width of an icon slot, in the small sans-serif face. The layer draws it
// on the parent's client area as the parent paints, beneath the parent's
// children; the active window's title shows in the active caption's
// colours, the others in the window text colour on the parent's background.
//
// Invariant: `icon_title` of a window is the parent's area its title was
// last given (client coordinates of the parent; empty for none), and the
// parent is invalidated wherever a title goes or comes, so that the parent's
// next paint draws each title as it now is.
#include <algorithm>

#include "user/icon_titles.h"
#include "user/painting.h"
#include "win/gdi.h"

namespace platform {
namespace {

// Where the title of w goes now; empty when it has none.
Rect title_rect_of(const Window& w)
{
    if (!w.is_child() || !(w.style & WS_MINIMIZE) || !(w.style & WS_VISIBLE) || w.is_destroying || w.text.empty())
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

void draw_title(const Window& parent, const Window& icon, HDC hdc)
{
    const Rect& area = icon.icon_title;
    int saved = SaveDC(hdc);
    for (HWND h : parent.children)
        if (Window* c = window_of(h); c && (c->style & WS_VISIBLE) && !c->rect.intersect(area).is_empty())
            ExcludeClipRect(hdc, c->rect.left, c->rect.top, c->rect.right, c->rect.bottom);
    RECT r = to_RECT(area);
    if (icon.is_frame_active) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    }
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    DrawText(hdc, icon.text.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(hdc, saved);
}

} // namespace

void note_icon_title(Window& w, TitleChange change)
{
    Rect now = title_rect_of(w);
    if (now == w.icon_title && change == TitleChange::Placed)
        return;
    invalidate_in_parent(w, w.icon_title);
    invalidate_in_parent(w, now);
    w.icon_title = now;
}

void draw_icon_titles(HWND parent, HDC hdc)
{
    Window* p = window_of(parent);
    if (!p || !hdc)
        return;
    for (HWND h : p->children)
        if (Window* c = window_of(h); c && !c->icon_title.is_empty())
            draw_title(*p, *c, hdc);
}

} // namespace platform
