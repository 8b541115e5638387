// The open-file dialog: a file-name field, the files that match the current
// patterns, the directories and drives, and the current directory. Modal
// and not re-entrant. The runtime, CODEWELL and PACKSMITH run the one
// implementation, each choosing its variant (its template and the points in
// which its box differs) once, with set_file_dialog_variant.
#pragma once

#include "file_dialog_ids.h"

#include "win/user.h"

#include <cstddef>

// FileDialogFlags: the low word is the OpenFile style the chosen file is
// opened with at the end; the high bits are options of the box.
using FileDialogFlags = DWORD;
inline constexpr FileDialogFlags OPEN_MUST_OPEN = 0x00010000;       // a file that does not open: beep and stay
inline constexpr FileDialogFlags OPEN_FIELD_EMPTY = 0x00020000;     // the field starts empty, not with the patterns
inline constexpr FileDialogFlags OPEN_SAVE_BUTTON = 0x00040000;     // OK reads "Save"
inline constexpr FileDialogFlags OPEN_OPEN_BUTTON = 0x00080000;     // OK reads "Open" (CODEWELL: and trace is offered)
inline constexpr FileDialogFlags OPEN_OPTIONS_DISABLED = 0x00100000; // "options>>" disabled
inline constexpr FileDialogFlags OPEN_EMPTY_ALLOWED = 0x00200000;   // OK stays enabled while the field is empty
inline constexpr FileDialogFlags OPEN_COMPILE_BUTTON = 0x00400000;  // OK reads "Compile"; only ".ZNS" names

inline constexpr int FILE_DIALOG_NAME_SIZE = 128;

// How a program's box differs (see each field).
struct FileDialogVariant {
    const char* template_name;
    // The OK texts: a loader of texts by id, and the ids for "Save", "Open"
    // and "Compile" (0: the option changes nothing).
    int (*load_text)(HINSTANCE instance, UINT id, char* buffer, int size);
    UINT save_text, open_text, compile_text;
    // true: the first present of Save, Open, Compile names the button;
    // false: Save, then Open over it.
    bool is_first_text_chosen;
    // What OK with an empty field ends the box with (1, or 0 as Cancel).
    int empty_name_result;
    // The name is checked with OF_PARSE before the open.
    bool checks_parse;
    // The box has "options>>" and its filter choices (CODEWELL).
    bool has_filter_options;
    // A name whose text from its first "." is longer than four characters,
    // and a failed open without must-open, show "Could not open file" and
    // keep the box, which never ends with -1 (PACKSMITH).
    bool keeps_box_on_failure;
};

// The three programs' variants.
extern const FileDialogVariant runtime_file_dialog;
extern const FileDialogVariant codewell_file_dialog;
extern const FileDialogVariant packsmith_file_dialog;

// Chooses the program's variant; `instance` holds the template and texts
// for boxes without an owner (with an owner, the owner's instance does).
// Until it is called the box is the runtime's, on the program's module.
void set_file_dialog_variant(const FileDialogVariant& variant, HINSTANCE instance);

// Runs the dialog over the owner. `patterns`: one or more file patterns
// separated by ";", optionally preceded by a directory. `name` (128 bytes)
// is the starting name and receives the chosen full path (ANSI). `word` is
// a caller's word handed back unchanged. Returns 0 when cancelled or already
// running; the variant's result for OK with an empty field; otherwise
// OpenFile's result with the caller's style (1 for OF_PARSE, which chooses
// a name without opening or creating it), or -1 when the file did not open
// (never in PACKSMITH's variant).
int run_file_dialog(HWND owner, const char* title, FileDialogFlags options, const char* patterns, char* name,
                    WORD* word = nullptr);

// The dialog with the filter as its patterns: the chosen name into the
// buffer; a result of 0 or less when it was cancelled, could not be shown or
// the file did not open.
int run_open_file_dialog(HWND owner, const char* filter, FileDialogFlags options, char* name, size_t name_size);

// The dialog procedure.
BOOL CALLBACK DLGFNOPEN(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// Changes to the directory part of the first pattern and fills the dialog's
// lists from the patterns; the pattern part (after the directory) goes into
// `pattern_part` (128 bytes).
void list_files(HWND dialog, const char* patterns, char* pattern_part);
// Appends the patterns' extension (from their first "." up to ";") to a
// name whose last part has none. `name` holds 128 bytes.
void add_default_extension(char* name, const char* patterns);
// 1 when the name contains "*" or "?".
int has_wildcards(const char* name);
// 1 when the name holds no "." or the text from its first "." has at most
// four characters, else 0.
int lacks_short_extension(const char* name);
// Takes a typed name (128 bytes) as OK does: a trailing "/" or "\" is
// dropped; a directory becomes current, or a name with "*" or "?" becomes
// the patterns (`patterns`, 128 bytes, receives the pattern part), and the
// lists are refilled: false, nothing to open. Otherwise the name is
// upper-cased and given the patterns' extension: true.
bool take_typed_name(HWND dialog, char* name, char* patterns);
// A list's selection into the name field: a directory without its trailing
// separator, a drive with a "." after its colon.
void put_list_selection(HWND dialog, int list_id);
// Makes the drive and directory of `path` current: "X:" changes the drive,
// "X:\DIR", "DIR" or "\DIR" the directory; the path is in the Windows
// character set. 1 on success, 0 otherwise.
int change_drive_and_directory(LPCSTR path);
