// The MDI client's own record, shared by its window procedure, the frame's
// and children's default procedures, the arranging and the menus.
//
// Invariants:
//  1. children[i] has the id first_id + i: the list is in id order, and a
//     child that goes hands its id to the last one.
//  2. active is 0 or one of children.
//  3. bar_child is the child whose system menu and restore button stand in
//     bar_menu (the frame's menu bar when they were put there), or 0.
#pragma once

#include <string>
#include <vector>

#include "user/rect.h"
#include "windows.h"

namespace platform {

struct MdiClient {
    HWND hwnd = 0;
    HWND frame = 0;
    DWORD style = 0;
    HMENU window_menu = 0;
    UINT first_id = 0;
    std::vector<HWND> children;
    HWND active = 0;
    HWND leaving = 0; // the active child while it goes
    // The items the window menu list added: the separator, then one for
    // each listed child.
    int listed_items = 0;
    bool lists_more_windows = false; // the list ends in "More Windows..."
    HWND bar_child = 0;
    HMENU bar_menu = 0;
    HMENU bar_system_menu = 0;
    // The frame's own title while the title it shows names a maximized
    // child (is_frame_title_joined).
    std::string frame_title;
    bool is_frame_title_joined = false;
};

LRESULT CALLBACK MDIClientWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The record of an MDI client window, or nullptr when hwnd is none.
MdiClient* mdi_client_of(HWND client);
// The record of the client that holds child among its children, or nullptr.
MdiClient* mdi_client_of_child(HWND child);

// Makes child the active child (0: none): the old one is told first, the
// new one comes to the top and gets the focus when the frame is active; a
// maximized active child hands the maximized state on.
// Callers look the record up again afterwards: the windows told may have
// destroyed the client.
void activate_mdi_child(HWND client, HWND child);

// A child was shown or hidden: a hidden active child hands the activation
// on, a child shown when none is active takes it, and the menus follow.
void mdi_child_visibility_changed(HWND client, HWND child);

// The children that WM_MDINEXT, cascading and tiling move among: visible
// ones in z-order, topmost first (disabled ones left out when asked).
std::vector<HWND> mdi_children_in_z_order(const MdiClient& c, bool skip_disabled);

// Window menu list and frame menu bar (mdi_menus.cpp). The list names nine
// children at the most; with more it ends in "More Windows...", whose
// command opens a dialog to choose among all (mdi_more_windows.cpp).
inline constexpr int max_listed_mdi_children = 9;
UINT more_windows_id(const MdiClient& c);
void choose_from_more_windows(HWND client);
void refresh_window_menu(MdiClient& c);
// The child whose window menu item has this command id, or 0.
HWND mdi_child_of_command(const MdiClient& c, UINT id);
// The maximized child that the frame's bar and title stand for: the active
// one when it is maximized, else any maximized one shown; 0 for none.
HWND maximized_child(const MdiClient& c);
// Puts the maximized child's system menu and restore button in the frame's
// menu bar, or takes them out when no child is maximized; the frame's title
// follows (sync_frame_title).
void sync_frame_menu(MdiClient& c);
// Frame title (mdi_frame_title.cpp): while a child is maximized the frame
// shows "Frame - [Child]", its own title and the child's; otherwise its own.
void sync_frame_title(MdiClient& c);
// A new title given to the frame: while the frame shows a child's title it
// keeps the new one as its own; false when it is the frame's text itself.
bool retitle_mdi_frame(MdiClient& c, const char* title);
// Takes the list and the maximized child's items out of the menus.
void remove_mdi_menu_items(MdiClient& c);

// Scroll bars (mdi_scroll.cpp): shown while children reach past the
// client area; WM_HSCROLL and WM_VSCROLL move the children.
void update_mdi_scroll_bars(HWND client);
void scroll_mdi_client(HWND client, int bar, WPARAM code, int thumb);

// Arranging (mdi_arrange.cpp). Each returns TRUE when it moved a child.
BOOL cascade_mdi_children(HWND client, UINT flags);
BOOL tile_mdi_children(HWND client, UINT flags);
// Where a child created with CW_USEDEFAULT goes: the next cascade slot.
Rect default_mdi_child_rect(const MdiClient& c);

} // namespace platform
