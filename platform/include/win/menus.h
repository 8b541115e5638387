// Menus and accelerators.
//
// A menu is a list of items, each a command (an id), a popup (another menu)
// or a separator, with its text ('&' marks the mnemonic, a tab puts the rest
// at the right) and state. Menus loaded or attached to a window are destroyed
// with it; DestroyMenu destroys a menu and its popups.
#pragma once

#include "win/types.h"
#include "win/user.h"

// Item flags, and how an item is named (by command id or by position).
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// WM_MENUCHAR results (high word).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// Accelerator entries: 5 bytes, a flags byte, the key, the command.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#pragma pack(push, 1)
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
#pragma pack(pop)
static_assert(sizeof(ACCEL) == 5);

HMENU WINAPI CreateMenu();
HMENU WINAPI CreatePopupMenu();
// The menu of a RT_MENU resource; 0 when there is none or it is damaged.
HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name);
// The menu of a menu template in memory; 0 when it is damaged.
HMENU WINAPI LoadMenuIndirect(const void* menu_template);
BOOL WINAPI DestroyMenu(HMENU menu);

// `item` is a command id, or a popup's HMENU with MF_POPUP; `text` is the
// item's text (ignored for MF_SEPARATOR), or with MF_BITMAP the bitmap
// shown instead, as MAKEINTRESOURCE(hbitmap); the bitmap stays the caller's. FALSE for an unknown menu or item.
BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT item, LPCSTR text);
BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text);
BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text);
// Both take the item out; DeleteMenu also destroys its popup.
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);

// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED; MF_CHECKED,
// MF_UNCHECKED), or -1 for an unknown item.
int WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags; for a popup the item count in the high byte. -1 for an
// unknown item.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
int WINAPI GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The command id at position; -1 for a popup or no such item.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
// -1 for an unknown menu.
int WINAPI GetMenuItemCount(HMENU menu);
HMENU WINAPI GetSubMenu(HMENU menu, int position);

HMENU WINAPI GetMenu(HWND hwnd);
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu);
void WINAPI DrawMenuBar(HWND hwnd);
// The window's system menu, made at first use; revert TRUE puts back the
// standard one and returns 0.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert);
// Shows popup at (x, y) on the screen and tracks it; the command picked is
// posted to owner as WM_COMMAND. FALSE for an unknown menu or window.
BOOL WINAPI TrackPopupMenu(HMENU popup, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Turns a key message that matches an entry of the table into WM_COMMAND
// (or WM_SYSCOMMAND for a system-menu command) sent to hwnd, with
// lParam MAKELONG(0, 1); TRUE when it did.
int WINAPI TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
