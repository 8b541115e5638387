// MDI forms: default processing, arranging and closing of MDI children.
//
// The layer's MDI windows are not built yet: until they are, a form window
// is processed by DefWindowProc and has no MDI client to ask, so arranging
// and MDI messages answer 0.
#include "shell/mdi_forms.h"

#include "win/user.h"

LRESULT default_form_proc(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProc(form_window, message, wparam, lparam);
}

WORD arrange_mdi_children(HWND, UINT)
{
    return 0;
}

int send_mdi_message(HWND, UINT, WPARAM)
{
    return 0;
}

void close_all_mdi_children(HWND) {}
