// Drawing of BUTTON controls in the Windows 3.x look.
#pragma once

#include "windows.h"

namespace platform {

struct ButtonState {
    int check = 0; // 0, 1, or 2 for the third state
    bool is_pushed = false;
    bool has_focus = false;
    bool is_tracking = false; // the left button went down in it
    HFONT font = 0;
};

// Draws the button on hdc (a DC of its client area). Owner-drawn buttons
// are drawn by their parent through WM_DRAWITEM with `action` (ODA_).
void draw_button(HWND hwnd, HDC hdc, const ButtonState& s, UINT action);

} // namespace platform
