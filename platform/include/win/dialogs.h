// The dialog manager and message boxes.
#pragma once

#include "win/types.h"
#include "win/user.h"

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

// Dialog procedures return TRUE for a message they handled (for
// WM_INITDIALOG: TRUE to let the dialog manager set the focus).
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog template styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Dialog window words; DWL_MSGRESULT is what DefDlgProc returns for a
// message the dialog procedure handled.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

// The default push button.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// Modal dialogs: the result given to EndDialog, or -1 when the template or
// the dialog's window cannot be had.
int WINAPI DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
int WINAPI DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc);
int WINAPI DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc,
                                  LPARAM param);
// Modeless dialogs: the window, or 0.
HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
HWND WINAPI CreateDialogIndirect(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc);
HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc,
                                      LPARAM param);
// Ends a modal dialog with result once its procedure returns (a modeless
// dialog is only hidden). FALSE for a window that is no dialog.
BOOL WINAPI EndDialog(HWND dialog, int result);
LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Handles the dialog keys of msg for dialog (Tab, Shift+Tab, arrows in a
// group, Enter, Escape, mnemonics) and dispatches the rest; FALSE when msg
// is not for the dialog or one of its controls.
BOOL WINAPI IsDialogMessage(HWND dialog, LPMSG msg);

HWND WINAPI GetDlgItem(HWND dialog, int id);
void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text);
int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// The number in the item's text; 0 with *translated FALSE when it is no
// number or out of range.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
void WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears the other buttons first..last.
void WINAPI CheckRadioButton(HWND dialog, int first, int last, int check);
// The next (or previous) control with WS_TABSTOP that is visible and
// enabled, wrapping around; the group's next within WS_GROUP bounds.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The system font's dialog base units: MAKELONG(width, height).
LONG WINAPI GetDialogBaseUnits();
// Turns dialog units into pixels of the dialog's font.
void WINAPI MapDialogRect(HWND dialog, LPRECT rect);

// Fills the list box id_list with the names that path's pattern matches
// (directories as "[name]", drives as "[-a-]" as attributes ask) and the
// static id_static with the current directory; FALSE when path names no
// directory.
int WINAPI DlgDirList(HWND dialog, LPSTR path, int id_list, int id_static, UINT attributes);
// Copies the list box's selection into path without the brackets (a
// directory gets "\", a drive ":"); TRUE when it is a directory or drive.
BOOL WINAPI DlgDirSelect(HWND dialog, LPSTR path, int id_list);
int WINAPI DlgDirListComboBox(HWND dialog, LPSTR path, int id_combo, int id_static, UINT attributes);
BOOL WINAPI DlgDirSelectComboBox(HWND dialog, LPSTR path, int id_combo);

// WinHelp commands.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
#define HELP_MULTIKEY 0x0201

// Shows help from a help file. The system has no help viewer: it returns
// FALSE at once, starts nothing, and the caller shows its usual message.
BOOL WINAPI WinHelp(HWND hwnd, LPCSTR help_file, UINT command, DWORD data);
