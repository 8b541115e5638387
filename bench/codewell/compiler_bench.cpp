// The script compiler against Lua's on the same program (bench_program.h),
// each pair timed in the same run:
// - in the process: compile_text against luaL_loadbuffer (counter x_lua);
// - whole processes: CODEWELL's "/C" mode against luac5.4 (counter x_luac);
// - the start: "/C" of an empty source against "luac5.4 -v" (x_luac).
// The two commands of a pair run in turn, so a drift of the machine's speed
// weighs on both alike. Whole processes are also compared by the processor
// time they take (x_luac_cpu): CODEWELL commits the module it writes to the
// disk before it takes the module's name, and that wait is in the elapsed
// time only.
#include "bench_program.h"
#include "compile_driver.h"
#include "system_library.h"
#include "windows.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "support/bench_files.h"
#include "support/spawn.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

struct Files {
    std::string dir, script, empty_script, lua, program_dir;
};

const Files& files()
{
    static Files f = [] {
        Files made;
        made.dir = bench_support::host_temp_file(("zendrel-bench-compiler-" + std::to_string(getpid())).c_str());
        std::filesystem::create_directories(made.dir);
        made.script = made.dir + "/PROG.ZNS";
        made.empty_script = made.dir + "/EMPTY.ZNS";
        made.lua = made.dir + "/prog.lua";
        std::ofstream(made.script, std::ios::binary) << bench_program::script_source();
        std::ofstream(made.empty_script, std::ios::binary);
        std::ofstream(made.lua, std::ios::binary) << bench_program::lua_source();
        made.program_dir = bench_support::program_directory();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(files().dir, ignored);
        });
        return made;
    }();
    return f;
}

// Processor seconds, user and system, that ended children have taken so far.
double children_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the two commands in turn once per iteration and sets x_luac and
// x_luac_cpu to the ratios of their elapsed and processor times.
void run_pair(benchmark::State& state, const std::vector<std::string>& ours, const std::vector<std::string>& peer,
              const std::string& module_file)
{
    clock_type::duration our_time{}, peer_time{};
    double our_cpu = 0, peer_cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(module_file);
        double c0 = children_cpu_seconds();
        auto t0 = clock_type::now();
        bool compiled = bench_support::spawn_and_wait(ours, "/dev/null") && std::filesystem::exists(module_file);
        auto t1 = clock_type::now();
        double c1 = children_cpu_seconds();
        bool peer_ran = bench_support::spawn_and_wait(peer, "/dev/null");
        auto t2 = clock_type::now();
        double c2 = children_cpu_seconds();
        if (!compiled || !peer_ran) {
            state.SkipWithError(compiled ? "luac5.4 cannot be run" : "codewell did not compile the program");
            return;
        }
        our_time += t1 - t0;
        peer_time += t2 - t1;
        our_cpu += c1 - c0;
        peer_cpu += c2 - c1;
    }
    double peer_seconds = std::chrono::duration<double>(peer_time).count();
    state.counters["x_luac"] = peer_seconds > 0 ? std::chrono::duration<double>(our_time).count() / peer_seconds : 0;
    state.counters["x_luac_cpu"] = peer_cpu > 0 ? our_cpu / peer_cpu : 0;
}

} // namespace

static void BM_CompileInProcess(benchmark::State& state)
{
    if (!system_library_bound() && !bind_system_library(GetModuleHandle(nullptr))) {
        state.SkipWithError("Ferrovat.dll is not beside the benchmark");
        return;
    }
    std::string script = bench_program::script_source();
    std::string lua = bench_program::lua_source();
    lua_State* L = luaL_newstate();
    clock_type::duration our_time{}, lua_time{};
    for (auto _ : state) {
        auto t0 = clock_type::now();
        int errors = compile_text("PROG.ZNS", script.c_str());
        auto t1 = clock_type::now();
        int loaded = luaL_loadbuffer(L, lua.data(), lua.size(), "prog");
        lua_settop(L, 0);
        auto t2 = clock_type::now();
        if (errors != 0 || loaded != LUA_OK) {
            state.SkipWithError(errors ? "the script did not compile" : "the Lua program did not load");
            break;
        }
        our_time += t1 - t0;
        lua_time += t2 - t1;
    }
    lua_close(L);
    free_compile_state();
    double lua_seconds = std::chrono::duration<double>(lua_time).count();
    state.counters["x_lua"] = lua_seconds > 0 ? std::chrono::duration<double>(our_time).count() / lua_seconds : 0;
}
BENCHMARK(BM_CompileInProcess)->Unit(benchmark::kMillisecond);

static void BM_CompileFromCommandLine(benchmark::State& state)
{
    const Files& f = files();
    run_pair(state, {f.program_dir + "/codewell", bench_support::dos_path_of(f.script), "/C"},
             {"luac5.4", "-o", "/dev/null", f.lua}, f.dir + "/PROG.ZNX");
}
BENCHMARK(BM_CompileFromCommandLine)->Unit(benchmark::kMillisecond)->Iterations(40);

static void BM_StartEmptyCompile(benchmark::State& state)
{
    const Files& f = files();
    run_pair(state, {f.program_dir + "/codewell", bench_support::dos_path_of(f.empty_script), "/C"},
             {"luac5.4", "-v"}, f.dir + "/EMPTY.ZNX");
}
BENCHMARK(BM_StartEmptyCompile)->Unit(benchmark::kMillisecond)->Iterations(100);
