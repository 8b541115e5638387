// The face of a push button in the Windows 3.x look: a black frame with
// clipped corners (a second one inside it for the default button), a grey
// face raised by white and shadow edges (sunk while pressed), the label
// centred with its mnemonic underlined, and a dotted focus rectangle.
#pragma once

#include "win/types.h"

namespace platform {

struct PushButtonLook {
    bool is_default = false;
    bool is_pressed = false;
    bool has_focus = false;
    bool is_disabled = false;
};

void draw_push_button_face(HDC hdc, const RECT& rect, LPCSTR label, const PushButtonLook& look);

} // namespace platform
