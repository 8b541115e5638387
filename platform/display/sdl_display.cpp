// The SDL2 backend: each visible top-level window is a borderless host
// window at the same place, showing the window's surface; host mouse,
// keyboard and text input become the window manager's input events, and
// SDL's quit event ends the session of the program. SIGTERM and SIGINT are
// the program entry's (user/session_end.h), on this display as on the
// headless one: SDL installs no handlers of its own.
//
// The backend opens only with a real video driver (not SDL's dummy or
// offscreen ones): without a display, zendrel_open_sdl_display answers
// nullptr and the headless backend serves. Host coordinates are turned into screen
// coordinates through the window manager's own rectangle of the window, so
// a host that places windows elsewhere does not confuse the hit test.
//
// On X the mouse's place comes from the X events themselves, which carry it
// on the screen as it was when the event was made. SDL's own mouse events
// tell it relative to the window under the mouse, and a button at the place
// of the last motion; when the window manager moves that very window with
// the mouse (a dragged caption or frame), SDL reports no motion at all (the
// pointer keeps its place in the window), and a place it reported before
// the move is wrong after it. Other hosts have only SDL's places. SDL asks
// for the pointer's moves over its windows through the X input extension
// as well, and the server then sends a move in that form alone, which
// carries its place only until SDL has read it: each host window drops that
// request, and the moves come as core X events again. SDL also asks for the
// extension's raw events on the whole screen, which it needs only for a
// pointer in relative mode (never here): the server would then wake the
// program for every move of the pointer anywhere, over other programs'
// windows too, so that request is dropped once the connection is known.
//
// Another client may move a host window (xdotool windowmove, or a window
// manager that places it elsewhere): the window then moves to where the
// host shows it, as Windows tells a window moved by the user, so that the
// places of the pointer fall on it there. Each move of a host window that
// the host tells is checked against where the server holds it now, since
// the host tells the program's own moves too, late: only a place the
// program did not give is taken.
//
// While a button is down the pointer is held for the program (an active
// grab), so that a drag goes on outside the window that was pressed, as a
// dragged scroll thumb does. SDL lets go of the pointer each time one of
// its windows gains or loses the focus, which a press in a window without
// it brings about at once: the hold is taken again then.
//
// The program's window manager gives its keys to its own focus window, from
// whichever host window they come; the host's keyboard focus only has to
// stay on one of the program's host windows. An X server without a window
// manager moves it to no window when the window that held it goes (SDL gives
// it to each window it shows, a menu's too) and never on a click: the
// focus is handed on to the program's front window when the window that
// held it goes, and to a window pressed with the mouse.
//
// Another client of the X server may destroy a host window (display/
// x_errors.h). The window then goes as if the user had closed it with the
// host's window manager: the host window is forgotten, the window gets a
// new one at once and is told to close, so that it stays on the screen
// while it decides, as it asks the user or refuses; one that closes takes
// its new host window with it. A window that the user cannot close (one
// without a system menu, an open menu's) and an icon's title only get
// their new host window.
//
// When the connection to the X server breaks, the session of the program
// ends as at a logout; a program that refuses goes on with no screen.
#include "display/sdl_display.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "gdi/surface.h"
#include "kernel/name_codec.h"
#include "user/input_events.h"
#include "user/painting.h"
#include "user/session_end.h"
#include "user/window.h"
#include "user/window_layout.h"

// Last: the X headers it brings define words such as None and Status.
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include "display/x_errors.h"

