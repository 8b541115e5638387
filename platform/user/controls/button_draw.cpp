// The Windows 3.x look of buttons.
//
// A push button is a gray face inside a black frame whose corner pixels are
// left out, raised by a white edge on top and left and a two-pixel shadow
// on the bottom and right; the default button's frame is two pixels thick;
// pushed, the face is flat with a shadow line on top and left and the
// caption moves one pixel down and right. Check boxes are a black-framed
// white square with an X when checked (gray inside for the third state);
// radio buttons a black circle with a black dot when checked; both show
// their caption beside the mark and, with the focus, a dotted frame around
// it. A group box is a black frame with its caption cut into its top line,
// its inside left to what lies behind it.
// Disabled captions are gray.
#include "user/controls/button_draw.h"

#include <algorithm>
#include <string>

#include "user/controls/control_support.h"

namespace platform {
namespace {

constexpr int mark_size = 12;

std::string caption_of(HWND hwnd)
{
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void fill(HDC hdc, int left, int top, int right, int bottom, int color_index)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    fill_sys_color(hdc, r, color_index);
}

// Draws the caption in r with DrawText `format`; the focus frame goes
// around the text drawn when `focus` is set. Returns nothing.
void draw_caption(HWND hwnd, HDC hdc, const std::string& text, RECT r, UINT format, bool focus)
{
    bool is_enabled = IsWindowEnabled(hwnd) != FALSE;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(is_enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT measured = r;
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    int width = measured.right - measured.left, height = measured.bottom - measured.top;
    int left = r.left;
    if (format & DT_CENTER)
        left = (r.left + r.right - width) / 2;
    else if (format & DT_RIGHT)
        left = r.right - width;
    int top = (r.top + r.bottom - height) / 2;
    RECT text_rect;
    SetRect(&text_rect, left, top, left + width, top + height);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &text_rect, format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER));
    if (focus && !text.empty()) {
        InflateRect(&text_rect, 1, 1);
        IntersectRect(&text_rect, &text_rect, &r);
        DrawFocusRect(hdc, &text_rect);
    }
}

void draw_push_button(HWND hwnd, HDC hdc, const ButtonState& s, RECT r, bool is_default)
{
    int w = r.right, h = r.bottom;
    int frame = COLOR_WINDOWFRAME;
    fill(hdc, 1, 0, w - 1, 1, frame);
    fill(hdc, 1, h - 1, w - 1, h, frame);
    fill(hdc, 0, 1, 1, h - 1, frame);
    fill(hdc, w - 1, 1, w, h - 1, frame);
    int inset = 1;
    if (is_default || s.has_focus) {
        RECT inner;
        SetRect(&inner, 1, 1, w - 1, h - 1);
        frame_sys_color(hdc, inner, COLOR_WINDOWFRAME);
        inset = 2;
    }
    RECT face;
    SetRect(&face, inset, inset, w - inset, h - inset);
    fill_sys_color(hdc, face, COLOR_BTNFACE);
    if (s.is_pushed) {
        fill(hdc, face.left, face.top, face.right, face.top + 1, COLOR_BTNSHADOW);
        fill(hdc, face.left, face.top, face.left + 1, face.bottom, COLOR_BTNSHADOW);
        OffsetRect(&face, 1, 1);
    } else {
        fill(hdc, face.left, face.top, face.right - 1, face.top + 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, face.left, face.top, face.left + 1, face.bottom - 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, face.left + 1, face.bottom - 2, face.right, face.bottom, COLOR_BTNSHADOW);
        fill(hdc, face.right - 2, face.top + 1, face.right, face.bottom, COLOR_BTNSHADOW);
    }
    InflateRect(&face, -2, -2);
    draw_caption(hwnd, hdc, caption_of(hwnd), face, DT_CENTER | DT_SINGLELINE, s.has_focus);
}

void draw_check_mark(HDC hdc, const RECT& box, int check, bool is_pushed)
{
    fill_sys_color(hdc, box, check == 2 ? COLOR_BTNFACE : COLOR_WINDOW);
    frame_sys_color(hdc, box, COLOR_WINDOWFRAME);
    if (is_pushed) {
        RECT inner = box;
        InflateRect(&inner, -1, -1);
        frame_sys_color(hdc, inner, COLOR_WINDOWFRAME);
    }
    if (check != 1)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, box.left + 1, box.top + 1);
    LineTo(hdc, box.right - 1, box.bottom - 1);
    MoveTo(hdc, box.right - 2, box.top + 1);
    LineTo(hdc, box.left, box.bottom - 1);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void draw_radio_mark(HDC hdc, const RECT& box, int check, bool is_pushed)
{
    HPEN pen = CreatePen(PS_SOLID, is_pushed ? 2 : 1, GetSysColor(COLOR_WINDOWFRAME));
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (check) {
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Ellipse(hdc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
    }
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void draw_check_button(HWND hwnd, HDC hdc, const ButtonState& s, RECT r, bool is_radio)
{
    bool text_left = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
    int top = (r.bottom - mark_size) / 2;
    int left = text_left ? r.right - mark_size : 0;
    RECT box;
    SetRect(&box, left, top, left + mark_size, top + mark_size);
    if (is_radio)
        draw_radio_mark(hdc, box, s.check, s.is_pushed);
    else
        draw_check_mark(hdc, box, s.check, s.is_pushed);
    RECT text = r;
    if (text_left)
        text.right = box.left - 4;
    else
        text.left = box.right + 4;
    draw_caption(hwnd, hdc, caption_of(hwnd), text, DT_LEFT | DT_SINGLELINE, s.has_focus);
}

void draw_group_box(HWND hwnd, HDC hdc, RECT r, HBRUSH background)
{
    std::string text = caption_of(hwnd);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    RECT frame = r;
    frame.top = static_cast<int16_t>(tm.tmHeight / 2);
    frame_sys_color(hdc, frame, COLOR_WINDOWFRAME);
    if (text.empty())
        return;
    RECT label;
    SetRect(&label, tm.tmAveCharWidth, 0, r.right - tm.tmAveCharWidth, tm.tmHeight);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    InflateRect(&label, 1, 0);
    FillRect(hdc, &label, background);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    InflateRect(&label, -1, 0);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE);
}

void draw_owner_button(HWND hwnd, HDC hdc, const ButtonState& s, RECT r, UINT action)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = static_cast<UINT>((s.is_pushed ? ODS_SELECTED : 0) | (s.has_focus ? ODS_FOCUS : 0) |
                                       (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = r;
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, item.CtlID, pointer_to_lparam(&item));
}

} // namespace

void draw_button(HWND hwnd, HDC hdc, const ButtonState& s, UINT action)
{
    RECT r = client_rect(hwnd);
    UINT kind = static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
    HBRUSH background = control_brush(hwnd, hdc, CTLCOLOR_BTN);
    if (kind == BS_OWNERDRAW) {
        draw_owner_button(hwnd, hdc, s, r, action);
        return;
    }
    HGDIOBJ old_font = SelectObject(hdc, control_font(s.font));
    // A group box lies behind the controls it holds: only its frame and
    // caption are its own.
    if (kind != BS_GROUPBOX)
        FillRect(hdc, &r, background);
    switch (kind) {
    case BS_DEFPUSHBUTTON: draw_push_button(hwnd, hdc, s, r, true); break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: draw_check_button(hwnd, hdc, s, r, false); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: draw_check_button(hwnd, hdc, s, r, true); break;
    case BS_GROUPBOX: draw_group_box(hwnd, hdc, r, background); break;
    default: draw_push_button(hwnd, hdc, s, r, false); break;
    }
    SelectObject(hdc, old_font);
}

} // namespace platform
