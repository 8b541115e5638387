// ZNREPORT.DLL for the tests: records the calls of the ordinals that
// scripts reach (see report_engine_recorder.h).
#include "report_engine_recorder.h"

#include <windows.h>

namespace {

// Holds the latest call only; each entry replaces it whole.
RecordedReportCall s_last{};
LONG s_answer = 0;
HDC s_printer = 0;

void note(RecordedReportCall& call, LPCSTR text)
{
    call.text = text;
}
// Numbers are packed in the order they arrive, skipping any text argument. The array needs room
// for four, the most that an entry in s_exports passes.
void note(RecordedReportCall& call, WORD number)
{
    call.numbers[call.number_count++] = number;
}

// The comma fold runs from left to right, which keeps the numbers in argument order. Building a
// fresh zeroed record means that no text, count or window of an earlier call survives in s_last.
template <WORD Ordinal, typename... Arguments>
LONG WINAPI entry(Arguments... arguments)
{
    RecordedReportCall call{};
    call.ordinal = Ordinal;
    (note(call, arguments), ...);
    s_last = call;
    return s_answer;
}

// HWND and WORD are one type: the window is only ever the first argument.
template <WORD Ordinal, typename... Arguments>
LONG WINAPI window_entry(HWND window, Arguments... arguments)
{
    // The window must be written after this call, because entry() replaces the whole record and
    // would wipe it.
    LONG answer = entry<Ordinal>(arguments...);
    s_last.window = window;
    return answer;
}

} // namespace

// The address stays the same between calls, so a pointer kept by a test shows whatever call came
// last.
extern "C" const RecordedReportCall* LastReportCall()
{
    return &s_last;
}
extern "C" void SetReportAnswer(LONG answer)
{
    s_answer = answer;
}
extern "C" void SetReportPrinterDC(HDC printer)
{
    s_printer = printer;
}

namespace {

LONG WINAPI printer_dc_entry()
{
    // The call is recorded even when a printer DC is set; that DC then takes the place of the
    // answer.
    LONG answer = entry<11>();
    return s_printer ? s_printer : answer;
}

// The ordinal stands twice in a row, for the export and for the template, and both must agree or
// the record would name another call.
const ModuleExport s_exports[] = {
    {6, "Report6", to_farproc(&entry<6, WORD>)},
    {9, "Report9", to_farproc(&window_entry<9, LPCSTR, WORD, WORD, WORD>)},
    {10, "Report10", to_farproc(&window_entry<10>)},
    {11, "Report11", to_farproc(&printer_dc_entry)},
    {12, "Report12", to_farproc(&entry<12, LPCSTR, WORD>)},
    {13, "Report13", to_farproc(&entry<13>)},
    {14, "Report14", to_farproc(&entry<14>)},
    {15, "Report15", to_farproc(&entry<15, WORD, WORD>)},
    {16, "Report16", to_farproc(&entry<16, WORD, WORD, WORD, WORD>)},
    {17, "Report17", to_farproc(&entry<17, WORD, WORD>)},
    {18, "Report18", to_farproc(&entry<18, LPCSTR, WORD, WORD>)},
    {19, "Report19", to_farproc(&entry<19, LPCSTR>)},
    {20, "Report20", to_farproc(&entry<20, LPCSTR, WORD>)},
    {21, "Report21", to_farproc(&entry<21, WORD, WORD>)},
    {22, "Report22", to_farproc(&entry<22>)},
    {23, "Report23", to_farproc(&entry<23, WORD, WORD, WORD>)},
    {24, "Report24", to_farproc(&entry<24>)},
};

} // namespace

ZENDREL_MODULE("ZNREPORT", s_exports, nullptr, nullptr);
