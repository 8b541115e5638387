// The edited file: reading it into the source control, writing it back
// whole, asking for a name and asking whether changes may go.
#pragma once

#include "windows.h"

// The file named on the command line (the pending name), ".ZNS" added to a
// name without extension; a missing one may be created. The open file's
// handle (above 0), the pending name then its full path; 0 or less when
// there is none.
int open_command_line_file(HWND frame);
// Writes the source text in place of the current file; true when every
// byte was written. A failed save leaves the old file as it was, and the
// text with its modified flag.
bool save_source_file(HWND owner);
// The Save As file dialog on the name (128 bytes, in and out) and the
// question before an existing file is overwritten; true to go on.
bool ask_save_as_name(HWND owner, char* name);
// true when the caller may replace or drop the text: it was not modified,
// the user dropped the changes, or they were saved. false when the user
// cancelled or the save failed; the text then stays.
bool confirm_discard_changes(HWND owner);

// Puts the open file's text into the source control as the current file
// (the pending name), and closes the file.
void load_source_file(HFILE file);
// The caption of the current file, or the untitled one.
void show_file_caption();
// Records the current file's modification time (0 when it has none).
void record_file_time();
// The modification time of a file (DOS date in the high word, time in the
// low one), 0 when there is no such file.
DWORD file_modification_time(const char* path);
