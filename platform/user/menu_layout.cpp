// Menu layout and item drawing; see menu_layout.h.
#include "user/menu_layout.h"

#include <algorithm>
#include <string>

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/user.h"

namespace platform {

namespace {

// Turns a menu's items into rectangles for a bar or a popup, and paints single items into such
// rectangles. Layout measures through MeasureDc with the system font, and draw_menu_item selects
// that font again and splits texts at the same tab, so a change of font, margins or tab handling
// must be made on both sides. popup_item_rects builds its width on popup_tab_x, the column that
// draw_menu_item expects as tab_x. All rectangles start at (0,0) and the caller moves them into
// place.
struct FontMetrics {
    int cx;
    int cy;
};

// Measures with the system font on a screen DC.
class MeasureDc {
public:
    MeasureDc()
        : m_hdc(GetDC(0))
    {
        m_old = SelectObject(m_hdc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm;
        GetTextMetrics(m_hdc, &tm);
        m_metrics = {tm.tmAveCharWidth, tm.tmHeight};
    }
    ~MeasureDc()
    {
        // The old font goes back in before the DC is released, so the shared screen DC is not
        // handed back changed.
        SelectObject(m_hdc, m_old);
        ReleaseDC(0, m_hdc);
    }
    // A copy would release the same DC a second time.
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    int width(const std::string& text) const
    {
        RECT r{};
        // DT_CALCRECT only measures and draws nothing. Prefix handling stays on, so "&File" is as
        // wide as "File".
        DrawText(m_hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left;
    }

private:
    HDC m_hdc;
    HGDIOBJ m_old;
    FontMetrics m_metrics{};
};

// Without a tab, find gives npos and substr returns the whole text.
std::string before_tab(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string after_tab(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int separator_height(const FontMetrics& m) { return m.cy / 2; }

// The size of a bitmap item's bitmap; 0 x 0 for a handle that names none.
SIZE bitmap_size(const MenuItem& item)
{
    // GetObject returns the number of bytes it filled in, so any other count means the handle is
    // not a bitmap.
    BITMAP bm{};
    if (!item.bitmap || GetObject(item.bitmap, sizeof bm, &bm) != sizeof bm)
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

// A bitmap item: its bitmap at the left of r, centred up and down, inverted
// while selected.
void draw_bitmap_item(HDC hdc, const MenuItem& item, const Rect& r, bool is_selected)
{
    SIZE size = bitmap_size(item);
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, item.bitmap);
    // A bitmap 18 high in a row of 20 starts one pixel down.
    BitBlt(hdc, r.left, r.top + (r.height() - size.cy) / 2, size.cx, size.cy, source, 0, 0,
           is_selected ? NOTSRCCOPY : SRCCOPY);
    // The item's bitmap must leave the DC before the DC is deleted; a bitmap can be selected into
    // only one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void fill(HDC hdc, const Rect& r, COLORREF color)
{
    RECT rr = to_RECT(r);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rr, brush);
    DeleteObject(brush);
}

void draw_check(HDC hdc, const Rect& r, COLORREF color)
{
    // A tick: short stroke down, long stroke up, two pixels thick.
    int x = r.left + 3, y = r.top + r.height() / 2;
    // Three columns step down from y - 1, then five step up from y at x + 3 to y - 4 at x + 7. The
    // tick is thus eight columns wide.
    for (int i = 0; i < 3; ++i) {
        fill(hdc, {x + i, y + i - 1, x + i + 1, y + i + 1}, color);
    }
    for (int i = 0; i < 5; ++i)
        fill(hdc, {x + 3 + i, y + 1 - i - 1, x + 4 + i, y + 1 - i + 1}, color);
}

void draw_arrow(HDC hdc, const Rect& r, COLORREF color)
{
    int x = r.right - 8, y = r.top + r.height() / 2;
    // Four columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
    for (int i = 0; i < 4; ++i)
        fill(hdc, {x + i, y - 3 + i, x + i + 1, y + 4 - i}, color);
}

} // namespace

// Places items from left to right and starts a new row when the next one does not fit. With a
// width of 200 and rows of 20, items 90, 80 and 60 wide end at 90 and 170; the third would reach
// 230, so it goes to (0,20) and the height is 40.
std::vector<Rect> bar_item_rects(const Menu& menu, int width, int* height)
{
    MeasureDc dc;
    int row_height = GetSystemMetrics(SM_CYMENU);
    std::vector<Rect> rects;
    int x = 0, y = 0;
    for (const MenuItem& item : menu.items) {
        // A text gets one average character width on each side, matching the indent draw_menu_item
        // uses for bars; a bitmap gets no margin.
        int w = item.is_bitmap() ? static_cast<int>(bitmap_size(item).cx) : dc.width(before_tab(item.text)) + 2 * dc.metrics().cx;
        if ((x > 0 && x + w > width) || (item.flags & MF_MENUBARBREAK) || (item.flags & MF_MENUBREAK)) {
            // At the start of a row there is nothing to break, so an item wider than the bar, or a
            // break flag on the first item, leaves no empty row.
            if (x > 0) {
                x = 0;
                y += row_height;
            }
        }
        // The item is pushed against the right edge. This leaves x at the full width, so an item
        // after it wraps to the next row.
        if ((item.flags & MF_HELP) && x + w <= width)
            x = width - w;
        rects.push_back({x, y, x + w, y + row_height});
        x += w;
    }
    *height = menu.items.empty() ? 0 : y + row_height;
    return rects;
}

int popup_tab_x(const Menu& menu)
{
    MeasureDc dc;
    int widest = 0;
    for (const MenuItem& item : menu.items)
        widest = std::max(widest, dc.width(before_tab(item.text)));
    // The first two character widths are the check mark column, where draw_menu_item starts the
    // label; the last two keep labels and accelerators apart. With a character width of 8 and a
    // widest label of 60, the column is at 92.
    return 2 * dc.metrics().cx + widest + 2 * dc.metrics().cx;
}

std::vector<Rect> popup_item_rects(const Menu& menu, int* width, int* height)
{
    MeasureDc dc;
    const FontMetrics& m = dc.metrics();
    int widest_accelerator = 0;
    for (const MenuItem& item : menu.items)
        widest_accelerator = std::max(widest_accelerator, dc.width(after_tab(item.text)));
    // With the tab column at 92, a widest accelerator of 50 and a character width of 8, each item
    // is 158 wide.
    int item_width = popup_tab_x(menu) + widest_accelerator + 2 * m.cx;
    int row_height = GetSystemMetrics(SM_CYMENU);
    std::vector<Rect> rects;
    int y = 0;
    for (const MenuItem& item : menu.items) {
        // A tall bitmap makes its own row higher; a low one still gets a full row.
        int h = item.is_separator() ? separator_height(m)
                : item.is_bitmap()  ? std::max<int>(row_height, bitmap_size(item).cy)
                                    : row_height;
        rects.push_back({0, y, item_width, y + h});
        y += h;
    }
    *width = item_width;
    *height = y;
    return rects;
}

void draw_menu_item(HDC hdc, const MenuItem& item, const Rect& r, bool is_selected, bool is_bar, int tab_x)
{
    // Bitmap items end here, so they show no check mark or arrow, and selection shows only as
    // inverted pixels.
    if (item.is_bitmap()) {
        fill(hdc, r, GetSysColor(COLOR_MENU));
        draw_bitmap_item(hdc, item, r, is_selected);
        return;
    }
    fill(hdc, r, GetSysColor(is_selected && !item.is_separator() ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.is_separator()) {
        fill(hdc, {r.left, r.top + r.height() / 2, r.right, r.top + r.height() / 2 + 1},
             GetSysColor(COLOR_MENUTEXT));
        return;
    }
    // Inactive wins over selected: such an item keeps grey text even on the highlight colour.
    COLORREF text_color = GetSysColor(item.is_inactive()   ? COLOR_GRAYTEXT
                                      : is_selected        ? COLOR_HIGHLIGHTTEXT
                                                           : COLOR_MENUTEXT);
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text_color);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int cx = tm.tmAveCharWidth;
    RECT text = to_RECT({r.left + (is_bar ? cx : 2 * cx), r.top, r.right, r.bottom});
    std::string label = before_tab(item.text);
    DrawText(hdc, label.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Bar items show no accelerator, check mark or arrow, which is why draw_menu_bar can pass 0 as
    // tab_x.
    if (!is_bar) {
        std::string accelerator = after_tab(item.text);
        RECT right = to_RECT({r.left + tab_x, r.top, r.right, r.bottom});
        DrawText(hdc, accelerator.c_str(), -1, &right, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (item.flags & MF_CHECKED)
            draw_check(hdc, r, text_color);
        if (item.is_popup())
            draw_arrow(hdc, r, text_color);
    }
    SelectObject(hdc, old_font);
}

} // namespace platform
