// The frame's file commands: New, Open (from the menu or with a ready file
// handle), Save, Save As, the file named by another program, and the check
// for a file that another program changed.
#pragma once

#include "windows.h"

// The high word of lParam that marks an Open or a Compile on the pending
// name, sent by the program itself.
inline constexpr WORD ready_file_marker = 0xFFFF;
// Posted to the frame when the edited file changed on disk; lParam is its
// new modification time.
inline constexpr UINT file_changed_message = WM_USER + 250;

// Posts Open with a file ready to be read as the pending name.
void open_when_ready(HWND frame, HFILE file);
void new_file(HWND frame);
void open_file(HWND frame, LPARAM lparam);
void save_file(HWND frame);
void save_file_as(HWND frame);
// WM_COMMAND 1525: LOWORD(lParam) is a global block holding a path.
void open_named_file(HWND frame, LPARAM lparam);
// On activation and deactivation: asks once (later, through
// file_changed_message) about a file changed since it was recorded.
void check_file_changed(HWND frame);
void ask_reload_changed_file(HWND frame, DWORD new_time);
