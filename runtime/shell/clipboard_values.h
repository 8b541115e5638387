// The clipboard exchange of one object's value: a copy of what the
// clipboard holds in a format, a bitmap made from its DIB or bitmap, pasting
// into an object by its kind, and copying an object's value onto it.
//
// What the clipboard owns is never kept: pasted data is always a copy, and
// the clipboard is opened and closed within each call.
#pragma once

#include "win/types.h"

// A copy of the clipboard's data in a format (CF_TEXT, CF_BITMAP or
// CF_METAFILEPICT) as a typed value; 0 when it holds none or cannot be
// opened.
DWORD get_clipboard_value(HWND window, UINT format);
// Pair (bitmap, palette) made from CF_DIB, else CF_BITMAP; the palette is a
// copy of CF_PALETTE when there is one, else made from the DIB's colours (or
// the default palette for a bitmap). 0 when neither format is there.
DWORD get_clipboard_bitmap(HWND window);
// Pastes the clipboard into the object by its kind; 1 when the object was
// repainted, else 0.
int paste_into_object(HWND form_window, HGLOBAL record, int index);
// Puts the object's value on the clipboard (texts with TAB for the data
// separator); 1 when it went there, 0 when the kind has nothing to copy or
// the clipboard cannot be opened.
int copy_object_to_clipboard(HWND form_window, int index);
