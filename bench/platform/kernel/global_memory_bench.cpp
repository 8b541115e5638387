// A GlobalAlloc/Lock/Unlock/Free cycle, reported with its ratio to
// malloc/free of the same size (counter x_malloc); BM_MallocFree shows the
// baseline on its own.
#include <windows.h>

#include <benchmark/benchmark.h>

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
