// SHELL: icons extracted from files.
#pragma once

#include "win/types.h"

// The icon at the index (counted from 0) of a file, as Windows 3.1 answers:
// the icon; 1 for a file that is no program, library or icon file; 0 for a
// file without icons, an index past its last icon, a damaged icon file or a
// file that cannot be opened.
//   An icon file (".ICO") gives the image at the index of its directory
//   (images of 1, 4, 8 or 24 bits per pixel; others count as damaged).
//   The running program's own module file and any library LoadLibrary
//   finds (a ".DLL" name) give the icon resource at the index, in the order
//   of their resource tables. Another program's resources cannot be read
//   here: any other ".EXE" gives 1.
// The instance names the caller and is not used. The icon belongs to the
// caller, who frees it with DestroyIcon.
HICON WINAPI ExtractIcon(HINSTANCE instance, LPCSTR file, UINT index);
