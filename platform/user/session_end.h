// The end of the session that the host asks for: SIGTERM or SIGINT (SDL
// turns both into its quit event) or a logout of the desktop session.
//
// The program ends as Windows ends a session: its top-level windows are
// asked with WM_QUERYENDSESSION; when all agree they receive WM_ENDSESSION
// (TRUE) and the message loop ends with WM_QUIT, so the program's own
// shutdown runs and it leaves the desktop. A window that refuses keeps the
// program running (the windows asked receive WM_ENDSESSION FALSE) until the
// next request, which ends it without asking.
#pragma once

namespace platform {

void end_session_at_host_request();

// Makes SIGTERM and SIGINT such requests, whatever the display: each signal
// wakes the message loop, which asks for the end there. A signal that the
// program was started ignoring (a shell's background job ignores SIGINT)
// stays ignored, and a program too busy to have read the last signal ends
// at the next one as the host's default has it. Called once by the program
// entry; the SDL2 display then leaves the two signals to it.
void end_session_on_host_signals();

} // namespace platform
