// What start-up, the main window and shutdown need from pieces that are not
// built yet: the window classes of DDE, tables and input
// boxes, the spreadsheet library, the chart server,
// MDI forms, and the menus and dialogs of the layer. Each
// function does nothing here, or answers as its comment says, until its
// piece lands; then its body calls that piece, and callers stay as they are.
#pragma once

#include "controls/controls.h"
#include "win/types.h"
#include "win/user.h"

// The runtime's other window classes. Each registers nothing yet and answers
// TRUE, so start-up goes on.
BOOL register_dde_class(HINSTANCE instance);
BOOL register_table_class(HINSTANCE instance);
void register_line_edit_class(HINSTANCE instance);
// Marks those classes as registered, so that registering them again does
// nothing.
void mark_runtime_classes_registered();

// The spreadsheet library's resources of the task.
void release_spreadsheet_library();
// The chart server, when one was loaded.
void unload_graphics_server();

// The debugger link of the interpreter.
#include "script/script.h"

// MDI forms: TRUE when the MDI client of the active form window took the
// message as a system-menu accelerator (mdi_forms.cpp).
BOOL translate_mdi_message(const MSG* message);

// A separator and the item `text` with the command id at the end of the
// window's system menu (system_menu.cpp).
void append_system_menu_item(HWND window, UINT id, LPCSTR text);
// The About box ("ABOUT"), run modally with the window as its owner; it
// closes on OK only. Returns 1 (about_box.cpp).
int show_about_box(HWND window);