// The recording report engine loaded for the length of a test, with its
// entries that tell the last call and set the answer.
#pragma once

#include "report_engine_recorder.h"
#include "win/modules.h"

#include <gtest/gtest.h>

struct RecordingEngine {
    HINSTANCE library = LoadLibrary("ZNREPORT.DLL");
    LastReportCallProc last = nullptr;
    SetReportAnswerProc set_answer = nullptr;
    SetReportPrinterDCProc set_printer = nullptr;
    RecordingEngine()
    {
        EXPECT_GE(library, 32) << "the recording report engine beside the tests";
        if (library < 32)
            return;
        last = proc_cast<LastReportCallProc>(GetProcAddress(library, "LastReportCall"));
        set_answer = proc_cast<SetReportAnswerProc>(GetProcAddress(library, "SetReportAnswer"));
        set_printer = proc_cast<SetReportPrinterDCProc>(GetProcAddress(library, "SetReportPrinterDC"));
    }
    ~RecordingEngine()
    {
        if (library < 32)
            return;
        set_printer(0);
        FreeLibrary(library);
    }
};
