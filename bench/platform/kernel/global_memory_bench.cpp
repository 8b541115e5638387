// A GlobalAlloc/Lock/Unlock/Free cycle against malloc/free of the same size.
// Compare the two benchmarks' times in one run to get the ratio.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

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
    for (auto _ : state) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* p = GlobalLock(h);
        benchmark::DoNotOptimize(p);
        static_cast<volatile char*>(p)[0] = 1;
        GlobalUnlock(h);
        GlobalFree(h);
    }
}
BENCHMARK(BM_GlobalAllocLockUnlockFree)->Arg(64)->Arg(4096);
