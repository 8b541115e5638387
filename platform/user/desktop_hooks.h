// What the window manager asks of the desktop that programs share.
//
// Window handles are unique across every program of the desktop, and
// SendMessage, PostMessage, FindWindow and EnumWindows reach the windows of
// other programs. The window manager keeps all of that behind the functions
// below; it calls them and nothing else of the desktop.
//
// The desktop defines them (platform/desktop/window_manager_hooks.cpp).
// A pointer in lParam (pointer_to_lparam) means nothing in another program:
// messages between programs carry numbers and handles, as DDE does.
//
// Messages that other programs send or post to this program's windows come
// in through the message loop's wait (user/message_wait.h): the desktop
// registers its socket there with add_wait_descriptor, and its callback
// delivers each message with deliver_sent_message or PostMessage.
#pragma once

#include "win/user.h"

namespace platform {

// A window handle no window of the desktop has, or 0 when none is left.
// `is_free_here` tells whether this program has a window of that number.
HWND desktop_allocate_window_handle(bool (*is_free_here)(HWND));
// hwnd's window is gone; its number may be given again.
void desktop_release_window_handle(HWND hwnd);

// A top-level window of this program was created, retitled or destroyed
// (the registry of top-level windows keeps handle, class and title).
void desktop_top_level_changed(HWND hwnd, LPCSTR class_name, LPCSTR title);
void desktop_top_level_destroyed(HWND hwnd);
// Whether a top-level window of this program is shown as an icon, and
// where on the screen; told at each change of its place or state.
void desktop_top_level_icon(HWND hwnd, bool is_iconic, int left, int top);
// Whether an icon of another program covers a part of the box (screen
// coordinates), so that a new icon takes another slot.
bool desktop_icon_of_other_program_in(int left, int top, int right, int bottom);
// This program's active window changed (0: none is active); the active
// window of another program gives up its activation.
void desktop_window_activated(HWND hwnd);
// This program's active window went and none of its own took the
// activation: the top window of another program takes it. False when no
// other program has a window to take it.
bool desktop_hand_activation_on();
// The user pressed this program's active window, which another program may
// have deactivated meanwhile: the press, which came later, keeps it active.
void desktop_active_window_pressed(HWND hwnd);
// A top-level window of this program went to the top of the z-order, so
// that the desktop's order of every program's windows follows.
void desktop_top_level_raised(HWND hwnd);

// True when hwnd's number belongs to another program of the desktop. Whether
// a window of that number lives there is that program's to say: a message
// sent to none gets 0, one posted to none is dropped there.
bool desktop_is_remote_window(HWND hwnd);
// SendMessage to another program's window: waits for its reply while
// messages sent to this program's windows are dispatched; 0 when the peer
// ends first.
LRESULT desktop_send_remote(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// IsWindow and GetParent of another program's window: whether it is live,
// and its parent (its owner for a top-level window), 0 when none.
bool desktop_remote_window_exists(HWND hwnd);
HWND desktop_remote_parent(HWND hwnd);
// The task of this program, and of the program that has another program's
// live window (0 when none has it): its slot on the desktop plus one.
HTASK desktop_own_task();
HTASK desktop_remote_task(HWND hwnd);
// GetWindowWord(GWW_HINSTANCE) of another program's window: the instance
// handle that program runs as (for a program started by WinExec, WinExec's
// result), whatever instance the window was made with, as one instance
// handle named one program on the whole desktop in Windows 3.x; 0 when no
// live window answers.
HINSTANCE desktop_remote_instance(HWND hwnd);
// GetClassName of another program's top-level window: the length copied,
// 0 when no live top-level window of that number is registered.
int desktop_remote_class_name(HWND hwnd, LPSTR buffer, int buffer_size);
// ShowWindow and BringWindowToTop of another program's window, done by that
// program; ShowWindow's result (whether it was visible), FALSE when no
// other program has that window.
BOOL desktop_show_remote(HWND hwnd, int command);
void desktop_raise_remote(HWND hwnd);
// IsWindowVisible of another program's window; false when no live window
// answers.
bool desktop_remote_window_visible(HWND hwnd);
// PostMessage to another program's window; FALSE when it cannot be queued.
BOOL desktop_post_remote(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// FindWindow among other programs' top-level windows (null strings match
// anything); 0 when none matches.
HWND desktop_find_remote_window(LPCSTR class_name, LPCSTR title);
// Calls proc for other programs' top-level windows; false when proc stopped
// the enumeration by returning FALSE.
bool desktop_enum_remote_windows(WNDENUMPROC proc, LPARAM lparam);

// Sends (is_post false) or posts a broadcast (HWND_BROADCAST) to other
// programs' top-level windows.
void desktop_broadcast_remote(UINT message, WPARAM wparam, LPARAM lparam, bool is_post);

// The message loop begins and ends a wait for messages (other programs
// tell a program waiting in a nested loop from a hung one by this).
void desktop_wait_begins();
void desktop_wait_ends();

// Delivers a message that another program sent to one of this program's
// windows: runs the window procedure with InSendMessage true and returns its
// result (or the value given to ReplyMessage). 0 for a window that is gone.
LRESULT deliver_sent_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace platform
