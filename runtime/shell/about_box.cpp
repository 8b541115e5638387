// The About box of the main window's system menu.
#include "shell/shell_resources.h"
#include "shell/main_window.h"

#include <windows.h>

// The dialog procedure of the "ABOUT" template: only OK closes the box
// (Escape does nothing, since IDCANCEL is left to the default).
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: SetDlgItemText(dialog, IDC_ABOUT_VERSION, "\xAB Version 2.1 \xBB"); return TRUE;
    case WM_COMMAND:
        if (wparam != IDOK)
            return FALSE;
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

int show_about_box(HWND window)
{
    HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
    FARPROC proc = MakeProcInstance(to_farproc(&ABOUT), instance);
    DialogBox(instance, "ABOUT", window, proc_cast<DLGPROC>(proc));
    FreeProcInstance(proc);
    return 1;
}
