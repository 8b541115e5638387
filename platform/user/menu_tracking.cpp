// Menu tracking: the loop behind a click on the menu bar or the system box,
// Alt, F10 and Alt+letter, and TrackPopupMenu.
//
// The open menus form a stack of levels: the bar (when a window's bar is
// tracked) and then one popup window for each open popup. While tracking,
// the owner holds the capture and the loop takes every key and mouse message
// itself; others are dispatched as usual. The owner hears WM_INITMENU once,
// WM_INITMENUPOPUP before each popup opens, WM_MENUSELECT for each new
// selection (item id or popup handle, MAKELONG(flags, menu)) and
// WM_MENUSELECT(0, MAKELONG(0xFFFF, 0)) at the end; the command picked is
// posted to it afterwards as WM_COMMAND, or WM_SYSCOMMAND for the system menu.
#include "user/menu_tracking.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "user/input_events.h"
#include "user/menu_bar.h"
#include "user/menu_layout.h"
#include "user/nonclient.h"
#include "user/window.h"
#include "win/dialogs.h"
#include "win/gdi.h"

namespace platform {

namespace {

constexpr const char* popup_class_name = "#MenuPopup";

struct Level {
    HMENU menu = 0;
    int selected = -1;
    HWND popup = 0;          // 0 for the bar
    int origin_x = 0;        // screen point of the items' (0,0)
    int origin_y = 0;
    std::vector<Rect> items; // from the origin
    int tab_x = 0;
};

struct Tracking {
    HWND owner = 0;
    bool is_bar = false;    // levels[0] is the owner's menu bar
    bool is_system = false; // the system menu is tracked
    std::vector<Level> levels;
    bool is_done = false;
    // The owner's system menu, opened from its bar with Left or Right: it is
    // levels[1], and levels[0] has no selection meanwhile.
    bool is_in_system_menu = false;
    bool is_by_mouse = false; // the selection being made comes from the mouse
    UINT command = 0;
    bool has_command = false;
    bool button_went_down_on_bar = false;
    // The system box of a system menu opened by the mouse: a second press on
    // it within the double-click time closes the window, as a double click
    // on the box does.
    Rect close_box;
    DWORD opened_at = 0;
};

Tracking* s_tracking = nullptr;

Menu& menu_at(const Level& level) { return *menu_of(level.menu); }

Level* level_of_popup(HWND popup)
{
    if (!s_tracking)
        return nullptr;
    for (Level& level : s_tracking->levels)
        if (level.popup == popup)
            return &level;
    return nullptr;
}

void paint_popup(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (Level* level = level_of_popup(hwnd)) {
        Menu& menu = menu_at(*level);
        for (size_t i = 0; i < level->items.size() && i < menu.items.size(); ++i)
            draw_menu_item(hdc, menu.items[i], level->items[i], static_cast<int>(i) == level->selected, false,
                           level->tab_x);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_PAINT: paint_popup(hwnd); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

bool register_popup_class()
{
    static bool is_registered = false;
    if (is_registered)
        return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = popup_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_MENU + 1);
    wc.lpszClassName = popup_class_name;
    is_registered = RegisterClass(&wc) != 0;
    return is_registered;
}

void redraw_level(Tracking& t, const Level& level)
{
    if (level.popup) {
        InvalidateRect(level.popup, nullptr, FALSE);
        UpdateWindow(level.popup);
    } else if (Window* w = window_of(t.owner)) {
        paint_nonclient_now(*w);
    }
}

void send_select(Tracking& t, const Level& level)
{
    const Menu& menu = menu_at(level);
    if (level.selected < 0) {
        SendMessage(t.owner, WM_MENUSELECT, 0, MAKELONG(0, level.menu));
        return;
    }
    const MenuItem& item = menu.items[static_cast<size_t>(level.selected)];
    UINT flags = (item.flags & 0xFF) | MF_HILITE | (t.is_system ? MF_SYSMENU : 0) | (item.is_popup() ? MF_POPUP : 0) |
                 (t.is_by_mouse ? MF_MOUSESELECT : 0);
    SendMessage(t.owner, WM_MENUSELECT, item.id, MAKELONG(flags, level.menu));
}

// Closes the popups above level `keep`.
void close_above(Tracking& t, size_t keep)
{
    while (t.levels.size() > keep + 1) {
        HWND popup = t.levels.back().popup;
        t.levels.pop_back();
        if (popup)
            DestroyWindow(popup);
    }
    if (keep == 0 && t.is_in_system_menu) {
        t.is_in_system_menu = false;
        t.is_system = false;
    }
}

void select(Tracking& t, size_t level_index, int item)
{
    close_above(t, level_index);
    Level& level = t.levels[level_index];
    if (level.selected == item)
        return;
    level.selected = item;
    redraw_level(t, level);
    send_select(t, level);
}

// Opens popup_menu with its top-left corner at (x, y) on the screen (kept
// on the screen) as the level above the others; `position` is its place in
// the menu that holds it, for WM_INITMENUPOPUP.
void open_popup_menu(Tracking& t, HMENU popup_menu, int position, int x, int y, bool select_first)
{
    SendMessage(t.owner, WM_INITMENUPOPUP, popup_menu, MAKELONG(position, t.is_system ? 1 : 0));
    Level level;
    level.menu = popup_menu;
    if (!menu_of(popup_menu))
        return;
    int width = 0, height = 0;
    level.items = popup_item_rects(menu_at(level), &width, &height);
    level.tab_x = popup_tab_x(menu_at(level));
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width - 2));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height - 2));
    level.origin_x = x + 1;
    level.origin_y = y + 1;
    level.popup = CreateWindowEx(WS_EX_TOPMOST, popup_class_name, "", WS_POPUP | WS_BORDER, x, y, width + 2,
                                 height + 2, t.owner, 0, 0, nullptr);
    if (!level.popup)
        return;
    t.levels.push_back(std::move(level));
    ShowWindow(t.levels.back().popup, SW_SHOWNOACTIVATE);
    UpdateWindow(t.levels.back().popup);
    if (select_first) {
        const Menu& menu = menu_at(t.levels.back());
        for (size_t i = 0; i < menu.items.size(); ++i)
            if (!menu.items[i].is_separator()) {
                select(t, t.levels.size() - 1, static_cast<int>(i));
                break;
            }
    }
}

