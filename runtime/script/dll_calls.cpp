// Calls of script-declared DLL procedures.
//
// The entry of a procedure gives its library and name ("USER.EXE
// GetTickCount": split at the last blank), its result type, its convention
// (1 LIBC, else LIB) and the type and by-reference flag of each parameter.
// The arguments are popped last first and marshalled by this table of kinds;
// the procedure is then called through the layer's call_procedure with
// exactly the declared list. Whatever keeps the call from being made (no
// library, no such procedure, an argument list above 56 words, strings by
// value above the 2,048-byte scratch block, no reference for a record) makes
// no call and pushes the default result, 0.0 or the empty string, so the
// script goes on. A module whose code or table breaks the rules (a missing
// table, a procedure beyond it, an address outside the data area) ends the
// run with the reason, and so does a procedure that a protection fault
// stopped (it used an address that names no memory).
//
// Every address a procedure receives lies in a global block (the data area,
// or the scratch block of the strings passed by value), so a procedure that
// fills a buffer can learn how much room the block leaves it.
#include "script/dll_calls.h"

#include "script/reference_stack.h"
#include "script/script_module.h"
#include "script/interpreter.h"
#include "forms/forms.h"
#include "windows.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Result types of a procedure entry.
enum class DllResult : int16_t { None = 0, Long = 1, String = 2, Double = 3, Word = 10 };

// Parameter types of a procedure entry.
constexpr int16_t record_parameter = 9;

struct ParameterRule {
    int16_t type;
    ProcKind kind;    // passed by value
    BYTE words;       // 16-bit words of the value on a 16-bit stack
    BYTE width;       // bytes of a variable of the type, for references
};

constexpr ParameterRule parameter_rules[] = {
    {1, ProcKind::Long, 2, 4},
    {2, ProcKind::Pointer, 2, 1},  // a string: its variable's first byte at least
    {3, ProcKind::Double, 4, 8},
    {10, ProcKind::Word, 1, 2},
};

constexpr int max_argument_words = 56;
constexpr DWORD scratch_bytes = 2048;
constexpr BYTE libc_kind = 1;

struct LoadedLibrary {
    std::string name;
    HINSTANCE module;
    std::string file;  // the module's file when it was loaded
};
std::vector<LoadedLibrary> s_libraries;

const ParameterRule* rule_of(int16_t type)
{
    for (const ParameterRule& rule : parameter_rules)
        if (rule.type == type)
            return &rule;
    return nullptr;
}

// The data area that references point into.
struct DataArea {
    BYTE* bytes;
    DWORD size;
};

// The arguments of one call, in declared order once collected.
struct ArgumentList {
    ProcValue values[16];
    int count = 0;
    int words = 0;
    bool callable = true;  // false: a reason not to call was met
    // The scratch block of the strings passed by value, made by the first.
    HGLOBAL scratch_block = 0;
    char* scratch = nullptr;
    DWORD scratch_used = 0;

    ArgumentList() = default;
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;
    ~ArgumentList()
    {
        if (scratch)
            GlobalUnlock(scratch_block);
        if (scratch_block)
            GlobalFree(scratch_block);
    }
};

// The scratch block locked; false when it cannot be made.
bool has_scratch(ArgumentList* list)
{
    if (list->scratch)
        return true;
    if (!list->scratch_block)
        list->scratch_block = GlobalAlloc(GMEM_MOVEABLE, scratch_bytes);
    list->scratch = list->scratch_block ? static_cast<char*>(GlobalLock(list->scratch_block)) : nullptr;
    return list->scratch != nullptr;
}

bool stack_empty(ScriptRun* run)
{
    run->fault = "the value stack holds fewer arguments than the DLL procedure takes";
    return false;
}

bool pointer_into(ScriptRun* run, const DataArea& area, int64_t offset, int64_t width, void** pointer)
{
    if (offset < 0 || width < 0 || offset + width > area.size) {
        run->fault = "a reference argument at " + std::to_string(offset) + " lies outside the data area (" +
                     std::to_string(area.size) + " bytes)";
        return false;
    }
    *pointer = area.bytes + offset;
    return true;
}

