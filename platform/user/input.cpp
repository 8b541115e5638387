// Mouse and keyboard input: the raw events from the display, the messages
// they become, key state, and TranslateMessage.
//
// Mouse: the window under the cursor answers WM_NCHITTEST; HTCLIENT gives a
// client message (point in client coordinates, MK_ flags in wParam), any
// other code the WM_NC* message (hit code in wParam, screen point in lParam).
// While a window has the capture every mouse message goes to it as a client
// message. A second press of the same button within the double-click time
// and distance becomes a double click: in the client area only for classes
// with CS_DBLCLKS, in the non-client area always. When a message is taken
// the window gets WM_SETCURSOR, and a press in a window that is not the
// active window (an inactive top-level window, or any child window, which
// is never active itself) first asks WM_MOUSEACTIVATE (MA_ACTIVATEANDEAT
// drops the press); then the ancestors of a child window pressed hear WM_PARENTNOTIFY.
// A disabled top-level window gets no mouse messages.
//
// Keys go to the focus window; with no focus, to the active window as
// WM_SYSKEYDOWN/UP. Alt held (without Ctrl), Alt itself and F10 give
// WM_SYSKEYDOWN/UP. lParam: repeat count 1, bit 29 Alt held, bit 30 the key
// was down before, bit 31 released.
#include <array>
#include <cstdlib>
#include <deque>

#include "display/display.h"
#include "user/desktop_hooks.h"
#include "user/focus.h"
#include "user/input_events.h"
#include "user/message_queue.h"
#include "user/window.h"