// Opens the popup of level `level_index`'s selected item, below a bar item
// or beside a popup item.
void open_popup(Tracking& t, size_t level_index, bool select_first)
{
    close_above(t, level_index);
    Level& parent = t.levels[level_index];
    if (parent.selected < 0)
        return;
    const MenuItem& item = menu_at(parent).items[static_cast<size_t>(parent.selected)];
    if (!item.is_popup() || item.is_inactive())
        return;
    const Rect& at = parent.items[static_cast<size_t>(parent.selected)];
    int x = parent.origin_x + (parent.popup ? at.right : at.left);
    int y = parent.origin_y + (parent.popup ? at.top : at.bottom);
    open_popup_menu(t, static_cast<HMENU>(item.id), parent.selected, x, y, select_first);
}

void choose(Tracking& t, UINT command)
{
    t.is_done = true;
    t.has_command = true;
    t.command = command;
}

// Enter on a level's selection, or a click on it: opens a popup item, picks
// a command item.
void activate(Tracking& t, size_t level_index, bool select_first)
{
    Level& level = t.levels[level_index];
    if (level.selected < 0)
        return;
    const MenuItem& item = menu_at(level).items[static_cast<size_t>(level.selected)];
    if (item.is_popup())
        open_popup(t, level_index, select_first);
    else if (!item.is_inactive() && !item.is_separator())
        choose(t, item.id);
}

// The next item of a level in direction step that is no separator.
int step_item(const Level& level, int step)
{
    const Menu& menu = menu_at(level);
    int n = static_cast<int>(menu.items.size());
    if (n == 0)
        return -1;
    int i = level.selected;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
        if (!menu.items[static_cast<size_t>(i)].is_separator())
            return i;
    }
    return -1;
}

// The first or last item of the bar that is no separator (step -1 or 1).
int end_of_bar(const Level& bar, int step)
{
    Level none = bar;
    none.selected = -1;
    return step_item(none, step < 0 ? 1 : -1);
}

