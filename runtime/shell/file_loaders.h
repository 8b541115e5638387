// The main window's File Open and the loaders that read a form, a text, a
// metafile or a bitmap by name from the run file or the disk.
#pragma once

#include "shell/shell.h"
#include "win/types.h"

#include <cstddef>

// The form file last chosen through File Open (79 characters and the NUL).
extern char current_form_file_name[80];
void get_current_form_file_name(char* buffer, size_t size);

// Command 11 of the main window: File Open. Returns 1 when a new
// application was chosen, 0 for every other command or when nothing was.
int handle_file_command(HWND main_window, WORD command, LPARAM lparam);
// Makes the chosen name the application: a run file is loaded and its form
// of the same base name becomes the name. Returns 1, or 0 for a name of more
// than 79 characters or a run file that cannot be read.
int open_application_file(const char* chosen);

HGLOBAL load_form(const char* name);
HGLOBAL new_empty_form();
// Frees a form window's record and clears its words 0 and 2.
void detach_form_record(HWND form_window);

// A metafile picture block or a bitmap (bitmap in the low word, palette in
// the high word) of a member or file; 0 on failure.
HGLOBAL load_metafile_picture(const char* name);
DWORD load_bitmap_file(const char* name);
