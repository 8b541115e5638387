// CODEWELL's side of the debug link: beginning a session on the edited
// source, starting the runtime program in debug mode on the source's form
// file, the runtime's notifications and their replies, the step, go and stop
// commands, and the end of the session.
//
// The runtime is a program of its own that speaks only through window
// messages and shareable blocks. Everything it hands over is checked before
// use: a block that cannot be locked or is too small, an instruction index
// beyond the line table, a file index beyond the file table or a module name
// without its NUL makes the notification be ignored (253 and 260 answer 0).
// Its windows are the windows of its classes that belong to the program
// just started, never another runtime's on the same desktop, and a runtime
// that has vanished counts as having ended its script.
#pragma once

#include "windows.h"

// The runtime's notifications (WM_COMMAND ids to the frame) and the
// session's own commands.
#define FOR_EACH_DEBUG_NOTIFICATION(X)                                                    \
    X(stopped, 252)          /* posted: lParam the line, the instruction index */       \
    X(module_entered, 253)   /* sent: lParam the name block, the variables block */     \
    X(variable_stored, 254)  /* sent: before a stop at a storing instruction */          \
    X(script_ended, 258)     /* posted: the status, non-zero for the outermost script */ \
    X(show_kept_message, 259)                                                             \
    X(module_reentered, 260) /* sent: as 253 */                                          \
    X(back_from_form, 261)   /* posted: back from a modal form */                        \
    X(leaves_code, 262)      /* posted: waits for the Continue */                        \
    X(close_asked, 361)      /* posted: the user closed the runtime's form */

enum class DebugNotification : WPARAM {
#define X(name, id) name = id,
    FOR_EACH_DEBUG_NOTIFICATION(X)
#undef X
};

// In the low word of a script's end (258): a fault ended the script, which
// the runtime tells itself.
inline constexpr WORD script_ended_by_fault = 0x100;

inline constexpr UINT IDM_BEGIN_DEBUGGING = 257;
inline constexpr UINT IDM_END_DEBUGGING = 360;

// True for a notification of the runtime.
bool is_debug_notification(WPARAM id);
// Handles it; the reply (the line table for 253 and 260, else 0).
LRESULT on_debug_notification(HWND frame, WPARAM id, LPARAM lparam);

// "Script Terminated Normally !" under the debugger's caption.
void tell_script_terminated();

// Trace Step (356) and Go (357): the session begun and the runtime started
// when needed, else the command sent to the runtime while it is in a script.
void run_debug_command(HWND frame, UINT command);
// Command 257: loads the debug tables of the edited source (and of the
// listed modules); the source becomes read-only. Nothing changes when the
// tables cannot be loaded (the user was told why).
void begin_debugging(HWND frame);
// Stop Debugging (352).
void stop_debugging(HWND frame);
// Command 360 and the end of a failed start: kind 1 after a failed start,
// 2 for a full stop (the runtime told and its form closed).
enum class SessionEnd { failed_start = 1, full_stop = 2 };
void end_debug_session(HWND frame, SessionEnd kind);
// The frame's close while debugging: false (after "Please Stop Debugging
// First !") while the runtime holds a script, else the session ended.
bool may_close_while_debugging(HWND frame);

// Starts `path` with `arguments` (none when empty) under the hourglass: the
// program's instance, or -1 (file or path not found), -2 (any other failure,
// and a command line of more than 167 characters, which is refused, never
// cut) or 0 (out of memory).
int launch_program(const char* path, const char* arguments, int show);
// After 262: the runtime goes on once its script has left debugged code.
void continue_runtime();
// The runtime's main window while it exists (0 once it has vanished).
HWND live_runtime_window();
// True while the session's runtime, once started, has vanished (killed, or
// ended by a fault): what its blocks hold is no value of a running program.
bool is_runtime_gone();
// Ends the session of a vanished runtime as the end of its script would:
// the watch window goes and nothing of the runtime is read or written any
// more. A runtime that vanished while it held a script never told that the
// script ended: the user is told so, and the result is true.
bool end_session_if_runtime_gone(HWND frame);
// Posted to the frame when it or the watch window becomes active while the
// runtime is gone: the user back from the runtime is told at once.
inline constexpr UINT runtime_gone_message = WM_USER + 251;
void post_if_runtime_gone(HWND frame);
