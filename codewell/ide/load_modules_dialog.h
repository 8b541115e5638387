// Load ZNX File: the dialog "LOADFILEDLG" in which the user lists the
// modules to debug besides the edited one. Outside a session it edits the
// list of modules to debug (module_list.h); during one it loads the newly
// listed modules and unloads the removed ones at once.
#pragma once

#include "win/types.h"

// The command: during a session (and the runtime outside its scripts) the
// dialog over the loaded modules; otherwise over the list, which is made
// with the edited source's module first when there is none. Nothing for an
// untitled source outside a session.
void load_znx_file(HWND frame);
// The dialog: 1 after OK, 0 after Cancel (nothing changed).
int run_load_modules_dialog(HWND owner);
BOOL CALLBACK LOADZNXFILEPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// 1 when the dialog's list of modules already holds the path (compared
// without regard to case) or one of its entries cannot be read, else 0.
int is_module_in_load_list(HWND dialog, const char* path);
// Fills the dialog's list: the loaded modules during a session, else the
// list of modules to debug.
void list_loaded_modules(HWND dialog);
// Outside a session: the list of modules to debug made anew from the
// dialog's list. false after string 154.
bool store_module_list(HWND dialog);
// During a session: every module of the dialog's list loaded (those that
// cannot be are left out), every loaded module no longer listed unloaded.
// The number of modules listed and loaded.
int apply_loaded_modules(HWND dialog);
