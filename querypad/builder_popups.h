// How builder forms open one another: the opener writes what the popup
// needs into the hand-over store, always its own window into form-window
// slot 0, and opens the popup at the object that was clicked; the popup's
// open event takes its caller from slot 0 and clears it, and a popup that
// finds no caller there closes at once (it was not opened by a builder
// form). A popup passes results back by writing its caller's objects.
#pragma once

#include "builder_forms.h"

#include "win/types.h"

#include <cstdint>

enum class PopupWait {
    Modeless, // POPUP: returns at once
    Modal,    // MODALPOPUP: returns when the popup has closed
};

// Puts the opener into the caller slot and opens the form (a base name:
// ".ZNL" is added) as a popup at the opener's object with the anchor id
// (its first object when none has the id). The command's result: 0 when it
// could not run.
int16_t open_builder_popup(HWND opener, int16_t anchor_id, const char* form_name, PopupWait wait);

// At the popup's open event: the caller from slot 0, which becomes 0, kept
// as the form's caller (handler_caller). 0 when the slot held 0, and the
// popup is then closed.
HWND take_popup_caller(BuilderForm form, HWND popup);
