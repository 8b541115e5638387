// The sources of the debugged module in the editor: opening one of its
// files (the main source or an include file) read-only, and the
// "OPENMODULEDLG" dialog that chooses one.
#pragma once

#include "windows.h"

#include <string>

// A name of the module's file table as a path: a name without a directory
// lies beside the current module file.
std::string located_source_file(const char* name);
// Opens the file of that name (located so) in the editor as the shown
// source: 1, or 0 after string 173 "Cannot open %s" (the shown file
// unchanged).
int open_source_file(HWND frame, const char* name);
// Command 358: the dialog over the current module's source files.
void open_module_file(HWND frame);
BOOL CALLBACK OPENMODULEPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
