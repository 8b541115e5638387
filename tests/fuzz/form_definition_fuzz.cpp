// Feeds arbitrary bytes to the form generator as a form definition (a table
// file, ".ZFD"), as FORMLINK's designer and the FORMGEN command hand it one:
// the file is loaded by LOAD into the hidden Table of a form window, its
// field rows are read, and the form and its script are laid out and written;
// the form file written is read back. The harness answers every message box
// with its first button and starts no compiler (WinExec), as the
// interpreter's target does, inside the same sandbox.
#include "data/data_access.h"

#include "win/dialogs.h"

#include "fuzz_forms.h"
#include "fuzz_sandbox.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

UINT WINAPI WinExec(LPCSTR, UINT) { return 2; } // "file not found"

namespace {

constexpr const char* DEFINITION = "C:\\FUZZDEF.ZFD";
constexpr const char* OUTPUT = "C:\\FUZZOUT";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The form that generates: one empty form, opened once for the run.
    static HWND s_form = [] {
        HGLOBAL record = start_fuzz_runtime() ? new_form_record() : 0;
        HWND form = open_fuzz_form(record, "C:\\FUZZFORM.ZNL");
        if (record)
            free_form_record(record);
        return form;
    }();
    if (!s_form || !write_dos_file(DEFINITION, data, size))
        return 0;
    char definition_name[256];
    char form_name[256];
    std::snprintf(definition_name, sizeof definition_name, "%s", DEFINITION);
    std::snprintf(form_name, sizeof form_name, "%s", OUTPUT);
    if (generate_form_from_definition(s_form, definition_name, form_name) == 1) {
        if (HGLOBAL record = load_form_file(form_name))
            free_form_record(record);
    }
    return 0;
}