namespace platform {
namespace {

struct HostWindow {
    SDL_Window* window = nullptr;
    Surface* surface = nullptr;
    Rect rect;
};

// Runs `call`, which reaches the X server, through call_through_x_break: a
// break of the connection met anywhere in it comes back here at once, and
// once the connection is lost nothing is called. So `call`, and what it
// calls up to the host library, keeps no object that needs its end to run
// (a text is held by the display instead).
template <typename Call>
void through_x_break(Call&& call)
{
    using Held = std::remove_reference_t<Call>;
    call_through_x_break([](void* data) { (*static_cast<Held*>(data))(); }, &call);
}

struct KeyMapping {
    SDL_Keycode key;
    BYTE vk;
};

constexpr KeyMapping key_map[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},    {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},      {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},      {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},   {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_PAUSE, VK_PAUSE}, {SDLK_F1, VK_F1},          {SDLK_F2, VK_F2},
    {SDLK_F3, VK_F3},          {SDLK_F4, VK_F4},         {SDLK_F5, VK_F5},           {SDLK_F6, VK_F6},
    {SDLK_F7, VK_F7},          {SDLK_F8, VK_F8},         {SDLK_F9, VK_F9},           {SDLK_F10, VK_F10},
    {SDLK_F11, VK_F11},        {SDLK_F12, VK_F12},       {SDLK_SEMICOLON, 0xBA},     {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},        {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},     {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},        {SDLK_KP_0, VK_NUMPAD0},  {SDLK_KP_1, VK_NUMPAD1},    {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},   {SDLK_KP_4, VK_NUMPAD4},  {SDLK_KP_5, VK_NUMPAD5},    {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},   {SDLK_KP_8, VK_NUMPAD8},  {SDLK_KP_9, VK_NUMPAD9},    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},    {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_ENTER, VK_RETURN},
};

BYTE virtual_key_of(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<BYTE>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<BYTE>('0' + (key - SDLK_0));
    for (const KeyMapping& m : key_map)
        if (m.key == key)
            return m.vk;
    return 0;
}

// The Windows-1252 byte of a UTF-8 text event when it is one Latin-1
// character above ASCII (the characters no key of the US layout gives);
// 0 otherwise.
BYTE latin1_char(const char* text)
{
    auto b = reinterpret_cast<const unsigned char*>(text);
    if ((b[0] == 0xC2 || b[0] == 0xC3) && (b[1] & 0xC0) == 0x80 && b[2] == 0) {
        unsigned code = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        return code >= 0xA0 ? static_cast<BYTE>(code) : 0;
    }
    return 0;
}

MouseButton button_of(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    }
    return MouseButton::Left;
}

class SdlDisplay final : public DisplayBackend {
public:
    explicit SdlDisplay(bool has_x_events) : m_has_x_events(has_x_events) {}
    ~SdlDisplay() override
    {
        for (auto& [hwnd, host] : m_windows)
            SDL_DestroyWindow(host.window);
        for (auto& [hwnd, host] : m_titles)
            SDL_DestroyWindow(host.window);
        if (m_cursor)
            SDL_FreeCursor(m_cursor);
        SDL_Quit();
    }

    const char* name() const override { return "sdl2"; }

    // Each call that reaches the X server goes through through_x_break.
    void show_window(HWND hwnd, const Rect& screen_rect, Surface* surface) override
    {
        through_x_break([&] {
            m_lost.erase(hwnd);
            HostWindow* host = place_host_window(m_windows, hwnd, screen_rect, surface);
            if (!host)
                return;
            retitle_window(hwnd);
            if (!desktop_window().children.empty() && desktop_window().children.front() == hwnd)
                SDL_RaiseWindow(host->window);
            present(hwnd, Rect{0, 0, screen_rect.width(), screen_rect.height()});
        });
    }

    // The host takes titles in UTF-8.
    void retitle_window(HWND hwnd) override
    {
        through_x_break([&] {
            auto found = m_windows.find(hwnd);
            Window* w = window_of(hwnd);
            if (!w || found == m_windows.end())
                return;
            m_title = utf8_from_ansi(w->text);
            SDL_SetWindowTitle(found->second.window, m_title.c_str());
        });
    }

    void hide_window(HWND hwnd) override
    {
        through_x_break([&] {
            m_lost.erase(hwnd);
            auto found = m_windows.find(hwnd);
            if (found == m_windows.end())
                return;
            SDL_Window* window = found->second.window;
            m_windows.erase(found);
            destroy_host_window(window);
        });
    }

