// The report engine's seams (see report_engine_seams.h).
#include "shell/report_engine_seams.h"

#include "win/modules.h"
#include "win/resources.h"

// Asks Windows for the loaded ZNREPORT module at each call, so no entry is cached past the
// module's unloading.
void report_engine_set_data_separator(char) {}

FARPROC report_engine_entry(WORD ordinal)
{
    HMODULE engine = GetModuleHandle("ZNREPORT");
    return engine ? GetProcAddress(engine, MAKEINTRESOURCE(ordinal)) : nullptr;
}
