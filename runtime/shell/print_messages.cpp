// The abort procedures' message loop (see print_messages.h).
#include "shell/print_messages.h"

#include "win/dialogs.h"
#include "win/user.h"

// Drains the message queue without blocking and reads the cancel flag again before each message,
// since a dispatched one may set it.
BOOL pump_print_messages(HWND dialog, const WORD& cancelled)
{
    MSG msg;
    while (!cancelled && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (dialog && IsDialogMessage(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !cancelled;
}
