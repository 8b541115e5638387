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

#include "ferrovat/builtin_table.h"
#include "form_record.h"
#include "win/types.h"

#include <cstddef>
#include <string>

// An object's action: a movable global block owned by the object (its
// action handle), stored whole in the form file.
//   OFFSET SIZE  FIELD
//      0    13   keyword: a command keyword, "SCRIPT", "CSCRIPT" or a
//                procedure name, NUL-terminated; a procedure name longer
//                than 12 characters runs on into the target field
//     13   121   target: the first argument, NUL-terminated
//    134  rest   argument: the second argument, NUL-terminated, to the end
//                of the block
#pragma pack(push, 1)
struct ActionRecord {
    char keyword[13];
    char target[121];
};
#pragma pack(pop)
static_assert(sizeof(ActionRecord) == 134 && offsetof(ActionRecord, target) == 13);
inline constexpr size_t ACTION_ARGUMENT_OFFSET = sizeof(ActionRecord);

// The last code whose keyword an action record may carry (ActionCode, in
// the table of built-ins).
inline constexpr WORD LAST_ACTION_KEYWORD = code_of(ActionCode::MdiArrange);

// The texts an action passes on hold at most this many characters.
inline constexpr size_t ACTION_TEXT_SIZE = 256;

// The first argument of a command: an object's name (or any text), or, for
// the C API of native handlers, an object's id. A null text is an empty one.
struct NameOrId {
    NameOrId(const char* name) : text(name ? name : "") {}
    static NameOrId object_id(WORD id)
    {
        NameOrId value("");
        value.text = nullptr;
        value.id = id;
        return value;
    }
    bool is_id() const { return text == nullptr; }

    const char* text;  // nullptr: the object is named by `id`
    WORD id = 0;
};

// Runs the action of the object at the index for the event. Does nothing for
// a negative index, an event mask of 0, an object without action record or
// an empty keyword.
void run_object_action(HWND form_window, int object_index, WORD event);

// When the event is in the object's event mask and the object has an action
// record: writes the text into both the target and the argument field of the
// stored record (a null text writes the object's name into the target field
// only) and runs the action. 1 when it ran, else 0. The change stays.
int run_object_action_with_text(HWND form_window, int object_index, WORD event, const char* text);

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

// Runs one command. The result is 0 when the executor was busy and the
// command was dropped; otherwise it carries no meaning.
int execute_system_action(HWND form_window, int object_index, WORD code, WORD event, NameOrId first,
                          const char* second);

// The busy flag: enter answers 0 when it is set, else sets it and answers 1.
int enter_action_guard(HWND form_window);
void leave_action_guard();

// The ActionCode of a keyword (compared without regard to case);
// ActionCode::ProcedureName for any word that is no keyword.
WORD lookup_action_keyword(const char* keyword);

// The index of the first object (in form order) named so (without regard to
// case), or with that id; -1 when there is none. The object's kind and
// sub-kind go to the outputs (0 when not found); either may be null.
int find_object_by_name(HWND form_window, NameOrId name, WORD* kind, WORD* sub_kind);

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
// Save As creates it and answers the file handle (or -1), Execute answers
// OpenFile's OF_EXIST result, Open answers 1. A pattern runs the open-file
// dialog; a chosen name is copied into `name` (ACTION_TEXT_SIZE bytes) and
// the dialog's result is answered (0 when cancelled).
int prompt_file_name(HWND form_window, int mode, char* name);

// Loads a file as an object's value: a picture for a Picture/Text Box or a
// Button (".WMF" data kind 3, ".BMP" and ".PCX" data kind 2), else text
// (data kind 1; ".TXT" is added to a name without extension). The data
// handle is in the low word, the palette (or 0) in the high word; 0 when
// nothing was loaded.
DWORD load_object_file(HWND form_window, const char* name, WORD kind, WORD* data_kind);

// Tells that a service the program asked for is not built: "<service> is
// not available." becomes the last report. Every command and built-in
// whose piece does not exist yet reports through here.
void report_not_available(HWND window, const char* service);
// The last such report, empty when there was none.
const std::string& last_not_available_report();
