// The entries of the report engine ZNREPORT (see report_engine.h).
#include "script/report_engine.h"

#include "win/modules.h"
#include "win/resources.h"

// The engine keeps the separator for its data rows: its ordinal 6 takes the
// character code as a 16-bit number.
constexpr WORD separator_ordinal = 6;

void report_engine_set_data_separator(char separator)
{
    if (FARPROC entry = report_engine_entry(separator_ordinal))
        proc_cast<LONG(WINAPI*)(WORD)>(entry)(static_cast<BYTE>(separator));
}

FARPROC report_engine_entry(WORD ordinal)
{
    HMODULE engine = GetModuleHandle("ZNREPORT");
    return engine ? GetProcAddress(engine, MAKEINTRESOURCE(ordinal)) : nullptr;
}
