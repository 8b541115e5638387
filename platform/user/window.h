// The window manager's records: classes and windows.
//
// Invariants:
//  1. Every live window is reachable from the desktop window through the
//     `children` lists, and `parent` names the window whose list holds it.
//     Top-level windows are children of the desktop window; GetParent still
//     answers as the API does (the owner of a popup, 0 for an overlapped one).
//  2. `children` is in z-order, topmost first.
//  3. `rect` is in the client coordinates of the parent (screen coordinates
//     for a top-level window); `client` is relative to the window's own
//     top-left corner.
//  4. A window is freed only after WM_NCDESTROY; while `is_destroying`, no new
//     message but those of the destruction reaches it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "user/rect.h"
#include "win/user.h"

namespace platform {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menu_name; // "#n" for a numbered resource
    int window_extra = 0;
    std::vector<uint8_t> class_extra;
    int window_count = 0;
};

struct ScrollBarState {
    int min = 0;
    int max = 0;
    int pos = 0;
    bool is_shown = false;
    bool is_thumb_dragged = false;
    int track_pos = 0; // where the thumb shows while it is dragged
    int shown_pos() const { return is_thumb_dragged ? track_pos : pos; }
};

// The pixels a top-level window and its children are drawn on.
struct TopLevelSurface {
    std::vector<uint32_t> pixels;
    Surface surface;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* window_class = nullptr;
    HINSTANCE instance = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children;
    Rect rect;
    Rect client;
    Rect normal_rect; // where SW_RESTORE puts it back
    Rect icon_title;  // minimized children: the title's area in the parent
    std::string text;
    WORD id = 0;      // child windows: the id passed as hMenu
    HMENU menu = 0;   // top-level windows: the menu bar
    std::vector<uint8_t> extra;

    RectSet update;    // in client coordinates
    bool needs_erase = false;
    bool needs_ncpaint = false;
    bool is_frame_active = false;

    bool is_destroying = false;
    ScrollBarState hscroll;
    ScrollBarState vscroll;
    std::unique_ptr<TopLevelSurface> surface; // top-level windows only

    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// The window behind hwnd, or nullptr when hwnd names no live window of this
// program.
Window* window_of(HWND hwnd);

// The desktop window: the root of the tree, the size of the screen.
Window& desktop_window();
// The desktop window when something asked for it already, else nullptr: a
// program that made no window has none, and nothing to look through.
Window* desktop_window_if_made();

// The window's rectangle and client rectangle in screen coordinates.
Rect window_rect_on_screen(const Window& w);
Rect client_rect_on_screen(const Window& w);

// The top-level window that w belongs to (w itself for a top-level window).
Window* top_level_of(Window* w);

// Sends a message to w through its window procedure.
LRESULT send_to(Window& w, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace platform
