// What running under the debugger costs: the interpreter benchmark's
// scripts as debug builds, in debug mode under a debugger window of this
// process that answers each run start with the module's line table, in go
// mode without breakpoints, against the same scripts as release builds run
// outside debug mode.
//
// Each iteration runs the release build and then the debug build; both
// give a checksum, which must match. The counter x_release is the debug
// runs' total time over the release runs' total time in the same run;
// debug_ms and release_ms are the mean times of one run of each.
#include "runtime/script/interpreter_scripts.h"

#include "script/debugger_link.h"
#include "shell/runtime_state.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench_scripts;

constexpr DWORD module_name_bytes = 128;

HGLOBAL s_line_table = 0;

// The debugger's main window: the line table for every run start.
LRESULT CALLBACK stand_in_debugger_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_COMMAND && (wparam == debugger_run_starts || wparam == debugger_module_resumes))
        return s_line_table;
    if (message == WM_COMMAND)
        return 0;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

struct Builds {
    BenchModule release = compile_bench_module(false);
    BenchModule debug = compile_bench_module(true);
};

const Builds& builds()
{
    static Builds b;
    return b;
}

// The line table a debugger builds from the module's debug section, without
// breakpoints.
HGLOBAL shared_line_table(const BenchModule& module)
{
    std::vector<uint8_t> lines = debug_table(module.file, DebugTable::Lines);
    HGLOBAL table = lines.empty() ? 0 : GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(lines.size()));
    if (void* bytes = table ? GlobalLock(table) : nullptr) {
        std::memcpy(bytes, lines.data(), lines.size());
        GlobalUnlock(table);
    }
    return table;
}

// Debug mode with the stand-in as the debugger; false when it cannot be had.
bool attach_stand_in(const BenchModule& debug)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = stand_in_debugger_proc;
    wc.lpszClassName = "CODEWELL";
    RegisterClass(&wc);
    debugger_window = CreateWindow("CODEWELL", "Debugger", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    module_name_block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, module_name_bytes);
    s_line_table = shared_line_table(debug);
    return debugger_window && module_name_block && s_line_table;
}

void detach_stand_in()
{
    reset_debugger_link();
    debug_mode = 0;
    if (debugger_window)
        DestroyWindow(debugger_window);
    GlobalFree(module_name_block);
    GlobalFree(s_line_table);
    debugger_window = 0;
    module_name_block = 0;
    s_line_table = 0;
}

// A debugged run begins as the script engine begins one: the debugger
// hands over the line table, and Go sets the step mode.
void begin_debugged_run(ScriptRun* run)
{
    set_interpreter_step_mode(debug_step_to_breakpoint, FALSE);
    debugger_run_begins(run);
}

void BM_DebugRun(benchmark::State& state, const Algorithm& a)
{
    const Builds& b = builds();
    if (!b.release.ok || !b.debug.ok) {
        state.SkipWithError("the benchmark script did not compile");
        return;
    }
    if (!attach_stand_in(b.debug)) {
        detach_stand_in();
        state.SkipWithError("the stand-in debugger could not be set up");
        return;
    }
    int release_entry = event_entry(b.release.module, a.name);
    int debug_entry = event_entry(b.debug.module, a.name);
    HGLOBAL block = GlobalAlloc(GHND, value_stack_bytes);
    ValueStack stack;
    vm_reset_stack(&stack, static_cast<BYTE*>(GlobalLock(block)));
    double release_seconds = 0, debug_seconds = 0;
    int32_t release_check = 0, debug_check = 0;
    std::string fault;
    for (auto _ : state) {
        debug_mode = 0;
        if (!run_script(b.release, release_entry, &stack, &release_seconds, &release_check, &fault)) {
            state.SkipWithError(("the release build failed: " + fault).c_str());
            break;
        }
        debug_mode = 1;
        reset_debugger_link();
        bool ran = run_script(b.debug, debug_entry, &stack, &debug_seconds, &debug_check, &fault, begin_debugged_run);
        debug_mode = 0;
        if (!ran) {
            state.SkipWithError(("the debug build failed: " + fault).c_str());
            break;
        }
        if (release_check != debug_check) {
            state.SkipWithError(("checksums differ: release " + std::to_string(release_check) + ", debug " +
                                 std::to_string(debug_check)).c_str());
            break;
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    detach_stand_in();
    double runs = static_cast<double>(state.iterations());
    state.counters["checksum"] = debug_check;
    state.counters["release_ms"] = release_seconds * 1000 / runs;
    state.counters["debug_ms"] = debug_seconds * 1000 / runs;
    state.counters["x_release"] = release_seconds > 0 ? debug_seconds / release_seconds : 0;
}

const bool registered = [] {
    for (const Algorithm& a : algorithms)
        benchmark::RegisterBenchmark((std::string("BM_DebugRun/") + a.name).c_str(),
                                     [&a](benchmark::State& s) { BM_DebugRun(s, a); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
