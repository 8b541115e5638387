// The interpreter against Lua 5.4 on the same algorithms, each written once
// as a script procedure (compiled by the project's compiler) and once as a
// Lua program run by the Lua library in this process: an integer loop sum,
// real arithmetic, string concatenation with comparisons (strings kept
// within 255 characters), the string built-ins MID$, LEFT$, RIGHT$, INSTR,
// LEN and ASC against Lua's string library, filling and summing an array,
// FUNCTION calls, SUB calls, and a Fibonacci number computed with an
// explicit stack (a procedure may not call itself by its own name). The Lua
// programs keep their values in locals and count with numeric for, as a Lua
// programmer writes them.
//
// Each iteration runs the script and then the Lua program, timing only the
// algorithm (the script's run, the Lua chunk's call after it was loaded);
// both give a checksum, which must match. The counter x_lua is the script's
// total time over the Lua program's total time in the same run; script_ms
// and lua_ms are the mean times of one run of each.
#include "runtime/script/interpreter_scripts.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace bench_scripts;

const BenchModule& compiled()
{
    static BenchModule c = compile_bench_module(true);
    return c;
}

// Calls the loaded chunk once; its time and the integer it returns.
bool run_lua(lua_State* lua, int chunk, double* seconds, long long* check)
{
    lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
    auto start = std::chrono::steady_clock::now();
    int status = lua_pcall(lua, 0, 1, 0);
    *seconds += bench_support::seconds_since(start);
    bool ok = status == LUA_OK && lua_isinteger(lua, -1);
    if (ok)
        *check = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return ok;
}

void BM_Interpreter(benchmark::State& state, const Algorithm& a)
{
    const BenchModule& c = compiled();
    if (!c.ok) {
        state.SkipWithError("the benchmark script did not compile");
        return;
    }
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadbuffer(lua, a.lua, std::strlen(a.lua), a.name) != LUA_OK) {
        state.SkipWithError(lua_tostring(lua, -1));
        lua_close(lua);
        return;
    }
    int chunk = luaL_ref(lua, LUA_REGISTRYINDEX);
    int entry = event_entry(c.module, a.name);
    HGLOBAL block = GlobalAlloc(GHND, value_stack_bytes);
    ValueStack stack;
    vm_reset_stack(&stack, static_cast<BYTE*>(GlobalLock(block)));
    double script_seconds = 0, lua_seconds = 0;
    int32_t check = 0;
    long long lua_check = 0;
    std::string fault;
    for (auto _ : state) {
        if (!run_script(c, entry, &stack, &script_seconds, &check, &fault)) {
            state.SkipWithError(("the script failed: " + fault).c_str());
            break;
        }
        if (!run_lua(lua, chunk, &lua_seconds, &lua_check)) {
            state.SkipWithError("the Lua program failed");
            break;
        }
        if (lua_check != check) {
            state.SkipWithError(("checksums differ: script " + std::to_string(check) + ", Lua " +
                                 std::to_string(lua_check)).c_str());
            break;
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    lua_close(lua);
    double runs = static_cast<double>(state.iterations());
    state.counters["checksum"] = check;
    state.counters["script_ms"] = script_seconds * 1000 / runs;
    state.counters["lua_ms"] = lua_seconds * 1000 / runs;
    state.counters["x_lua"] = lua_seconds > 0 ? script_seconds / lua_seconds : 0;
}

const bool registered = [] {
    for (const Algorithm& a : algorithms)
        benchmark::RegisterBenchmark((std::string("BM_Interpreter/") + a.name).c_str(),
                                     [&a](benchmark::State& s) { BM_Interpreter(s, a); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

} // namespace
