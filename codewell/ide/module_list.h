// The modules the user wants to debug besides the edited one, chosen with
// Load ZNX File while no debug session runs: full module file names, the
// main module first, in a movable block of 256-byte names that starts with
// room for 5 and grows by 5. It lives until a session begins with it or
// another source is opened.
#pragma once

#include "win/types.h"

#include <string>

inline constexpr int module_list_name_bytes = 256;

bool has_module_list();
// A new, empty list (the old one freed). false after string 154 when no
// block can be had.
bool create_module_list(HWND owner);
// Appends a name (cut to 255 characters). false without a list, and after
// string 154 when the list cannot grow.
bool add_module_list_entry(HWND owner, const char* name);
int module_list_count();
// The name at `index`, empty for an index outside the list.
std::string module_list_entry(int index);
void free_module_list();

// Brings a listed module into the table of debugged modules: a module not
// in it has its debug information loaded from its source (the name's
// "ZNX" made "ZNS") and is added, a module in it is marked. false when it
// could not be loaded (the user was told why).
bool take_listed_module(HWND owner, const std::string& module_name);
// Takes every module of the list; the number taken.
int load_listed_modules(HWND owner);
