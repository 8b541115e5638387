// Binding of the system library by name: it is loaded from the program's own
// directory and its 14 entry points are found by name.
#include "system_library.h"

#include "compiler_strings.h"
#include "windows.h"

#include <cstring>

SystemLibrary g_system_library;

namespace {

// GetProcAddress gives null for a name the library lacks; set_system_library_entries looks for
// those nulls.
template <typename Proc>
Proc entry(HINSTANCE library, const char* name)
{
    return proc_cast<Proc>(GetProcAddress(library, name));
}

}  // namespace

// Returns false if an entry point is null, before anything in the library is called. The library
// handle and load_name are not set here, so the caller fills them in.
bool set_system_library_entries(SystemLibrary& library, SysDllInstProc inst, SysDllSyntaxProc syntax[4],
                                SysDllRangeProc func, SysDllRangeProc com, SysDllCountProc func_min,
                                SysDllCountProc func_max, SysDllTypeProc func_type, SysDllCountProc com_min,
                                SysDllCountProc com_max, SysDllTypeProc com_type, SysDllOptParamProc opt_param)
{
    if (!inst || !func || !com || !func_min || !func_max || !func_type || !com_min || !com_max || !com_type ||
        !opt_param)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!syntax[i])
            return false;
        library.load_syntax[i] = syntax[i];
    }
    library.instance = inst();
    // Zeroed first, so the ranges hold 0 if the calls below write nothing to them.
    library.function_first = library.function_last = 0;
    library.command_first = library.command_last = 0;
    func(&library.function_first, &library.function_last);
    com(&library.command_first, &library.command_last);
    library.function_min = func_min;
    library.function_max = func_max;
    library.function_type = func_type;
    library.command_min = com_min;
    library.command_max = com_max;
    library.command_type = com_type;
    library.optional_parameter = opt_param;
    return true;
}

HINSTANCE bind_system_library_from(const char* path)
{
    HINSTANCE library = LoadLibrary(path);
    // LoadLibrary reports failure with a value below 32, so a test against 0 alone would take an
    // error code for a handle.
    if (library < 32)
        return 0;
    SysDllSyntaxProc syntax[4] = {
        entry<SysDllSyntaxProc>(library, "SysDll_LoadSyntax1"), entry<SysDllSyntaxProc>(library, "SysDll_LoadSyntax2"),
        entry<SysDllSyntaxProc>(library, "SysDll_LoadSyntax3"), entry<SysDllSyntaxProc>(library, "SysDll_LoadSyntax4")};
    // Filled in a local and copied to g_system_library only when complete, so a failed bind leaves
    // an earlier binding as it was.
    SystemLibrary bound;
    bool complete = set_system_library_entries(
        bound, entry<SysDllInstProc>(library, "SysDll_Inst"), syntax, entry<SysDllRangeProc>(library, "SysDll_Func"),
        entry<SysDllRangeProc>(library, "SysDll_Com"), entry<SysDllCountProc>(library, "SysDll_FuncMin"),
        entry<SysDllCountProc>(library, "SysDll_FuncMax"), entry<SysDllTypeProc>(library, "SysDll_FuncType"),
        entry<SysDllCountProc>(library, "SysDll_ComMin"), entry<SysDllCountProc>(library, "SysDll_ComMax"),
        entry<SysDllTypeProc>(library, "SysDll_ComType"), entry<SysDllOptParamProc>(library, "SysDll_OptParam"));
    if (!complete) {
        FreeLibrary(library);
        return 0;
    }
    bound.library = library;
    bound.load_name = LoadString;
    g_system_library = bound;
    return library;
}

HINSTANCE bind_system_library(HINSTANCE program)
{
    char name[256];
    load_string_resource(name, CompilerString::SystemLibraryName);
    // Cut to 48 characters; with the at most 120 of the program's path, the joined path fits its
    // 256 bytes.
    name[48] = 0;
    char path[256] = {};
    GetModuleFileName(program, path, 120);
    // Keeps the directory with its backslash: "C:\APP\MAIN.EXE" becomes "C:\APP\", to which the
    // library's name is appended.
    char* cut = std::strrchr(path, '\\');
    if (cut)
        cut[1] = 0;
    else
        path[0] = 0;
    std::strncat(path, name, sizeof path - std::strlen(path) - 1);
    return bind_system_library_from(path);
}

void free_system_library(HINSTANCE library)
{
    if (!library)
        return;
    // The binding is cleared before the library is released, so no entry point into unloaded code
    // stays behind. Another handle is released without touching the binding.
    if (library == g_system_library.library)
        g_system_library = SystemLibrary{};
    FreeLibrary(library);
}

// The handle is stored only after all 14 entry points were found, so true means that they can be
// called.
bool system_library_bound() { return g_system_library.library != 0; }
