// The STATIC class: texts, icons, filled rectangles and frames.
//
// Texts are drawn with DrawText in the parent's WM_CTLCOLOR colours
// (CTLCOLOR_STATIC): SS_LEFT, SS_CENTER and SS_RIGHT wrap at words,
// SS_LEFTNOWORDWRAP does not, SS_SIMPLE is one line; '&' underlines the next
// character unless SS_NOPREFIX. An icon static takes its icon from the
// window text (a resource name of the window's instance, or "#n") and
// sizes itself to the icon. Rectangles and frames are drawn in the window
// frame colour (black), the desktop colour (gray) or the window colour
// (white).
#include <cstdlib>
#include <string>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

// StaticWndProc keeps one state record for a window from WM_NCCREATE until WM_NCDESTROY, and
// leaves any message outside that span to DefWindowProc. The low four style bits choose what
// draw_static paints. The state holds only the font and icon; the text stays with the window, and
// an icon static reads it back as an icon name on creation and after WM_SETTEXT. Handlers that
// change something store it and invalidate the window, so the drawing itself waits for WM_PAINT.
struct StaticState {
    HFONT font = 0;
    HICON icon = 0;
};

ControlStates<StaticState> s_statics;

UINT kind_of(HWND hwnd) { return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F); }

std::string text_of(HWND hwnd)
{
    // One extra char leaves room for the terminating zero, and the count GetWindowText returns
    // then cuts it off: "OK" needs a buffer of 3 and ends as a string of 2.
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void draw_text(HWND hwnd, HDC hdc, const StaticState& s, UINT kind)
{
    RECT r = client_rect(hwnd);
    HBRUSH background = control_brush(hwnd, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &r, background);
    UINT format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns instead of adding, so DT_EXPANDTABS is dropped for this kind.
    case SS_SIMPLE: format = DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Must follow control_brush: the parent may choose a text colour there, and the gray of a
    // disabled control has to win over it.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = SelectObject(hdc, control_font(s.font));
    std::string text = text_of(hwnd);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(hdc, old);
}

void draw_static(HWND hwnd, HDC hdc, const StaticState& s)
{
    RECT r = client_rect(hwnd);
    UINT kind = kind_of(hwnd);
    switch (kind) {
    case SS_ICON:
        if (s.icon) {
            FillRect(hdc, &r, control_brush(hwnd, hdc, CTLCOLOR_STATIC));
            DrawIcon(hdc, 0, 0, s.icon);
        }
        return;
    case SS_BLACKRECT: fill_sys_color(hdc, r, COLOR_WINDOWFRAME); return;
    case SS_GRAYRECT: fill_sys_color(hdc, r, COLOR_BACKGROUND); return;
    case SS_WHITERECT: fill_sys_color(hdc, r, COLOR_WINDOW); return;
    case SS_BLACKFRAME: frame_sys_color(hdc, r, COLOR_WINDOWFRAME); return;
    case SS_GRAYFRAME: frame_sys_color(hdc, r, COLOR_BACKGROUND); return;
    case SS_WHITEFRAME: frame_sys_color(hdc, r, COLOR_WINDOW); return;
    case SS_USERITEM: return;
    }
    draw_text(hwnd, hdc, s, kind);
}

LRESULT on_paint(HWND hwnd, const StaticState& s)
{
    PAINTSTRUCT ps;
    // BeginPaint validates the window, so it runs even for kinds that draw nothing; otherwise
    // WM_PAINT would keep coming.
    HDC hdc = BeginPaint(hwnd, &ps);
    draw_static(hwnd, hdc, s);
    EndPaint(hwnd, &ps);
    return 0;
}

HICON load_icon_named(HWND hwnd, const std::string& name)
{
    if (name.empty())
        return 0;
    HINSTANCE instance = GetWindowWord(hwnd, GWW_HINSTANCE);
    // "#32" becomes resource number 32; other names are looked up as strings.
    if (name[0] == '#')
        return LoadIcon(instance, MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name.c_str() + 1))));
    return LoadIcon(instance, name.c_str());
}

LRESULT set_icon(HWND hwnd, StaticState& s, HICON icon)
{
    // The previous icon is handed back and not destroyed here, since STM_SETICON returns it to the
    // sender. Setting 0 clears the icon but keeps the window's size.
    HICON old = s.icon;
    s.icon = icon;
    if (icon)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT on_create(HWND hwnd, StaticState& s)
{
    if (kind_of(hwnd) == SS_ICON)
        set_icon(hwnd, s, load_icon_named(hwnd, text_of(hwnd)));
    return 0;
}

LRESULT on_set_text(HWND hwnd, StaticState& s, LPARAM text)
{
    // The new text has to be stored first, because text_of reads it back from the window to find
    // the icon.
    DefWindowProc(hwnd, WM_SETTEXT, 0, text);
    if (kind_of(hwnd) == SS_ICON)
        set_icon(hwnd, s, load_icon_named(hwnd, text_of(hwnd)));
    else
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT on_set_font(HWND hwnd, StaticState& s, HFONT font, bool is_redraw)
{
    s.font = font;
    if (is_redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

} // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The state is created before the lookup, so WM_NCCREATE already finds it; with no case of its
    // own, the message then goes on to DefWindowProc.
    if (message == WM_NCCREATE)
        s_statics.create(hwnd);
    StaticState* found = s_statics.find(hwnd);
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    StaticState& s = *found;
    switch (message) {
    // Returns at once, because s refers to the state that was just destroyed.
    case WM_NCDESTROY: s_statics.destroy(hwnd); return 0;
    case WM_CREATE: return on_create(hwnd, s);
    case WM_PAINT: return on_paint(hwnd, s);
    // Reports the background as erased, which keeps the class brush out; texts and icons fill it
    // themselves while painting, so there is less flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return on_set_text(hwnd, s, lparam);
    // The low word of lparam says whether to redraw now.
    case WM_SETFONT: return on_set_font(hwnd, s, static_cast<HFONT>(wparam), LOWORD(static_cast<DWORD>(lparam)) != 0);
    case WM_GETFONT: return s.font;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: return set_icon(hwnd, s, static_cast<HICON>(wparam));
    case STM_GETICON: return s.icon;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace platform
