// The recording report engine (ZNREPORT.DLL of the tests): every ordinal
// that scripts call records its arguments and returns the answer it was
// given.
#pragma once

#include "win/types.h"

#include <string>

struct RecordedReportCall {
    WORD ordinal;
    HWND window;     // ordinals 9 and 10, else 0
    std::string text;  // the text argument, when the ordinal takes one
    WORD numbers[4];
    int number_count;
};

// Exported by name: the last call recorded, the answer of every ordinal,
// and the printer DC that ordinal 11 hands out instead (0: the answer).
using LastReportCallProc = const RecordedReportCall* (*)();
using SetReportAnswerProc = void (*)(LONG answer);
using SetReportPrinterDCProc = void (*)(HDC printer);
