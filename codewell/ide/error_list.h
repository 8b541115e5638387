// The error records of the last compile in the editor: kept from a compile
// with errors until the next New, Open, Compile or the end of the program.
#pragma once

#include "windows.h"

// Takes the records (a movable block of `count` ErrorRecord entries); the
// next error shown is the first.
void keep_error_list(HGLOBAL records, int count);
// Frees the records, forgets them and empties the status line.
void discard_error_list();
bool has_error_list();
