// GetSystemMetrics and the system colours, with the values of Windows 3.1 on
// a 1024x768 VGA-style screen and its default colour scheme.
#include <array>

#include "user/painting.h"
#include "win/user.h"

namespace {

// Answers metric queries from a constant table and colour queries from one array that lasts as
// long as the program. GetSysColor reads that array and SetSysColors overwrites entries in it, so
// a new colour holds for later queries. SetSysColors then has the desktop repainted and broadcasts
// WM_SYSCOLORCHANGE.
constexpr int screen_width = 1024;
constexpr int screen_height = 768;

struct Metric {
    int index;
    int value;
};
// Searched by index, so the order is free. SM_CYFULLSCREEN is 768 - 20 = 748; that 20 equals
// SM_CYCAPTION above and has to change with it.
constexpr Metric metrics[] = {
    {SM_CXSCREEN, screen_width},
    {SM_CYSCREEN, screen_height},
    {SM_CXVSCROLL, 17},
    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 20},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 4},
    {SM_CYDLGFRAME, 4},
    {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 18},
    {SM_CXFULLSCREEN, screen_width},
    {SM_CYFULLSCREEN, screen_height - 20},
    {SM_CYKANJIWINDOW, 0},
    {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},
    {SM_DEBUG, 0},
    {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 100},
    {SM_CYMIN, 27},
    {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 100},
    {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 64},
    {SM_CYICONSPACING, 64},
    {SM_MENUDROPALIGNMENT, 0},
    {SM_PENWINDOWS, 0},
    {SM_DBCSENABLED, 0},
};

std::array<COLORREF, COLOR_ENDCOLORS + 1>& sys_colors()
{
    // An entry's position is its COLOR_ index, so entries cannot be reordered or dropped from the
    // middle.
    static std::array<COLORREF, COLOR_ENDCOLORS + 1> s_colors = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(192, 192, 192), // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };
    return s_colors;
}

} // namespace

int WINAPI GetSystemMetrics(int index)
{
    for (const Metric& m : metrics)
        if (m.index == index)
            return m.value;
    // An unknown index looks the same as a metric that is 0, such as SM_DEBUG.
    return 0;
}

COLORREF WINAPI GetSysColor(int index)
{
    // COLOR_ENDCOLORS is itself a valid index, hence the + 1 in the array's size. The 0 for other
    // indexes equals black.
    if (index < 0 || index > COLOR_ENDCOLORS)
        return 0;
    return sys_colors()[static_cast<size_t>(index)];
}

void WINAPI SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    if (!indexes || !colors)
        return;
    for (int i = 0; i < count; ++i)
        if (indexes[i] >= 0 && indexes[i] <= COLOR_ENDCOLORS)
            sys_colors()[static_cast<size_t>(indexes[i])] = colors[i];
    // All colours are stored by now, so a window that calls GetSysColor while it handles the
    // broadcast gets the new ones.
    platform::repaint_desktop();
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
}