// Left from the bar's first item, or Right from its last, opens the owner's
// system menu below its system box.
void enter_system_menu(Tracking& t)
{
    Window* w = window_of(t.owner);
    if (!w)
        return;
    select(t, 0, -1);
    HMENU menu = system_menu_of(t.owner, false);
    update_system_menu_states(*w, menu);
    t.is_system = true;
    t.is_in_system_menu = true;
    NonclientLayout l = nonclient_layout(*w, w->rect.width(), w->rect.height());
    Rect screen = window_rect_on_screen(*w);
    open_popup_menu(t, menu, 0, screen.left + l.system_box.left, screen.top + l.system_box.bottom, true);
}

void move_on_bar(Tracking& t, int step)
{
    bool was_open = t.levels.size() > 1;
    Level& bar = t.levels[0];
    bool leaves_bar = bar.selected >= 0 && bar.selected == end_of_bar(bar, step);
    Window* w = window_of(t.owner);
    if (leaves_bar && !t.is_in_system_menu && w && (w->style & WS_SYSMENU)) {
        enter_system_menu(t);
        return;
    }
    int to = t.is_in_system_menu ? end_of_bar(bar, -step) : step_item(bar, step);
    close_above(t, 0);
    select(t, 0, to);
    if (was_open)
        open_popup(t, 0, true);
}

// The keys that move through the menus; false for the others, which may
// type a mnemonic.
bool on_key(Tracking& t, WPARAM key)
{
    t.is_by_mouse = false;
    size_t top = t.levels.size() - 1;
    bool top_is_popup = t.levels[top].popup != 0;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (top_is_popup)
            select(t, top, step_item(t.levels[top], key == VK_DOWN ? 1 : -1));
        else
            open_popup(t, 0, true);
        return true;
    case VK_LEFT:
        if (top >= 2)
            close_above(t, top - 1);
        else if (t.is_bar)
            move_on_bar(t, -1);
        return true;
    case VK_RIGHT: {
        const Level& level = t.levels[top];
        bool on_popup_item = top_is_popup && level.selected >= 0 &&
                             menu_at(level).items[static_cast<size_t>(level.selected)].is_popup();
        if (on_popup_item)
            open_popup(t, top, true);
        else if (t.is_bar)
            move_on_bar(t, 1);
        return true;
    }
    case VK_RETURN: activate(t, top, true); return true;
    case VK_ESCAPE:
        if (top > 0 && (t.is_bar || top > 1))
            close_above(t, top - 1);
        else
            t.is_done = true;
        return true;
    case VK_MENU:
    case VK_F10: t.is_done = true; return true;
    }
    return false;
}

void on_char(Tracking& t, WPARAM ch)
{
    t.is_by_mouse = false;
    size_t top = t.levels.size() - 1;
    const Menu& menu = menu_at(t.levels[top]);
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu_item_mnemonic(menu.items[i]) == wanted) {
            select(t, top, static_cast<int>(i));
            activate(t, top, true);
            return;
        }
    LRESULT answer = SendMessage(t.owner, WM_MENUCHAR, ch,
                                 MAKELONG(t.levels[top].popup ? MF_POPUP : 0, t.levels[top].menu));
    switch (HIWORD(answer)) {
    case MNC_CLOSE: t.is_done = true; return;
    case MNC_EXECUTE:
    case MNC_SELECT:
        if (LOWORD(answer) < menu.items.size()) {
            select(t, top, LOWORD(answer));
            if (HIWORD(answer) == MNC_EXECUTE)
                activate(t, top, true);
        }
        return;
    }
    MessageBeep(0);
}

// The level and item under a screen point, topmost popup first; false when
// the point is on no item.
bool item_at(const Tracking& t, POINT p, size_t* level_index, int* item)
{
    for (size_t l = t.levels.size(); l-- > 0;) {
        const Level& level = t.levels[l];
        for (size_t i = 0; i < level.items.size(); ++i)
            if (level.items[i].contains(p.x - level.origin_x, p.y - level.origin_y)) {
                *level_index = l;
                *item = static_cast<int>(i);
                return true;
            }
    }
    return false;
}

