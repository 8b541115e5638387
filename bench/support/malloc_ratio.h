// Reports a benchmark's cycle as a ratio to malloc/free of the same size,
// both timed in the same run: the counter "x_malloc" (2.0: twice as slow).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace bench_support {

// The time of one malloc/free cycle of `bytes`, touching the block, over
// `iterations` rounds.
inline double malloc_free_seconds(size_t bytes, benchmark::IterationCount iterations)
{
    auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        void* p = std::malloc(bytes);
        benchmark::DoNotOptimize(p);
        static_cast<volatile char*>(p)[0] = 1;
        std::free(p);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs cycle() once per benchmark iteration, then times as many malloc/free
// cycles of `bytes` and sets the ratio.
template <typename Cycle>
void run_against_malloc(benchmark::State& state, size_t bytes, Cycle cycle)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        cycle();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double baseline = malloc_free_seconds(bytes, state.iterations());
    state.counters["x_malloc"] = baseline > 0 ? seconds / baseline : 0;
}

} // namespace bench_support
