// The clipboard store of the desktop, shared by all its programs: which
// window has the clipboard open, which window owns its contents, and the
// data of each format as a shareable block that the store owns.
//
// The clipboard functions of the window manager are built on this: they
// copy what a program hands them into a shareable block and give it to the
// store, and read the store's blocks back by handle. A format set with data
// 0 is promised (rendered by the owner on request). When the program that
// has the clipboard open ends, the clipboard closes; when the owner's
// program ends, its data stays and its promised formats go.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace platform::desktop {

// Opens the clipboard for window (0: for this program without a window);
// false when another window, or another program, has it open.
bool clipboard_open(HWND window);
// False when this program does not have it open.
bool clipboard_close();
// Frees all data; the window that has it open becomes the owner. False when
// this program does not have it open.
bool clipboard_empty();
// Stores data (a shareable block, which the store then owns, or 0 for a
// promised format) under format, replacing and freeing what was there.
// False when this program does not have the clipboard open, the block is
// not a shareable block, or every format slot is taken.
bool clipboard_set(UINT format, HGLOBAL data);
// The block stored under format (0 when none or promised).
HGLOBAL clipboard_data(UINT format);
bool clipboard_has_format(UINT format);
// The format after `format` in the order they were set (0 starts; 0 at the
// end), as EnumClipboardFormats walks them.
UINT clipboard_next_format(UINT format);
int clipboard_format_count();
HWND clipboard_owner();
HWND clipboard_open_window();
// Changes whenever the contents change.
uint32_t clipboard_sequence();

} // namespace platform::desktop
