// The entry into the script engine (see script_invocation.h): choosing the
// module, finding the procedure, preparing the value stack and running the
// interpreter; and opcode 26, which nests a run of another module's
// procedure on the caller's value stack.
//
// A run that faults ends with one message: a call of another module passes
// its fault up to the caller's run, whose run ends too, so the outermost run
// shows it, its middle left out when it is long; a fault met while that
// box is open is not shown in a second one. Runs nest at most max_run_depth deep: each nested run takes
// room on the program's own stack, and runs can nest without end where a
// script makes its own form run it again (a message it sends, a modal wait
// in which its timer ticks). A run nested deeper is not made, as when its
// procedure is missing; a call of another module that would nest deeper is
// a fault, since calls of other modules nested without end would not even
// fill the value stack (a procedure's prologue takes its return marker off
// it). A call whose declaration
// gives another number of arguments than the procedure takes is a fault and
// runs nothing: the callee would take the caller's values below them (the
// return marker among them) for its own, and return into its own code.
#include "script/script_invocation.h"

#include "script/script_messages.h"
#include "script/debugger_link.h"
#include "script/reference_stack.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int max_run_depth = 100;
constexpr int32_t return_marker = -1;
constexpr int module_name_size = 128;

int s_run_depth = 0;

// What a run executes: the module's blocks and the name messages give it.
struct Sections {
    ScriptModule module;
    std::string name;
};

// One call of run_script_procedure.
struct Invocation {
    HWND form_window;
    int object_index;
    WORD event;
    const char* text1;
    const char* text2;
    const char* procedure_name;
    int own_script;
    const char* module_name;
    int declared_arguments = -1;  // a call of another module: its declaration's count
    const ScriptRun* caller = nullptr;  // a call of another module: the run that made it
};

// How a run ended, for the caller of another module's procedure.
struct RunEnd {
    std::string fault;
    bool ended_by_command = false;
};

// The compiler keeps the first 20 characters of a longer name, and its type
// mark after them.
constexpr size_t kept_name_letters = 20;

bool is_name_character(char c)
{
    return c == '_' || IsCharAlphaNumeric(c);
}

// A name as event entries hold it: blanks (and, for object names, dots)
// made "_", and a name the compiler would cut, cut as it cuts it, so that a
// longer object or procedure name finds the procedure its author wrote for
// it. Any other name is kept whole: one longer than an entry can hold
// matches none.
std::string entry_name_of(const char* name, bool dots_too)
{
    std::string out = name ? name : "";
    for (char& c : out) {
        if (c == ' ' || (dots_too && c == '.'))
            c = '_';
    }
    size_t letters = 0;
    while (letters < out.size() && is_name_character(out[letters]))
        ++letters;
    bool mark = letters + 1 == out.size() && (out.back() == '#' || out.back() == '$' || out.back() == '%');
    if (letters > kept_name_letters && (letters == out.size() || mark))
        out.erase(kept_name_letters, letters - kept_name_letters);
    return out;
}

int find_entry(HGLOBAL events, const std::string& name, int* argument_count)
{
    *argument_count = 0;
    LockedBlock<const BYTE> table(events);
    if (!table || name.empty())
        return -1;
    DWORD count = script_block_size(events) / sizeof(EventEntry);
    for (DWORD i = 0; i < count; ++i) {
        EventEntry entry;
        std::memcpy(&entry, table.get() + i * sizeof entry, sizeof entry);
        char held[sizeof entry.name + 1] = {};
        std::memcpy(held, entry.name, sizeof entry.name);
        if (lstrcmpi(held, name.c_str()) == 0) {
            *argument_count = entry.parameter_count;
            return entry.entry;
        }
    }
    return -1;
}

// The name of the object at the index of the form window's record; empty
// when there is none.
std::string object_name(HWND form_window, int index)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index >= form->object_count)
        return {};
    const char* name = heap_text(form_objects(form.get())[index].name);
    return name ? name : "";
}

