// Messages between the programs of a desktop.
//
// A sent message waits for its reply; while it waits, the sender handles
// every message other programs send to its own windows (so two programs can
// send to each other inside one exchange, to any depth) and keeps the
// messages posted to it for its queue. A wait ends with a failure when the
// receiving program dies (its connection closes or its process is gone) or
// hangs: it has not looked at its messages for the hang limit since the
// message was sent, or since it last looked while handling it. A program
// that took the message and waits in a nested message loop (a modal dialog)
// is not hung.
//
// The window manager plugs in through Delivery: the desktop hands it what
// other programs post and send to this program's windows.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace platform::desktop {

// What another program may ask about one of this program's windows (whether
// a window is live every program reads from the desktop state). Every
// answer also says whether the window is live.
enum class WindowQuery : uint16_t {
    Parent = 2, // its parent, or its owner for a top-level window
    Show = 3,   // ShowWindow with the argument as its command; its result
    Raise = 4,  // BringWindowToTop; 1
    Instance = 5, // the instance handle of the program (GetModuleHandle(NULL))
    Visible = 6,  // IsWindowVisible
    PointerUse = 7, // what the lParam of a message (the argument; its wParam the detail) points to
};

struct Delivery {
    // A message posted by another program to one of this program's windows;
    // false when the window is unknown. It is queued however full the queue
    // is, since its poster has been told it was posted.
    bool (*post)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept;
    // A message sent by another program; sets *is_delivered to false when
    // the window is unknown.
    LRESULT (*send)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, bool* is_delivered) noexcept;
    // A question of another program about one of this program's windows,
    // with its argument and detail; sets *is_window to false when the
    // window is unknown.
    LRESULT (*query)(HWND hwnd, WindowQuery query, WPARAM argument, LPARAM detail, bool* is_window) noexcept;
    // Another program activated one of its windows: this program's active
    // window, if any, is active no longer.
    void (*deactivate)() noexcept;
    // Another program gave up the desktop's active window, having none
    // left to take it: this program's window hwnd, the top one shown, is to
    // become active (while no program has taken the activation meanwhile).
    void (*activate)(HWND hwnd) noexcept;
};
void set_delivery(const Delivery& delivery);

#define FOR_EACH_SEND_STATUS(X)                                       \
    X(Replied)    /* the window procedure answered */                 \
    X(NoWindow)   /* no program owns the window, or it does not exist */ \
    X(PeerGone)   /* the receiving program died or cannot be reached */ \
    X(PeerHung)   /* the receiving program stopped looking at messages */ \
    X(NotJoined)  /* this program could not join the desktop */

enum class SendStatus {
#define X(name) name,
    FOR_EACH_SEND_STATUS(X)
#undef X
};

// Sends a message to a window of any program and waits for the reply, which
// goes to *result (0 on failure).
SendStatus send_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);

// Asks the program that owns hwnd about it (or to show or raise it), waiting
// as a sent message waits; false (*value 0) when no live window answers.
bool query_window(HWND hwnd, WindowQuery query, LRESULT* value, WPARAM argument = 0, LPARAM detail = 0);

// Posts a message to a window of any program; false when there is no such
// window or its program cannot take it.
bool post_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Sends (each in turn, waiting for each reply) or posts a message to the
// top-level windows of the other programs. This program's own windows are
// the window manager's to reach. A sent broadcast passes over a program
// that a wait of this program found hung and that has not looked at its
// messages since.
void broadcast_to_other_programs(UINT msg, WPARAM wparam, LPARAM lparam, bool is_post);

// Notes this program's active window (0: none). A window that becomes
// active deactivates the active window of every other program, as there is
// one active window on the whole desktop; the word goes out without a wait
// for anyone.
void note_active_window(HWND active);

// This program's active window goes and no window of its own takes the
// activation (or the program ends holding it): the top visible window of
// another program becomes the active one, as on Windows the next window of
// the desktop does. Its program is told without a wait; false when no
// other program has a visible window.
bool hand_activation_on();

// The user pressed this program's active window: a program that still
// counts a window of its own active, and whose word to this program may be
// on its way, gives up its activation, since the press came later.
void claim_activation(HWND active);

// Handles the traffic that waits, without blocking (what arrives meanwhile
// keeps its descriptor readable for the next wait).
void pump_messages();

// Waits up to timeout_ms (-1: without limit) for traffic from other programs
// and handles it; true when something arrived.
bool wait_for_messages(int timeout_ms);

// Marks the start and the end of a wait of this program's message loop.
// Before it waits while it answers messages that other programs sent, their
// senders learn that it took them: such a wait is a nested message loop, not
// a hang (a sender that hears nothing judges by the time alone).
void begin_message_wait();
void end_message_wait();

// Readable while traffic from other programs waits: for a message loop that
// also waits on other things. -1 when the desktop cannot be joined.
int message_event_fd();

// How long a receiver may go without looking at its messages before a wait
// for it ends as hung (milliseconds; the default unless set).
inline constexpr uint32_t default_hang_limit_ms = 10000;
void set_hang_limit(uint32_t ms);

// Asks the program in slot for bytes (its instance data) and waits as a sent
// message waits. The reply's bytes go to out (at most out_size); the count
// received, or -1 when the program died, hung or could not be reached.
long request_instance_data(uint32_t slot, const void* request, size_t size, void* out, size_t out_size);

} // namespace platform::desktop
