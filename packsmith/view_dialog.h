// The "View Contents" dialog: the ".ZNR" files of a directory, the members
// and format version of the one viewed, and Save contents As.
#pragma once

#include "win/user.h"

BOOL CALLBACK VIEWDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
