// Compiles arbitrary text as a script source. Whatever the text, the
// compiler must end with an error count, never crash or read past its
// tables; the module is not written (compile_text keeps it in memory).
//
// Message boxes are answered at once (a fatal box would otherwise wait for
// a user), and C: stands for a directory of the run's own.
#include "compile_driver.h"

#include "win/dialogs.h"

#include "fuzz_sandbox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The source is a C string: a NUL in the input ends it, as it ends a
    // text the editor hands over.
    std::string text(reinterpret_cast<const char*>(data), size);
    int errors = compile_text("C:\\FUZZ.ZNS", text.c_str());
    if (errors < 0)
        std::abort();
    free_compile_state();
    return 0;
}
