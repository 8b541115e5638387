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
#include "compile_driver.h"
#include "script/interpreter.h"
#include "script/reference_stack.h"
#include "system_library.h"
#include "windows.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Algorithm {
    const char* name;
    const char* script;  // the body of SUB <name>(); its checksum goes into CHECK
    const char* lua;     // returns the checksum
};

const Algorithm algorithms[] = {
    {"INTSUM",
     " check = 0\n FOR i = 1 TO 3000000\n  check = (check + i * 7) MOD 1000003\n NEXT i\n",
     "local check = 0\nfor i = 1, 3000000 do check = (check + i * 7) % 1000003 end\nreturn check\n"},
    {"REALS",
     " x# = 0\n FOR i = 1 TO 1000000\n  x# = x# + 1.5 / i\n  x# = x# * 0.999999\n NEXT i\n check = x# * 1000\n",
     "local x = 0.0\nfor i = 1, 1000000 do x = x + 1.5 / i; x = x * 0.999999 end\nreturn math.floor(x * 1000)\n"},
    {"CONCAT",
     " check = 0\n n = 0\n s$ = \"\"\n t$ = \"\"\n FOR i = 1 TO 300000\n  s$ = s$ + \"xy\"\n"
     "  IF s$ > t$ THEN\n   check = check + 1\n  END IF\n  t$ = s$\n  n = n + 1\n"
     "  IF n = 200 THEN\n   n = 0\n   s$ = \"\"\n  END IF\n NEXT i\n",
     "local check, n, s, t = 0, 0, '', ''\nfor i = 1, 300000 do\n s = s .. 'xy'\n"
     " if #s > 255 then s = s:sub(1, 255) end\n if s > t then check = check + 1 end\n t = s\n n = n + 1\n"
     " if n == 200 then n = 0; s = '' end\nend\nreturn check\n"},
    {"STRFUNCS",
     " check = 0\n s$ = \"The quick brown fox jumps over the lazy dog\"\n FOR i = 1 TO 200000\n"
     "  p = i MOD 40 + 1\n  t$ = MID$(s$, p, 3)\n"
     "  check = (check + LEN(LEFT$(s$, p)) + LEN(RIGHT$(s$, p MOD 7)) + INSTR(s$, t$) + ASC(t$)) MOD 1000003\n"
     " NEXT i\n",
     "local check = 0\nlocal s = 'The quick brown fox jumps over the lazy dog'\nlocal sub, find, byte = string.sub, "
     "string.find, string.byte\nfor i = 1, 200000 do\n local p = i % 40 + 1\n local t = sub(s, p, p + 2)\n"
     " check = (check + #sub(s, 1, p) + #sub(s, #s - p % 7 + 1) + find(s, t, 1, true) + byte(t)) % 1000003\n"
     "end\nreturn check\n"},
    {"ARRAYS",
     " check = 0\n FOR r = 1 TO 200\n  FOR i = 1 TO 5000\n   vals(i) = i * 3 + r\n  NEXT i\n"
     "  FOR i = 1 TO 5000\n   check = (check + vals(i)) MOD 1000003\n  NEXT i\n NEXT r\n",
     "local a, check = {}, 0\nfor r = 1, 200 do\n for i = 1, 5000 do a[i] = i * 3 + r end\n"
     " for i = 1, 5000 do check = (check + a[i]) % 1000003 end\nend\nreturn check\n"},
    {"FUNCTIONS",
     " check = 0\n FOR i = 1 TO 500000\n  check = Add3(check, i, 1) MOD 1000003\n NEXT i\n",
     "local function add3(a, b, c) return a + b + c end\nlocal check = 0\n"
     "for i = 1, 500000 do check = add3(check, i, 1) % 1000003 end\nreturn check\n"},
    {"SUBS",
     " total = 0\n FOR i = 1 TO 500000\n  Bump(i)\n NEXT i\n check = total\n",
     "local total = 0\nlocal function bump(n) total = (total + n) % 1000003 end\n"
     "for i = 1, 500000 do bump(i) end\nreturn total\n"},
    {"FIBSTACK",
     " check = 0\n FOR r = 1 TO 10\n  sp = 1\n  stk(1) = 25\n  WHILE sp > 0\n   n = stk(sp)\n   sp = sp - 1\n"
     "   IF n < 2 THEN\n    check = check + n\n   ELSE\n    sp = sp + 1\n    stk(sp) = n - 1\n"
     "    sp = sp + 1\n    stk(sp) = n - 2\n   END IF\n  WEND\n NEXT r\n",
     "local stk, check = {}, 0\nfor r = 1, 10 do\n local sp = 1\n stk[1] = 25\n while sp > 0 do\n"
     "  local n = stk[sp]\n  sp = sp - 1\n  if n < 2 then\n   check = check + n\n  else\n"
     "   sp = sp + 1; stk[sp] = n - 1\n   sp = sp + 1; stk[sp] = n - 2\n  end\n end\nend\nreturn check\n"},
};

