// The builder's popup pattern (see builder_popups.h).
#include "builder_popups.h"

#include "builder_handover.h"

#include "native_api.h"

// Hands the opener's window to a popup through one shared slot, filled before the popup call
// because a modal call returns only after the popup has closed.
int16_t open_builder_popup(HWND opener, int16_t anchor_id, const char* form_name, PopupWait wait)
{
    set_form_slot(opener, CALLER_SLOT);
    switch (wait) {
    case PopupWait::Modeless: return api_popup(opener, anchor_id, form_name);
    case PopupWait::Modal: return api_modalpopup(opener, anchor_id, form_name);
    }
    return 0;
}

HWND take_popup_caller(BuilderForm form, HWND popup)
{
    HWND caller = get_form_slot(CALLER_SLOT);
    // Emptied at once, so that a later popup cannot inherit this caller.
    set_form_slot(0, CALLER_SLOT);
    keep_handler_caller(form, caller);
    if (!caller)
        api_close(popup);
    return caller;
}
