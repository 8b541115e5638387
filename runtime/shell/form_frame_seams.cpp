// The frame services' bodies while MDI forms, form menus and the zoom are
// not built (see form_frame.h): no menu, no MDI client, no outline. The
// menu replacement already does what it says.
#include "shell/form_frame.h"

#include "win/menus.h"

HMENU build_form_menu(HGLOBAL) { return 0; }
HWND create_mdi_client(HWND) { return 0; }
void zoom_between_rects(HDC, const RECT&, const RECT&, int, int, int, int) {}

void replace_window_menu(HWND window, HMENU menu)
{
    HMENU old = GetMenu(window);
    SetMenu(window, menu);
    if (old && old != menu)
        DestroyMenu(old);
}