bool is_inside_popup(const Tracking& t, POINT p)
{
    for (const Level& level : t.levels)
        if (level.popup) {
            RECT r;
            GetWindowRect(level.popup, &r);
            if (PtInRect(&r, p))
                return true;
        }
    return false;
}

void on_mouse(Tracking& t, UINT message, POINT p)
{
    t.is_by_mouse = true;
    size_t level_index = 0;
    int item = -1;
    bool is_on_item = item_at(t, p, &level_index, &item);
    bool is_down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
    bool is_up = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
    if (!is_on_item) {
        if (is_down && !is_inside_popup(t, p))
            t.is_done = true;
        return;
    }
    bool is_bar_item = t.is_bar && level_index == 0;
    if (message == WM_MOUSEMOVE) {
        if (is_bar_item && t.levels.size() == 1 && !t.button_went_down_on_bar)
            return;
        bool changed = t.levels[level_index].selected != item;
        select(t, level_index, item);
        if (changed && (is_bar_item || menu_at(t.levels[level_index]).items[static_cast<size_t>(item)].is_popup()))
            open_popup(t, level_index, false);
        return;
    }
    if (is_down) {
        t.button_went_down_on_bar = is_bar_item;
        bool was_open = is_bar_item && t.levels.size() > 1 && t.levels[0].selected == item;
        select(t, level_index, item);
        if (was_open)
            close_above(t, 0);
        else if (is_bar_item || menu_at(t.levels[level_index]).items[static_cast<size_t>(item)].is_popup())
            open_popup(t, level_index, false);
        return;
    }
    if (is_up && !is_bar_item)
        activate(t, level_index, false);
}

bool is_key_message(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool is_mouse_message(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK); }

UINT client_message_of(UINT m) { return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK ? m - WM_NCMOUSEMOVE + WM_MOUSEMOVE : m; }

void run(Tracking& t)
{
    // A popup tracked alone ends when it closes.
    while (!t.is_done && IsWindow(t.owner) && (t.is_bar || t.levels.size() > 1)) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (is_key_message(msg.message)) {
            if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && !on_key(t, msg.wParam)) {
                TranslateMessage(&msg);
            } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
                on_char(t, msg.wParam);
            }
            continue;
        }
        if (is_mouse_message(msg.message)) {
            UINT message = client_message_of(msg.message);
            bool is_press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            if (is_press && t.close_box.contains(msg.pt.x, msg.pt.y)) {
                if (msg.time - t.opened_at <= GetDoubleClickTime())
                    choose(t, SC_CLOSE);
                t.is_done = true;
                continue;
            }
            on_mouse(t, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, msg.pt);
            continue;
        }
        DispatchMessage(&msg);
    }
}

