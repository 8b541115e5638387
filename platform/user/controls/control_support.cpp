// Helpers shared by the built-in controls.
#include "user/controls/control_support.h"

#include "user/def_window_proc.h"

namespace platform {

// Carries what a control tells or asks its parent, and supplies the fonts, metrics and solid
// colours it paints with. A control without a parent notifies nobody and gets the default colours.
// font_metrics measures through control_font, so a null font means the system font in both.
// Nothing here keeps state between calls: brushes and device contexts made in a function are given
// back before it returns.
void notify_parent(HWND control, int code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELONG(control, static_cast<WORD>(code)));
}

HBRUSH control_brush(HWND control, HDC hdc, WORD type)
{
    HWND parent = GetParent(control);
    LRESULT brush = parent ? SendMessage(parent, WM_CTLCOLOR, hdc, MAKELONG(control, type)) : 0;
    if (!brush)
        brush = default_control_colors(hdc, type);
    return static_cast<HBRUSH>(brush);
}

HFONT control_font(HFONT set_font)
{
    return set_font ? set_font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

TEXTMETRIC font_metrics(HFONT font)
{
    TEXTMETRIC tm{};
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, control_font(font));
    GetTextMetrics(hdc, &tm);
    // The old font goes back before the context is released, so the context no longer holds the
    // control's font.
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    return tm;
}

void fill_sys_color(HDC hdc, const RECT& r, int color_index)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(color_index));
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void frame_sys_color(HDC hdc, const RECT& r, int color_index)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(color_index));
    FrameRect(hdc, &r, brush);
    DeleteObject(brush);
}

void end_mouse_tracking(HWND control, bool* is_tracking)
{
    if (!*is_tracking)
        return;
    *is_tracking = false;
    // Another window may have taken the capture since the drag began; releasing it then would end
    // that window's tracking.
    if (GetCapture() == control)
        ReleaseCapture();
}

RECT client_rect(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

} // namespace platform
