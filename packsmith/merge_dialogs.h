// PACKSMITH's merge dialog "PackSmith" (the files to pack, also for the
// skeleton generator and, preloaded from a list file, for merging from a
// list), its "ScriptGen" dialog (the main form file and the save format)
// and the About box.
#pragma once

#include "win/user.h"

#include <string>

// The merge dialog's modes.
inline constexpr int MERGE_FOR_GENERATOR = 0;
inline constexpr int MERGE_FILES = 1;
inline constexpr int MERGE_FROM_LIST = 6;

// Runs the merge dialog over the window; with MERGE_FROM_LIST, `list_file`
// preloads it. 1 when it ended with OK and the pack list is built (its main
// form file first, chosen_main_file and save_format set), 0 otherwise.
int run_merge_dialog(HWND owner, int mode, const std::string& list_file);
// Makes the directory or drive chosen in the dialog's directory list
// current (a trailing slash removed); false when it cannot.
bool change_to_chosen_directory(HWND dialog, int list);
// The run file of a main form file: everything from its last "." (not the
// first character) replaced by ".ZNR", or ".ZNR" appended.
std::string run_file_path_of(const std::string& main_file);

BOOL CALLBACK MERGEDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK GENRUNDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
