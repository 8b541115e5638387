// The error records of the last compile in the editor: kept from a compile
// with errors until the next New, Open, Compile or the end of the program,
// and walked through one by one (F6), each shown in its file.
#pragma once

#include "windows.h"

// Takes the records (a movable block of `count` ErrorRecord entries); the
// next error shown is the first.
void keep_error_list(HGLOBAL records, int count);
// Frees the records, forgets them and empties the status line.
void discard_error_list();
bool has_error_list();
// Selects the next error's character in its file and shows its line,
// column and message in the status line; after the last one the status
// line says there are no more, and the next call starts again.
void show_next_error();
// Makes the editor show the file (nothing when it is the current one); a
// changed text is saved first. Otherwise the editor stays on its text:
// the save failed or was cancelled, or the file cannot be opened (told).
enum class SourceShown { shown, not_saved, cannot_open };
SourceShown open_source_named(const char* path);
