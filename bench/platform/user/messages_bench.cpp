// Message costs of the window manager: an in-process SendMessage reported
// as a ratio to a direct call of the same window procedure, timed in the
// same run (counter x_direct); and one PostMessage + GetMessage +
// DispatchMessage round per iteration.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

volatile LRESULT s_sink = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_USER)
        return s_sink + wparam + lparam;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

HWND bench_window()
{
    static HWND s_hwnd = [] {
        setenv("ZENDREL_DISPLAY", "headless", 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "BenchMessages";
        RegisterClass(&wc);
        return CreateWindow("BenchMessages", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }();
    return s_hwnd;
}

// The direct call goes through a pointer the compiler cannot see through,
// as SendMessage's call does.
WNDPROC volatile s_proc = CountingProc;

void BM_SendMessage(benchmark::State& state)
{
    HWND hwnd = bench_window();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        s_sink = SendMessage(hwnd, WM_USER, 1, 2);
    double sent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        s_sink = s_proc(hwnd, WM_USER, 1, 2);
    double direct = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_direct"] = direct > 0 ? sent / direct : 0;
}
BENCHMARK(BM_SendMessage);

void BM_PostGetDispatch(benchmark::State& state)
{
    HWND hwnd = bench_window();
    MSG msg;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 2);
        GetMessage(&msg, 0, 0, 0);
        s_sink = DispatchMessage(&msg);
    }
}
BENCHMARK(BM_PostGetDispatch);

} // namespace
