// A GlobalAlloc/Lock/Unlock/Free cycle, reported with its ratio to
// malloc/free of the same size (counter x_malloc); BM_MallocFree shows the
// baseline on its own.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "support/malloc_ratio.h"

static void BM_MallocFree(benchmark::State& state)
{
    size_t bytes = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(bytes);
        benchmark::DoNotOptimize(p);
        static_cast<volatile char*>(p)[0] = 1;
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree)->Arg(64)->Arg(4096);

static void BM_GlobalAllocLockUnlockFree(benchmark::State& state)
{
    DWORD bytes = static_cast<DWORD>(state.range(0));
    bench_support::run_against_malloc(state, bytes, [bytes] {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* p = GlobalLock(h);
        benchmark::DoNotOptimize(p);
        static_cast<volatile char*>(p)[0] = 1;
        GlobalUnlock(h);
        GlobalFree(h);
    });
}
BENCHMARK(BM_GlobalAllocLockUnlockFree)->Arg(64)->Arg(4096);

// A block grown 4 KB at a time to 4 MB by GlobalReAlloc, as a form or a
// table grows while it is built, against realloc of the same steps
// (counter x_realloc).
static void BM_GlobalReAllocGrowth(benchmark::State& state)
{
    constexpr DWORD step = 4096;
    constexpr DWORD limit = 4u << 20;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, step);
        for (DWORD bytes = 2 * step; bytes <= limit && h; bytes += step) {
            h = GlobalReAlloc(h, bytes, GMEM_MOVEABLE);
            auto* p = static_cast<volatile char*>(GlobalLock(h));
            p[bytes - 1] = 1;
            GlobalUnlock(h);
        }
        GlobalFree(h);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        void* p = std::malloc(step);
        for (DWORD bytes = 2 * step; bytes <= limit && p; bytes += step) {
            p = std::realloc(p, bytes);
            static_cast<volatile char*>(p)[bytes - 1] = 1;
        }
        std::free(p);
    }
    double baseline = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_realloc"] = baseline > 0 ? seconds / baseline : 0;
}
BENCHMARK(BM_GlobalReAllocGrowth)->Unit(benchmark::kMicrosecond);