// Pops the argument of one parameter into `value`; `present` false when the
// parameter's type passes nothing. false after a fault.
bool pop_argument(ScriptRun* run, const DataArea& area, const ProcParameter& parameter, ArgumentList* list,
                  ProcValue* value, bool* present)
{
    *value = {};
    *present = true;
    if (parameter.type == record_parameter) {
        value->kind = ProcKind::Pointer;
        list->words += 2;
        ReferencePair pair;
        if (!pop_reference(&pair)) {
            list->callable = false;
            return true;
        }
        return pointer_into(run, area, pair.offset, pair.size, &value->pointer);
    }
    const ParameterRule* rule = rule_of(parameter.type);
    if (!rule) {
        *present = false;
        return true;
    }
    if (parameter.by_reference) {
        value->kind = ProcKind::Pointer;
        list->words += 2;
        int32_t offset;
        ScriptValue current;
        if (!vm_pop_long(run->stack, &offset) || !vm_pop_value(run->stack, &current))
            return stack_empty(run);
        return pointer_into(run, area, int64_t{offset} + run->data_base, rule->width, &value->pointer);
    }
    value->kind = rule->kind;
    list->words += rule->words;
    switch (rule->kind) {
    case ProcKind::Long:
    case ProcKind::Word: {
        int32_t n;
        if (!vm_pop_long(run->stack, &n))
            return stack_empty(run);
        value->dword = static_cast<DWORD>(n);
        value->word = static_cast<WORD>(n);
        return true;
    }
    case ProcKind::Double: {
        BYTE number[8];
        char type;
        if (!vm_pop_number(run->stack, number, &type))
            return stack_empty(run);
        value->real = number_as_double(number, type);
        return true;
    }
    case ProcKind::Pointer: {
        ScriptValue text;
        if (!vm_pop_value(run->stack, &text))
            return stack_empty(run);
        DWORD length = static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(text.payload), text.length));
        if (list->scratch_used + length + 1 > scratch_bytes || !has_scratch(list)) {
            list->callable = false;
            return true;
        }
        char* copy = list->scratch + list->scratch_used;
        std::memcpy(copy, text.payload, length);
        copy[length] = 0;
        list->scratch_used += length + 1;
        value->pointer = copy;
        return true;
    }
    case ProcKind::None: break;
    }
    return true;
}

// Collects the arguments from the last parameter to the first.
bool collect_arguments(ScriptRun* run, const DataArea& area, const ProcEntry& entry, ArgumentList* list)
{
    ProcValue collected[16];
    bool present[16];
    for (int i = entry.parameter_count - 1; i >= 0; --i)
        if (!pop_argument(run, area, entry.parameters[i], list, &collected[i], &present[i]))
            return false;
    for (int i = 0; i < entry.parameter_count; ++i)
        if (present[i])
            list->values[list->count++] = collected[i];
    if (list->words > max_argument_words)
        list->callable = false;
    return true;
}

std::string module_file(HINSTANCE module)
{
    char file[260];
    int length = GetModuleFileName(module, file, sizeof file);
    return length > 0 ? std::string(file, static_cast<size_t>(length)) : std::string();
}

// The library of that name, loaded by its first call. The script may have
// freed it meanwhile (FreeLibrary of a handle that LoadLibrary gave it, once
// too often), and its handle may name another library since: such an entry
// holds nothing any more and the library is loaded again.
HINSTANCE library_named(const std::string& name)
{
    for (auto library = s_libraries.begin(); library != s_libraries.end(); ++library) {
        if (library->name != name)
            continue;
        if (GetModuleUsage(library->module) > 0 && module_file(library->module) == library->file)
            return library->module;
        s_libraries.erase(library);
        break;
    }
    HINSTANCE module = load_dll(name.c_str());
    if (module)
        s_libraries.push_back({name, module, module_file(module)});
    return module;
}

// The library and the procedure name of a declaration text; false when it
// names no procedure.
bool declared_names(const ProcEntry& entry, std::string* library, std::string* name)
{
    std::string text(entry.text, strnlen(entry.text, sizeof entry.text));
    size_t blank = text.rfind(' ');
    if (blank == std::string::npos)
        return false;
    *name = text.substr(blank + 1);
    size_t library_end = text.find_last_not_of(' ', blank);
    *library = library_end == std::string::npos ? "" : text.substr(0, library_end + 1);
    if (entry.library_kind == libc_kind)
        name->insert(0, "_");
    return !library->empty() && !name->empty();
}

