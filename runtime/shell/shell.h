// The runtime shell: start-up and the main window, the form windows and
// their events, object actions and the commands they run, object values and
// operations, focus, painting and the C API of native handlers. This is the
// one header through which the other subsystems, the programs and the tools
// reach it; inside runtime/shell the files include the headers of its
// pieces.
//
// The entry points of pieces whose headers hold more than others need are
// declared here; the pieces whose whole header is for everyone (at the end)
// are included.
#pragma once

#include "form_record.h"
#include "form_window_words.h"
#include "runtime_messages.h"

#include "win/types.h"
#include "win/user.h"

#include <cstddef>
#include <cstdint>
#include <string>

// ---- Form windows

// How create_form_window opens a form.
inline constexpr int FORM_OPEN_START = 0;
inline constexpr int FORM_OPEN_POPUP = 1;
inline constexpr int FORM_OPEN_POPIN = 2;

// Loads the form file and opens its window: mode 0 the start form (only
// while start_form_window is 0), 1 a popup, 2 a pop-in over origin_rect.
// Returns the window, or 0 when the form cannot be loaded, the class cannot
// be registered, or mode 0 is asked while a start form window exists.
HWND create_form_window(HWND caller, const char* file_name, int mode);

// The window's state block (word 4), 0 for none.
HGLOBAL form_state_block(HWND form_window);
// 1: popups open and close with the zoom; 0: without.
extern WORD zoom_enabled;

// Copies the name of object `index` into the buffer; an empty text for an
// index below 0 or past the objects.
void get_object_name(HWND form_window, int index, char* buffer, size_t size);

// The window origin of a form's mapping: scroll positions times pixels per
// inch.
POINT form_mapping_origin(const FormRecord& form);

// How find_object_at_point chooses among the objects under a point.
inline constexpr int HIT_CLICKABLE = 0;  // objects that react to clicks
inline constexpr int HIT_REACTING = 1;   // objects with an event mask, and Data Fields
inline constexpr int HIT_ANY = 2;

// The index of the topmost shown object under a point of the client area
// (pixels) whose control, when it has one, is enabled and which the hit mode
// accepts; -1 for none. An empty rectangle is hit within 2 pixels; a
// dropped-down Combo Box is hit only over its closed box.
int find_object_at_point(HWND form_window, POINT point, int hit_mode);

// The window a drag dropped at a screen point lands in: the form window
// under it (a list box stands for its parent, and so does any window that
// shows no form).
HWND drop_target_at(POINT screen);

// The index of the first object whose accelerator key is the upper-case
// letter, whose mask has bit 1, which has an action record, is not hidden
// and has no control or an enabled one; -1 for none.
int find_accelerator_object(const FormRecord* form, BYTE letter);

// Dispatches messages until `window` receives WM_POPUP_CLOSED, which a
// closing popup posts to its caller (and which is not dispatched), or is
// destroyed. A WM_QUIT ends the wait too and is posted again, so that the
// outer loop ends as well.
void wait_for_form_close(HWND window);

// ---- Object actions and the system-command executor (see object_actions.h)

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
    // The empty text, which names no object (commands and built-ins take it
    // for the whole form).
    bool is_empty_text() const { return text != nullptr && text[0] == '\0'; }

    const char* text;  // nullptr: the object is named by `id`
    WORD id = 0;
};

// Object events. The mask bit that admits an object event is the code
// itself for 1 to 64; Enter is admitted by bit 2, Tab and Shift+Tab by bit 1.
inline constexpr WORD EVENT_CLICK = 1;
inline constexpr WORD EVENT_DOUBLE_CLICK = 2;
inline constexpr WORD EVENT_FOCUS_GAINED = 4;
inline constexpr WORD EVENT_FOCUS_LOST = 8;
inline constexpr WORD EVENT_VALUE_CHANGED = 16;
inline constexpr WORD EVENT_DROP = 32;
inline constexpr WORD EVENT_VALUE_ASSIGNED = 64;
inline constexpr WORD EVENT_ENTER = 0x80;
inline constexpr WORD EVENT_TAB = 0x81;
inline constexpr WORD EVENT_SHIFT_TAB = 0x82;
inline constexpr WORD EVENT_ESCAPE = 0x83;
inline constexpr WORD EVENT_DRAG_RECEIVED = 512;

// Clears the executor's busy flag, so that an action sent from inside
// another (a value-changed event, say) runs rather than being dropped.
void leave_action_guard();

// Clears the executor's busy flag for code that runs actions from outside
// or inside an action alike (the data panels' event handlers); the flag as
// it was, for resume_action_guard, which sets it back to that.
int pause_action_guard();
void resume_action_guard(int previous);

// Runs the action of the object at the index for the event. Does nothing for
// a negative index, an event mask of 0, an object without action record or
// an empty keyword.
void run_object_action(HWND form_window, int object_index, WORD event);

// When the event is in the object's event mask and the object has an action
// record: writes the text into both the target and the argument field of the
// stored record (a null text writes the object's name into the target field
// only) and runs the action. 1 when it ran, else 0. The change stays.
int run_object_action_with_text(HWND form_window, int object_index, WORD event, const char* text);

// When the object's event mask has a bit in common with `mask_bits` and the
// object has an action record: writes the text (at most 255 characters)
// into the argument field of the stored record and runs the action for the
// event. 1 when it ran, else 0. The change stays.
int run_object_action_with_argument(HWND form_window, int object_index, WORD event, WORD mask_bits,
                                    const char* text);

