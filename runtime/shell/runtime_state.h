// Process-wide state of the runtime shell: one copy per running instance.
// Start-up fills it; the rest of the runtime reads it.
#pragma once

#include "win/types.h"

#include <cstddef>

// The application file currently open: a run file or form file name, or
// empty; 79 characters and the NUL.
inline constexpr size_t APPLICATION_NAME_SIZE = 80;
extern char application_file_name[APPLICATION_NAME_SIZE];
// The command line as start-up keeps it: upper-cased, with a "/" option and
// the blanks before it cut off.
inline constexpr size_t STARTUP_COMMAND_LINE_SIZE = 128;
extern char startup_command_line[STARTUP_COMMAND_LINE_SIZE];

// The program's instance; string and dialog resources come from it.
extern HINSTANCE runtime_instance;
// The main window ("ZendrelRT"): it carries the message loop, the debugger
// hand-over and the File menu shown while no application is open.
extern HWND main_window;
// The first form window opened while no form window existed; the form
// windows set and clear it. A second instance of a program that allows none
// reads it from the first instance.
extern HWND start_form_window;
// 1 while the runtime runs under the debugger.
extern WORD debug_mode;
// In debug mode: the debugger's main window (0 when it was not found) and
// the shareable 128-byte block that names the module being debugged.
extern HWND debugger_window;
extern HGLOBAL module_name_block;
// The major version of Windows (the low byte of GetVersion).
extern WORD windows_major_version;
// The clipboard format registered for "ZnlFormat".
extern WORD design_clipboard_format;
// KCTL.DLL, or its load error (below 32).
extern HINSTANCE kctl_library;
// The exit status the program ends with: 0, or 1 after an application that
// could not be opened.
extern int runtime_exit_status;
