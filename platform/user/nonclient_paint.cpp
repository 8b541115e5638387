// Drawing of the non-client area in the Windows 3.x look.
//
// A sizing frame is a band of the border colour between two black lines,
// with black ticks across it where the corners' sizing zones end; a dialog
// frame is a band of the caption colour inside a black line; a border is a
// black line. The caption is a bar of the active or inactive caption colour
// with its title centred, the system-menu box (a gray box with a bar) at its
// left and the minimize and maximize boxes (raised gray boxes with black
// triangles) at its right, each parted from the bar by a black line, and a
// black line under the whole caption.
#include <algorithm>

#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "win/gdi.h"

namespace platform {
namespace {

void fill(HDC hdc, const Rect& r, COLORREF color)
{
    if (r.is_empty())
        return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT rect = to_RECT(r);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void fill_sys(HDC hdc, const Rect& r, int color_index) { fill(hdc, r, GetSysColor(color_index)); }

void frame(HDC hdc, const Rect& r, COLORREF color)
{
    fill(hdc, {r.left, r.top, r.right, r.top + 1}, color);
    fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
    fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

// A raised gray box: white on top and left, gray shadow on the bottom and right.
void raised_box(HDC hdc, const Rect& r)
{
    fill_sys(hdc, r, COLOR_BTNFACE);
    fill_sys(hdc, {r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
    fill_sys(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill_sys(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
    fill_sys(hdc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
    fill_sys(hdc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
    fill_sys(hdc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

enum class Direction { Up, Down, Left, Right };

// A solid black triangle pointing `d`, centred in r, `size` rows deep.
void triangle(HDC hdc, const Rect& r, Direction d, int size, int offset = 0)
{
    COLORREF black = GetSysColor(COLOR_BTNTEXT);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 + offset;
    for (int i = 0; i < size; ++i) {
        switch (d) {
        case Direction::Up: fill(hdc, {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, black); break;
        case Direction::Down: fill(hdc, {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}, black); break;
        case Direction::Left: fill(hdc, {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, black); break;
        case Direction::Right: fill(hdc, {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}, black); break;
        }
    }
}

void paint_frame(const Window& w, HDC hdc, const NonclientLayout& l)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    if (l.frame == 0)
        return;
    frame(hdc, l.window, black);
    if (l.frame == 1)
        return;
    Rect band = l.window.inflate(-1, -1);
    int band_color = l.is_thick_frame ? (w.is_frame_active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                      : (w.is_frame_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    for (int i = 0; i < l.frame - 1; ++i)
        frame(hdc, band.inflate(-i, -i), GetSysColor(band_color));
    if (!l.is_thick_frame)
        return;
    frame(hdc, l.window.inflate(-(l.frame - 1), -(l.frame - 1)), black);
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    int width = l.window.width(), height = l.window.height();
    fill(hdc, {corner, 0, corner + 1, l.frame}, black);
    fill(hdc, {width - corner - 1, 0, width - corner, l.frame}, black);
    fill(hdc, {corner, height - l.frame, corner + 1, height}, black);
    fill(hdc, {width - corner - 1, height - l.frame, width - corner, height}, black);
    fill(hdc, {0, corner, l.frame, corner + 1}, black);
    fill(hdc, {0, height - corner - 1, l.frame, height - corner}, black);
    fill(hdc, {width - l.frame, corner, width, corner + 1}, black);
    fill(hdc, {width - l.frame, height - corner - 1, width, height - corner}, black);
}

void paint_caption(const Window& w, HDC hdc, const NonclientLayout& l)
{
    if (l.caption.is_empty())
        return;
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    fill_sys(hdc, l.caption, w.is_frame_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    fill(hdc, {l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1}, black);
    Rect title = l.caption;
    if (!l.system_box.is_empty()) {
        draw_caption_box(hdc, l.system_box, w.is_child() ? CaptionBox::ChildSystem : CaptionBox::System);
        fill(hdc, {l.system_box.right, l.system_box.top, l.system_box.right + 1, l.system_box.bottom}, black);
        title.left = l.system_box.right + 1;
    }
    if (!l.maximize_box.is_empty()) {
        const Rect& box = l.maximize_box;
        draw_caption_box(hdc, box, (w.style & WS_MAXIMIZE) ? CaptionBox::Restore : CaptionBox::Maximize);
        fill(hdc, {box.left - 1, box.top, box.left, box.bottom}, black);
        title.right = box.left - 1;
    }
    if (!l.minimize_box.is_empty()) {
        const Rect& box = l.minimize_box;
        draw_caption_box(hdc, box, CaptionBox::Minimize);
        fill(hdc, {box.left - 1, box.top, box.left, box.bottom}, black);
        title.right = box.left - 1;
    }
    if (w.text.empty() || title.is_empty())
        return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(w.is_frame_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT text_rect = to_RECT(title);
    // Centred while it fits; a longer title starts at the left and is cut
    // on the right, so that its beginning stays readable.
    SIZE extent{};
    GetTextExtentPoint(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &extent);
    UINT align = extent.cx <= title.width() ? DT_CENTER : DT_LEFT;
    DrawText(hdc, w.text.c_str(), -1, &text_rect, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old_font);
}

} // namespace

void draw_caption_box(HDC hdc, const Rect& box, CaptionBox kind)
{
    switch (kind) {
    case CaptionBox::System:
    case CaptionBox::ChildSystem: {
        // The bar: white with a black outline and a gray shadow; a child's is
        // short, as the hyphen of Alt+- that opens it.
        fill_sys(hdc, box, COLOR_BTNFACE);
        int bar_top = (box.top + box.bottom) / 2 - 2;
        int inset = kind == CaptionBox::System ? 3 : box.width() / 3;
        Rect bar{box.left + inset, bar_top, box.right - inset, bar_top + 3};
        fill(hdc, bar.offset(1, 1), GetSysColor(COLOR_BTNSHADOW));
        fill_sys(hdc, bar, COLOR_BTNHIGHLIGHT);
        frame(hdc, bar.inflate(1, 1), GetSysColor(COLOR_WINDOWFRAME));
        return;
    }
    case CaptionBox::Minimize:
        raised_box(hdc, box);
        triangle(hdc, box, Direction::Down, 5);
        return;
    case CaptionBox::Maximize:
        raised_box(hdc, box);
        triangle(hdc, box, Direction::Up, 5);
        return;
    case CaptionBox::Restore:
        raised_box(hdc, box);
        triangle(hdc, box, Direction::Up, 4, -3);
        triangle(hdc, box, Direction::Down, 4, 3);
        return;
    }
}

void draw_scroll_bar(HDC hdc, const Rect& r, bool is_vertical, int min, int max, int pos, bool is_enabled,
                     HBRUSH track_brush)
{
    if (r.is_empty())
        return;
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    int length = is_vertical ? r.height() : r.width();
    int arrow = std::min(is_vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
    if (track_brush) {
        RECT whole = to_RECT(r);
        FillRect(hdc, &whole, track_brush);
    } else {
        fill_sys(hdc, r, COLOR_SCROLLBAR);
    }
    frame(hdc, r, black);
    Rect first = is_vertical ? Rect{r.left, r.top, r.right, r.top + arrow} : Rect{r.left, r.top, r.left + arrow, r.bottom};
    Rect last = is_vertical ? Rect{r.left, r.bottom - arrow, r.right, r.bottom}
                            : Rect{r.right - arrow, r.top, r.right, r.bottom};
    for (const Rect& box : {first, last}) {
        raised_box(hdc, box.inflate(-1, -1));
        frame(hdc, box, black);
    }
    triangle(hdc, first, is_vertical ? Direction::Up : Direction::Left, 4);
    triangle(hdc, last, is_vertical ? Direction::Down : Direction::Right, 4);
    int track = length - 2 * arrow;
    int thumb = arrow;
    if (!is_enabled || max <= min || track < thumb)
        return;
    int offset = arrow + (track - thumb) * (std::clamp(pos, min, max) - min) / (max - min);
    Rect box = is_vertical ? Rect{r.left, r.top + offset - 1, r.right, r.top + offset + thumb + 1}
                           : Rect{r.left + offset - 1, r.top, r.left + offset + thumb + 1, r.bottom};
    raised_box(hdc, box.inflate(-1, -1));
    frame(hdc, box, black);
}

void paint_nonclient(Window& w, HDC hdc)
{
    NonclientLayout l = nonclient_layout(w, w.rect.width(), w.rect.height());
    if (w.style & WS_MINIMIZE)
        return;
    paint_frame(w, hdc, l);
    paint_caption(w, hdc, l);
    if (!l.menu_bar.is_empty())
        draw_menu_bar(w.hwnd, w.menu, hdc, l.menu_bar);
    if (!l.vscroll.is_empty())
        draw_scroll_bar(hdc, l.vscroll, true, w.vscroll.min, w.vscroll.max, w.vscroll.shown_pos(), true);
    if (!l.hscroll.is_empty())
        draw_scroll_bar(hdc, l.hscroll, false, w.hscroll.min, w.hscroll.max, w.hscroll.shown_pos(), true);
    fill_sys(hdc, l.size_box, COLOR_BTNFACE);
}

} // namespace platform
