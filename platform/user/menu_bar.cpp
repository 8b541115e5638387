// The menu bar of top-level windows: which menu a window has, its height in
// the non-client area and its drawing; and the system menu.
#include <map>

#include "user/menu_bar.h"
#include "user/menu_layout.h"
#include "user/menu_tracking.h"
#include "user/window.h"
#include "win/gdi.h"

namespace platform {

namespace {

// Decides which menu a window shows, how much of its non-client area the bar takes and how the bar
// is painted, and keeps one system menu per window in a map made on first use. Height and drawing
// both rely on bar_item_rects, so the space reserved and the items painted agree only when both
// get the same width. System menus are made when first asked for, and their enabled states are not
// kept up to date here: update_system_menu_states has to run before such a menu is shown. SetMenu
// ends in DrawMenuBar, which has the frame worked out again.
std::map<HWND, HMENU>& system_menus()
{
    static std::map<HWND, HMENU> menus;
    return menus;
}

// The items of a system menu: the first text for top-level windows, the
// second for child windows (MDI children), which close with Ctrl+F4 and
// have a Next item; nullptr where the item is left out.
#define FOR_EACH_SYSTEM_MENU_ITEM(X)                        \
    X(SC_RESTORE, "&Restore", "&Restore")                   \
    X(SC_MOVE, "&Move", "&Move")                            \
    X(SC_SIZE, "&Size", "&Size")                            \
    X(SC_MINIMIZE, "Mi&nimize", "Mi&nimize")                \
    X(SC_MAXIMIZE, "Ma&ximize", "Ma&ximize")                \
    X(0, "", "")                                            \
    X(SC_CLOSE, "&Close\tAlt+F4", "&Close\tCtrl+F4")        \
    X(0, nullptr, "")                                       \
    X(SC_NEXTWINDOW, nullptr, "Nex&t\tCtrl+F6")

struct SystemMenuItem {
    UINT command;
    const char* top_level_text;
    const char* child_text;
};
constexpr SystemMenuItem system_menu_items[] = {
#define X(command, top_level_text, child_text) {command, top_level_text, child_text},
    FOR_EACH_SYSTEM_MENU_ITEM(X)
#undef X
};

// A null text leaves the item out and command 0 makes a separator, so a top-level window gets
// seven items and a child window nine.
HMENU make_system_menu(bool is_child)
{
    HMENU menu = CreatePopupMenu();
    if (Menu* m = menu_of(menu))
        m->is_system = true;
    for (const SystemMenuItem& item : system_menu_items)
        if (const char* text = is_child ? item.child_text : item.top_level_text)
            AppendMenu(menu, item.command ? MF_STRING : MF_SEPARATOR, item.command, text);
    return menu;
}

} // namespace

// The kind of window is looked at only when the menu is made; later calls return the same handle,
// with any changes the program made to it.
HMENU system_menu_of(HWND hwnd, bool revert)
{
    auto& menus = system_menus();
    // Menus of windows that are gone are cleared out here, on the next request for any window. The
    // comma expression destroys the menu first, then takes the iterator that erase returns, as the
    // old one is no longer valid.
    for (auto it = menus.begin(); it != menus.end();)
        it = IsWindow(it->first) ? std::next(it) : (DestroyMenu(it->second), menus.erase(it));
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    auto found = menus.find(hwnd);
    // Reverting only drops the changed menu and returns 0; the next call without revert builds a
    // fresh one.
    if (revert && found != menus.end()) {
        DestroyMenu(found->second);
        menus.erase(found);
        return 0;
    }
    if (found != menus.end())
        return found->second;
    return menus[hwnd] = make_system_menu(w->is_child());
}

// Works from the style bits alone and leaves SC_CLOSE as it is. A maximized window with both boxes
// and a thick frame gets Restore and Minimize enabled and Maximize, Size and Move greyed.
void update_system_menu_states(const Window& w, HMENU menu)
{
    DWORD style = w.style;
    auto enable_if = [menu](UINT command, bool is_enabled) {
        EnableMenuItem(menu, command, is_enabled ? MF_ENABLED : MF_GRAYED);
    };
    enable_if(SC_RESTORE, (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0);
    enable_if(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !(style & WS_MAXIMIZE));
    enable_if(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !(style & WS_MINIMIZE));
    enable_if(SC_SIZE, (style & WS_THICKFRAME) && !(style & (WS_MINIMIZE | WS_MAXIMIZE)));
    enable_if(SC_MOVE, !(style & WS_MAXIMIZE));
}

int menu_bar_height(HWND, HMENU menu, int width)
{
    Menu* m = menu_of(menu);
    if (!m)
        return 0;
    int height = 0;
    bar_item_rects(*m, width, &height);
    // The extra pixel is the line that draw_menu_bar paints under the items: two rows of 18 give
    // 37. A menu without items takes no room at all.
    return height ? height + 1 : 0;
}

void draw_menu_bar(HWND hwnd, HMENU menu, HDC hdc, const Rect& bar)
{
    Menu* m = menu_of(menu);
    if (!m)
        return;
    int height = 0;
    std::vector<Rect> rects = bar_item_rects(*m, bar.width(), &height);
    RECT all = to_RECT({bar.left, bar.top, bar.right, bar.top + height});
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(hdc, &all, brush);
    DeleteObject(brush);
    int selected = tracked_bar_item(hwnd);
    // The rectangles start at (0,0), so each is moved to the bar's place in the window. An index
    // in `selected` that matches no item leaves all of them unselected.
    for (size_t i = 0; i < rects.size(); ++i)
        draw_menu_item(hdc, m->items[i], rects[i].offset(bar.left, bar.top), static_cast<int>(i) == selected, true,
                       0);
    RECT line = to_RECT({bar.left, bar.top + height, bar.right, bar.top + height + 1});
    brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FillRect(hdc, &line, brush);
    DeleteObject(brush);
}

void destroy_window_menu(HMENU menu) { DestroyMenu(menu); }

} // namespace platform

using namespace platform;

// Child windows get 0 here, whatever their menu field holds.
HMENU WINAPI GetMenu(HWND hwnd)
{
    Window* w = window_of(hwnd);
    return w && !w->is_child() ? w->menu : 0;
}

// Menu 0 takes the bar away. The menu that was set before is not destroyed, so it stays with the
// caller.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu)
{
    Window* w = window_of(hwnd);
    if (!w || w->is_child() || (menu && !menu_of(menu)))
        return FALSE;
    w->menu = menu;
    DrawMenuBar(hwnd);
    return TRUE;
}

void WINAPI DrawMenuBar(HWND hwnd)
{
    // Nothing moves, but SWP_FRAMECHANGED makes the window work out its non-client area again,
    // which is needed because a changed menu can wrap to another number of rows.
    if (window_of(hwnd))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) { return system_menu_of(hwnd, revert != FALSE); }
