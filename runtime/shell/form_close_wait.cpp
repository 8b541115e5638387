// The wait of a modal popup: a nested message loop that ends when the
// popup, closing, posts WM_POPUP_CLOSED to the waiting window.
#include "shell/object_values.h"

#include "shell/form_window.h"

#include "win/user.h"

void wait_for_form_close(HWND window)
{
    MSG msg;
    for (;;) {
        BOOL got = GetMessage(&msg, 0, 0, 0);
        if (!got) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message == WM_POPUP_CLOSED && msg.hwnd == window)
            return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
