// Modules, instances and program launch.
//
// A module is the program itself, a library linked into it at build time
// that describes itself (below), or a shared object loaded by LoadLibrary.
// Its module handle and its instance handle are the same number, always 32
// or more; the program's is GetModuleHandle(NULL), which is what its WinMain
// receives as hInstance (for a program started by WinExec, the instance
// handle WinExec returned to its starter; see WinExec below).
//
// DLL names: LoadLibrary("KCTL.DLL") loads the shared object "kctl.so" (the
// DLL's base name, found without regard to case, ".DLL" or no extension
// becoming ".so"). A name without a directory is looked for in the program's
// directory, then in the Windows directory, never in the current directory;
// a name with a directory (a DOS path) only there. A module already loaded
// under that name is not loaded again: its usage count goes up.
//
// How a library describes itself. Any module (a run-time DLL, a library
// linked at build time, the program) may carry one module definition: its
// module name, its exports by ordinal and name, and an initialisation and an
// exit hook, as a Windows DLL has LibMain and WEP:
//
//     static BOOL init_kctl(HINSTANCE instance) noexcept;   // FALSE refuses
//     static void exit_kctl(int reason) noexcept;
//     static const ModuleExport s_exports[] = {
//         ZENDREL_EXPORT(1, KctlVersion),
//         ZENDREL_EXPORT(2, KctlRegister),
//     };
//     ZENDREL_MODULE("KCTL", s_exports, init_kctl, exit_kctl);
//
// The exported functions are extern "C" functions of the library (their
// names are what GetProcAddress by name finds; a name in no table is also
// looked up among the library's own dynamic symbols). ZENDREL_MODULE goes in
// one .cpp file of the library, at namespace scope; either hook may be
// nullptr. A program may describe its own exports the same way; it keeps
// the name it was started under, whatever name its definition gives. Build a run-time DLL as a CMake MODULE library with PREFIX "" and
// the DLL's base name in lower case as its output name (kctl.so).
//
// Hooks: a DLL's init hook runs inside LoadLibrary, before LoadLibrary
// returns, with the new module's handle; returning FALSE makes the load fail
// (error 20). Its exit hook runs in the FreeLibrary that drops its usage to
// 0, with WEP_FREE_DLL. Libraries linked at build time (and the program)
// get their init hook when the program first asks for a module, which it does
// at start with GetModuleHandle(NULL) to get its instance; their exit hook
// never runs, as they live as long as the program. When such a library is a
// static library, the file holding ZENDREL_MODULE must be one the program
// uses anyway (or the library must be linked whole), or the linker drops it.
//
// What goes with a DLL: the FreeLibrary that unloads it first destroys every
// window that still runs its code (of a class it registered with its
// instance, or whose window or dialog procedure lies in the DLL) and kills
// the timers that would call it, then runs its exit hook, then unregisters
// every class still registered with its instance or its procedures, global
// ones too. So no window, class or timer keeps a procedure of unloaded code,
// even when a control DLL forgets UnregisterClass.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <string>

// One export: its ordinal, its name and the function.
struct ModuleExport {
    WORD ordinal;
    const char* name;
    FARPROC proc;
};

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

struct ModuleDefinition {
    const char* module_name; // upper-case module name, e.g. "KCTL"
    const ModuleExport* exports;
    size_t export_count;
    BOOL (*init)(HINSTANCE instance) noexcept;
    void (*exit)(int reason) noexcept;
};

// Records the definition of the module whose image holds `definition`;
// returns true. Called by ZENDREL_MODULE while the image is being loaded.
bool zendrel_register_module(const ModuleDefinition* definition) noexcept;

// Conversions between FARPROC and the function's own type; they go through
// void (*)(), the type that converts to any other without a warning.
template <typename Function>
Function proc_cast(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}
template <typename Function>
FARPROC to_farproc(Function* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

#define ZENDREL_EXPORT(ordinal, function) ModuleExport{ordinal, #function, to_farproc(&function)}
#define ZENDREL_MODULE(name, exports, init, exit)                                                        \
    static const ModuleDefinition zendrel_module_definition_{name, exports,                            \
                                                             sizeof(exports) / sizeof((exports)[0]), \
                                                             init, exit};                            \
    [[maybe_unused]] static const bool zendrel_module_registered_ =                                  \
        zendrel_register_module(&zendrel_module_definition_)

// The module handle, or an error code below 32: 2 file not found, 3 path not
// found, 11 not a loadable file, 20 the library's init hook refused, 0 no
// room for another module.
HINSTANCE WINAPI LoadLibrary(LPCSTR name);
void WINAPI FreeLibrary(HINSTANCE module);
// name is an export's name, or MAKEINTRESOURCE(ordinal). NULL when the
// module or the export does not exist.
FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR name);
// NULL: the program's module. A name may carry a directory and an
// extension ("C:\BIN\KCTL.DLL"); only the base name counts. 0 when no
// loaded module has that name.
HMODULE WINAPI GetModuleHandle(LPCSTR name);
// The module's file as a DOS path: the program is "NAME.EXE" in its
// directory, a DLL "NAME.DLL". Returns the length copied, 0 for an unknown
// module.
int WINAPI GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
// The usage count, 0 for an unknown module. For the instance of a program
// that WinExec started (WinExec's result): 1 while it runs, 0 once it has
// ended.
int WINAPI GetModuleUsage(HINSTANCE module);
// Callbacks need no thunks here: MakeProcInstance gives the function back.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE instance);
void WINAPI FreeProcInstance(FARPROC proc);

