// What the built-in controls share: their per-window state, notifying the
// parent, the colours and font they paint with, and small drawing helpers
// of the Windows 3.x look.
#pragma once

#include <memory>
#include <unordered_map>

#include "user/rect.h"
#include "windows.h"

namespace platform {

// The private state of each window of one control class. A window's state
// is made at WM_NCCREATE and dropped at WM_NCDESTROY; `find` gives nullptr
// outside that span, so a control procedure answers 0 for such a window.
template <typename State>
class ControlStates {
public:
    State* find(HWND hwnd)
    {
        auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : it->second.get();
    }
    State& create(HWND hwnd) { return *(m_states[hwnd] = std::make_unique<State>()); }
    void destroy(HWND hwnd) { m_states.erase(hwnd); }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> m_states;
};

// Sends WM_COMMAND (id, MAKELONG(control, code)) to the control's parent;
// nothing for a control without a parent.
void notify_parent(HWND control, int code);

// Sends WM_CTLCOLOR of `type` for the control to its parent and answers the
// brush to paint the background with; the parent's answer of 0, or no
// parent, gives the default colours.
HBRUSH control_brush(HWND control, HDC hdc, WORD type);

// The font a control paints with: the one WM_SETFONT gave, else the system font.
HFONT control_font(HFONT set_font);
// The metrics of that font.
TEXTMETRIC font_metrics(HFONT font);

// Fills r with a system colour.
void fill_sys_color(HDC hdc, const RECT& r, int color_index);
// A 1-pixel frame of a system colour inside r.
void frame_sys_color(HDC hdc, const RECT& r, int color_index);

// The rectangle of the control's client area.
RECT client_rect(HWND hwnd);

// Whether the control's class style or window style is set.
inline bool has_style(HWND hwnd, DWORD bits) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & bits) != 0; }

// Ends a mouse drag that started in the control: clears the flag and gives
// the capture back when the control still holds it.
void end_mouse_tracking(HWND control, bool* is_tracking);

// Whether a key is held now.
inline bool is_key_down(int virtual_key) { return GetKeyState(virtual_key) < 0; }

} // namespace platform
