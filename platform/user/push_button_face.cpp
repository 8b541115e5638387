// Push-button faces; see push_button_face.h.
#include "user/push_button_face.h"

#include <cstring>

#include "win/gdi.h"
#include "win/user.h"

namespace platform {

namespace {

// Paints a push button from filled rectangles, working inwards: black frame, face, edges, then the
// label and focus rectangle, each over what came before. fill takes half-open bounds and skips an
// empty rectangle, so a button too small for some part is drawn without it. The DC's text mode,
// colour and font are put back at the end.
void fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    RECT r;
    SetRect(&r, left, top, right, bottom);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// A one-pixel frame inside r whose corner pixels are left out.
void frame_clipped(HDC hdc, const RECT& r, int inset, COLORREF color)
{
    int l = r.left + inset, t = r.top + inset, rt = r.right - inset, b = r.bottom - inset;
    // Only the outer frame loses its corners; the inner one has them. For a width of 60 both top
    // edges run from x 1 to 58.
    int clip = inset == 0 ? 1 : 0;
    fill(hdc, l + clip, t, rt - clip, t + 1, color);
    fill(hdc, l + clip, b - 1, rt - clip, b, color);
    fill(hdc, l, t + clip, l + 1, b - clip, color);
    fill(hdc, rt - 1, t + clip, rt, b - clip, color);
}

} // namespace

void draw_push_button_face(HDC hdc, const RECT& rect, LPCSTR label, const PushButtonLook& look)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int border = look.is_default ? 2 : 1;
    frame_clipped(hdc, rect, 0, black);
    if (look.is_default)
        frame_clipped(hdc, rect, 1, black);
    int l = rect.left + border, t = rect.top + border, r = rect.right - border, b = rect.bottom - border;
    fill(hdc, l, t, r, b, face);
    if (look.is_pressed) {
        fill(hdc, l, t, r, t + 1, shadow);
        fill(hdc, l, t, l + 1, b, shadow);
    } else {
        fill(hdc, l, t, r - 1, t + 2, light);
        fill(hdc, l, t, l + 2, b - 1, light);
        // Shadow comes after light and takes the shared corners: with r at 59, light reaches x 57
        // and the shadow covers 57 and 58.
        fill(hdc, l, b - 2, r, b, shadow);
        fill(hdc, r - 2, t, r, b, shadow);
        fill(hdc, l, b - 1, r, b, shadow);
        fill(hdc, r - 1, t, r, b, shadow);
    }
    RECT text;
    SetRect(&text, l + 2, t + 2, r - 2, b - 2);
    if (look.is_pressed)
        OffsetRect(&text, 1, 1);
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = SetTextColor(hdc, GetSysColor(look.is_disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DrawText(hdc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (look.has_focus) {
        // DT_CALCRECT rewrites the rectangle it is given, so it works on a copy and text keeps the
        // bounds for centring. With text {3,3,57,17} and a 30 by 10 label, focus is {13,5,47,15}.
        RECT measured = text;
        DrawText(hdc, label, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        int width = measured.right - measured.left, height = measured.bottom - measured.top;
        RECT focus;
        int cx = (text.left + text.right - width) / 2, cy = (text.top + text.bottom - height) / 2;
        SetRect(&focus, cx - 2, cy, cx + width + 2, cy + height);
        DrawFocusRect(hdc, &focus);
    }
    SelectObject(hdc, old_font);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
}

} // namespace platform