    void present(HWND hwnd, const Rect& dirty) override
    {
        through_x_break([&] {
            if (auto found = m_windows.find(hwnd); found != m_windows.end())
                blit(found->second, dirty);
            else if (m_lost.count(hwnd))
                show_again(hwnd);
        });
    }

    void show_icon_title(HWND icon, const Rect& screen_rect, Surface* surface) override
    {
        through_x_break([&] {
            if (HostWindow* host = place_host_window(m_titles, icon, screen_rect, surface))
                blit(*host, Rect{});
        });
    }

    void hide_icon_title(HWND icon) override
    {
        through_x_break([&] {
            auto found = m_titles.find(icon);
            if (found == m_titles.end())
                return;
            SDL_Window* window = found->second.window;
            m_titles.erase(found);
            destroy_host_window(window);
        });
    }

    void set_cursor(const uint32_t* pixels, int hot_x, int hot_y) override
    {
        through_x_break([&] { show_cursor(pixels, hot_x, hot_y); });
    }

    void set_cursor_pos(int x, int y) override
    {
        through_x_break([&] { SDL_WarpMouseGlobal(x, y); });
    }

    // On X, events come only to the program's host windows, through the
    // connection they were made on: none can come before the first.
    bool has_host_events() const override
    {
        if (m_is_connection_lost_told)
            return false;
        return !m_has_x_events || m_x_descriptor >= 0 || is_x_connection_lost();
    }
    // A broken connection's descriptor would stay readable.
    int host_event_descriptor() const override { return is_x_connection_lost() ? -1 : m_x_descriptor; }

    // The host's quit is told once the events are taken: the windows asked
    // about the session's end may draw, and a break met in their drawing
    // would leave their procedures in the middle.
    bool pump_host_events(int timeout_ms) override
    {
        bool is_any = false;
        through_x_break([&] { is_any = take_host_events(timeout_ms); });
        follow_host_moves();
        if (m_is_quit_asked) {
            m_is_quit_asked = false;
            end_session_at_host_request();
        }
        if (is_x_connection_lost())
            return tell_connection_lost() || is_any;
        return is_any;
    }

private:
    // The windows that another client moved go where it put them (see the
    // top); the window manager tells them, out of the host's calls.
    void follow_host_moves()
    {
        std::vector<HWND> moved;
        moved.swap(m_host_moves);
        for (HWND hwnd : moved)
            if (auto found = m_windows.find(hwnd); found != m_windows.end() && window_of(hwnd))
                SetWindowPos(hwnd, 0, found->second.rect.left, found->second.rect.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The host told that a host window moved: where the server holds it
    // when that is not where the program put it.
    void take_host_move(Uint32 window_id)
    {
        HWND hwnd = hwnd_of(window_id);
        auto found = m_windows.find(hwnd);
        if (found == m_windows.end())
            return;
        HostWindow& host = found->second;
        int x = 0, y = 0;
        if (!host_place(host.window, &x, &y) || (x == host.rect.left && y == host.rect.top))
            return;
        host.rect = host.rect.offset(x - host.rect.left, y - host.rect.top);
        if (std::find(m_host_moves.begin(), m_host_moves.end(), hwnd) == m_host_moves.end())
            m_host_moves.push_back(hwnd);
    }

    // On X, where the server holds the host window now (one round trip);
    // elsewhere, where the host last told it.
    bool host_place(SDL_Window* window, int* x, int* y) const
    {
        Display* display = nullptr;
        ::Window x_window = 0, child = 0;
        if (!x_window_of(window, &display, &x_window)) {
            SDL_GetWindowPosition(window, x, y);
            return true;
        }
        return XTranslateCoordinates(display, x_window, DefaultRootWindow(display), 0, 0, x, y, &child);
    }

    // Once: true then, false after.
    bool tell_connection_lost()
    {
        if (m_is_connection_lost_told)
            return false;
        m_is_connection_lost_told = true;
        end_session_at_host_request();
        return true;
    }

    // Waits at most timeout_ms for the host's first event, then takes it and
    // every event that follows at once; true when any came.
    bool take_host_events(int timeout_ms)
    {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, timeout_ms))
            return false;
        do
            handle(event);
        while (SDL_PollEvent(&event));
        m_gone = take_x_windows_gone();
        for (::Window x_window : m_gone)
            lose_host_window(x_window);
        return true;
    }

