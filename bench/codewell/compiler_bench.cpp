// The script compiler against Lua's compiler on sources of the same size
// (10,000 lines), both timed in the same run: lexing alone in lines per
// second, and a whole command-line compile (CODEWELL's "/C" mode, spawned)
// as a ratio to luac5.4 compiling its file (spawned the same way).
#include "compile_driver.h"
#include "compile_state.h"
#include "lexer.h"
#include "source_reader.h"
#include "system_library.h"
#include "windows.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int source_lines = 10000;
constexpr int procedures = 100;
// DECLARE, SUB, 90 plain lines, FOR, NEXT, five lines of IF and END SUB.
constexpr int plain_lines = source_lines / procedures - 10;

// One program of 100 procedures and 10,000 lines: comments, assignments of
// numbers and strings, a FOR loop and an IF block in each. Its code stays
// within a module's 16,384 instructions.
std::string script_source()
{
    std::string text;
    for (int p = 0; p < procedures; ++p)
        text += "DECLARE SUB Proc" + std::to_string(p) + "()\n";
    for (int p = 0; p < procedures; ++p) {
        text += "SUB Proc" + std::to_string(p) + "()\n FOR i = 1 TO 10\n";
        for (int l = 0; l < plain_lines; ++l)
            text += l % 3 == 0 ? "  ' the running total of the items seen so far\n"
                  : l % 3 == 1 ? "  total = i\n"
                               : "  name$ = label$\n";
        text += " NEXT i\n IF total > 1000 THEN\n  total = 0\n ELSE\n  count = 1\n END IF\nEND SUB\n";
    }
    return text;
}

std::string lua_source()
{
    std::string text;
    for (int p = 0; p < procedures; ++p)
        text += "local proc" + std::to_string(p) + "\n";
    for (int p = 0; p < procedures; ++p) {
        text += "function proc" + std::to_string(p) + "()\n for i = 1, 10 do\n";
        for (int l = 0; l < plain_lines; ++l)
            text += l % 3 == 0 ? "  -- the running total of the items seen so far\n"
                  : l % 3 == 1 ? "  total = i\n"
                               : "  name = label\n";
        text += " end\n if total > 1000 then\n  total = 0\n else\n  count = 1\n end\nend\n";
    }
    return text;
}

struct Files {
    std::string dir, script, lua, program_dir;
};

const Files& files()
{
    static Files f = [] {
        Files made;
        made.dir = "/tmp/zendrel-bench-compiler-" + std::to_string(getpid());
        std::filesystem::create_directories(made.dir);
        made.script = made.dir + "/PROG.ZNS";
        made.lua = made.dir + "/prog.lua";
        std::ofstream(made.script, std::ios::binary) << script_source();
        std::ofstream(made.lua, std::ios::binary) << lua_source();
        made.program_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(files().dir, ignored);
        });
        return made;
    }();
    return f;
}

// Runs a program to its end; false when it cannot be started.
bool spawn_and_wait(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> luac_command() { return {"luac5.4", "-o", "/dev/null", files().lua}; }

std::string dos_path(std::string path)
{
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Seconds of `count` runs of luac on the Lua file, -1 when it cannot run.
double luac_seconds(benchmark::IterationCount count)
{
    auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < count; ++i)
        if (!spawn_and_wait(luac_command()))
            return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static void BM_LexScriptSource(benchmark::State& state)
{
    if (!system_library_bound() && !bind_system_library(GetModuleHandle(nullptr))) {
        state.SkipWithError("Ferrovat.dll is not beside the benchmark");
        return;
    }
    std::string text = script_source();
    compile_text("PROG.ZNS", "");
    long tokens = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        set_memory_source(text.c_str());
        g_compile.abort = false;
        while (next_token() != token_end)
            ++tokens;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(tokens);
    state.counters["lines_per_s"] = seconds > 0 ? source_lines * static_cast<double>(state.iterations()) / seconds : 0;
    double lua = luac_seconds(state.iterations());
    if (lua < 0) {
        state.SkipWithError("luac5.4 cannot be run");
        return;
    }
    state.counters["luac_lines_per_s"] = source_lines * static_cast<double>(state.iterations()) / lua;
    free_compile_state();
}
BENCHMARK(BM_LexScriptSource)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_CompileFromCommandLine(benchmark::State& state)
{
    const Files& f = files();
    std::vector<std::string> codewell = {f.program_dir + "/codewell", dos_path(f.script), "/C"};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!spawn_and_wait(codewell) || !std::filesystem::exists(f.dir + "/PROG.ZNX")) {
            state.SkipWithError("codewell did not compile the program");
            return;
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double lua = luac_seconds(state.iterations());
    if (lua <= 0) {
        state.SkipWithError("luac5.4 cannot be run");
        return;
    }
    state.counters["lines_per_s"] = source_lines * static_cast<double>(state.iterations()) / seconds;
    state.counters["x_luac"] = seconds / lua;
}
BENCHMARK(BM_CompileFromCommandLine)->Unit(benchmark::kMillisecond)->Iterations(10);
