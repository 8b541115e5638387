// Trace Step under the debugger: the editor in this program drives the
// generic runtime, started by its first Trace Step on a 2,000-line script
// compiled as a debug build. Each step is timed from command 356 to the '>'
// mark that the runtime's stop notification puts in the margin, and beside
// it a bare SendMessage round trip to the runtime's main window, between
// the same two programs in the same run: "ratio" is the step's time over
// the round trip's, "steps_per_second" how many steps a held key gets.
#include "debug_session.h"
#include "editor_resources.h"
#include "editor_start.h"
#include "editor_state.h"
#include "system_library.h"
#include "support/bench_files.h"
#include "support/spawn.h"

#include "desktop/window_registry.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int statement_lines = 1994;

// A SUB whose loop has more statements to stop at than the benchmark
// steps: 2,000 lines in all.
std::string script_text()
{
    std::string text = "DECLARE SUB Start(e)\r\nSUB Start(e)\r\n FOR i = 1 TO 100\r\n";
    for (int i = 0; i < statement_lines; ++i)
        text += "  a = a + " + std::to_string(i % 7 + 1) + "\r\n";
    return text + " NEXT i\r\nEND SUB\r\n";
}

// The runtime's process, killed at the end: once the debugger is gone it
// would run the rest of the loop and then wait for its form to be closed.
void end_runtime()
{
    HWND runtime = g_editor.debug.runtime_main;
    for (const auto& w : platform::desktop::top_level_windows()) {
        if (w.hwnd == runtime && w.pid > 0)
            kill(w.pid, SIGKILL);
    }
    HINSTANCE instance = g_editor.debug.runtime_instance;
    for (int tries = 0; instance && tries < 500 && GetModuleUsage(instance); ++tries)
        usleep(10000);
}

const char* const form_text = "caption \"Steps\"\nposition 150 150\nsize 200 150\nextent 200 150\n"
                              "window-style 0x00CF0000\n\n"
                              "object MenuItem 1 \"Main\"\nevents 1\naction \"Start\" \"\" \"\"\n";

void pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        dispatch_editor_message(&msg);
}

// The line with the '>' mark, 0 when none.
int stop_mark_line()
{
    int length = GetWindowTextLength(g_editor.margin);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(g_editor.margin, text.data(), length + 1);
    size_t at = text.find('>');
    return at == std::string::npos ? 0 : static_cast<int>(at / 3) + 1;
}

bool wait_stop_change(int from, Clock::duration limit)
{
    auto end = Clock::now() + limit;
    do {
        pump();
        if (stop_mark_line() != 0 && (stop_mark_line() != from || g_editor.debug.stopped_line != from))
            return true;
    } while (Clock::now() < end);
    return false;
}

struct Session {
    HWND frame = 0;
    std::string error;
};

Session& session()
{
    static Session s = [] {
        Session made;
        std::string dir = bench_support::host_temp_file(("zendrel-bench-steps-" + std::to_string(getpid())).c_str());
        std::filesystem::create_directories(dir + "/windows");
        setenv("ZENDREL_DESKTOP", (dir + "/desktop").c_str(), 1);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 1);
        setenv("ZENDREL_DISPLAY", "headless", 0);
        std::ofstream(dir + "/STEPS.ZNS", std::ios::binary) << script_text();
        std::ofstream(dir + "/STEPS.FRM", std::ios::binary) << form_text;
        std::string programs = bench_support::program_directory();
        std::string source = bench_support::dos_path_of(dir + "/STEPS.ZNS");
        if (!bench_support::spawn_and_wait({programs + "/codewell", source, "/D"}, "/dev/null") ||
            !bench_support::spawn_and_wait({programs + "/formsrc", "compile", dir + "/STEPS.FRM", dir + "/STEPS.ZNL"},
                                           "/dev/null")) {
            made.error = "codewell or formsrc did not build the script and its form";
            return made;
        }
        std::filesystem::current_path(dir);
        WriteProfileString("Codewell", "Zendrel", "ZENDREL.EXE");
        HINSTANCE library = bind_system_library(GetModuleHandle(nullptr));
        made.frame = library ? start_editor(GetModuleHandle(nullptr), library, source.c_str(), SW_SHOWNORMAL) : 0;
        if (!made.frame) {
            made.error = "the editor did not start";
            return made;
        }
        pump();
        SendMessage(made.frame, WM_COMMAND, IDM_TRACE_STEP, 0);
        if (!wait_stop_change(0, std::chrono::seconds(20)))
            made.error = "the runtime never stopped at the first statement";
        std::atexit(end_runtime);
        return made;
    }();
    return s;
}

} // namespace

static void BM_TraceStepRoundTrip(benchmark::State& state)
{
    Session& s = session();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Clock::duration step_time{}, send_time{};
    for (auto _ : state) {
        int from = g_editor.debug.stopped_line;
        auto t0 = Clock::now();
        SendMessage(s.frame, WM_COMMAND, IDM_TRACE_STEP, 0);
        if (!wait_stop_change(from, std::chrono::seconds(5))) {
            state.SkipWithError("a step never stopped");
            return;
        }
        auto t1 = Clock::now();
        LRESULT answer = SendMessage(g_editor.debug.runtime_main, WM_NULL, 0, 0);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(answer);
        step_time += t1 - t0;
        send_time += t2 - t1;
    }
    double steps = std::chrono::duration<double>(step_time).count();
    double sends = std::chrono::duration<double>(send_time).count();
    auto n = static_cast<double>(state.iterations());
    state.counters["step_us"] = steps * 1e6 / n;
    state.counters["send_us"] = sends * 1e6 / n;
    state.counters["ratio"] = sends > 0 ? steps / sends : 0;
    state.counters["steps_per_second"] = steps > 0 ? n / steps : 0;
}
BENCHMARK(BM_TraceStepRoundTrip)->Iterations(300);
