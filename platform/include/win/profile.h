// Profile (INI) strings.
//
// Windows 3.x behaviour: sections and keys match without regard to case; a
// null key lists the section's keys (each NUL-terminated, the list ended by
// one more NUL); a missing key gives the default; blanks around a value and
// one pair of enclosing quotes are dropped; lines starting with ';' are
// comments. A file named without a path lives in the Windows directory
// (GetWindowsDirectory); the "profile" is WIN.INI there.
//
// Damaged files are read as far as they make sense: lines that are neither
// a section, a key nor a comment are passed over and kept as they are when
// the file is written. A write builds the new file beside the old one and
// renames it over it, so a failed write leaves the old file whole.
#pragma once

#include "win/types.h"

// The count of characters copied, without the final NUL. A value cut to fit
// the buffer gives size - 1; a key list cut to fit gives size - 2.
int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size);
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                                   int size, LPCSTR file);
// The integer at the start of the value; the default when the key is missing
// or its value empty, 0 when the value does not start with a number.
UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file);
// A null value removes the key, a null key removes the whole section.
// Returns FALSE when the file cannot be read or written.
BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
