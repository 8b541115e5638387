// Window handles and the registry of top-level windows of the desktop.
//
// Window handles are unique across the desktop: each program draws them
// from ranges of 256 handles that the desktop hands out (handle 0 and the
// broadcast handle 0xFFFF are never drawn), so the owner of any handle is
// known from its range alone: that is how a message finds its program.
//
// The registry lists the top-level windows of every program with class,
// title and visibility, for FindWindow and EnumWindows; each program keeps
// the entries of its own windows up to date. Names compare without regard to
// case (as FindWindow compares). A program found dead takes its ranges and
// entries with it.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform::desktop {

// A new window handle, or 0 when the desktop cannot be joined or no handle
// is left. A freed handle is not given again before the others of its range.
HWND allocate_window_handle();
void release_window_handle(HWND hwnd);

// The slot of the program whose range holds hwnd, or -1 when none does.
int window_owner_slot(HWND hwnd);
// True when the program whose range holds hwnd gave it to a window that it
// has not destroyed yet; read from the state, without asking that program.
bool is_window_handle_in_use(HWND hwnd);
// True when hwnd was drawn by this program.
bool is_own_window_handle(HWND hwnd);

// Registry entries of this program's top-level windows. register fails
// (false) when the registry is full or the desktop cannot be joined.
bool register_top_level_window(HWND hwnd, const char* class_name, const char* title, bool is_visible);
void set_top_level_title(HWND hwnd, const char* title);
void set_top_level_visible(HWND hwnd, bool is_visible);
// Whether the window is shown as an icon, and where (its top left corner on
// the screen), so that the icons of all programs take slots of their own.
void set_top_level_icon(HWND hwnd, bool is_iconic, int left, int top);
// Whether an icon of another program's window covers any of the box
// (screen coordinates, right and bottom excluded).
bool is_icon_of_other_program_in(int left, int top, int right, int bottom);
// Moves the window to the top of the registry's order.
void raise_top_level_window(HWND hwnd);
void unregister_top_level_window(HWND hwnd);

struct TopLevelWindow {
    HWND hwnd;
    uint32_t slot; // its program's slot
    int pid;
    bool is_visible;
    std::string class_name;
    std::string title;
};

// Every registered top-level window of live programs, the topmost first.
std::vector<TopLevelWindow> top_level_windows();

// The topmost top-level window whose class and title match (nullptr
// matches any), or 0.
HWND find_top_level_window(const char* class_name, const char* title);

} // namespace platform::desktop
