// The main window's own entry in its system menu.
#include "shell/main_window.h"

#include <windows.h>

void append_system_menu_item(HWND window, UINT id, LPCSTR text)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, id, text);
}
