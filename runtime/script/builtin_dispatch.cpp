// The dispatcher of built-in functions: arguments popped by their letters,
// one result pushed by its type.
#include "script/builtin_dispatch.h"

#include "shell/shell.h"

#include <cstring>

WORD data_display_enabled = 1;

namespace {

bool stack_fault(ScriptRun* run, const BuiltinFunction& function, const char* what)
{
    run->fault = std::string(what) + " for the built-in function " + std::string(function.name) + " (" +
                 std::to_string(function.code) + ")";
    return false;
}

// The character of a C argument: a string's first character, an integer's
// code (above 255: 0, a negative one keeps its low byte), a real truncated
// (above 255.0: 0).
int32_t character_of(const BYTE payload[8], char type)
{
    if (type == 'C')
        return payload[0];
    int32_t code = number_as_long(payload, type);
    if (type == 'D' && number_as_double(payload, type) > 255.0)
        return 0;
    return code > 255 ? 0 : code & 0xFF;
}

// Pops the top entry's payload, as it stands, into a zero-filled 256-byte
// text buffer: an integer arrives as its 4 bytes.
bool pop_text(BuiltinCall* call, char* text)
{
    ValueStack* stack = call->run->stack;
    if (stack->count == 0)
        return false;
    WORD length = vm_length_at(stack, 0);
    WORD copied = length < builtin_text_slot ? length : builtin_text_slot - 1;
    std::memcpy(text, vm_payload_at(stack, 0), copied);
    vm_drop_entry(stack);
    ptrdiff_t at = text - call->run->builtin_work;
    if (at >= 0 && at < builtin_work_block_bytes) {
        WORD& written = call->run->builtin_work_written[at / builtin_text_slot];
        written = copied > written ? copied : written;
    }
    return true;
}

bool pop_argument(BuiltinCall* call, char letter, int index, char** next_text)
{
    ValueStack* stack = call->run->stack;
    BuiltinArgument& argument = call->arguments[index];
    argument = {};
    BYTE payload[8];
    char type;
    switch (letter) {
    case 'A': return true;
    case 'V': return pop_reference(&argument.reference);
    case 'N': return vm_pop_long(stack, &argument.number);
    case 'S':
        argument.text = *next_text;
        return pop_text(call, *next_text);
    case 'X':
        if (!vm_pop_number(stack, payload, &type))
            return false;
        argument.type = type == 'N' ? 'N' : 'D';
        argument.number = number_as_long(payload, type);
        argument.real = number_as_double(payload, type);
        return true;
    case 'C':
        if (!vm_pop_number(stack, payload, &type))
            return false;
        argument.number = character_of(payload, type);
        return true;
    }
    return false;
}

// The text buffers of the string arguments in script order, zero-filled:
// the slots of the work block are, further buffers are cleared here.
void assign_text_buffers(BuiltinCall* call, char* buffers[max_builtin_arguments])
{
    int next = 0;
    std::string_view letters = call->function->arguments;
    char* order[max_builtin_arguments] = {call->slots[0], call->slots[2]};
    for (int i = 2; i < max_builtin_arguments; ++i)
        order[i] = call->extra_texts[i - 2];
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != 'S')
            continue;
        if (next >= 2)
            std::memset(order[next], 0, builtin_text_slot);
        buffers[i] = order[next++];
    }
}

bool pop_arguments(BuiltinCall* call)
{
    std::string_view letters = call->function->arguments;
    char* buffers[max_builtin_arguments] = {};
    assign_text_buffers(call, buffers);
    for (size_t i = letters.size(); i-- > 0;) {
        if (!pop_argument(call, letters[i], static_cast<int>(i), &buffers[i]))
            return false;
    }
    return true;
}

bool push_result(BuiltinCall* call)
{
    ValueStack* stack = call->run->stack;
    switch (call->result.kind) {
    case ResultKind::Text: return vm_push_string(stack, call->slots[1], strnlen(call->slots[1], builtin_text_slot - 1));
    case ResultKind::Real: return vm_push_double(stack, call->result.real);
    case ResultKind::Number: return vm_push_long(stack, call->result.number);
    }
    return false;
}

} // namespace

void builtin_not_available(BuiltinCall* call)
{
    const BuiltinFunction& function = *call->function;
    report_not_available(call->run->window, ("The function " + std::string(function.name)).c_str());
    if (function.result == 'S')
        text_result(call)[0] = '\0';
    else if (function.result == 'R')
        set_real_result(call, 0.0);
    else
        set_number_result(call, 0);
}

namespace {

bool dispatch(BuiltinCall* call, WORD code)
{
    call->function = find_builtin_function(code);
    // SetCurrentForm is the interpreter's own (call_function).
    if (call->function == nullptr || code == code_of(BuiltinCode::SetCurrentForm)) {
        call->function = nullptr;
        if (push_result(call))
            return true;
        call->run->fault = "no room on the stack for the result of the built-in function " + std::to_string(code);
        return false;
    }
    if (!pop_arguments(call))
        return stack_fault(call->run, *call->function, "the stack holds too few arguments");
    BuiltinImplementation implementation = find_builtin_implementation(code);
    if (implementation)
        implementation(call);
    else
        builtin_not_available(call);
    return push_result(call) || stack_fault(call->run, *call->function, "no room on the stack for the result");
}

} // namespace

void set_number_result(BuiltinCall* call, int32_t value)
{
    call->result.kind = ResultKind::Number;
    call->result.number = value;
}

void set_real_result(BuiltinCall* call, double value)
{
    call->result.kind = ResultKind::Real;
    call->result.real = value;
}

char* text_result(BuiltinCall* call)
{
    call->result.kind = ResultKind::Text;
    call->run->builtin_work_written[1] = builtin_text_slot;
    return call->slots[1];
}

char* scratch_slot(BuiltinCall* call, int slot)
{
    call->run->builtin_work_written[slot] = builtin_text_slot;
    return call->slots[slot];
}

bool call_builtin_function(ScriptRun* run, WORD code)
{
    // The run's work block is cleared where the calls before may have
    // written: the argument texts they took, the result slot of those that
    // asked for it and the slots taken as buffers. Built-ins reach the slots
    // only through those. The buffers of further string arguments, and each
    // argument, are cleared when they are taken.
    char* work = run->builtin_work;
    BuiltinCall call;
    call.run = run;
    call.function = nullptr;
    for (int slot = 0; slot < 3; ++slot) {
        call.slots[slot] = work + slot * builtin_text_slot;
        std::memset(call.slots[slot], 0, run->builtin_work_written[slot]);
        run->builtin_work_written[slot] = 0;
    }
    call.result = {};
    return dispatch(&call, code);
}