// The procedures the algorithms call and the arrays they use.
const char* const script_prelude =
    "DIM vals(5000)\nDIM stk(100)\nDECLARE FUNCTION Add3(a, b, c)\nDECLARE SUB Bump(n)\n";
const char* const script_procedures =
    "FUNCTION Add3(a, b, c)\n Add3 = a + b + c\nEND FUNCTION\n"
    "SUB Bump(n)\n total = (total + n) MOD 1000003\nEND SUB\n";

struct Compiled {
    bool ok = false;
    ScriptModule module{};
    int check_offset = -1;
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
        std::string dir = "/tmp/zendrel-bench-interp-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        std::string source = script_prelude;
        for (const Algorithm& a : algorithms)
            source += std::string("DECLARE SUB ") + a.name + "()\n";
        for (const Algorithm& a : algorithms)
            source += std::string("SUB ") + a.name + "()\n" + a.script + "END SUB\n";
        source += script_procedures;
        std::string path = dir + "/BENCH.ZNS";
        std::ofstream(path, std::ios::binary) << source;
        set_debug_build(true);
        bool compiled_ok = compile_source_file(path.c_str(), (dir + "/ERR.TMP").c_str()) == 0;
        free_compile_state();
        std::string module = dir + "/BENCH.ZNX";
        if (compiled_ok) {
            made.check_offset = symbol_offset(module, "CHECK");
            made.ok = made.check_offset >= 0 && read_znx_file(module.c_str(), &made.module);
        }
        std::filesystem::remove_all(dir);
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

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the script procedure once as an event runs it; its time and checksum.
bool run_script(const Compiled& c, int entry, ValueStack* stack, double* seconds, int32_t* check,
                std::string* fault)
{
    ScriptRun run;
    vm_reset_stack(stack, stack->bytes);
    vm_push_long(stack, -1);
    clear_references();
    if (!open_script_run(&run, c.module, "BENCH.ZNX", stack, 0, 0)) {
        *fault = "the module cannot be locked";
        return false;
    }
    run.index = entry;
    auto start = std::chrono::steady_clock::now();
    int ok = run_script_code(&run);
    *seconds += seconds_since(start);
    std::memcpy(check, run.variables + c.check_offset, 4);
    close_script_run(&run, c.module);
    *fault = run.fault;
    return ok == 1;
}

// Calls the loaded chunk once; its time and the integer it returns.
bool run_lua(lua_State* lua, int chunk, double* seconds, long long* check)
{
    lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
    auto start = std::chrono::steady_clock::now();
    int status = lua_pcall(lua, 0, 1, 0);
    *seconds += seconds_since(start);
    bool ok = status == LUA_OK && lua_isinteger(lua, -1);
    if (ok)
        *check = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return ok;
}

void BM_Interpreter(benchmark::State& state, const Algorithm& a)
{
    const Compiled& c = compiled();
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
