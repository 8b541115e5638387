// What the dialog manager keeps for each dialog window.
#pragma once

#include "win/dialogs.h"

namespace platform {

struct DialogState {
    HWND hwnd = 0;
    DLGPROC proc = nullptr;
    HFONT font = 0;        // the template's font (owned), 0 for the system font
    int base_x = 0;        // pixels per 4 horizontal dialog units
    int base_y = 0;        // pixels per 8 vertical dialog units
    WORD default_id = IDOK;
    HWND focus = 0;        // the control to give the focus back to
    bool is_modal = false;
    bool is_ended = false;
    int result = 0;
};

// The state of a dialog window of this program, or nullptr.
DialogState* dialog_state(HWND hwnd);

// The focus has moved to `focus`: when it is a control of a dialog, the
// dialog's default-button frame follows it. A push button with the focus
// shows as the default one; any other control gives the frame back to the
// dialog's default button (DM_GETDEFID).
void show_default_button_for_focus(HWND focus);

// Dialog base units of a font (0: the system font): MAKELONG(x, y).
LONG font_base_units(HFONT font);

} // namespace platform