// When the object's event mask has a bit in common with `mask_bits` and the
// object has an action record: writes the first text into the target field
// and the second into the argument field of the stored record (each cut to
// fit) and runs the action for the event. 1 when it ran, else 0.
int run_object_action_with_texts(HWND form_window, int object_index, WORD event, WORD mask_bits, const char* first,
                                 const char* second);

// Runs one command. The result is 0 when the executor was busy and the
// command was dropped; otherwise it carries no meaning.
int execute_system_action(HWND form_window, int object_index, WORD code, WORD event, NameOrId first,
                          const char* second);

// The hidden object of kind 500 that receives the form-level events.
inline constexpr const char* MAIN_OBJECT_NAME = "Main";

// The index of the first object (in form order) named so (without regard to
// case), or with that id; -1 when there is none. The object's kind and
// sub-kind go to the outputs (0 when not found); either may be null.
int find_object_by_name(HWND form_window, NameOrId name, WORD* kind, WORD* sub_kind);

// The leading decimal integer of a text (blanks and a sign allowed before
// the digits), 0 when it has none; clamped to the 32-bit range.
int32_t leading_integer(const char* text);

// Tells that a service the program asked for is not available in this
// build: "<service> is not available." becomes the last report. Every
// command and built-in that this build does not have reports through here.
void report_not_available(HWND window, const char* service);
// The last such report, empty when there was none.
const std::string& last_not_available_report();

// ---- Object values as text (see object_values.h)

// Sets the value of the object at the index of the form window's record
// from a typed value; notify asks for event 64 when the object's event mask
// selects it. The caller must not use the handle afterwards.
void assign_object_value(HWND form_window, int index, HGLOBAL data, WORD type, BOOL notify);

// The object's value as a new text block, each data separator changed into
// the replacement character (0: none; none either for a Table that keeps
// its values whole). 0 when the object has no text value or memory is
// short.
HGLOBAL get_object_value_text(HGLOBAL record, int index, char replacement);

// Spreads one line of fields over the form's Edit Boxes and Input Boxes in
// array order and frees the text; a 0 text changes nothing.
void set_form_fields_from_text(HGLOBAL record, HGLOBAL text);
// The texts of the form's Edit Boxes and Input Boxes joined by TAB, without a
// line end; 0 when the form has none or memory fails at the first field.
HGLOBAL get_form_fields_text(HGLOBAL record);

// Gives a Table or an Extended Table its column titles from a TAB-separated
// line; the handle stays the caller's. Other kinds: nothing.
void set_table_column_headers(HWND form_window, int index, HGLOBAL titles);

// ---- Files

// A whole member or file, NUL-terminated, without the Ctrl-Z and NUL
// characters at its end (the first character stays); 0 when it is empty,
// cannot be opened or memory is short.
HGLOBAL load_text_file(const char* name);

// ---- Printing

// The printer DC of WIN.INI [windows] "device" ("name,driver,port"), or 0
// when the entry or one of its three parts is missing.
HDC create_default_printer_dc();

// MM_ANISOTROPIC with 1440 logical units to the DC's inch on both axes,
// both origins at 0, 0.
void set_twips_mapping(HDC hdc);

// Prints the text file on the default printer, its lines in the printer's
// default font, with a dialog that names it and lets the user cancel; the
// window's program gives the dialog and the messages. 1 when every page went
// to the spooler and the file was printed whole; 0 when the file or the
// printer is missing, the job could not start or failed, the file could no
// longer be read (the user is told), or the user cancelled.
int print_text_file(HWND window, const char* name);

// ---- List and combo boxes filled from a text

// Empties the control and adds the text's non-empty lines, each cut to 255
// characters. The text stays the caller's. Returns the result of emptying
// (0 without a window).
LRESULT fill_list_box_from_text(HWND list_box, HGLOBAL text);
LRESULT fill_combo_box_from_text(HWND combo_box, HGLOBAL text);

// ---- Pieces whose whole header is part of this face

// The programs' entry: what QUERYPAD's and FORMLINK's WinMain run.
#include "shell/win_main.h"
// The process-wide state that start-up fills.
#include "shell/runtime_state.h"
// The international settings of WIN.INI, and the display texts of numbers
// and dates that follow them.
#include "shell/intl_settings.h"
#include "shell/value_formats.h"
#include "shell/date_formats.h"
// The shared, counted cache of fonts and brushes.
#include "shell/gdi_cache.h"
// Moving the keyboard focus between the objects of a form window.
#include "shell/object_focus.h"
// Object values by name, whole-object operations and style changes, which
// the built-ins of scripts and the C API of native handlers share.
#include "shell/object_value_by_name.h"
#include "shell/object_operations.h"
#include "shell/object_style_changes.h"
// Forms opened as popups at an object of a calling form.
#include "shell/api_forms.h"
// Drag records between form windows.
#include "shell/drag_records.h"
// The DOS services of files, directories and drives.
#include "shell/dos_services.h"
// Paths of files that lie beside the program.
#include "shell/module_path.h"
// The screen drawing primitives of form objects, pictures and text files
// drawn by name among them.
#include "shell/object_drawing.h"
// The fixed palette of colour indexes that scripts and table cells use.
#include "shell/script_palette.h"
