// Calls of the DLL procedures that scripts declare (LIB and LIBC
// declarations, opcode CALL_DLL). call_dll_procedure takes the arguments
// off the value stack as the procedure's entry describes them, finds the
// procedure in its library, calls it and pushes its result.
//
// A library is loaded by the first call of one of its procedures and stays
// loaded until the script modules are freed (free_dll_libraries, called by
// free_script_modules): a text that a procedure returns usually lies in the
// library's own memory and is copied after the call, which must not happen
// after the library is gone; and a library keeps its state between calls.
// A library that the script itself frees (FreeLibrary of a handle that
// LoadLibrary gave it) is loaded again by the next call of its procedures.
#pragma once

#include "win/types.h"

struct ScriptRun;

// Calls the DLL procedure of the module's procedure table; false with the
// reason in run->fault when it cannot.
bool call_dll_procedure(ScriptRun* run, WORD procedure);

// LoadLibrary; 0 when it fails (a result below 32).
HINSTANCE load_dll(const char* file_name);
// FreeLibrary when the module is not 0.
void free_dll(HINSTANCE module);
// Frees every library that procedure calls loaded.
void free_dll_libraries();
