// Services that scripts and native handlers call: the program's eight script
// timers, DOS file and directory operations, file copying, the program's
// path, free disk space, a delay that keeps the program responsive, the
// DOS environment and the outside compressor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ferrovat/builtin_table.h"
#include "win/types.h"

inline constexpr int script_timer_count = 8;

// TimerStart: value is the interval in milliseconds; returns the timer id
// (1 to 8, one table for the whole program) or 0 when no slot is free or
// SetTimer fails. TimerStop: value is the id; only the window that started
// it can stop it; returns KillTimer's result, 0 when no such timer. Other
// codes: 0.
int set_script_timer(HWND window, BuiltinCode code, int32_t value);
// Kills and frees every script timer of the window (its form is closing).
void kill_window_timers(HWND window);

// ChDir changes drive and directory, Kill deletes a file, MkDir makes a
// directory, RenameFile renames path to second_text, RmDir removes a
// directory, CurDir gives the current directory of the drive named by path's
// first letter (empty: the current drive) into second_text, which must hold
// 256 bytes: "C:\DIR" (the root "C:\"), empty on an error. Returns 1 on
// success, else 0 (also for any other code).
int file_system_operation(HWND window, BuiltinCode code, LPCSTR path, LPSTR second_text);

// The open-file dialog over the window for scripts and native handlers,
// testing the chosen file with OF_EXIST, with the current drive and
// directory put back afterwards. `name` (FILE_DIALOG_NAME_SIZE bytes) is
// the starting name; `patterns` one or more patterns separated by ";"; an
// empty title leaves the dialog's own. The modes:
inline constexpr int FILE_DIALOG_ANY_NAME = 1;            // a missing file ends the box too
inline constexpr int FILE_DIALOG_MUST_OPEN_OR_EMPTY = 2;  // only a file that exists, or OK on an empty field
inline constexpr int FILE_DIALOG_ANY_NAME_OR_EMPTY = 3;   // either
inline constexpr int FILE_DIALOG_MUST_OPEN = 0;           // and any other: only a file that exists
// Returns the dialog's result: above 0 a file was chosen (1 also for OK on
// an empty field), -1 a file that does not exist, 0 cancelled. The name
// becomes the chosen file's full path for a result above 0; a single CR
// for OK on an empty field in modes 2 and 3; the typed name for -1 in modes
// 1 and 3; else empty.
int script_file_dialog(HWND window, const char* title, char* name, const char* patterns, int mode);

// 0 on success, -1 on a file error, -2 when no copy buffer could be had.
// The destination is replaced only by a whole copy: a failed copy leaves
// what stood there, and a file copied onto itself stays as it was.
int copy_file(LPCSTR source, LPCSTR destination);
// Copies the rest of an open file from its current position.
int copy_open_file(HFILE file, LPCSTR destination);

// An argument of a command line that WinExec splits at blanks: in double
// quotes when it holds a blank, so that it stays one argument.
std::string command_line_argument(const std::string& text);

// Compresses (flag 0) or expands (any other flag) a file with FOLDEX, the
// compressor program in the runtime program's directory, started as
// "<directory>FOLDEX source destination [extra] /C" (or " /D"), the
// program, the source and the destination each one argument (see
// command_line_argument), and waits,
// dispatching messages under the hourglass, until it has ended. 0 when it
// ended with status 0 and the destination exists; -1 when it could not be
// started or failed; -2 for an empty name, a source that cannot be read or
// a command line longer than compressor_command_limit - 1 characters, which
// starts nothing.
int run_compressor(LPCSTR source, LPCSTR destination, LPCSTR extra, int flag);
inline constexpr size_t compressor_command_limit = 200;
// The command line run_compressor starts, empty when it would not fit.
std::string compressor_command_line(LPCSTR directory, LPCSTR source, LPCSTR destination, LPCSTR extra, int flag);

inline constexpr int module_path_length = 80;
// The program file of the window's instance, into buffer of
// module_path_length + 1 bytes.
void module_path(HWND window, LPSTR buffer);
// Free bytes of the drive named by the text's first letter (empty: the
// current drive), at most 2,147,483,647; 0 for an invalid drive.
int32_t disk_free_space(HWND window, LPCSTR drive);

// Runs the program's messages for the given time; close and CHAIN messages
// taken meanwhile are dropped. A delay inside a delay returns at once; a
// WM_QUIT ends the delay and is posted again.
void delay(HWND window, DWORD milliseconds);

// With a name: the value of the first environment entry of that name (any
// case). With an empty name: the names of all entries joined by ";". The
// text goes to buffer (size bytes); returns 1 when something was found.
int get_environment(LPCSTR name, LPSTR buffer, size_t size);
