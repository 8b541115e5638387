// The clipboard, one for all programs of the desktop.
//
// Data handed to SetClipboardData belongs to the clipboard from then on: a
// global block is moved into a shareable block (the program's own block is
// freed), and a bitmap, palette or metafile picture is copied into one and
// stays valid in the program that set it until the clipboard's contents
// change, when the clipboard deletes it. GetClipboardData gives a handle that
// the clipboard owns: the block itself, or for CF_BITMAP, CF_PALETTE and
// CF_METAFILEPICT an object made in the asking program and deleted by the
// clipboard when the contents change.
#pragma once

#include "win/types.h"

// Standard formats.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

// FALSE when another window or program has the clipboard open.
BOOL WINAPI OpenClipboard(HWND hwnd);
// FALSE when this program does not have it open.
BOOL WINAPI CloseClipboard();
// Frees the contents; the window that opened the clipboard owns it next.
// FALSE when this program does not have it open.
BOOL WINAPI EmptyClipboard();
// Gives data to the clipboard under format (0: the owner renders it on
// WM_RENDERFORMAT). The handle the clipboard keeps, or 0 when the clipboard
// is not open here, the data is no valid block or object of the format, or
// no room is left.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
// The data of format (rendered first when only promised), or 0 when the
// clipboard is not open here or has none of that format.
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
// The format after `format` (0 starts), in the order they were set; 0 at
// the end or when the clipboard is not open here.
UINT WINAPI EnumClipboardFormats(UINT format);
int WINAPI CountClipboardFormats();
// A format number of 0xC000 and above for the name, the same for every
// program that registers it; 0 for an empty or bad name.
UINT WINAPI RegisterClipboardFormat(LPCSTR name);
// Copies the name of a registered format; the bytes copied, 0 for a
// standard or unknown format.
int WINAPI GetClipboardFormatName(UINT format, LPSTR buffer, int size);
HWND WINAPI GetClipboardOwner();
HWND WINAPI GetOpenClipboardWindow();