// Procedures in byte-layout records. A record that holds a procedure holds a
// 32-bit far pointer; far_proc_value gives a function one (the same value
// each time, 0 for nullptr, 0 also when no selector is left), and
// proc_of_far_value gives the function back (nullptr for a value that names
// none). The values are selector:0 far pointers whose selectors are taken
// from the global-memory selectors, so they never collide with far pointers
// to data; they stay valid as long as the program runs.
DWORD far_proc_value(FARPROC proc);
FARPROC proc_of_far_value(DWORD value);

// The start of a program: its main() hands over to its WinMain with the
// arguments Windows gives one,
//     int main(int argc, char** argv) { return run_win_main(argc, argv, QueryPadMain); }
// the program's instance, the previous instance of the same program on the
// desktop (0 when none), the DOS command line made of argv[1..] (ANSI;
// arguments holding blanks in double quotes) and the show command that
// WinExec passed (SW_SHOWNORMAL when the program was started otherwise).
// Returns what WinMain returns.
typedef int(WINAPI* WINMAINPROC)(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
int run_win_main(int argc, char** argv, WINMAINPROC win_main);
// The same for a program that has no use for its previous instance: it gets
// 0, and the program joins the desktop only when it first needs it (a
// window, a message to another program, an atom, a shareable block ...),
// never merely to start.
int run_win_main_without_previous(int argc, char** argv, WINMAINPROC win_main);
// The DOS command line that run_win_main hands to WinMain, for a program
// that must look at it before it starts (it joins no desktop).
std::string dos_command_line(int argc, char** argv);
// Whether the '/' at `at` of a command line separates the parts of a path
// (a host path, or a DOS path written with '/') rather than starting an
// option: its word (the text between blanks around it) holds another '/',
// or the text after it up to the next blank holds a '.'. An option is a
// word of letters ("/D", "/VELOR").
bool is_command_line_path_slash(const char* line, size_t at);
// The name without the double quotes around it, as a program that starts
// another on a path holding blanks writes it (blanks after the closing
// quote go too); any other name as it stands.
std::string without_enclosing_quotes(const std::string& name);
// Runs the program file `program` of this program's directory in this
// program's place, with the same arguments: argv[0] stays, so it runs under
// this program's name, and when WinExec started this program, the other one
// is the program WinExec waits for. Call it before anything of the layer
// starts (run_win_main). Returns only when it cannot be started, with 1,
// after telling why on standard error.
int hand_on_to_program(const char* program, char** argv);

// Starts a program. The command line is split into arguments at blanks,
// double quotes grouping (and dropped); the first names the program:
// "NAME.EXE" or "NAME" is the host program "name" (found without regard to
// case) in the given DOS directory, or without a directory in the program's
// directory and then the directories of PATH. The program is started
// directly with the argument vector, never through a shell, in the current
// DOS directory, and gets `show` (a ShowWindow command) as its show
// command. WinExec returns when the new program first waits for messages,
// ends, or after 10 seconds. Returns a value above 31 on success, else 0
// out of memory, 2 file not found, 3 path not found, 5 access denied, 11
// not an executable.
//
// The value above 31 is the started program's instance handle, as in
// Windows 3.x: the hInstance its WinMain receives, what GetWindowWord
// (GWW_HINSTANCE) answers for its windows to any program of the desktop,
// and what GetModuleUsage (1 while it runs, 0 once it has ended) and
// started_program_state take. A program that waits for another to end
// keeps dispatching its own messages meanwhile:
//     while (GetModuleUsage(instance))
//         while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) { TranslateMessage(&msg); DispatchMessage(&msg); }
//     started_program_state(instance, &status);
UINT WINAPI WinExec(LPCSTR command_line, UINT show);

// What became of a program that this program started, by WinExec's result.
enum class StartedProgram {
    Unknown, // WinExec gave this program no such instance (or gave it again since)
    Running,
    Ended,
};
// The state of the started program; once it has Ended, *exit_status (when
// not null) receives its exit status: what its WinMain (or main) returned,
// 0 to 255, or 128 plus the number of the signal that ended it. Programs
// that have ended are reaped here, by GetModuleUsage and by every WinExec,
// and their status is kept, so it can be read at any time after the end.
StartedProgram started_program_state(HINSTANCE instance, int* exit_status);