// The module file of a form: its file name with the last four characters
// (its extension) replaced by ".ZNX".
std::string module_file_of(const std::string& form_file)
{
    std::string base = form_file.size() >= 4 ? form_file.substr(0, form_file.size() - 4) : form_file;
    return base + ".ZNX";
}

// The state block keeps a module's blocks in the order code, constants,
// variables, events, procedures.
ScriptModule module_of(const HGLOBAL blocks[MODULE_BLOCK_COUNT], WORD data_base)
{
    return {blocks[1], blocks[2], blocks[0], blocks[3], blocks[4], data_base};
}

void keep_module(HGLOBAL blocks[MODULE_BLOCK_COUNT], const ScriptModule& module)
{
    const HGLOBAL kept[MODULE_BLOCK_COUNT] = {module.code, module.constants, module.variables, module.events,
                                              module.procedures};
    std::copy(kept, kept + MODULE_BLOCK_COUNT, blocks);
}

// The form's own script or the image compiled into it, loaded into the form
// window's state on first use. The own script's variables area stays locked
// while the window exists (the window unlocks it before freeing it).
bool form_sections(HWND form_window, int own_script, Sections* sections)
{
    LockedBlock<FormWindowState> state(form_state_block(form_window));
    if (!state)
        return false;
    std::string form_file(state->window_file_name, strnlen(state->window_file_name, sizeof state->window_file_name));
    std::string module_file = module_file_of(form_file);
    HGLOBAL* blocks = own_script ? state->own_module : state->embedded_module;
    if (!blocks[0]) {
        ScriptModule loaded;
        if (!(own_script ? read_znx_file(module_file.c_str(), &loaded) : read_znx_image(form_window, &loaded)))
            return false;
        keep_module(blocks, loaded);
        if (own_script) {
            state->module_data_base = loaded.data_base;
            if (loaded.variables)
                GlobalLock(loaded.variables);
        }
    }
    sections->module = module_of(blocks, own_script ? state->module_data_base : 0);
    sections->name = own_script && debug_mode ? module_file : form_file;
    return true;
}

bool module_sections(const char* module_name, Sections* sections)
{
    int index = find_script_module(module_name);
    if (index < 0)
        index = load_script_module(module_name);
    if (index < 0 || !get_script_module(index, &sections->module))
        return false;
    sections->name = module_name;
    return true;
}

bool push_arguments(ValueStack* stack, const Invocation& call, int argument_count)
{
    auto text = [](const char* t) { return t ? t : ""; };
    if (!vm_push_long(stack, return_marker))
        return false;
    if (argument_count >= 1 && !vm_push_long(stack, call.event))
        return false;
    if (argument_count >= 2 && !vm_push_string(stack, text(call.text1), std::strlen(text(call.text1))))
        return false;
    return argument_count < 3 || vm_push_string(stack, text(call.text2), std::strlen(text(call.text2)));
}

// A fault that passed up through many calls of other modules names each of
// them; the box shows its start (where the run began) and its end (the
// innermost calls and the reason), so that it fits on the screen and the
// reason is in view.
constexpr size_t shown_fault_start = 200;
constexpr size_t shown_fault_end = 400;
constexpr const char* fault_gap = " ... ";

std::string shown_fault_text(const std::string& fault)
{
    if (fault.size() <= shown_fault_start + shown_fault_end + std::strlen(fault_gap))
        return fault;
    size_t start = fault.rfind(' ', shown_fault_start);
    size_t end = fault.find(' ', fault.size() - shown_fault_end);
    if (start == std::string::npos || start == 0)
        start = shown_fault_start;
    end = end == std::string::npos ? fault.size() - shown_fault_end : end + 1;
    return fault.substr(0, start) + fault_gap + fault.substr(end);
}

// One fault box at a time: the box's own message loop runs the form's
// events, and a procedure that faults at every timer tick would open a box
// inside the box without end. A fault met while a box is open goes to
// standard error instead.
bool s_fault_box_open = false;

