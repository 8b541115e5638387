// Object actions and the system-command executor.
//
// An object of a form may carry an action record: a system-command keyword
// with two text arguments, the name of a script procedure, or "SCRIPT" or
// "CSCRIPT". run_object_action reads the record, maps the keyword to its
// ActionCode and hands code, event and arguments to execute_system_action,
// which also serves the command statements of scripts and the C API of
// native handlers (object index 0, event 0).
//
// The executor is not re-entrant: a busy flag makes an action that arrives
// while another runs (through a nested message loop, for example) be
// dropped. The commands that call code which may itself run actions
// (scripts, native handlers, focus changes, clicks, waits) release the flag
// for that call and take it again afterwards.
#pragma once

#include "shell/shell.h"

#include "ferrovat/builtin_table.h"
#include "form_record.h"
#include "win/types.h"

#include <cstddef>
#include <string>

// The last code whose keyword an action record may carry (ActionCode, in
// the table of built-ins).
inline constexpr WORD LAST_ACTION_KEYWORD = code_of(ActionCode::MdiArrange);

// The selected item of a combo box or list box control goes into the
// argument field of the object's record, and the action runs on the
// control's parent form window when the event is in the object's mask. 0
// when nothing is selected, the item is longer than 120 characters or
// cannot be read, or the action did not run; else 1.
int run_combo_selection_action(HWND combo_box, int object_index, WORD event);
int run_list_selection_action(HWND list_box, int object_index, WORD event);

// Writes the text (at most 255 characters) into the argument field of the
// object's action record, growing the block when it is too short (the
// object's action handle is updated); FALSE when it has no record or memory
// is short.
BOOL set_action_argument(FormObject& object, const char* text);

// The busy flag: enter answers 0 when it is set, else sets it and answers 1
// (leave_action_guard in shell.h clears it).
int enter_action_guard(HWND form_window);

// The ActionCode of a keyword (compared without regard to case);
// ActionCode::ProcedureName for any word that is no keyword.
WORD lookup_action_keyword(const char* keyword);

// Sends a Button with a control BM_SETCHECK; one without sets (state not 0)
// or clears bit 0x1000 of its sub-kind.
void set_button_check(HGLOBAL record, int object_index, WORD state);

// SHOW, HIDE, SETCHECK and UNCHECK (their ActionCodes) on one object.
void show_hide_check_object(HWND form_window, WORD code, NameOrId name);

// Sends an Edit Box or Input Box control WM_CUT, WM_COPY, WM_PASTE,
// WM_CLEAR or WM_UNDO for EDITCUT to EDITUNDO; 1 when the object has one of
// these kinds, 0 for another kind, an unknown object or another code.
int send_edit_command(HWND form_window, NameOrId name, WORD code);

// The object's rectangle in the form window's device coordinates; empty
// for a negative index, a menu item or a panel.
void get_object_device_rect(HWND form_window, int object_index, RECT* rect);

// Splits "program|document!item" (leading blanks skipped; program and item
// optional) into its parts, each at most ACTION_TEXT_SIZE - 1 characters.
void split_office_target(const char* target, char* program, char* document, char* item);

// A new movable zero-filled block holding a copy of the text, with the data
// kind 1 (text); 0 when memory is short.
HGLOBAL make_text_handle(HWND form_window, const char* text, WORD* data_kind);

// 1 when a "." follows the last "\" or ":" of the name, else 0.
int has_file_extension(const char* name);
// The name of a form file as the commands take it: the name, with ".ZNL"
// added when it has no extension, into the buffer of `size` bytes; false,
// leaving the buffer alone, when that does not fit.
bool form_file_name(const char* name, char* buffer, size_t size);
// Cuts trailing blanks in place.
void trim_trailing_blanks(char* text);

// Modes of prompt_file_name.
inline constexpr int PROMPT_LOAD = 0;
inline constexpr int PROMPT_SAVE_AS = 1;
inline constexpr int PROMPT_OPEN = 2;
inline constexpr int PROMPT_EXECUTE = 3;

// A plain name (one with a blank, or without "*" and "?") is checked
// without a dialog: Load answers whether it exists (completing the name),
// Save As answers 1 when it is a valid file name (-1 otherwise) and creates
// nothing, Execute answers OpenFile's OF_EXIST result, Open answers 1. A
// pattern runs the open-file dialog; a chosen name is copied into `name`
// (ACTION_TEXT_SIZE bytes) and the dialog's result is answered (0 when
// cancelled; 1 for any name chosen in Save As).
int prompt_file_name(HWND form_window, int mode, char* name);

// Loads a file as an object's value: a picture for a Picture/Text Box or a
// Button (".WMF" data kind 3, ".BMP" and ".PCX" data kind 2), else text
// (data kind 1; ".TXT" is added to a name without extension). The data
// handle is in the low word, the palette (or 0) in the high word; 0 when
// nothing was loaded.
DWORD load_object_file(HWND form_window, const char* name, WORD kind, WORD* data_kind);
