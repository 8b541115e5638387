// The interpreter benchmark's scripts: each algorithm is one SUB of a
// module that the project's compiler builds, as a release and as a debug
// build. A run goes as an event runs it, from the SUB's entry above the
// return marker, and leaves the algorithm's checksum in the variable CHECK.
#pragma once

#include "compile_driver.h"
#include "script/interpreter.h"
#include "script/reference_stack.h"
#include "system_library.h"
#include "windows.h"

#include "support/bench_files.h"
#include "support/module_debug_section.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench_scripts {

// Keeps paired script and Lua versions of small workloads, builds the script ones into one loaded
// module and runs them singly. compile_bench_module joins the table's bodies with the shared
// declarations and procedures, compiles them in a temporary directory and loads the result.
// event_entry then turns a SUB's name into the entry that run_script takes along with a stack of
// the caller's. Only a module whose ok is true is fit for these two, since they use its blocks and
// check_offset.
struct Algorithm {
    const char* name;
    const char* script;  // the body of SUB <name>(); its checksum goes into CHECK
    const char* lua;     // returns the checksum
};

// Both versions of an entry must reach the same checksum, and a script body must end in a newline
// because END SUB is appended directly. In CONCAT the Lua side cuts s at 255 characters: round 128
// makes 256, cut to 255, and from round 129 to 200 s equals t, so check stands still. FIBSTACK
// adds up fib(25) = 75025 ten times, giving 750250.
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
// Neither Bump nor the SUBS body declares total, so that checksum depends on both naming the same
// variable. The MOD in Bump keeps the sum below 1000003.
const char* const script_procedures =
    "FUNCTION Add3(a, b, c)\n Add3 = a + b + c\nEND FUNCTION\n"
    "SUB Bump(n)\n total = (total + n) MOD 1000003\nEND SUB\n";

// ok stays false unless compiling, finding CHECK and loading have all succeeded. check_offset is a
// byte offset into a run's variables, -1 until the symbol is found.
struct BenchModule {
    bool ok = false;
    ScriptModule module{};
    int check_offset = -1;
    std::vector<uint8_t> file;  // the module file's bytes
};

using testing_support::debug_table;
using testing_support::symbol_offset;

// Compiles the algorithms into one module. Both builds lay their variables
// out alike, so CHECK's offset comes from a debug build in either case.
inline BenchModule compile_bench_module(bool debug)
{
    BenchModule made;
    if (!system_library_bound() && !bind_system_library(GetModuleHandle(nullptr)))
        return made;
    // The process id and the build kind in the name keep parallel processes, and the two kinds of
    // build, from overwriting or removing each other's files.
    std::string dir = bench_support::host_temp_file(
        ("zendrel-bench-scripts-" + std::to_string(getpid()) + (debug ? "-debug" : "-release")).c_str());
    std::filesystem::create_directories(dir);
    std::string source = script_prelude;
    for (const Algorithm& a : algorithms)
        source += std::string("DECLARE SUB ") + a.name + "()\n";
    for (const Algorithm& a : algorithms)
        source += std::string("SUB ") + a.name + "()\n" + a.script + "END SUB\n";
    source += script_procedures;
    std::string path = dir + "/BENCH.ZNS";
    // The compiler is given only the source path; this name must match the module it writes beside
    // BENCH.ZNS.
    std::string module = dir + "/BENCH.ZNX";
    // The unnamed stream is destroyed at the end of this statement, so the source is flushed and
    // closed before the compiler opens it.
    std::ofstream(path, std::ios::binary) << source;
    // Sets the build kind on every call, as the setting outlasts a compile, and frees the compile
    // state after a failure too. made.file is replaced each time, and becomes empty when no module
    // can be opened.
    auto compile = [&](bool build_debug) {
        set_debug_build(build_debug);
        bool compiled = compile_source_file(path.c_str(), (dir + "/ERR.TMP").c_str()) == 0;
        free_compile_state();
        std::ifstream in(module, std::ios::binary);
        made.file.assign(std::istreambuf_iterator<char>(in), {});
        return compiled;
    };
    bool compiled = compile(true);
    if (compiled)
        made.check_offset = symbol_offset(made.file, "CHECK");
    // The release build overwrites both BENCH.ZNX and made.file, while check_offset keeps the
    // value taken from the debug symbols.
    if (compiled && !debug)
        compiled = compile(false);
    // Loading has to come before the directory is removed, and is tried only once CHECK has been
    // found.
    made.ok = compiled && made.check_offset >= 0 && read_znx_file(module.c_str(), &made.module);
    std::filesystem::remove_all(dir);
    return made;
}

// Returns -1 when no event has the name or the block does not lock; among duplicates the last one
// wins. The comparison stops at the field's size, so a stored name that fills its field needs no
// terminating zero.
inline int event_entry(const ScriptModule& module, const char* name)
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

// Runs the script procedure once as an event runs it; its time and checksum.
// on_open, when given, sees the run once it is open, before its first
// instruction.
inline bool run_script(const BenchModule& c, int entry, ValueStack* stack, double* seconds, int32_t* check,
                       std::string* fault, void (*on_open)(ScriptRun*) = nullptr)
{
    ScriptRun run;
    vm_reset_stack(stack, stack->bytes);
    // The marker goes on after the reset, which would otherwise discard it, and before the run
    // opens on this stack.
    vm_push_long(stack, -1);
    clear_references();
    if (!open_script_run(&run, c.module, "BENCH.ZNX", stack, 0, 0)) {
        *fault = "the module cannot be locked";
        return false;
    }
    run.index = entry;
    if (on_open)
        on_open(&run);
    // The clock starts after opening and on_open, so neither is measured. The time is added to
    // *seconds: runs of 0.2 and 0.3 leave 0.5 if the caller began at 0.
    auto start = std::chrono::steady_clock::now();
    int ok = run_script_code(&run);
    *seconds += bench_support::seconds_since(start);
    // CHECK is copied before the run is closed, while its variables are still held. This happens
    // after a failed run as well, so the checksum counts only when the result is true.
    std::memcpy(check, run.variables + c.check_offset, 4);
    close_script_run(&run, c.module);
    *fault = run.fault;
    return ok == 1;
}

} // namespace bench_scripts
