// Focus, activation and capture.
//
// The active window is a top-level window; the focus is the active window or
// one of its descendants (or none). SetFocus on a window of another
// top-level window activates that one first. Activation sends WM_NCACTIVATE
// and WM_ACTIVATE (WA_INACTIVE, with the new window in lParam) to the old
// active window, brings the new one to the top, then sends WM_NCACTIVATE and
// WM_ACTIVATE (WA_ACTIVE or WA_CLICKACTIVE, with the old one) to the new one;
// DefWindowProc's WM_ACTIVATE gives it the focus. There is one active window
// on the desktop: activating one here deactivates another program's, and a
// program left with none of its own to activate hands the activation to
// the top window of another. A control of a dialog
// that takes the focus may move the dialog's default-button frame.
#include <algorithm>

#include "display/display.h"
#include "user/desktop_hooks.h"
#include "user/dialog_state.h"
#include "user/focus.h"
#include "user/window_layout.h"

namespace platform {
namespace {

HWND s_active = 0;
HWND s_focus = 0;
HWND s_capture = 0;

bool is_inside(HWND hwnd, const Window& ancestor) { return hwnd == ancestor.hwnd || IsChild(ancestor.hwnd, hwnd); }

// The next top-level window to activate when `leaving` goes: its owner if
// that can take it, else the topmost other visible, enabled one.
HWND next_active(const Window& leaving)
{
    if (Window* owner = window_of(leaving.owner); owner && is_shown(*owner) && !(owner->style & WS_DISABLED))
        return owner->hwnd;
    for (HWND h : desktop_window().children) {
        Window* w = window_of(h);
        if (w && h != leaving.hwnd && !w->is_destroying && is_shown(*w) && !(w->style & WS_DISABLED))
            return h;
    }
    return 0;
}

void change_focus(HWND to)
{
    HWND from = s_focus;
    if (from == to)
        return;
    s_focus = to;
    if (Window* old = window_of(from); old && !old->is_destroying)
        send_to(*old, WM_KILLFOCUS, to, 0);
    // The focus may have moved on inside WM_KILLFOCUS.
    if (s_focus != to)
        return;
    if (Window* fresh = window_of(to))
        send_to(*fresh, WM_SETFOCUS, from, 0);
    if (s_focus == to && to)
        show_default_button_for_focus(to);
}

} // namespace

void activate_window(HWND top, bool by_click)
{
    if (top == s_active)
        return;
    HWND old = s_active;
    Window* old_window = window_of(old);
    Window* new_window = window_of(top);
    s_active = top;
    desktop_window_activated(new_window ? top : 0);
    if (old_window && !old_window->is_destroying) {
        send_to(*old_window, WM_NCACTIVATE, FALSE, 0);
        if ((old_window = window_of(old)))
            send_to(*old_window, WM_ACTIVATE, WA_INACTIVE, MAKELONG(top, IsIconic(top)));
    }
    if (s_active != top)
        return;
    if (!new_window) {
        change_focus(0);
        return;
    }
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(new_window = window_of(top)) || s_active != top)
        return;
    // The window coming to the front may realise its own palette first.
    send_to(*new_window, WM_QUERYNEWPALETTE, 0, 0);
    if (!(new_window = window_of(top)) || s_active != top)
        return;
    send_to(*new_window, WM_NCACTIVATE, TRUE, 0);
    if ((new_window = window_of(top)))
        send_to(*new_window, WM_ACTIVATE, by_click ? WA_CLICKACTIVE : WA_ACTIVE, MAKELONG(old, IsIconic(old)));
    // The focus is in the active window or nowhere: one that the new window
    // did not take stays in no window that has lost the activation.
    if (s_active == top && s_focus && (new_window = window_of(top)) && !is_inside(s_focus, *new_window))
        change_focus(0);
}

void bring_to_front_on_screen(HWND top)
{
    Window* w = window_of(top);
    if (w && !w->is_child() && is_shown(*w))
        display().bring_to_front(top);
}

void window_leaves_input(Window& w, bool is_minimized)
{
    HWND hwnd = w.hwnd;
    if (s_capture && is_inside(s_capture, w))
        ReleaseCapture();
    Window* still = window_of(hwnd);
    if (!still)
        return;
    if (still->is_child()) {
        // A child hands the focus to its parent.
        if (s_focus && is_inside(s_focus, *still)) {
            Window* p = window_of(still->parent);
            change_focus(p && !p->is_destroying && is_shown(*p) ? p->hwnd : 0);
        }
        return;
    }
    // A top-level window's focus goes with its activation, which it hears
    // of first, while the focus is still inside: a dialog keeps the control
    // that had it for its return.
    if (s_active == hwnd) {
        if (HWND next = next_active(*still)) {
            activate_window(next, false);
        } else if (desktop_hand_activation_on() || !is_minimized) {
            // No window of this program takes the activation: another
            // program's does; a window minimized when none can stays active
            // as its icon, so that the keyboard still reaches it (Alt+Space
            // and Restore).
            activate_window(0, false);
        }
    }
    if ((still = window_of(hwnd)) && s_focus && is_inside(s_focus, *still))
        change_focus(0);
}

void window_disabled(Window& w)
{
    if (w.is_child()) {
        window_leaves_input(w);
        return;
    }
    HWND hwnd = w.hwnd;
    if (s_capture && is_inside(s_capture, w))
        ReleaseCapture();
    Window* still = window_of(hwnd);
    if (still && s_focus && is_inside(s_focus, *still))
        change_focus(0);
}

void activate_handed_on(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (s_active || !w || w->is_child() || w->is_destroying || !is_shown(*w) || (w->style & WS_DISABLED))
        return;
    activate_window(hwnd, false);
    if (s_active == hwnd)
        bring_to_front_on_screen(hwnd);
}

} // namespace platform

using namespace platform;

HWND WINAPI SetFocus(HWND hwnd)
{
    HWND old = s_focus;
    if (hwnd == 0) {
        change_focus(0);
        return old;
    }
    Window* w = window_of(hwnd);
    if (!w || w->is_destroying || (w->style & WS_DISABLED))
        return 0;
    Window* top = top_level_of(w);
    if (top->hwnd != s_active) {
        HWND activated = top->hwnd;
        activate_window(activated, false);
        bring_to_front_on_screen(activated);
    }
    if (IsWindow(hwnd))
        change_focus(hwnd);
    return old;
}

HWND WINAPI GetFocus() { return window_of(s_focus) ? s_focus : 0; }

HWND WINAPI SetActiveWindow(HWND hwnd)
{
    HWND old = s_active;
    Window* w = window_of(hwnd);
    if (!w || w->is_child())
        return 0;
    activate_window(hwnd, false);
    bring_to_front_on_screen(hwnd);
    return old;
}

HWND WINAPI GetActiveWindow() { return window_of(s_active) ? s_active : 0; }

HWND WINAPI SetCapture(HWND hwnd)
{
    HWND old = s_capture;
    s_capture = window_of(hwnd) ? hwnd : 0;
    return old;
}

void WINAPI ReleaseCapture() { s_capture = 0; }

HWND WINAPI GetCapture() { return window_of(s_capture) ? s_capture : 0; }
