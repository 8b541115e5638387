// The menus an MDI client keeps up to date in its frame.
//
// The window menu list: below the window menu's own items, a separator and
// one item for each visible child in id order, "&1 title" to "&9 title",
// with the child's id as command; the active child's item is checked.
// Past the ninth child, "&More Windows..." takes the place of the others.
//
// A maximized child's system menu and restore box: while a child is
// maximized, its caption lies outside the client, so the frame's menu bar
// gets its system menu as a first popup item (a bitmap of the child's
// system box) and the restore box as a last, right-aligned item (command
// SC_RESTORE). DefFrameProc passes the commands of both to the child.
#include <string>

#include "user/controls/mdi_client.h"
#include "user/menu_objects.h"
#include "user/menu_tracking.h"
#include "user/nonclient.h"
#include "user/window.h"

namespace platform {
namespace {

// A bitmap of one caption box, made once and kept for the program's life.
HBITMAP caption_box_bitmap(CaptionBox kind, int width)
{
    int height = GetSystemMetrics(SM_CYMENU);
    HDC screen = GetDC(0);
    HDC hdc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    RECT all = to_RECT({0, 0, width, height});
    HBRUSH menu_color = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(hdc, &all, menu_color);
    DeleteObject(menu_color);
    draw_caption_box(hdc, {0, 0, width, height - 1}, kind);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    ReleaseDC(0, screen);
    return bitmap;
}

HBITMAP child_system_box_bitmap()
{
    static HBITMAP s_bitmap = caption_box_bitmap(CaptionBox::ChildSystem, GetSystemMetrics(SM_CXSIZE));
    return s_bitmap;
}

HBITMAP restore_box_bitmap()
{
    static HBITMAP s_bitmap = caption_box_bitmap(CaptionBox::Restore, GetSystemMetrics(SM_CXSIZE));
    return s_bitmap;
}

LPCSTR bitmap_item(HBITMAP bitmap) { return MAKEINTRESOURCE(bitmap); }

void take_bar_items_out(MdiClient& c)
{
    HMENU bar = c.bar_menu;
    HMENU system_menu = c.bar_system_menu;
    c.bar_child = 0;
    c.bar_menu = 0;
    c.bar_system_menu = 0;
    Menu* m = menu_of(bar);
    if (!m)
        return;
    for (size_t i = m->items.size(); i-- > 0;) {
        const MenuItem& item = m->items[i];
        bool is_ours = item.is_bitmap() && ((item.is_popup() && item.id == system_menu) ||
                                            (!item.is_popup() && item.id == SC_RESTORE && item.bitmap == restore_box_bitmap()));
        if (is_ours)
            RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (IsWindow(c.frame) && GetMenu(c.frame) == bar)
        DrawMenuBar(c.frame);
}

} // namespace

HWND maximized_child(const MdiClient& c)
{
    if (c.active && IsZoomed(c.active) && IsWindowVisible(c.active))
        return c.active;
    for (HWND h : c.children)
        if (IsZoomed(h) && IsWindowVisible(h))
            return h;
    return 0;
}

void sync_frame_menu(MdiClient& c)
{
    sync_frame_title(c);
    HWND child = maximized_child(c);
    HMENU bar = GetMenu(c.frame);
    if (child == c.bar_child && bar == c.bar_menu)
        return;
    take_bar_items_out(c);
    Window* w = window_of(child);
    if (!w || !menu_of(bar))
        return;
    HMENU system_menu = GetSystemMenu(child, FALSE);
    update_system_menu_states(*w, system_menu);
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, system_menu, bitmap_item(child_system_box_bitmap()));
    AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE, bitmap_item(restore_box_bitmap()));
    c.bar_child = child;
    c.bar_menu = bar;
    c.bar_system_menu = system_menu;
    DrawMenuBar(c.frame);
}

void refresh_window_menu(MdiClient& c)
{
    Menu* m = menu_of(c.window_menu);
    if (!m) {
        c.listed_items = 0;
        return;
    }
    // The list is the last items of the menu, unless the program changed it.
    int count = static_cast<int>(m->items.size());
    if (c.listed_items > count || (c.listed_items > 0 && !m->items[static_cast<size_t>(count - c.listed_items)].is_separator()))
        c.listed_items = 0;
    m->items.resize(static_cast<size_t>(count - c.listed_items));
    c.listed_items = 0;
    c.lists_more_windows = false;
    int number = 0;
    for (size_t i = 0; i < c.children.size(); ++i) {
        HWND child = c.children[i];
        if (!IsWindowVisible(child))
            continue;
        if (number == max_listed_mdi_children) {
            AppendMenu(c.window_menu, MF_STRING, more_windows_id(c), "&More Windows...");
            ++c.listed_items;
            c.lists_more_windows = true;
            break;
        }
        if (number == 0) {
            AppendMenu(c.window_menu, MF_SEPARATOR, 0, nullptr);
            ++c.listed_items;
        }
        char title[128] = "";
        GetWindowText(child, title, sizeof title);
        std::string text = "&" + std::to_string(++number) + " " + title;
        AppendMenu(c.window_menu, MF_STRING | (child == c.active ? MF_CHECKED : MF_UNCHECKED),
                   c.first_id + static_cast<UINT>(i), text.c_str());
        ++c.listed_items;
    }
}

HWND mdi_child_of_command(const MdiClient& c, UINT id)
{
    size_t index = static_cast<size_t>(id - c.first_id);
    if (id < c.first_id || index >= c.children.size())
        return 0;
    return c.children[index];
}

void remove_mdi_menu_items(MdiClient& c)
{
    take_bar_items_out(c);
    if (Menu* m = menu_of(c.window_menu); m && c.listed_items <= static_cast<int>(m->items.size()))
        m->items.resize(m->items.size() - static_cast<size_t>(c.listed_items));
    c.listed_items = 0;
    c.lists_more_windows = false;
}

} // namespace platform
