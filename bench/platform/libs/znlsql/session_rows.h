// What the session benchmarks share: a session window connected from a
// connect block, SESSION_EXECUTE timed over a benchmark's iterations, and
// the peer tool timed over as many runs.
#pragma once

#include <windows.h>
#include <znlsql/znlsql.h>

#include <benchmark/benchmark.h>

#include "support/bench_files.h"
#include "support/spawn.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

// A session connected with the four texts of a connect block, or 0.
inline HWND connected_session(const std::string& connect_block)
{
    HWND session = znlsql_create_session(0);
    if (SendMessage(session, SESSION_CONNECT, 0, pointer_to_lparam(connect_block.c_str())) == 0) {
        DestroyWindow(session);
        return 0;
    }
    return session;
}

// Runs the query with SESSION_EXECUTE once per iteration and ends the
// session; the seconds it took, the size of the last rows text in *bytes.
inline double seconds_of_rows_text(benchmark::State& state, HWND session, const char* query, size_t* bytes)
{
    HGLOBAL statement = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::strlen(query) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(statement)), query);
    GlobalUnlock(statement);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    static_cast<HGLOBAL*>(GlobalLock(block))[1] = statement;
    GlobalUnlock(block);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DWORD pair = static_cast<DWORD>(SendMessage(session, SESSION_EXECUTE, 0, MAKELONG(block, 0)));
        *bytes = GlobalSize(LOWORD(pair));
        GlobalFree(LOWORD(pair));
        GlobalFree(HIWORD(pair));
    }
    double seconds = seconds_since(start);
    GlobalFree(block);
    GlobalFree(statement);
    DestroyWindow(session);
    return seconds;
}

// Runs the tool as many times as the benchmark iterated, its output into
// `output`, and sets the counters: the sizes of both texts and the ratio
// `ratio_name` of the session's time over the tool's. False (the benchmark
// skipped) when the tool cannot be run.
inline bool compare_with_tool(benchmark::State& state, double session_seconds, size_t session_bytes,
                              const std::vector<std::string>& tool, const std::string& output, const char* ratio_name)
{
    auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        if (!spawn_and_wait(tool, output)) {
            state.SkipWithError((tool[0] + " cannot be run").c_str());
            return false;
        }
    double tool_seconds = seconds_since(start);
    state.counters["bytes"] = static_cast<double>(session_bytes);
    state.counters["tool_bytes"] = static_cast<double>(std::filesystem::file_size(output));
    state.counters[ratio_name] = tool_seconds > 0 ? session_seconds / tool_seconds : 0;
    return true;
}

} // namespace bench_support
