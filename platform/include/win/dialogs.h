// The dialog manager and message boxes.
#pragma once

#include "win/types.h"

// Dialog results and the ids of the standard buttons.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// MessageBox styles: the buttons, the icon, the default button, the modality.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F

#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONMASK 0x00F0
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00

#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000

#define MB_NOFOCUS 0x8000
#define MB_MISCMASK 0xC000

// Shows text in a modal box with the buttons and icon of style, captioned
// caption ("Error" when null), owned by owner (may be 0), until the user
// picks a button. Application-modal disables the owner; task-modal, and a
// system-modal box, disable every top-level window of this program, and a
// system-modal box stays above all other windows. The id of the button
// picked (IDOK .. IDNO); 0 when no box can be made or the program is quitting.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// Sounds the system's beep for an MB_ICON* type (0xFFFF: the speaker's).
void WINAPI MessageBeep(UINT type);
