// The open-file dialog ("DlgOpenBox"): a file-name field, the files that
// match the current patterns, the directories and drives, and the current
// directory. Modal and not re-entrant.
#pragma once

#include "win/user.h"

#include <cstddef>

// The high word of the option flags (the low word is the OpenFile style the
// chosen file is opened with at the end).
inline constexpr DWORD OPEN_MUST_OPEN = 0x00010000;     // a file that does not open: beep and stay
inline constexpr DWORD OPEN_FIELD_EMPTY = 0x00020000;   // the field starts empty instead of showing the patterns
inline constexpr DWORD OPEN_SAVE_BUTTON = 0x00040000;   // OK reads "Save"
inline constexpr DWORD OPEN_OPEN_BUTTON = 0x00080000;   // OK reads "Open"
inline constexpr DWORD OPEN_EMPTY_ALLOWED = 0x00200000; // OK stays enabled while the field is empty

inline constexpr int FILE_DIALOG_NAME_SIZE = 128;

// Runs the dialog over the owner. `patterns`: one or more file patterns
// separated by ";", optionally preceded by a directory. `name` (128 bytes)
// is the starting name and receives the chosen one. Returns 0 when cancelled
// or already running; 1 for OK with an empty field; otherwise OpenFile's
// result with the caller's style, or -1 when the file did not open.
int run_file_dialog(HWND owner, const char* title, DWORD options, const char* patterns, char* name);

// The dialog with the filter as its patterns: the chosen name into the
// buffer; a result of 0 or less when it was cancelled, could not be shown or
// the file did not open.
int run_open_file_dialog(HWND owner, const char* filter, DWORD options, char* name, size_t name_size);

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
