// SendMessage, CallWindowProc, DispatchMessage, InSendMessage, ReplyMessage.
//
// A message sent to a window of this program is a direct, re-entrant call of
// its window procedure. A message for another program's window goes to the
// desktop, which waits for the reply while it dispatches what is sent to us.
// A message that another program sent to us runs in deliver_sent_message:
// only there InSendMessage is TRUE and ReplyMessage counts.
#include <vector>

#include "user/desktop_hooks.h"
#include "user/message_queue.h"
#include "user/timers.h"
#include "user/window.h"

namespace platform {
namespace {

struct IncomingSend {
    bool has_reply = false;
    LRESULT reply = 0;
};

std::vector<IncomingSend>& incoming_sends()
{
    static std::vector<IncomingSend> s_sends;
    return s_sends;
}

} // namespace

LRESULT send_to(Window& w, UINT message, WPARAM wparam, LPARAM lparam)
{
    return w.proc(w.hwnd, message, wparam, lparam);
}

LRESULT deliver_sent_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    incoming_sends().push_back({});
    LRESULT result = send_to(*w, message, wparam, lparam);
    IncomingSend done = incoming_sends().back();
    incoming_sends().pop_back();
    return done.has_reply ? done.reply : result;
}

} // namespace platform

using namespace platform;

LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (Window* w = window_of(hwnd))
        return send_to(*w, message, wparam, lparam);
    if (hwnd == HWND_BROADCAST) {
        // Copy: a window procedure may create or destroy windows.
        std::vector<HWND> tops = desktop_window().children;
        for (HWND top : tops)
            if (Window* w = window_of(top))
                send_to(*w, message, wparam, lparam);
        desktop_broadcast_remote(message, wparam, lparam, false);
        return 0;
    }
    if (desktop_is_remote_window(hwnd))
        return desktop_send_remote(hwnd, message, wparam, lparam);
    return 0;
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!proc)
        return 0;
    return proc(hwnd, message, wparam, lparam);
}

LONG WINAPI DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0)
        return dispatch_timer_callback(*msg);
    Window* w = window_of(msg->hwnd);
    if (!w)
        return 0;
    return send_to(*w, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI InSendMessage() { return incoming_sends().empty() ? FALSE : TRUE; }

void WINAPI ReplyMessage(LRESULT result)
{
    if (incoming_sends().empty() || incoming_sends().back().has_reply)
        return;
    incoming_sends().back().has_reply = true;
    incoming_sends().back().reply = result;
}
