// What the shell needs from the report engine ZNREPORT, which is not built
// yet: the separator hand-over does nothing until the engine lands; then its
// body calls the engine, and callers stay as they are.
#pragma once

#include "win/types.h"

// Hands the field separator of data rows to the report engine, which keeps
// it for the rows it reads.
void report_engine_set_data_separator(char separator);

// The report engine's entry of an ordinal, as scripts call it: nullptr when
// the engine is not loaded or has no such ordinal. An entry returns LONG and
// takes its arguments in script order: HWND for the form window, LPCSTR for a
// text, WORD for a number.
FARPROC report_engine_entry(WORD ordinal);
