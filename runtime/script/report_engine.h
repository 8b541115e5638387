// The report engine ZNREPORT, an outside module that scripts load: the
// entries of its ordinals, which the report built-ins call, and the
// hand-over of the data separator (declared in script.h). Without the engine
// loaded, neither does anything.
#pragma once

#include "script/script.h"

#include "win/types.h"

// report_engine_entry (script.h) gives the entries that scripts call: each
// returns LONG and takes its arguments in script order: HWND for the form
// window, LPCSTR for a text, WORD for a number.