namespace platform {
namespace {

enum class EventKind { MouseMove, MouseButton, Key, Char };

struct InputEvent {
    EventKind kind;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    bool is_down = false;
    BYTE code = 0; // virtual key or character
    DWORD time = 0;
};

struct InputState {
    std::deque<InputEvent> events;
    POINT position{};
    std::array<BYTE, 256> keys{};       // as of the last message taken
    std::array<BYTE, 256> async_keys{}; // as of the last event queued
    // The last press, for double clicks.
    HWND last_press_window = 0;
    MouseButton last_press_button = MouseButton::Left;
    DWORD last_press_time = 0;
    POINT last_press_at{};
    bool last_press_was_double = false;
    BYTE last_key_down = 0; // the last key that went down, repeats aside
};

InputState& state()
{
    static InputState s_state;
    return s_state;
}

BYTE button_key(MouseButton b)
{
    switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

UINT button_message(MouseButton b, bool is_down, bool is_double)
{
    UINT base = 0;
    switch (b) {
    case MouseButton::Left: base = WM_LBUTTONDOWN; break;
    case MouseButton::Right: base = WM_RBUTTONDOWN; break;
    case MouseButton::Middle: base = WM_MBUTTONDOWN; break;
    }
    return static_cast<UINT>(base + (is_double ? 2 : is_down ? 0 : 1));
}

bool is_down(const std::array<BYTE, 256>& keys, BYTE vk) { return (keys[vk] & 0x80) != 0; }

void set_key(std::array<BYTE, 256>& keys, BYTE vk, bool down)
{
    if (down && !(keys[vk] & 0x80))
        keys[vk] ^= 0x01; // the toggle bit flips on each press
    keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (down ? 0x80 : 0));
}

WPARAM mouse_key_flags(const std::array<BYTE, 256>& keys)
{
    WPARAM flags = 0;
    if (is_down(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (is_down(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (is_down(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (is_down(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (is_down(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

void push(InputEvent e)
{
    e.time = message_clock();
    auto& events = state().events;
    // Moves in a row are one move: only the last position counts.
    if (e.kind == EventKind::MouseMove && !events.empty() && events.back().kind == EventKind::MouseMove)
        events.back() = e;
    else
        events.push_back(e);
}

struct MouseTarget {
    HWND hwnd = 0;
    int hit = HTNOWHERE;
};

MouseTarget mouse_target(POINT at)
{
    if (HWND capture = GetCapture())
        return {capture, HTCLIENT};
    HWND h = WindowFromPoint(at);
    Window* w = window_of(h);
    if (!w || w == &desktop_window())
        return {};
    // A disabled top-level window (the owner of a modal dialog) takes no
    // mouse input at all.
    if (Window* top = top_level_of(w); top && (top->style & WS_DISABLED))
        return {};
    int hit = static_cast<int16_t>(send_to(*w, WM_NCHITTEST, 0, MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y))));
    return {h, hit};
}

bool is_double_click(const InputEvent& e, const MouseTarget& t)
{
    InputState& s = state();
    if (!e.is_down || s.last_press_was_double || s.last_press_window != t.hwnd || s.last_press_button != e.button)
        return false;
    if (e.time - s.last_press_time > GetDoubleClickTime())
        return false;
    if (std::abs(e.x - s.last_press_at.x) > GetSystemMetrics(SM_CXDOUBLECLK) ||
        std::abs(e.y - s.last_press_at.y) > GetSystemMetrics(SM_CYDOUBLECLK))
        return false;
    Window* w = window_of(t.hwnd);
    return t.hit != HTCLIENT || (w && (w->window_class->style & CS_DBLCLKS));
}

// The message of mouse event e; false when it reaches no window.
bool mouse_message(const InputEvent& e, MSG* out, bool* is_double)
{
    POINT at{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
    MouseTarget t = mouse_target(at);
    Window* w = window_of(t.hwnd);
    if (!w)
        return false;
    *is_double = e.kind == EventKind::MouseButton && is_double_click(e, t);
    UINT message = e.kind == EventKind::MouseMove ? WM_MOUSEMOVE : button_message(e.button, e.is_down, *is_double);
    std::array<BYTE, 256> keys = state().keys;
    if (e.kind == EventKind::MouseButton)
        set_key(keys, button_key(e.button), e.is_down);
    if (t.hit == HTCLIENT) {
        Rect c = client_rect_on_screen(*w);
        *out = MSG{t.hwnd, message, mouse_key_flags(keys),
                   MAKELONG(static_cast<WORD>(e.x - c.left), static_cast<WORD>(e.y - c.top)), e.time, at};
    } else {
        UINT nc = static_cast<UINT>(message - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
        *out = MSG{t.hwnd, nc, static_cast<WPARAM>(t.hit), MAKELONG(static_cast<WORD>(e.x), static_cast<WORD>(e.y)),
                   e.time, at};
    }
    return true;
}

// A press over a child window: WM_PARENTNOTIFY to each ancestor in turn
// (the button's down message, the point in that ancestor's client
// coordinates), up to the first window with WS_EX_NOPARENTNOTIFY.
void notify_parents_of_press(HWND hwnd, UINT mouse_message, POINT screen)
{
    UINT down = mouse_message == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                : mouse_message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                : mouse_message == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                                    : mouse_message;
    for (Window* w = window_of(hwnd); w && w->is_child() && !(w->ex_style & WS_EX_NOPARENTNOTIFY);) {
        HWND parent = w->parent;
        Window* p = window_of(parent);
        if (!p)
            return;
        Rect client = client_rect_on_screen(*p);
        send_to(*p, WM_PARENTNOTIFY, down,
                MAKELONG(static_cast<WORD>(screen.x - client.left), static_cast<WORD>(screen.y - client.top)));
        w = window_of(parent);
    }
}

// Side effects of taking a mouse message: cursor, activation, the
// double-click memory. False when the press is eaten.
bool take_mouse_effects(const InputEvent& e, const MSG& m, bool is_double)
{
    InputState& s = state();
    if (e.kind == EventKind::MouseButton) {
        set_key(s.keys, button_key(e.button), e.is_down);
        if (e.is_down) {
            s.last_press_window = m.hwnd;
            s.last_press_button = e.button;
            s.last_press_time = e.time;
            s.last_press_at = POINT{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
            s.last_press_was_double = is_double;
        }
    }
    s.position = m.pt;
    Window* w = window_of(m.hwnd);
    if (!w || GetCapture())
        return true;
    int hit = m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSELAST ? HTCLIENT : static_cast<int16_t>(m.wParam);
    UINT mouse_msg = m.message >= WM_MOUSEMOVE ? m.message : static_cast<UINT>(m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE);
    bool eaten = false;
    Window* top = top_level_of(w);
    bool is_press = e.kind == EventKind::MouseButton && e.is_down;
    // Another program may have taken the activation meanwhile, its word
    // still on the way: the press, the later choice, keeps it here.
    if (is_press && top && top->hwnd == GetActiveWindow())
        desktop_active_window_pressed(top->hwnd);
    if (is_press && top && (top != w || top->hwnd != GetActiveWindow())) {
        LRESULT r = send_to(*w, WM_MOUSEACTIVATE, top->hwnd, MAKELONG(static_cast<WORD>(hit), mouse_msg));
        if (r != MA_NOACTIVATE && (top = top_level_of(window_of(m.hwnd))) && !(top->style & WS_DISABLED))
            activate_window(top->hwnd, true);
        eaten = r == MA_ACTIVATEANDEAT;
    }
    if (is_press && !eaten)
        notify_parents_of_press(m.hwnd, mouse_msg, m.pt);
    if ((w = window_of(m.hwnd)))
        send_to(*w, WM_SETCURSOR, m.hwnd, MAKELONG(static_cast<WORD>(hit), mouse_msg));
    return !eaten;
}

HWND key_target(bool* as_sys)
{
    if (HWND focus = GetFocus())
        return focus;
    *as_sys = true;
    return GetActiveWindow();
}

bool key_message(const InputEvent& e, MSG* out)
{
    InputState& s = state();
    if (e.kind == EventKind::Char) {
        HWND focus = GetFocus();
        if (!focus)
            return false;
        *out = MSG{focus, WM_CHAR, e.code, 1, e.time, s.position};
        return true;
    }
    bool as_sys = false;
    HWND target = key_target(&as_sys);
    if (!target)
        return false;
    bool alt = is_down(s.keys, VK_MENU) || (e.code == VK_MENU && e.is_down);
    bool ctrl = is_down(s.keys, VK_CONTROL);
    if (e.code == VK_MENU || e.code == VK_F10 || (alt && !ctrl))
        as_sys = true;
    UINT message = as_sys ? (e.is_down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.is_down ? WM_KEYDOWN : WM_KEYUP);
    DWORD flags = 1;
    if (alt && e.code != VK_F10)
        flags |= 1u << 29;
    if (is_down(s.keys, e.code))
        flags |= 1u << 30;
    else if (e.is_down)
        s.last_key_down = e.code;
    if (!e.is_down)
        flags |= 1u << 31;
    *out = MSG{target, message, e.code, static_cast<LPARAM>(flags), e.time, s.position};
    return true;
}

} // namespace

void queue_mouse_move(int x, int y)
{
    // A move that goes nowhere is no move.
    POINT now = mouse_position();
    if (now.x == x && now.y == y)
        return;
    push({EventKind::MouseMove, x, y});
}

void queue_mouse_button(MouseButton button, bool down)
{
    POINT p = mouse_position();
    set_key(state().async_keys, button_key(button), down);
    push({EventKind::MouseButton, p.x, p.y, button, down});
}

void queue_key(BYTE vk, bool down)
{
    set_key(state().async_keys, vk, down);
    push({EventKind::Key, 0, 0, MouseButton::Left, down, vk});
}

BYTE last_key_pressed() { return state().last_key_down; }

void forget_key_press() { state().last_key_down = 0; }

void queue_char(BYTE ch) { push({EventKind::Char, 0, 0, MouseButton::Left, true, ch}); }

POINT mouse_position()
{
    // The newest position: queued moves count before they are taken.
    for (auto it = state().events.rbegin(); it != state().events.rend(); ++it)
        if (it->kind == EventKind::MouseMove)
            return POINT{static_cast<int16_t>(it->x), static_cast<int16_t>(it->y)};
    return state().position;
}

namespace {

// The event's effect on the state when nobody receives it.
void drop_event(const InputEvent& e)
{
    InputState& s = state();
    if (e.kind == EventKind::MouseMove || e.kind == EventKind::MouseButton)
        s.position = POINT{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
    if (e.kind == EventKind::MouseButton)
        set_key(s.keys, button_key(e.button), e.is_down);
    if (e.kind == EventKind::Key)
        set_key(s.keys, e.code, e.is_down);
}

} // namespace

bool take_input_message(MSG* out, const MessageFilter& filter, bool remove)
{
    InputState& s = state();
    // The oldest event whose message the filter accepts; the ones before it
    // wait for a loop that takes them (menus and dialogs filter for mouse
    // or keys alone).
    for (size_t i = 0; i < s.events.size();) {
        const InputEvent e = s.events[i];
        MSG m{};
        bool is_double = false;
        bool is_mouse = e.kind == EventKind::MouseMove || e.kind == EventKind::MouseButton;
        bool reaches = is_mouse ? mouse_message(e, &m, &is_double) : key_message(e, &m);
        if (!reaches && i == 0) {
            s.events.pop_front();
            drop_event(e);
            continue;
        }
        if (!reaches || !filter.accepts(m.hwnd, m.message)) {
            ++i;
            continue;
        }
        if (!remove) {
            *out = m;
            return true;
        }
        s.events.erase(s.events.begin() + static_cast<ptrdiff_t>(i));
        if (e.kind == EventKind::Key)
            set_key(s.keys, e.code, e.is_down);
        if (is_mouse && !take_mouse_effects(e, m, is_double))
            continue;
        *out = m;
        return true;
    }
    return false;
}

} // namespace platform

using namespace platform;

int WINAPI GetKeyState(int vk)
{
    BYTE b = state().keys[static_cast<BYTE>(vk)];
    return (b & 0x80 ? -128 : 0) | (b & 0x01);
}

int WINAPI GetAsyncKeyState(int vk)
{
    BYTE b = state().async_keys[static_cast<BYTE>(vk)];
    return b & 0x80 ? -32768 : 0;
}

void WINAPI GetCursorPos(LPPOINT point)
{
    if (point)
        *point = mouse_position();
}

void WINAPI SetCursorPos(int x, int y)
{
    queue_mouse_move(x, y);
    display().set_cursor_pos(x, y);
}

UINT WINAPI GetDoubleClickTime() { return 500; }
