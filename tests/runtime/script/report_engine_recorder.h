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

// Exported by name: the last call recorded, and the answer of every ordinal.
using LastReportCallProc = const RecordedReportCall* (*)();
using SetReportAnswerProc = void (*)(LONG answer);