// Finds and calls the procedure. A protection fault of the procedure ends
// the run with a fault naming it.
ProcCall call_declared(ScriptRun* run, const ProcEntry& entry, const ArgumentList& list, ProcKind result_kind,
                       ProcValue* result)
{
    std::string library, name;
    if (!declared_names(entry, &library, &name))
        return ProcCall::NotMade;
    HINSTANCE module = library_named(library);
    FARPROC proc = module ? GetProcAddress(module, name.c_str()) : nullptr;
    if (!proc)
        return ProcCall::NotMade;
    ProcCall call = call_procedure(proc, list.values, list.count, result_kind, result);
    if (call == ProcCall::Faulted)
        run->fault = "protection fault in " + name + " of " + library +
                     ": the procedure used an address that names no memory (a number declared where it takes "
                     "an address)";
    return call;
}

bool result_kind_of(int16_t type, ProcKind* kind)
{
    switch (static_cast<DllResult>(type)) {
    case DllResult::None: *kind = ProcKind::None; return true;
    case DllResult::Long: *kind = ProcKind::Long; return true;
    case DllResult::String: *kind = ProcKind::Pointer; return true;
    case DllResult::Double: *kind = ProcKind::Double; return true;
    case DllResult::Word: *kind = ProcKind::Word; return true;
    }
    return false;
}

bool push_result(ScriptRun* run, ProcKind kind, bool called, const ProcValue& result)
{
    bool pushed = true;
    switch (kind) {
    case ProcKind::None: break;
    case ProcKind::Word: pushed = vm_push_double(run->stack, called ? result.word : 0.0); break;
    case ProcKind::Long: pushed = vm_push_double(run->stack, called ? result.dword : 0.0); break;
    case ProcKind::Double: pushed = vm_push_double(run->stack, called ? result.real : 0.0); break;
    case ProcKind::Pointer: {
        // A procedure declared with a text result that gives no readable
        // text (a number, a pointer to freed memory) gives the empty string.
        const auto* returned = static_cast<const char*>(result.pointer);
        bool readable = called && returned && !IsBadStringPtr(returned, max_script_string + 1);
        const char* text = readable ? returned : "";
        pushed = vm_push_string(run->stack, text, strnlen(text, max_script_string));
        break;
    }
    }
    if (!pushed)
        run->fault = "the value stack is full";
    return pushed;
}

} // namespace

HINSTANCE load_dll(const char* file_name)
{
    HINSTANCE module = LoadLibrary(file_name);
    return module < 32 ? 0 : module;
}

void free_dll(HINSTANCE module)
{
    if (module)
        FreeLibrary(module);
}

void free_dll_libraries()
{
    for (const LoadedLibrary& library : s_libraries)
        free_dll(library.module);
    s_libraries.clear();
}

bool call_dll_procedure(ScriptRun* run, WORD procedure)
{
    DataArea area = run->variables ? DataArea{run->variables, run->variables_size}
                                   : DataArea{run->constants, run->constants_size};
    ProcEntry entry;
    {
        LockedBlock<const BYTE> table(run->procedures);
        DWORD at = DWORD{procedure} * sizeof(ProcEntry);
        if (!area.bytes || !table || at + sizeof(ProcEntry) > script_block_size(run->procedures)) {
            run->fault = "there is no data area or no DLL procedure " + std::to_string(procedure);
            return false;
        }
        std::memcpy(&entry, table.get() + at, sizeof entry);
    }
    ProcKind result_kind;
    if (entry.parameter_count > 16 || !result_kind_of(entry.result_type, &result_kind)) {
        run->fault = "DLL procedure " + std::to_string(procedure) + " has " + std::to_string(entry.parameter_count) +
                     " parameters and result type " + std::to_string(entry.result_type);
        return false;
    }
    ArgumentList list;
    if (!collect_arguments(run, area, entry, &list))
        return false;
    ProcValue result{};
    ProcCall call = list.callable ? call_declared(run, entry, list, result_kind, &result) : ProcCall::NotMade;
    if (call == ProcCall::Faulted)
        return false;
    return push_result(run, result_kind, call == ProcCall::Made, result);
}
