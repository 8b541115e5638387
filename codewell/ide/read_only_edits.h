// The read-only edit controls of CODEWELL: the status line, the margin, the
// source while a script is debugged and the watch window's edit. One
// procedure serves all four installations: typing into such a control only
// beeps, and its text stays.
#pragma once

#include "windows.h"

enum class ReadOnlyEdit {
    Status,  // EDIT2NEWPROC
    Margin,  // INDEXNEWPROC
    Source,  // EDITNEWPROC: scrolls the margin along, and a right click
             // brings the runtime's form window forward
    Watch,   // WATCHNEWPROC
};

// Replaces the control's window procedure by the installation's; the old
// one handles everything the installation leaves alone. False when the
// control is no window or the installation is in place already.
bool install_read_only_edit(ReadOnlyEdit kind, HWND control);
// Puts the old procedure back; nothing when the installation is not in place.
void remove_read_only_edit(ReadOnlyEdit kind);

LRESULT CALLBACK EDIT2NEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK INDEXNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK EDITNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK WATCHNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
