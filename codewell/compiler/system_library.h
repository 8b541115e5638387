// The binding of the system library, Ferrovat.dll: the bound entry points
// and the two ranges of string ids that name the built-in functions and the
// command statements. Program-wide: bound once when CODEWELL starts.
#pragma once

#include "ferrovat/ferrovat.h"

struct SystemLibrary {
    HINSTANCE library = 0;
    HINSTANCE instance = 0;
    SysDllSyntaxProc load_syntax[4] = {};
    WORD function_first = 0, function_last = 0;
    WORD command_first = 0, command_last = 0;
    SysDllCountProc function_min = nullptr, function_max = nullptr;
    SysDllTypeProc function_type = nullptr;
    SysDllCountProc command_min = nullptr, command_max = nullptr;
    SysDllTypeProc command_type = nullptr;
    SysDllOptParamProc optional_parameter = nullptr;
    // The text of a string id of the library's string table into a buffer of
    // `size` bytes; its length, 0 when the id has no text.
    int (*load_name)(HINSTANCE instance, UINT id, LPSTR buffer, int size) = nullptr;
};

extern SystemLibrary g_system_library;

// Binds the library from the program's own directory; the library handle, or
// 0 when it cannot be loaded or an entry point is missing.
HINSTANCE bind_system_library(HINSTANCE program);
// The same for a library file named by its path.
HINSTANCE bind_system_library_from(const char* path);
// Frees the library when the handle is not 0.
void free_system_library(HINSTANCE library);
// Fills the entry points and ranges from the given procedures (used by the
// binder after GetProcAddress); false when one is missing.
bool set_system_library_entries(SystemLibrary& library, SysDllInstProc inst, SysDllSyntaxProc syntax[4],
                                SysDllRangeProc func, SysDllRangeProc com, SysDllCountProc func_min,
                                SysDllCountProc func_max, SysDllTypeProc func_type, SysDllCountProc com_min,
                                SysDllCountProc com_max, SysDllTypeProc com_type, SysDllOptParamProc opt_param);
bool system_library_bound();
