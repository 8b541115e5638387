// The interpreter against Lua on the same algorithms, each written once as a
// script procedure (compiled by the project's compiler) and once as a Lua
// program: integer loops and arithmetic, real arithmetic, string building by
// concatenation with comparisons (strings kept within 255 characters),
// procedure calls, a sieve over 8,190 bytes, a cheap built-in function (the
// low word) against a cheap library function, and the string built-ins
// against Lua's string library. Each side times only the
// algorithm (the script its run, Lua itself with os.clock) and gives a
// checksum; the two must match. The report gives each algorithm's time as a
// ratio to Lua's (x_lua).
#include "compile_driver.h"
#include "script/interpreter.h"
#include "script/reference_stack.h"
#include "system_library.h"
#include "windows.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Algorithm {
    const char* name;
    const char* script;  // the body of SUB <name>(); its checksum goes into CHECK
    const char* lua;     // sets check
};

const Algorithm algorithms[] = {
    {"INTLOOP",
     " check = 0\n FOR i = 1 TO 1000000\n  check = (check + i * 7) MOD 1000003\n NEXT i\n",
     "check = 0\nfor i = 1, 1000000 do check = (check + i * 7) % 1000003 end\n"},
    {"REALS",
     " x# = 0\n FOR i = 1 TO 300000\n  x# = x# + 1.5 / i\n  x# = x# * 0.999999\n NEXT i\n check = x# * 1000\n",
     "local x = 0.0\nfor i = 1, 300000 do x = x + 1.5 / i; x = x * 0.999999 end\ncheck = math.floor(x * 1000)\n"},
    {"STRINGS",
     " check = 0\n n = 0\n s$ = \"\"\n t$ = \"\"\n FOR i = 1 TO 100000\n  s$ = s$ + \"xy\"\n"
     "  IF s$ > t$ THEN\n   check = check + 1\n  END IF\n  t$ = s$\n  n = n + 1\n"
     "  IF n = 200 THEN\n   n = 0\n   s$ = \"\"\n  END IF\n NEXT i\n",
     "check = 0\nlocal n, s, t = 0, '', ''\nfor i = 1, 100000 do\n s = s .. 'xy'\n"
     " if #s > 255 then s = s:sub(1, 255) end\n if s > t then check = check + 1 end\n t = s\n n = n + 1\n"
     " if n == 200 then n = 0; s = '' end\nend\n"},
    {"CALLS",
     " check = 0\n FOR i = 1 TO 300000\n  check = Add3(check, i, 1) MOD 1000003\n NEXT i\n",
     "local function add3(a, b, c) return a + b + c end\ncheck = 0\n"
     "for i = 1, 300000 do check = add3(check, i, 1) % 1000003 end\n"},
    {"SIEVE",
     " FOR iter = 1 TO 20\n  count = 0\n  FOR i = 1 TO 8190\n   flags(i) = 1\n  NEXT i\n"
     "  FOR i = 2 TO 8190\n   IF flags(i) = 1 THEN\n    count = count + 1\n    k = i + i\n"
     "    WHILE k <= 8190\n     flags(k) = 0\n     k = k + i\n    WEND\n   END IF\n  NEXT i\n NEXT iter\n"
     " check = count\n",
     "local flags, count = {}, 0\nfor iter = 1, 20 do\n count = 0\n for i = 1, 8190 do flags[i] = 1 end\n"
     " for i = 2, 8190 do\n  if flags[i] == 1 then\n   count = count + 1\n   local k = i + i\n"
     "   while k <= 8190 do flags[k] = 0; k = k + i end\n  end\n end\nend\ncheck = count\n"},
    {"LOWWORD",
     " check = 0\n FOR i = 1 TO 1000000\n  check = (check + LOWORD(i)) MOD 1000003\n NEXT i\n",
     "check = 0\nfor i = 1, 1000000 do check = (check + math.fmod(i, 65536)) % 1000003 end\n"},
    {"STRFUNCS",
     " check = 0\n FOR i = 1 TO 100000\n  s$ = STR$(i)\n  t$ = UCASE$(\"ab\" + s$)\n"
     "  check = (check + LEN(t$) + INSTR(t$, \"1\")) MOD 1000003\n  v = Val(MID$(s$, 2, 3))\n"
     "  check = (check + v) MOD 1000003\n NEXT i\n",
     "check = 0\nfor i = 1, 100000 do\n local s = tostring(i)\n local t = string.upper('ab' .. s)\n"
     " check = (check + #t + (string.find(t, '1', 1, true) or 0)) % 1000003\n"
     " check = (check + (tonumber(string.sub(s, 2, 4)) or 0)) % 1000003\nend\n"},
};

struct Compiled {
    bool ok = false;
    ScriptModule module{};
    int check_offset = -1;
    std::string dir;
};

