// A HEAPWARD allocate/free cycle, touching the block through its far
// pointer, reported with its ratio to malloc/free of the same size
// (counter x_malloc).
#include <heapward.h>

#include <benchmark/benchmark.h>

#include "support/malloc_ratio.h"

static void BM_HeapwardAllocFree(benchmark::State& state)
{
    heapward::start_task();
    heapward::HHEAP heap = heapward::create_heap(0);
    WORD bytes = static_cast<WORD>(state.range(0));
    bench_support::run_against_malloc(state, bytes, [heap, bytes] {
        FarPtr p = heapward::allocate_block(heap, bytes, heapward::flag_zero_fill);
        auto* native = static_cast<volatile char*>(far_to_native(p, 1));
        native[0] = 1;
        heapward::free_block(p);
    });
    heapward::end_task();
}
BENCHMARK(BM_HeapwardAllocFree)->Arg(64)->Arg(4096);
