// Painting of list boxes: the background in the parent's WM_CTLCOLOR
// colours (CTLCOLOR_LISTBOX), each item in view on it, selected items in
// the highlight colours, a dotted focus frame on the caret item while the
// list has the focus. Owner-drawn items are drawn by the parent through
// WM_DRAWITEM (ODT_LISTBOX, ODA_DRAWENTIRE).
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/list_box.h"

namespace platform {
namespace {

// The gap in pixels between an item's left edge and its text, which is also where tab stops are
// measured from.
constexpr int text_margin = 2;

// The parent gets no prepared background beyond the list's own: selection and focus reach it as
// bits in itemState, and drawing them is its work.
void draw_owner_item(const ListBoxState& s, HDC hdc, int index, const RECT& r)
{
    const ListItem& item = s.items[static_cast<size_t>(index)];
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    d.itemID = static_cast<UINT>(index);
    d.itemAction = ODA_DRAWENTIRE;
    // The bits add up: a selected caret item in a focused, enabled list gives ODS_SELECTED |
    // ODS_FOCUS, 0x11.
    d.itemState = static_cast<UINT>((item.is_selected ? ODS_SELECTED : 0) |
                                    (s.has_focus && index == s.caret ? ODS_FOCUS : 0) |
                                    (IsWindowEnabled(s.hwnd) ? 0 : ODS_DISABLED));
    d.hwndItem = s.hwnd;
    d.hDC = hdc;
    d.rcItem = r;
    // A list with strings hands over a pointer to the item's text, one without hands over the
    // item's stored value.
    d.itemData = s.has_strings() ? static_cast<DWORD>(pointer_to_lparam(s.text_of(item).c_str())) : item.data;
    if (HWND parent = GetParent(s.hwnd))
        SendMessage(parent, WM_DRAWITEM, d.CtlID, pointer_to_lparam(&d));
}

void draw_text_item(const ListBoxState& s, HDC hdc, int index, const RECT& r, COLORREF text_color)
{
    const ListItem& item = s.items[static_cast<size_t>(index)];
    if (item.is_selected) {
        fill_sys_color(hdc, r, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        // text_color is passed in because the DC's own colour has been overwritten by the items
        // drawn before.
        SetTextColor(hdc, IsWindowEnabled(s.hwnd) ? text_color : GetSysColor(COLOR_GRAYTEXT));
    }
    const std::string& text = s.text_of(item);
    int length = static_cast<int>(text.size());
    if (s.style & LBS_USETABSTOPS) {
        // With a single stop TabbedTextOut repeats it, so an average width of 7 puts stops at 56,
        // 112, 168 and so on.
        int default_stop = font_metrics(0).tmAveCharWidth * 8;
        const int* stops = s.tab_stops.empty() ? &default_stop : s.tab_stops.data();
        int count = s.tab_stops.empty() ? 1 : static_cast<int>(s.tab_stops.size());
        TabbedTextOut(hdc, r.left + text_margin, r.top, text.c_str(), length, count, stops, r.left + text_margin);
    } else {
        TextOut(hdc, r.left + text_margin, r.top, text.c_str(), length);
    }
}

} // namespace

void paint_list_box(ListBoxState& s, HDC hdc)
{
    RECT client = client_rect(s.hwnd);
    HBRUSH background = control_brush(s.hwnd, hdc, CTLCOLOR_LISTBOX);
    // Read after control_brush, which lets the parent set its colours in the DC, and before any
    // item changes them.
    COLORREF text_color = GetTextColor(hdc);
    FillRect(hdc, &client, background);
    HGDIOBJ old_font = SelectObject(hdc, control_font(s.font));
    SetBkMode(hdc, TRANSPARENT);
    for (int i = s.top; i < s.count(); ++i) {
        RECT r = item_rect(s, i);
        // In a multicolumn list an item below the bottom may be followed by one at the top of the
        // next column, so there the right edge ends the loop.
        if (r.top >= client.bottom && !s.is_multicolumn())
            break;
        if (r.left >= client.right)
            break;
        if (s.is_owner_draw())
            draw_owner_item(s, hdc, i, r);
        else
            draw_text_item(s, hdc, i, r, text_color);
    }
    // Drawn after the items, as their painting would cover the frame.
    if (s.has_focus && s.count() > 0 && !s.is_owner_draw()) {
        RECT r = item_rect(s, s.caret);
        DrawFocusRect(hdc, &r);
    }
    SelectObject(hdc, old_font);
}

void redraw_list_box(ListBoxState& s)
{
    // No erase is needed, since paint_list_box fills the whole client area itself.
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

} // namespace platform