void show_fault(const std::string& fault)
{
    char caption[81];
    load_message_text(0, message_caption, caption, sizeof caption);
    if (s_fault_box_open) {
        std::fprintf(stderr, "%s: %s\n", caption, fault.c_str());
        return;
    }
    s_fault_box_open = true;
    MessageBox(0, shown_fault_text(fault).c_str(), caption, MB_OK | MB_ICONHAND | MB_TASKMODAL);
    s_fault_box_open = false;
}

// Runs the call on the caller's stack (a call of another module) or on a
// stack of its own; a `nested` run ends as one for the debugger. 1 when
// the procedure ran.
int run_call(const Invocation& call, ValueStack* caller_stack, RunEnd* end, bool nested)
{
    Sections sections{};
    bool loaded = call.module_name ? module_sections(call.module_name, &sections)
                                   : form_sections(call.form_window, call.own_script, &sections);
    if (!loaded)
        return 0;
    int argument_count = 0;
    int entry = call.own_script && !call.procedure_name
                    ? find_object_event_proc(call.form_window, call.object_index, sections.module.events,
                                             &argument_count)
                    : find_named_proc(call.procedure_name, sections.module.events, &argument_count);
    if (entry <= 0 || s_run_depth >= max_run_depth)
        return 0;
    if (call.declared_arguments >= 0 && call.declared_arguments != argument_count) {
        end->fault = "the procedure takes " + std::to_string(argument_count) + " arguments; the call gives " +
                     std::to_string(call.declared_arguments);
        return 0;
    }

    HGLOBAL block = 0;
    ValueStack own_stack;
    ValueStack* stack = caller_stack;
    if (!stack) {
        block = GlobalAlloc(GHND, value_stack_bytes);
        BYTE* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
        if (!bytes) {
            if (block)
                GlobalFree(block);
            return 0;
        }
        vm_reset_stack(&own_stack, bytes);
        stack = &own_stack;
        push_arguments(stack, call, argument_count);
    }
    ScriptRun run;
    int ran = 0;
    ++s_run_depth;
    if (open_script_run(&run, sections.module, sections.name, stack, call.form_window, call.object_index)) {
        run.index = entry;
        run.caller = call.caller;
        if (debug_mode)
            debugger_run_begins(&run);
        run_script_code(&run);
        if (debug_mode)
            debugger_run_ends(&run, nested);
        close_script_run(&run, sections.module);
        end->fault = run.fault;
        end->ended_by_command = run.ended_by_command;
        ran = 1;
    }
    --s_run_depth;
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return ran;
}

// In debug mode a call that arrives while a debugged script runs waits in the
// debugger's queue; a queued call counts as run.
int invoke(const Invocation& call, ValueStack* caller_stack, RunEnd* end)
{
    if (!debug_mode)
        return run_call(call, caller_stack, end, false);
    DebugAdmission admission = debugger_admit_call(call.form_window, call.object_index, call.event, call.text1,
                                                   call.text2, call.procedure_name, call.own_script);
    switch (admission) {
    case DebugAdmission::queued: return 1;
    case DebugAdmission::refused: return 0;
    case DebugAdmission::run:
    case DebugAdmission::replay: break;
    }
    int ran = run_call(call, caller_stack, end, admission == DebugAdmission::replay);
    debugger_run_closed();
    return ran;
}

