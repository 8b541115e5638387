// The look of combo boxes: a black frame around the field, the arrow
// button at its right (a raised gray box with a black arrow over a bar),
// and for CBS_DROPDOWNLIST the selected item drawn in the field, in the
// highlight colours while the combo box has the focus.
#include <string>

#include "user/controls/combo_box.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

void fill(HDC hdc, int left, int top, int right, int bottom, int color)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    fill_sys_color(hdc, r, color);
}

void draw_button(HDC hdc, const RECT& r)
{
    fill_sys_color(hdc, r, COLOR_BTNFACE);
    frame_sys_color(hdc, r, COLOR_WINDOWFRAME);
    fill(hdc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, COLOR_BTNHIGHLIGHT);
    fill(hdc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, COLOR_BTNHIGHLIGHT);
    fill(hdc, r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
    fill(hdc, r.right - 3, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 - 2;
    for (int i = 0; i < 4; ++i)
        fill(hdc, cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1, COLOR_BTNTEXT);
    fill(hdc, cx - 3, cy + 5, cx + 4, cy + 6, COLOR_BTNTEXT);
}

void draw_owner_field(const ComboBoxState& s, HDC hdc, const RECT& r, int index)
{
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    d.itemID = static_cast<UINT>(index);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = static_cast<UINT>((s.has_focus ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(s.hwnd) ? 0 : ODS_DISABLED));
    d.hwndItem = s.hwnd;
    d.hDC = hdc;
    d.rcItem = r;
    d.itemData = index >= 0 ? static_cast<DWORD>(SendMessage(s.list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
    if (HWND parent = GetParent(s.hwnd))
        SendMessage(parent, WM_DRAWITEM, d.CtlID, pointer_to_lparam(&d));
}

void draw_list_field(const ComboBoxState& s, HDC hdc, RECT r)
{
    InflateRect(&r, -1, -1);
    int index = combo_selection(s);
    if (GetWindowLong(s.hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        draw_owner_field(s, hdc, r, index);
        return;
    }
    RECT text_rect = r;
    InflateRect(&text_rect, -1, -1);
    if (s.has_focus && !s.is_dropped) {
        fill_sys_color(hdc, text_rect, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!IsWindowEnabled(s.hwnd)) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (index >= 0) {
        LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        std::string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, '\0');
        SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(0, length)));
        HGDIOBJ old = SelectObject(hdc, control_font(s.font));
        SetBkMode(hdc, TRANSPARENT);
        DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    if (s.has_focus && !s.is_dropped)
        DrawFocusRect(hdc, &text_rect);
}

} // namespace

void paint_combo_box(ComboBoxState& s, HDC hdc)
{
    RECT field = field_rect(s);
    if (s.kind() == CBS_DROPDOWN) {
        // The gap between the edit and the button shows what lies around
        // the combo box, as around a button.
        RECT gap;
        SetRect(&gap, field.right, 0, button_rect(s).left, s.field_height);
        FillRect(hdc, &gap, control_brush(s.hwnd, hdc, CTLCOLOR_BTN));
    }
    FillRect(hdc, &field, control_brush(s.hwnd, hdc, CTLCOLOR_EDIT));
    frame_sys_color(hdc, field, COLOR_WINDOWFRAME);
    if (s.kind() == CBS_DROPDOWNLIST)
        draw_list_field(s, hdc, field);
    if (!s.is_simple())
        draw_button(hdc, button_rect(s));
}

} // namespace platform
