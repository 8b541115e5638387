// Blits of a full 1024x768 screen between colour bitmaps. SRCCOPY BitBlt
// reports its time as a ratio to memcpy of the same bytes timed in the same
// run (counter x_memcpy: 2.0 is twice as slow); StretchBlt by 2 in each
// direction reports nanoseconds per destination pixel (ns_per_pixel).
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

struct ColourBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    ColourBitmap(int width, int height)
    {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        DeleteDC(screen);
        previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~ColourBitmap()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void BM_BitBltSrcCopyScreen(benchmark::State& state)
{
    ColourBitmap source(WIDTH, HEIGHT), dest(WIDTH, HEIGHT);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        BitBlt(dest.dc, 0, 0, WIDTH, HEIGHT, source.dc, 0, 0, SRCCOPY);
    double seconds = seconds_since(start);
    std::vector<uint32_t> from(static_cast<size_t>(WIDTH) * HEIGHT, 1), to(from.size());
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    double baseline = seconds_since(start);
    state.counters["x_memcpy"] = baseline > 0 ? seconds / baseline : 0;
}
BENCHMARK(BM_BitBltSrcCopyScreen)->Unit(benchmark::kMicrosecond);

static void BM_StretchBltByTwo(benchmark::State& state)
{
    ColourBitmap source(WIDTH / 2, HEIGHT / 2), dest(WIDTH, HEIGHT);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        StretchBlt(dest.dc, 0, 0, WIDTH, HEIGHT, source.dc, 0, 0, WIDTH / 2, HEIGHT / 2, SRCCOPY);
    double seconds = seconds_since(start);
    double pixels = static_cast<double>(WIDTH) * HEIGHT * static_cast<double>(state.iterations());
    state.counters["ns_per_pixel"] = pixels > 0 ? seconds * 1e9 / pixels : 0;
}
BENCHMARK(BM_StretchBltByTwo)->Unit(benchmark::kMillisecond);