void finish(Tracking& t)
{
    forget_key_press();
    bool is_system = t.is_system;
    close_above(t, 0);
    HWND owner = t.owner;
    bool was_bar = t.is_bar;
    s_tracking = nullptr;
    if (GetCapture() == owner)
        ReleaseCapture();
    if (!IsWindow(owner))
        return;
    if (Window* w = window_of(owner); w && was_bar)
        paint_nonclient_now(*w);
    SendMessage(owner, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (t.has_command)
        PostMessage(owner, is_system ? WM_SYSCOMMAND : WM_COMMAND, t.command, 0);
}

// Starts tracking with levels[0] set up; runs until done.
void track(Tracking& t, HMENU init_menu)
{
    if (s_tracking || !register_popup_class())
        return;
    s_tracking = &t;
    SetCapture(t.owner);
    SendMessage(t.owner, WM_INITMENU, init_menu, 0);
}

Level bar_level(Window& w)
{
    Level level;
    level.menu = w.menu;
    Rect screen = window_rect_on_screen(w);
    NonclientLayout l = nonclient_layout(w, w.rect.width(), w.rect.height());
    int height = 0;
    level.items = bar_item_rects(*menu_of(w.menu), l.menu_bar.width(), &height);
    level.origin_x = screen.left + l.menu_bar.left;
    level.origin_y = screen.top + l.menu_bar.top;
    return level;
}

// A pseudo-level whose one item opens `popup` below (or at) a screen point.
Level anchor_level(HMENU holder, int x, int y)
{
    Level level;
    level.menu = holder;
    level.origin_x = x;
    level.origin_y = y;
    level.items = {Rect{0, 0, 0, 0}};
    level.selected = 0;
    return level;
}

int bar_mnemonic_item(const Menu& menu, char ch)
{
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu_item_mnemonic(menu.items[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

// Tracks `popup` opened below (x, y) on behalf of owner, through a holder
// menu whose one item is the popup.
void track_popup_at(HWND owner, HMENU popup, int x, int y, bool is_system, bool by_mouse, const Rect& close_box)
{
    HMENU holder = CreateMenu();
    AppendMenu(holder, MF_POPUP, popup, "");
    Tracking t;
    t.owner = owner;
    t.is_system = is_system;
    t.close_box = close_box;
    t.opened_at = static_cast<DWORD>(GetMessageTime());
    t.levels.push_back(anchor_level(holder, x, y));
    track(t, popup);
    if (s_tracking == &t) {
        open_popup(t, 0, !by_mouse);
        t.levels[0].items.clear(); // the anchor takes no mouse
        if (t.levels.size() > 1)
            run(t);
        finish(t);
    }
    RemoveMenu(holder, 0, MF_BYPOSITION);
    DestroyMenu(holder);
}

void track_system_menu(Window& w, bool by_mouse)
{
    HMENU menu = system_menu_of(w.hwnd, false);
    NonclientLayout l = nonclient_layout(w, w.rect.width(), w.rect.height());
    Rect screen = window_rect_on_screen(w);
    update_system_menu_states(w, menu);
    Rect box = by_mouse ? l.system_box.offset(screen.left, screen.top) : Rect{};
    track_popup_at(w.hwnd, menu, screen.left + l.system_box.left, screen.top + l.system_box.bottom, true, by_mouse,
                   box);
}

} // namespace

int tracked_bar_item(HWND hwnd)
{
    return s_tracking && s_tracking->is_bar && s_tracking->owner == hwnd ? s_tracking->levels[0].selected : -1;
}

void track_menu(HWND hwnd, WPARAM command, LPARAM lparam)
{
    Window* w = window_of(hwnd);
    if (!w || s_tracking)
        return;
    bool by_mouse = (command & 0xFFF0) == SC_MOUSEMENU;
    int hit = static_cast<int>(command & 0x000F);
    bool has_bar = !w->is_child() && menu_of(w->menu);
    if ((by_mouse && hit == HTSYSMENU) || (!by_mouse && lparam == ' ')) {
        if (w->style & WS_SYSMENU)
            track_system_menu(*w, by_mouse);
        return;
    }
    if (!has_bar)
        return;
    Tracking t;
    t.owner = hwnd;
    t.is_bar = true;
    t.levels.push_back(bar_level(*w));
    track(t, w->menu);
    if (s_tracking != &t)
        return;
    if (by_mouse) {
        POINT p = MAKEPOINT(lparam);
        t.button_went_down_on_bar = true;
        on_mouse(t, WM_LBUTTONDOWN, p);
    } else if (lparam == 0) {
        select(t, 0, step_item(t.levels[0], 1));
    } else {
        int item = bar_mnemonic_item(*menu_of(w->menu), static_cast<char>(lparam));
        if (item < 0) {
            // The owner may know the letter (WM_MENUCHAR); else tracking ends.
            on_char(t, static_cast<WPARAM>(lparam));
            if (t.levels[0].selected < 0)
                t.is_done = true;
        } else {
            select(t, 0, item);
            activate(t, 0, true);
        }
    }
    run(t);
    finish(t);
}

} // namespace platform

using namespace platform;

BOOL WINAPI TrackPopupMenu(HMENU popup, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    Menu* menu = menu_of(popup);
    if (!menu || !window_of(owner) || s_tracking)
        return FALSE;
    int width = 0, height = 0;
    popup_item_rects(*menu, &width, &height);
    if (flags & TPM_CENTERALIGN)
        x -= (width + 2) / 2;
    else if (flags & TPM_RIGHTALIGN)
        x -= width + 2;
    track_popup_at(owner, popup, x, y, false, true, Rect{});
    return TRUE;
}
