// The editor's compile commands: Compile (the current file, or the pending
// one when sent with the ready-file marker), Compile... of another file,
// the progress box and the compile-mode dialog.
#pragma once

#include "windows.h"

// The error file the compiler writes in the current directory.
inline constexpr char error_file_name[] = "Bas$$$.tmp";

void compile_file(HWND frame, LPARAM lparam);
void compile_other_file(HWND frame);
// The modal "COMPILMODE" dialog; the choice becomes the debug-build switch
// and WIN.INI's "DebugOption".
void choose_compile_mode(HWND frame);
// The debug-build switch from WIN.INI's "DebugOption".
void read_compile_mode();

BOOL CALLBACK ABORTCOMPILDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK SETCOMPILMODE(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
