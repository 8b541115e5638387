// Drawing shared by the controls of KCTL.DLL and KSWITCH.DLL: faces and
// bevels in the system's button colours, and a control's text in its font.
#pragma once

#include <windows.h>

namespace kctl {

// Window word 0 of every class holds the control's font (0: the system
// font); the classes' own words follow.
inline constexpr int font_word = 0;
inline constexpr int first_own_word = 2;

// A rectangle from int coordinates (RECT holds 16-bit ones).
inline RECT rect_of(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

// Fills the rectangle with the button face colour.
void fill_face(HDC dc, const RECT& rect);
// A bevel `depth` pixels wide inside the rectangle: highlight above and
// left, shadow below and right (the other way round when sunken).
void draw_bevel(HDC dc, const RECT& rect, bool is_sunken, int depth);
// The control's window text in its font, in the button text colour or, while
// the control is disabled, in grey; `format` is DrawText's.
void draw_control_text(HWND control, HDC dc, RECT rect, UINT format);

// Paints the control: its client area filled with the face, then
// draw(control, dc, client) over it.
void paint_control(HWND control, void (*draw)(HWND control, HDC dc, const RECT& client));

// WM_SETFONT, WM_GETFONT, WM_SETTEXT and WM_ENABLE, as every class answers
// them; false for other messages.
bool handle_common_message(HWND control, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

} // namespace kctl
