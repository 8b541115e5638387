// Full-screen fills and text output. FillRect and PatBlt(PATINVERT) over a
// 1024x768 colour bitmap report their time as ratios to a memset and to a
// plain XOR loop over the same bytes, timed in the same run (counters
// x_memset and x_xor: 2.0 is twice as slow); TextOut reports lines/s.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

struct ScreenBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    ScreenBitmap()
    {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
        DeleteDC(screen);
        previous = SelectObject(dc, bitmap);
    }
    ~ScreenBitmap()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

template <typename Body>
double seconds_of(benchmark::IterationCount iterations, Body body)
{
    auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `cycle` once per iteration, then memset and an XOR loop over a buffer
// of the screen's bytes as often, and sets the two ratios.
template <typename Cycle>
void run_against_baselines(benchmark::State& state, Cycle cycle)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        cycle();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<uint32_t> buffer(static_cast<size_t>(WIDTH) * HEIGHT);
    double memset_seconds = seconds_of(state.iterations(), [&] {
        std::memset(buffer.data(), 0x5A, buffer.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    });
    double xor_seconds = seconds_of(state.iterations(), [&] {
        uint32_t* p = buffer.data();
        for (size_t i = 0; i < buffer.size(); ++i)
            p[i] ^= 0x00A5A5A5u;
        benchmark::ClobberMemory();
    });
    state.counters["x_memset"] = memset_seconds > 0 ? seconds / memset_seconds : 0;
    state.counters["x_xor"] = xor_seconds > 0 ? seconds / xor_seconds : 0;
}

} // namespace

static void BM_FillRectFullScreen(benchmark::State& state)
{
    ScreenBitmap screen;
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    RECT all{0, 0, WIDTH, HEIGHT};
    run_against_baselines(state, [&] {
        FillRect(screen.dc, &all, brush);
        benchmark::ClobberMemory();
    });
    DeleteObject(brush);
}
BENCHMARK(BM_FillRectFullScreen);

static void BM_PatBltPatInvertFullScreen(benchmark::State& state)
{
    ScreenBitmap screen;
    HBRUSH brush = CreateSolidBrush(RGB(0xA5, 0xA5, 0xA5));
    HGDIOBJ previous = SelectObject(screen.dc, brush);
    run_against_baselines(state, [&] {
        PatBlt(screen.dc, 0, 0, WIDTH, HEIGHT, PATINVERT);
        benchmark::ClobberMemory();
    });
    SelectObject(screen.dc, previous);
    DeleteObject(brush);
}
BENCHMARK(BM_PatBltPatInvertFullScreen);

static void BM_TextOut60Characters(benchmark::State& state)
{
    ScreenBitmap screen;
    const char* line = "The quick brown fox jumps over the lazy dog, 0123456789 ABCD";
    int length = static_cast<int>(std::strlen(line));
    int y = 0;
    for (auto _ : state) {
        TextOut(screen.dc, 0, y, line, length);
        y = (y + 16) % (HEIGHT - 16);
    }
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextOut60Characters);
