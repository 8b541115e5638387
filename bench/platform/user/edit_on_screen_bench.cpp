// 5,000 replacements in a shown multi-line edit with scroll bars, as an
// editor's Change All makes them, on an X screen of the benchmark's own
// (the SDL2 display) against the same program on the headless display in
// the same run (counter x_headless): what the screen adds to each
// replacement shows in the ratio, as the edit's scroll bars are drawn and
// handed to the host. The program is edit_on_screen beside the benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/bench_files.h"
#include "support/spawn.h"
#include "support/virtual_screen.h"

namespace {

constexpr const char* line_count = "5000";

// The program's own time, run with the display variables given; nothing
// when it failed.
std::optional<double> run_on(const char* display, const char* zendrel_display)
{
    std::string program = EDIT_ON_SCREEN_PROGRAM;
    std::string out = bench_support::process_temp_file("edit_on_screen.txt");
    setenv("DISPLAY", display, 1);
    setenv("ZENDREL_DISPLAY", zendrel_display, 1);
    setenv("ZENDREL_DESKTOP", bench_support::process_temp_file("desktop").c_str(), 1);
    bool is_run = bench_support::spawn_and_wait({program, line_count}, out);
    double seconds = 0;
    std::ifstream in(out);
    if (!is_run || !(in >> seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

static void BM_EditReplacementsOnTheXScreen(benchmark::State& state)
{
    const char* saved_display = std::getenv("DISPLAY");
    const char* saved_zendrel = std::getenv("ZENDREL_DISPLAY");
    const char* saved_desktop = std::getenv("ZENDREL_DESKTOP");
    std::string kept_display = saved_display ? saved_display : "";
    std::string kept_zendrel = saved_zendrel ? saved_zendrel : "";
    std::string kept_desktop = saved_desktop ? saved_desktop : "";
    testing_support::VirtualScreen screen;
    if (screen.display().empty()) {
        state.SkipWithError(("no X server: " + screen.failure()).c_str());
        return;
    }
    double on_screen = 0, headless = 0;
    for (auto _ : state) {
        std::optional<double> x = run_on(screen.display().c_str(), "");
        std::optional<double> none = run_on("", "headless");
        if (!x || !none) {
            state.SkipWithError("edit_on_screen failed");
            break;
        }
        on_screen += *x;
        headless += *none;
        state.SetIterationTime(*x);
    }
    auto restore = [](const char* name, const char* saved, const std::string& kept) {
        if (saved)
            setenv(name, kept.c_str(), 1);
        else
            unsetenv(name);
    };
    restore("DISPLAY", saved_display, kept_display);
    restore("ZENDREL_DISPLAY", saved_zendrel, kept_zendrel);
    restore("ZENDREL_DESKTOP", saved_desktop, kept_desktop);
    state.counters["x_headless"] = headless > 0 ? on_screen / headless : 0;
}
BENCHMARK(BM_EditReplacementsOnTheXScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