// The offset of a variable, from the symbol table of the debug build.
int symbol_offset(const std::string& path, const char* name)
{
    std::ifstream in(path, std::ios::binary);
    std::string file{std::istreambuf_iterator<char>(in), {}};
    ModuleFileHeader header;
    DebugSectionHeader debug;
    if (file.size() < sizeof header)
        return -1;
    std::memcpy(&header, file.data(), sizeof header);
    size_t at = header.sections[static_cast<int>(ModuleSection::Debug)].offset;
    if (at == 0 || at + sizeof debug > file.size())
        return -1;
    std::memcpy(&debug, &file[at], sizeof debug);
    const SectionEntry& table = debug.tables[static_cast<int>(DebugTable::Symbols)];
    for (size_t i = 0; i + sizeof(SymbolEntry) <= table.size && table.offset + i + sizeof(SymbolEntry) <= file.size();
         i += sizeof(SymbolEntry)) {
        SymbolEntry s;
        std::memcpy(&s, &file[table.offset + i], sizeof s);
        if (std::strncmp(s.name, name, sizeof s.name) == 0)
            return static_cast<uint16_t>(s.value);
    }
    return -1;
}

const Compiled& compiled()
{
    static Compiled c = [] {
        Compiled made;
        if (!system_library_bound() && !bind_system_library(GetModuleHandle(nullptr)))
            return made;
        made.dir = "/tmp/zendrel-bench-interp-" + std::to_string(getpid());
        std::filesystem::create_directories(made.dir);
        std::string source = "DIM flags(8190) AS BYTE\nDECLARE FUNCTION Add3(a, b, c)\n";
        for (const Algorithm& a : algorithms)
            source += std::string("DECLARE SUB ") + a.name + "()\n";
        for (const Algorithm& a : algorithms)
            source += std::string("SUB ") + a.name + "()\n" + a.script + "END SUB\n";
        source += "FUNCTION Add3(a, b, c)\n Add3 = a + b + c\nEND FUNCTION\n";
        std::string path = made.dir + "/BENCH.ZNS";
        std::ofstream(path, std::ios::binary) << source;
        set_debug_build(true);
        if (compile_source_file(path.c_str(), (made.dir + "/ERR.TMP").c_str()) != 0)
            return made;
        free_compile_state();
        std::string module = made.dir + "/BENCH.ZNX";
        made.check_offset = symbol_offset(module, "CHECK");
        made.ok = made.check_offset >= 0 && read_znx_file(module.c_str(), &made.module);
        return made;
    }();
    return c;
}

int event_entry(const ScriptModule& module, const char* name)
{
    const auto* events = static_cast<const EventEntry*>(GlobalLock(module.events));
    int entry = -1;
    for (DWORD i = 0, n = script_block_size(module.events) / sizeof(EventEntry); i < n && events; ++i) {
        if (std::strncmp(events[i].name, name, sizeof events[i].name) == 0)
            entry = events[i].entry;
    }
    GlobalUnlock(module.events);
    return entry;
}

// Runs the Lua program; its own time of the algorithm and its checksum.
bool run_lua(const Algorithm& a, const std::string& dir, double* seconds, long* check)
{
    std::string path = dir + "/" + a.name + ".lua";
    std::ofstream(path, std::ios::binary) << "local start = os.clock()\n" << a.lua
                                          << "io.write(string.format('%d %.9f', check, os.clock() - start))\n";
    FILE* pipe = popen(("lua5.4 " + path).c_str(), "r");
    if (!pipe)
        return false;
    int read = std::fscanf(pipe, "%ld %lf", check, seconds);
    return pclose(pipe) == 0 && read == 2;
}

void BM_Interpreter(benchmark::State& state, const Algorithm& a)
{
    const Compiled& c = compiled();
    if (!c.ok) {
        state.SkipWithError("the benchmark script did not compile");
        return;
    }
    int entry = event_entry(c.module, a.name);
    HGLOBAL block = GlobalAlloc(GHND, value_stack_bytes);
    ValueStack stack;
    vm_reset_stack(&stack, static_cast<BYTE*>(GlobalLock(block)));
    double seconds = 0;
    int32_t check = 0;
    for (auto _ : state) {
        ScriptRun run;
        vm_reset_stack(&stack, stack.bytes);
        vm_push_long(&stack, -1);
        clear_references();
        if (!open_script_run(&run, c.module, "BENCH.ZNX", &stack, 0, 0)) {
            state.SkipWithError("the module cannot be locked");
            break;
        }
        run.index = entry;
        auto start = std::chrono::steady_clock::now();
        int ok = run_script_code(&run);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::memcpy(&check, run.variables + c.check_offset, 4);
        close_script_run(&run, c.module);
        if (!ok) {
            state.SkipWithError(run.fault.c_str());
            break;
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    double lua_seconds = 0;
    long lua_check = 0;
    if (!run_lua(a, c.dir, &lua_seconds, &lua_check)) {
        state.SkipWithError("lua5.4 cannot be run");
        return;
    }
    if (lua_check != check) {
        state.SkipWithError(("checksums differ: script " + std::to_string(check) + ", Lua " +
                             std::to_string(lua_check)).c_str());
        return;
    }
    state.counters["checksum"] = check;
    state.counters["x_lua"] = lua_seconds > 0 ? seconds / static_cast<double>(state.iterations()) / lua_seconds : 0;
}

const bool registered = [] {
    for (const Algorithm& a : algorithms)
        benchmark::RegisterBenchmark((std::string("BM_Interpreter/") + a.name).c_str(),
                                     [&a](benchmark::State& s) { BM_Interpreter(s, a); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
