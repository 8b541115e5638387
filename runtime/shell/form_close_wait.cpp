// The wait of a modal popup: a nested message loop that ends when the
// popup, closing, posts WM_POPUP_CLOSED to the waiting window, or when the
// waiting window is gone (its popup went with it and posted to no one).
#include "shell/object_values.h"

#include "shell/form_window.h"

#include "win/user.h"

void wait_for_form_close(HWND window)
{
    MSG msg;
    while (IsWindow(window)) {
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
