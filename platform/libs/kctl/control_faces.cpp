// Faces, bevels and texts of the custom controls, drawn with the layer's
// GDI in the Windows 3.x look.
#include "control_faces.h"

namespace kctl {
namespace {

// Draws the shared look of the controls and answers the messages they have in common. A control's
// WM_PAINT goes through paint_control, which fills the face and then calls the control's own draw
// function, which in turn uses draw_bevel and draw_control_text. The font lives in a window word
// that handle_common_message writes and draw_control_text reads at each paint, so a change shows
// once the control is invalidated.
void fill_with(HDC dc, const RECT& rect, int colour_index)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour_index));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

void fill_face(HDC dc, const RECT& rect) { fill_with(dc, rect, COLOR_BTNFACE); }

void draw_bevel(HDC dc, const RECT& rect, bool is_sunken, int depth)
{
    int light = is_sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    int dark = is_sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    for (int i = 0; i < depth; ++i) {
        RECT r = rect_of(rect.left + i, rect.top + i, rect.right - i, rect.bottom - i);
        // The light edges stop one pixel short, leaving the top right and bottom left corners to
        // the dark edges. In a 10 by 10 rectangle at 0,0 the light top row covers x 0 to 8 and the
        // dark right column x 9.
        fill_with(dc, rect_of(r.left, r.top, r.right - 1, r.top + 1), light);
        fill_with(dc, rect_of(r.left, r.top, r.left + 1, r.bottom - 1), light);
        fill_with(dc, rect_of(r.left, r.bottom - 1, r.right, r.bottom), dark);
        fill_with(dc, rect_of(r.right - 1, r.top, r.right, r.bottom), dark);
    }
}

void draw_control_text(HWND control, HDC dc, RECT rect, UINT format)
{
    char text[256];
    int length = GetWindowText(control, text, sizeof text);
    if (length <= 0)
        return;
    HFONT font = static_cast<HFONT>(GetWindowWord(control, font_word));
    // With no font set, the font already selected in dc is used and nothing needs restoring.
    HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(control) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(dc, text, length, &rect, format);
    if (old_font)
        SelectObject(dc, old_font);
}

void paint_control(HWND control, void (*draw)(HWND control, HDC dc, const RECT& client))
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    RECT client;
    GetClientRect(control, &client);
    fill_face(dc, client);
    draw(control, dc, client);
    EndPaint(control, &ps);
}

bool handle_common_message(HWND control, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    switch (message) {
    case WM_SETFONT:
        SetWindowWord(control, font_word, static_cast<WORD>(wparam));
        if (LOWORD(lparam))
            InvalidateRect(control, nullptr, TRUE);
        *result = 0;
        return true;
    case WM_GETFONT: *result = GetWindowWord(control, font_word); return true;
    case WM_SETTEXT:
        *result = DefWindowProc(control, message, wparam, lparam);
        // Invalidating comes after DefWindowProc has stored the text, since painting reads it back
        // from the window.
        InvalidateRect(control, nullptr, TRUE);
        return true;
    case WM_ENABLE:
        InvalidateRect(control, nullptr, TRUE);
        *result = 0;
        return true;
    }
    return false;
}

} // namespace kctl