// A call of a module that is not there does nothing, and its caller goes on
// as after a call that returned: the caller pushed the return marker and
// the arguments in order, and after the call takes each argument back
// (the first on top, as a procedure's end pushes its parameters), then a
// FUNCTION's result. So the arguments are turned over, records on the
// reference stack alike, and a SUB's marker goes; a FUNCTION's stays in
// its result's place. Left as it was, each call of a SUB would leave its
// marker behind until the value stack filled, and each argument passed by
// reference would take another's value.
void leave_stack_as_after_a_call(ValueStack* stack, const ProcEntry& declared)
{
    int values = 0, records = 0;
    for (int i = 0; i < std::min<int>(declared.parameter_count, std::size(declared.parameters)); ++i)
        ++(declared.parameters[i].type == static_cast<int16_t>(ValueType::Record) ? records : values);
    if (stack->count < values + 1)
        return;
    ScriptValue arguments[std::size(declared.parameters)];
    for (int i = 0; i < values; ++i)
        vm_pop_value(stack, &arguments[i]);
    if (declared.result_type == 0 && vm_type_at(stack, 0) == 'N') {
        int32_t below;
        std::memcpy(&below, vm_payload_at(stack, 0), 4);
        if (below == return_marker)
            vm_drop_entry(stack);
    }
    for (int i = 0; i < values; ++i)
        vm_push_value(stack, arguments[i].payload, arguments[i].length, arguments[i].type);
    ReferencePair pairs[std::size(declared.parameters)];
    int taken = 0;
    while (taken < records && pop_reference(&pairs[taken]))
        ++taken;
    for (int i = 0; i < taken; ++i)
        push_reference(pairs[i].offset, pairs[i].size);
}

} // namespace

int find_object_event_proc(HWND form_window, int object_index, HGLOBAL events, int* argument_count)
{
    *argument_count = 0;
    auto index = static_cast<int16_t>(object_index);
    std::string name;
    if (index == timer_event_object)
        name = "TimerEvent";
    else if (index == key_event_object)
        name = "KeyBEvent";
    else if (index >= 0)
        name = object_name(form_window, index);
    return find_entry(events, entry_name_of(name.c_str(), true), argument_count);
}

int find_named_proc(const char* procedure_name, HGLOBAL events, int* argument_count)
{
    return find_entry(events, entry_name_of(procedure_name, false), argument_count);
}

int run_script_procedure(HWND form_window, int object_index, WORD event, const char* text1, const char* text2,
                         const char* procedure_name, int own_script, const char* module_name,
                         ValueStack* caller_stack)
{
    Invocation call{form_window, object_index, event, text1, text2, procedure_name, own_script, module_name};
    RunEnd end;
    int ran = invoke(call, caller_stack, &end);
    if (!end.fault.empty())
        show_fault(end.fault);
    return ran;
}

bool call_extern_procedure(ScriptRun* run, WORD procedure)
{
    char text[sizeof(ProcEntry::text) + 1] = {};
    ProcEntry declared;
    {
        LockedBlock<const BYTE> table(run->procedures);
        DWORD at = DWORD{procedure} * sizeof(ProcEntry);
        if (!table || at + sizeof(ProcEntry) > script_block_size(run->procedures)) {
            run->fault = "there is no procedure " + std::to_string(procedure);
            return false;
        }
        std::memcpy(&declared, table.get() + at, sizeof declared);
        std::memcpy(text, declared.text, sizeof declared.text);
    }
    char* at_sign = std::strchr(text, '@');
    if (!at_sign)
        return true;
    *at_sign = 0;
    char module[module_name_size] = {};
    std::strncpy(module, at_sign + 1, sizeof module - 1);
    if (!*module || !resolve_member_name(module, sizeof module)) {
        leave_stack_as_after_a_call(run->stack, declared);
        return true;
    }
    if (s_run_depth >= max_run_depth) {
        run->fault = "calls of other modules nest more than " + std::to_string(max_run_depth) + " deep";
        return false;
    }
    // In debug mode the called module runs inside the held run, not as a
    // call of its own: it is not queued, its end is a nested one, and the
    // step mode the debugger chose in it holds on in the caller, which
    // then takes its own line table back.
    bool debugged = debug_mode != 0;
    Invocation call{run->window, run->object, 0, nullptr, nullptr, text, 1, module, declared.parameter_count, run};
    RunEnd end;
    run_call(call, run->stack, &end, debugged);
    if (debugged && debug_mode)
        debugger_back_from_module(run);
    if (!end.fault.empty()) {
        run->fault = "in " + std::string(text) + "@" + module + ": " + end.fault;
        return false;
    }
    if (end.ended_by_command) {
        run->ended_by_command = true;
        run->index = -1;
    }
    return true;
}
