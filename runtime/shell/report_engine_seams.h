// What the shell needs from the report engine ZNREPORT, an outside module
// that scripts load: the hand-over of the data separator and the entries of
// its ordinals. Without the engine loaded, both do nothing.
#pragma once

#include "win/types.h"

// Hands the field separator of data rows to the report engine (when it is
// loaded), which keeps it for the rows it reads.
void report_engine_set_data_separator(char separator);

// The report engine's entry of an ordinal, as scripts call it: nullptr when
// the engine is not loaded or has no such ordinal. An entry returns LONG and
// takes its arguments in script order: HWND for the form window, LPCSTR for a
// text, WORD for a number.
FARPROC report_engine_entry(WORD ordinal);
