// WM_CTLCOLOR by default: the colours controls paint with when their parent
// leaves them alone. Text in COLOR_WINDOWTEXT on COLOR_WINDOW, scroll bars
// on COLOR_SCROLLBAR. The brushes are the layer's own and must not be
// deleted by the caller; they follow SetSysColors.
#include <array>

#include "user/def_window_proc.h"
#include "win/gdi.h"

namespace platform {

LRESULT default_control_colors(HDC hdc, WORD type)
{
    static std::array<HBRUSH, COLOR_ENDCOLORS + 1> s_brushes{};
    static std::array<COLORREF, COLOR_ENDCOLORS + 1> s_colors{};
    int index = type == CTLCOLOR_SCROLLBAR ? COLOR_SCROLLBAR : COLOR_WINDOW;
    COLORREF color = GetSysColor(index);
    HBRUSH& brush = s_brushes[static_cast<size_t>(index)];
    if (!brush || s_colors[static_cast<size_t>(index)] != color) {
        if (brush)
            DeleteObject(brush);
        brush = CreateSolidBrush(color);
        s_colors[static_cast<size_t>(index)] = color;
    }
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    return brush;
}

} // namespace platform