    void show_cursor(const uint32_t* pixels, int hot_x, int hot_y)
    {
        if (!pixels) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), 32, 32, 32, 32 * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
        if (!image)
            return;
        SDL_Cursor* cursor = SDL_CreateColorCursor(image, hot_x, hot_y);
        SDL_FreeSurface(image);
        if (!cursor)
            return;
        SDL_SetCursor(cursor);
        SDL_ShowCursor(SDL_ENABLE);
        if (m_cursor)
            SDL_FreeCursor(m_cursor);
        m_cursor = cursor;
    }

    // The host window of `key` in `windows`, made at `screen_rect`, or moved
    // and sized there and shown; nullptr when the host makes none.
    HostWindow* place_host_window(std::map<HWND, HostWindow>& windows, HWND key, const Rect& screen_rect,
                                  Surface* surface)
    {
        HostWindow& host = windows[key];
        host.surface = surface;
        if (!host.window) {
            host.window = SDL_CreateWindow("", screen_rect.left, screen_rect.top, std::max(screen_rect.width(), 1),
                                           std::max(screen_rect.height(), 1),
                                           SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
            if (!host.window) {
                windows.erase(key);
                return nullptr;
            }
            take_x_descriptor(host.window);
            take_core_pointer_events(host.window);
            if (::Window x_window = x_window_of(host.window))
                watch_x_window(x_window);
        } else {
            if (host.rect.left != screen_rect.left || host.rect.top != screen_rect.top)
                SDL_SetWindowPosition(host.window, screen_rect.left, screen_rect.top);
            if (host.rect.width() != screen_rect.width() || host.rect.height() != screen_rect.height())
                SDL_SetWindowSize(host.window, std::max(screen_rect.width(), 1), std::max(screen_rect.height(), 1));
            SDL_ShowWindow(host.window);
        }
        host.rect = screen_rect;
        return &host;
    }

    // The keyboard focus is handed on to the program's front window before
    // the host window goes, so that no key finds no window.
    void destroy_host_window(SDL_Window* window)
    {
        if (has_keyboard_focus(window))
            hand_on_keyboard_focus();
        if (m_held_window == window)
            m_held_window = nullptr;
        if (::Window x_window = x_window_of(window))
            forget_x_window(x_window);
        SDL_DestroyWindow(window);
    }

    void hand_on_keyboard_focus() const
    {
        for (HWND front : desktop_window().children)
            if (auto next = m_windows.find(front); next != m_windows.end()) {
                give_keyboard_focus(next->second.window);
                return;
            }
    }

    bool is_keyboard_focus_on_host() const
    {
        for (const auto& [hwnd, host] : m_windows)
            if (has_keyboard_focus(host.window))
                return true;
        return false;
    }

    std::map<HWND, HostWindow>::iterator find_x_window(std::map<HWND, HostWindow>& windows, ::Window x_window) const
    {
        return std::find_if(windows.begin(), windows.end(),
                            [&](const auto& entry) { return x_window_of(entry.second.window) == x_window; });
    }

    // The X window of a host window was destroyed by another client (see
    // the top). What SDL still asks of it is answered by errors, which are
    // quiet once it is forgotten.
    void lose_host_window(::Window x_window)
    {
        if (auto title = find_x_window(m_titles, x_window); title != m_titles.end()) {
            auto [icon, lost] = *title;
            m_titles.erase(title);
            destroy_host_window(lost.window);
            show_icon_title(icon, lost.rect, lost.surface);
            return;
        }
        auto found = find_x_window(m_windows, x_window);
        if (found == m_windows.end())
            return;
        HWND hwnd = found->first;
        SDL_Window* window = found->second.window;
        m_windows.erase(found);
        destroy_host_window(window);
        m_lost.insert(hwnd);
        show_again(hwnd);
        Window* w = window_of(hwnd);
        if (!w || !(w->style & WS_SYSMENU))
            return;
        if (!is_keyboard_focus_on_host())
            hand_on_keyboard_focus();
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    // A lost window that is still shown gets a new host window.
    void show_again(HWND hwnd)
    {
        Window* w = window_of(hwnd);
        if (!w || !is_shown(*w)) {
            m_lost.erase(hwnd);
            return;
        }
        if (Surface* surface = surface_of(*w))
            show_window(hwnd, w->rect, surface);
    }

    // The X window of a host window; 0 on other hosts.
    ::Window x_window_of(SDL_Window* window) const
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        return x_window_of(window, &display, &x_window) ? x_window : 0;
    }

    // Only the dirty part is copied and updated (all of it when `dirty` is
    // empty): screen DCs present a few pixels at a time.
    void blit(HostWindow& host, const Rect& dirty)
    {
        if (!host.surface)
            return;
        SDL_Surface* target = SDL_GetWindowSurface(host.window);
        if (!target)
            return;
        Surface* s = host.surface;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->width, s->height, 32, s->pitch * 4,
                                                                 SDL_PIXELFORMAT_XRGB8888);
        if (!source)
            return;
        Rect part = dirty.is_empty() ? Rect{0, 0, s->width, s->height} : dirty.intersect({0, 0, s->width, s->height});
        SDL_Rect area{part.left, part.top, part.width(), part.height()};
        SDL_Rect to = area;
        SDL_BlitSurface(source, &area, target, &to);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurfaceRects(host.window, &area, 1);
    }

    // The program's own activation: as a press in the window does.
    void bring_to_front(HWND hwnd) override
    {
        through_x_break([&] { bring_forward(hwnd); });
    }

    // A press in a host window brings it, and the windows of this program
    // above it, in front of other programs' windows, in this program's
    // order: the window manager raises only a window that it activates, and
    // the window of a program behind another may be its active one.
    void bring_forward(HWND hwnd)
    {
        const std::vector<HWND>& front_first = desktop_window().children;
        auto at = std::find(front_first.begin(), front_first.end(), hwnd);
        if (at == front_first.end())
            return;
        for (auto it = std::make_reverse_iterator(at + 1); it != front_first.rend(); ++it)
            if (auto found = m_windows.find(*it); found != m_windows.end())
                SDL_RaiseWindow(found->second.window);
        if (auto pressed = m_windows.find(hwnd); pressed != m_windows.end())
            give_keyboard_focus(pressed->second.window);
    }

    // The X connection and window of a host window; false on other hosts.
    bool x_window_of(SDL_Window* window, Display** display, ::Window* x_window) const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!m_has_x_events || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        *display = info.info.x11.display;
        *x_window = info.info.x11.window;
        return true;
    }

    // Also drops SDL's request for the pointer's raw events (see the top)
    // on the connection, once it is known.
    void take_x_descriptor(SDL_Window* window)
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        if (m_x_descriptor >= 0 || !x_window_of(window, &display, &x_window))
            return;
        m_x_descriptor = ConnectionNumber(display);
        outlive_x_connection(display);
        drop_input_extension_events(display, DefaultRootWindow(display));
    }

    bool has_keyboard_focus(SDL_Window* window) const
    {
        Display* display = nullptr;
        ::Window x_window = 0, focus = 0;
        int revert = 0;
        if (!x_window_of(window, &display, &x_window))
            return false;
        XGetInputFocus(display, &focus, &revert);
        return focus == x_window;
    }

    // Without raising it (SDL_SetWindowInputFocus would, over the windows
    // that stand above it in the program's order). Should that window go,
    // the focus falls back to the window under the pointer.
    void give_keyboard_focus(SDL_Window* window) const
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        if (!x_window_of(window, &display, &x_window))
            return;
        XSetInputFocus(display, x_window, RevertToParent, CurrentTime);
        XFlush(display);
    }

    // Drops SDL's request for the pointer's events through the input
    // extension on the host window (see the top).
    void take_core_pointer_events(SDL_Window* window) const
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        if (x_window_of(window, &display, &x_window))
            drop_input_extension_events(display, x_window);
    }

    // Selects no event of the input extension's master devices on the X
    // window. The request is made only where SDL took up the extension; an
    // error that answers it is no reason to end the program.
    static void drop_input_extension_events(Display* display, ::Window x_window)
    {
        int opcode = 0, first_event = 0, first_error = 0;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error))
            return;
        unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask{XIAllMasterDevices, sizeof none, none};
        XSync(display, False);
        int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignore_x_error);
        XISelectEvents(display, x_window, &mask, 1);
        XSync(display, False);
        XSetErrorHandler(previous);
    }

    static int ignore_x_error(Display*, XErrorEvent*) { return 0; }

    // Holds the pointer for the host window while a button is down (see the
    // top); on other hosts SDL's capture does it.
    void hold_pointer(SDL_Window* window)
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        if (!x_window_of(window, &display, &x_window)) {
            SDL_CaptureMouse(SDL_TRUE);
            return;
        }
        m_held_window = window;
        constexpr unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                  LeaveWindowMask;
        XGrabPointer(display, x_window, True, mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    }

    void release_pointer()
    {
        Display* display = nullptr;
        ::Window x_window = 0;
        if (m_held_window && x_window_of(m_held_window, &display, &x_window)) {
            XUngrabPointer(display, CurrentTime);
            XFlush(display);
        } else if (!m_has_x_events) {
            SDL_CaptureMouse(SDL_FALSE);
        }
        m_held_window = nullptr;
    }

    void take_button(const SDL_MouseButtonEvent& button)
    {
        Uint32 bit = SDL_BUTTON(button.button);
        m_buttons_down = button.state == SDL_PRESSED ? m_buttons_down | bit : m_buttons_down & ~bit;
        if (m_buttons_down == 0) {
            release_pointer();
            return;
        }
        SDL_Window* window = SDL_GetWindowFromID(button.windowID);
        if (button.state == SDL_PRESSED && window)
            hold_pointer(window);
    }

    // SDL has just let go of the pointer (see the top).
    void hold_pointer_again()
    {
        if (m_buttons_down != 0 && m_held_window)
            hold_pointer(m_held_window);
    }

    HWND hwnd_of(Uint32 window_id) const
    {
        SDL_Window* window = SDL_GetWindowFromID(window_id);
        for (const auto& [hwnd, host] : m_windows)
            if (host.window == window)
                return hwnd;
        return 0;
    }

    void present_exposed(Uint32 window_id)
    {
        SDL_Window* window = SDL_GetWindowFromID(window_id);
        for (auto& [icon, host] : m_titles)
            if (host.window == window) {
                blit(host, Rect{});
                return;
            }
        present(hwnd_of(window_id), Rect{});
    }

    void queue_move(Uint32 window_id, int x, int y)
    {
        auto found = m_windows.find(hwnd_of(window_id));
        if (found != m_windows.end())
            queue_mouse_move(found->second.rect.left + x, found->second.rect.top + y);
    }

    // An X event, which SDL queues before the events it makes of it: the
    // screen place of a mouse event, and whether key events that follow
    // come from a key.
    void take_x_event(const SDL_SysWMmsg& message)
    {
        if (message.subsystem != SDL_SYSWM_X11)
            return;
        const XEvent& x = message.msg.x11.event;
        m_is_after_x_key = x.type == KeyPress || x.type == KeyRelease;
        switch (x.type) {
        case MotionNotify: queue_mouse_move(x.xmotion.x_root, x.xmotion.y_root); break;
        case ButtonPress:
        case ButtonRelease: queue_mouse_move(x.xbutton.x_root, x.xbutton.y_root); break;
        case EnterNotify: queue_mouse_move(x.xcrossing.x_root, x.xcrossing.y_root); break;
        case DestroyNotify: lose_host_window(x.xdestroywindow.window); break;
        }
    }

    void handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_SYSWMEVENT: take_x_event(*e.syswm.msg); break;
        case SDL_MOUSEMOTION:
            if (!m_has_x_events)
                queue_move(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!m_has_x_events)
                queue_move(e.button.windowID, e.button.x, e.button.y);
            queue_mouse_button(button_of(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                bring_forward(hwnd_of(e.button.windowID));
            take_button(e.button);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // When a host window gains the focus, SDL makes up a press of
            // each modifier held down: no key went down there, and a
            // made-up Alt would close the menu that Alt and a letter just
            // opened (an X server without a window manager gives the focus
            // to every window shown, a menu's too), or, released, open the
            // menu bar. The releases it makes up as a window loses the
            // focus are kept: the key may be up by the time the focus
            // comes back.
            if (m_has_x_events && e.type == SDL_KEYDOWN && !m_is_after_x_key)
                break;
            if (BYTE vk = virtual_key_of(e.key.keysym.sym))
                queue_key(vk, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (BYTE ch = latin1_char(e.text.text))
                queue_char(ch);
            break;
        case SDL_QUIT: m_is_quit_asked = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                present_exposed(e.window.windowID);
            else if (e.window.event == SDL_WINDOWEVENT_MOVED)
                take_host_move(e.window.windowID);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                hold_pointer_again();
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                if (HWND hwnd = hwnd_of(e.window.windowID))
                    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
    }

    std::map<HWND, HostWindow> m_windows;
    // The titles under the icons of minimized windows, by the icon's window.
    std::map<HWND, HostWindow> m_titles;
    // Windows whose host window another client destroyed and that could
    // not be shown again at once (not drawn yet): they are as they are
    // next drawn.
    std::set<HWND> m_lost;
    // The session's end was asked for once the X connection broke.
    bool m_is_connection_lost_told = false;
    // The host's quit came with the events being taken.
    bool m_is_quit_asked = false;
    // The last title given to a host window, and the X windows that errors
    // told gone: held here, not in the calls that reach the X server (see
    // through_x_break).
    std::string m_title;
    std::vector<::Window> m_gone;
    // The windows whose host window another client moved (their host
    // rectangles hold the new places), to follow once the events are taken.
    std::vector<HWND> m_host_moves;
    SDL_Cursor* m_cursor = nullptr;
    // The X events come as SDL_SYSWMEVENT and give the mouse's places.
    bool m_has_x_events;
    // The X connection's descriptor, known once the first window is made.
    int m_x_descriptor = -1;
    // Whether the last X event was a key's (see take_x_event).
    bool m_is_after_x_key = false;
    // The buttons down (SDL_BUTTON bits) and the host window that holds the
    // pointer while any is.
    Uint32 m_buttons_down = 0;
    SDL_Window* m_held_window = nullptr;
};

bool is_set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A display that the environment names but that cannot be opened is told
// once: the program goes on without a screen, which would look like a hang.
void report_display_not_opened()
{
    const char* variable = is_set("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY";
    if (!is_set(variable))
        return;
    std::fprintf(stderr, "%s \"%s\": the display cannot be opened (%s): nothing is shown on the screen\n", variable,
                 std::getenv(variable), SDL_GetError());
}

bool is_real_video_driver(const char* driver)
{
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

} // namespace

} // namespace platform

using namespace platform;

DisplayBackend* zendrel_open_sdl_display()
{
    // The host's close of the last window is that window's close, which the
    // program may refuse; only a signal or a logout ends the session.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that gives a host window the focus is a click: the window
    // manager decides what it does (WM_MOUSEACTIVATE), not the host.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The screen saver is the user's: a program neither holds it off nor
    // wakes to do so.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A window's surface goes to the host as it is: drawing it through
    // OpenGL would make SDL replace the host window by a new one as the
    // window is first shown, and the key or the press that reached the
    // first one would be lost with it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a Wayland display only X can serve; trying Wayland as well
    // would have its library complain about its own settings.
    if (!is_set("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        report_display_not_opened();
        return nullptr;
    }
    if (!is_real_video_driver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    bool has_x_events = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (has_x_events) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        install_x_error_handler();
    }
    return new SdlDisplay(has_x_events);
}
