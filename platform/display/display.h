// The display: how top-level windows reach a screen.
//
// The window manager draws every top-level window into a surface of its own
// and tells the backend when a window appears, moves, changes or goes. The
// backend shows the surfaces (or keeps them only in memory) and turns host
// input into the window manager's input events (user/input_events.h).
//
// display() picks the backend once: headless when ZENDREL_DISPLAY=headless
// or when no host display can be opened, else SDL2.
#pragma once

#include "user/rect.h"
#include "win/types.h"

namespace platform {

struct Surface;

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual const char* name() const = 0;

    // A top-level window became visible, or its place, size or z-order
    // changed; `surface` holds its pixels (the window's size).
    virtual void show_window(HWND hwnd, const Rect& screen_rect, Surface* surface) = 0;
    virtual void hide_window(HWND hwnd) = 0;
    // The shown top-level window became active of the program's own accord
    // (BringWindowToTop, SetActiveWindow) or as another program handed its
    // activation on to it: its host window comes in front of other
    // programs' windows and takes the host's keyboard, as the active window
    // of the screen does (an X server without a window manager gives the
    // focus to no window when another program's goes). A backend without
    // host windows has nothing to do.
    virtual void bring_to_front(HWND) {}
    // The window's title (its text, Windows-1252) changed.
    virtual void retitle_window(HWND hwnd) = 0;
    // Pixels of the window's surface changed inside `dirty` (window coordinates).
    virtual void present(HWND hwnd, const Rect& dirty) = 0;
    // The title under the icon of the minimized top-level window `icon`: it
    // shows at `screen_rect` with the pixels of `surface` (the rectangle's
    // size), drawn anew at each call, until hide_icon_title. A backend
    // without host windows shows none.
    virtual void show_icon_title(HWND, const Rect&, Surface*) {}
    virtual void hide_icon_title(HWND) {}
    // The cursor to show; `pixels` is 32x32 ARGB, nullptr to hide it.
    virtual void set_cursor(const uint32_t* pixels, int hot_x, int hot_y) = 0;
    virtual void set_cursor_pos(int x, int y) = 0;

    // True when host events can arrive and must be pumped.
    virtual bool has_host_events() const = 0;
    // The descriptor that turns readable when host events arrive, for the
    // message loop to wait on beside its own; -1 when the host gives none
    // (the loop then looks at the host's queue in short slices). Events the
    // host library has read already leave it unreadable: the loop pumps
    // them first.
    virtual int host_event_descriptor() const = 0;
    // Turns the host's pending events into input events, waiting at most
    // timeout_ms for the first; true when any arrived.
    virtual bool pump_host_events(int timeout_ms) = 0;
};

DisplayBackend& display();

} // namespace platform
