// Running modules in the tests: a fresh value stack, a run from an
// instruction index, and what the run left behind (its result and fault,
// the variables area and the values on the stack, top first).
#pragma once

#include "script/interpreter.h"
#include "script/reference_stack.h"
#include "script_fixture.h"
#include "support/module_debug_section.h"

namespace script_test {

struct Outcome {
    int result = 0;
    std::string fault;
    std::vector<uint8_t> variables;
    std::vector<uint8_t> constants;
    std::vector<ScriptValue> stack;  // top first
    HWND window = 0;
    int object = 0;
    std::vector<SymbolEntry> symbols;  // of debug builds

    // The variables-area offset of a symbol (names are kept in upper case).
    size_t offset_of(const std::string& name) const
    {
        for (const SymbolEntry& s : symbols) {
            if (strncmp(s.name, name.c_str(), sizeof s.name) == 0)
                return static_cast<uint16_t>(s.value);
        }
        ADD_FAILURE() << "no symbol " << name;
        return variables.size();
    }
    int32_t long_of(const std::string& name) const { return long_at(offset_of(name)); }
    double real_of(const std::string& name) const { return real_at(offset_of(name)); }
    int16_t int_of(const std::string& name) const { return int_at(offset_of(name)); }
    std::string string_of(const std::string& name) const { return string_at(offset_of(name)); }

    int32_t long_at(size_t offset) const
    {
        int32_t v = 0;
        if (offset + 4 <= variables.size())
            std::memcpy(&v, &variables[offset], 4);
        return v;
    }
    double real_at(size_t offset) const
    {
        double v = 0;
        if (offset + 8 <= variables.size())
            std::memcpy(&v, &variables[offset], 8);
        return v;
    }
    int16_t int_at(size_t offset) const
    {
        int16_t v = 0;
        if (offset + 2 <= variables.size())
            std::memcpy(&v, &variables[offset], 2);
        return v;
    }
    std::string string_at(size_t offset) const
    {
        if (offset >= variables.size())
            return {};
        return std::string(reinterpret_cast<const char*>(&variables[offset]),
                           strnlen(reinterpret_cast<const char*>(&variables[offset]), variables.size() - offset));
    }
};

inline int32_t value_long(const ScriptValue& v)
{
    int32_t n;
    std::memcpy(&n, v.payload, 4);
    return n;
}
inline double value_double(const ScriptValue& v)
{
    double d;
    std::memcpy(&d, v.payload, 8);
    return d;
}
inline std::string value_string(const ScriptValue& v)
{
    return reinterpret_cast<const char*>(v.payload);
}

// How a run executes its module: from the translated code, as outside
// debug mode, or instruction by instruction.
enum class Execution { Translated, Stepwise };

// Runs the module from `start`; the stack starts with `initial` longs.
inline Outcome run_module(const ScriptModule& module, int start = 0, HWND window = 0, int object = 0,
                          const std::vector<int32_t>& initial = {}, Execution execution = Execution::Translated)
{
    Outcome out;
    HGLOBAL block = GlobalAlloc(GHND, value_stack_bytes);
    ValueStack stack;
    vm_reset_stack(&stack, static_cast<BYTE*>(GlobalLock(block)));
    for (int32_t v : initial)
        vm_push_long(&stack, v);
    clear_references();
    ScriptRun run;
    if (!open_script_run(&run, module, "TEST.ZNX", &stack, window, object)) {
        out.fault = "cannot lock the module";
    } else {
        if (execution == Execution::Stepwise)
            run.fast.reset();
        run.index = start;
        out.result = run_script_code(&run);
        out.fault = run.fault;
        out.window = run.window;
        out.object = run.object;
        close_script_run(&run, module);
    }
    ScriptValue value;
    while (vm_pop_value(&stack, &value))
        out.stack.push_back(value);
    GlobalUnlock(block);
    GlobalFree(block);
    out.variables = block_bytes(module.variables);
    out.constants = block_bytes(module.constants);
    return out;
}

inline Outcome run_image(const std::vector<uint8_t>& image, int start = 0, HWND window = 0, int object = 0,
                         const std::vector<int32_t>& initial = {}, Execution execution = Execution::Translated)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(image.size()));
    std::memcpy(GlobalLock(block), image.data(), image.size());
    GlobalUnlock(block);
    ScriptModule module;
    Outcome out;
    if (read_znx_image_block(block, &module)) {
        out = run_module(module, start, window, object, initial, execution);
        free_script_module(&module);
    } else {
        out.fault = "the image was refused";
    }
    GlobalFree(block);
    return out;
}

using testing_support::debug_symbols;
using testing_support::debug_table;

// The entry instruction of the event procedure of that name, -1 if none.
inline int event_entry(const ScriptModule& module, const char* name)
{
    std::vector<uint8_t> events = block_bytes(module.events);
    for (size_t at = 0; at + sizeof(EventEntry) <= events.size(); at += sizeof(EventEntry)) {
        EventEntry e;
        std::memcpy(&e, &events[at], sizeof e);
        if (std::strncmp(e.name, name, sizeof e.name) == 0)
            return e.entry;
    }
    return -1;
}

// Runs the SUB Main() of a compiled module file the way an event runs it:
// the return marker -1 below, from the procedure's entry, on behalf of the
// window.
inline Outcome run_main_of(const std::string& path, HWND window = 0, Execution execution = Execution::Translated)
{
    ScriptModule module;
    Outcome out;
    if (!read_znx_file(path.c_str(), &module)) {
        out.fault = "the module was not loaded";
        return out;
    }
    int entry = event_entry(module, "MAIN");
    out = run_module(module, entry, window, 0, {-1}, execution);
    free_script_module(&module);
    out.symbols = debug_symbols(read_bytes(path));
    return out;
}

// Compiles a program and runs its SUB Main(), on behalf of the window when
// one is given.
inline Outcome run_main(const testing_support::TempDir& dir, const std::string& source, HWND window = 0)
{
    return run_main_of(
        compile_script(dir, "RUN", "DECLARE SUB Main()\nSUB Main()\n" + source + "\nEND SUB\n", true), window);
}

} // namespace script_test
