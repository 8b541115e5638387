// The built-ins ReportCall9 to ReportCall21: calls of the report engine by
// ordinal.
//
// Every number passes as its low 16 bits and every text as a pointer to its
// text slot, in script order; ordinals 9 and 10 also get the form window
// first. The runtime relies on nothing but the value returned: a 16-bit
// result is sign-extended (the printer context of ordinal 11 is unsigned), a
// 32-bit one passes unchanged, and ordinal 24 always gives 1.
#include "script/builtin_dispatch.h"

#include "script/report_engine.h"
#include "win/modules.h"

#include <iterator>

namespace {

// Turns a script's built-in call into a call of the report engine, driven by one table.
// call_report_engine picks the row by the function's code, asks for the entry of the row's
// ordinal, and lets the row's lambda gather the arguments and make the call. result_of then
// narrows the returned LONG to the script's number. Without an entry the call goes to
// builtin_not_available and no result is set here.
enum class ReportResult { Signed16, Unsigned16, Long, AlwaysOne };

template <typename... Arguments>
LONG call_entry(FARPROC entry, Arguments... arguments)
{
    // The pointer's signature is deduced from the values passed, so changing an argument's type in
    // a row's lambda changes how the engine is called.
    return proc_cast<LONG(WINAPI*)(Arguments...)>(entry)(arguments...);
}

WORD word(BuiltinCall* call, int index)
{
    // The cast drops the high bits: 65537 passes as 1, and -1 as 0xFFFF.
    return static_cast<WORD>(call->arguments[index].number);
}

LPCSTR text(BuiltinCall* call, int index)
{
    return call->arguments[index].text;
}

HWND window(BuiltinCall* call)
{
    return call->run->window;
}

struct ReportRow {
    BuiltinCode code;
    WORD ordinal;
    ReportResult result;
    LONG (*call)(FARPROC entry, BuiltinCall* call);
};

using Call = BuiltinCall*;
// Rows stand in the order of the built-in codes, not of the ordinals: 13 comes before 11.
constexpr ReportRow report_rows[] = {
    {BuiltinCode::ReportCall9, 9, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, window(c), text(c, 0), word(c, 1), word(c, 2), word(c, 3)); }},
    {BuiltinCode::ReportCall10, 10, ReportResult::Signed16, [](FARPROC e, Call c) { return call_entry(e, window(c)); }},
    {BuiltinCode::ReportCall16, 16, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, word(c, 0), word(c, 1), word(c, 2), word(c, 3)); }},
    {BuiltinCode::ReportCall13, 13, ReportResult::Long, [](FARPROC e, Call) { return call_entry(e); }},
    {BuiltinCode::ReportPrinterDC, 11, ReportResult::Unsigned16, [](FARPROC e, Call) { return call_entry(e); }},
    {BuiltinCode::ReportCall18, 18, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, text(c, 0), word(c, 1), word(c, 2)); }},
    {BuiltinCode::ReportCall23, 23, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, word(c, 0), word(c, 1), word(c, 2)); }},
    {BuiltinCode::ReportCall24, 24, ReportResult::AlwaysOne, [](FARPROC e, Call) { return call_entry(e); }},
    {BuiltinCode::ReportCall17, 17, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, word(c, 0), word(c, 1)); }},
    {BuiltinCode::ReportCall14, 14, ReportResult::Long, [](FARPROC e, Call) { return call_entry(e); }},
    {BuiltinCode::ReportCall15, 15, ReportResult::Long,
     [](FARPROC e, Call c) { return call_entry(e, word(c, 0), word(c, 1)); }},
    {BuiltinCode::ReportCall22, 22, ReportResult::Signed16, [](FARPROC e, Call) { return call_entry(e); }},
    {BuiltinCode::ReportCall12, 12, ReportResult::Long,
     [](FARPROC e, Call c) { return call_entry(e, text(c, 0), word(c, 1)); }},
    {BuiltinCode::ReportCall19, 19, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, text(c, 0)); }},
    {BuiltinCode::ReportCall20, 20, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, text(c, 0), word(c, 1)); }},
    {BuiltinCode::ReportCall21, 21, ReportResult::Signed16,
     [](FARPROC e, Call c) { return call_entry(e, word(c, 0), word(c, 1)); }},
};

constexpr bool rows_follow_the_codes()
{
    // Row i must hold the code first_report_builtin + i, because the lookup is a plain
    // subtraction; a swapped row would call another ordinal with the wrong arguments.
    for (size_t i = 0; i < std::size(report_rows); ++i)
        if (code_of(report_rows[i].code) != first_report_builtin + i)
            return false;
    // The loop alone would accept a table that lacks its last rows, whose codes would then index
    // past the end.
    return std::size(report_rows) == last_report_builtin - first_report_builtin + 1;
}
static_assert(rows_follow_the_codes(), "one row for each report built-in, in code order");

int32_t result_of(ReportResult kind, LONG value)
{
    switch (kind) {
    // A returned 0x0001FFFF gives -1 here but 65535 as Unsigned16.
    case ReportResult::Signed16: return static_cast<int16_t>(value & 0xFFFF);
    case ReportResult::Unsigned16: return value & 0xFFFF;
    case ReportResult::Long: return value;
    case ReportResult::AlwaysOne: return 1;
    }
    return 0;
}

} // namespace

void call_report_engine(BuiltinCall* call)
{
    // The code becomes the index directly, so it must lie from first_report_builtin to
    // last_report_builtin.
    const ReportRow& row = report_rows[call->function->code - first_report_builtin];
    // Fetched anew for each call, so an engine loaded since the last call is found.
    FARPROC entry = report_engine_entry(row.ordinal);
    if (entry == nullptr) {
        builtin_not_available(call);
        return;
    }
    set_number_result(call, result_of(row.result, row.call(entry, call)));
}
