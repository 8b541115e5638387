// The instruction loop (see interpreter.h): one switch on the opcode with
// short cases; addressing, faults and conversions are out of line.
#include "script/interpreter.h"

#include "script/fast_code.h"
#include "script/operators.h"
#include "script/reference_stack.h"
#include "script/script_invocation.h"
#include "script/builtin_dispatch.h"
#include "script/call_chain.h"
#include "script/control_guard.h"
#include "script/debugger_link.h"
#include "script/dll_calls.h"
#include "ferrovat/builtin_table.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "windows.h"

#include <cstring>

// Carries a script through its instructions by way of a ScriptRun, which holds the locked code and
// data areas, the value stack, the next index and the fault text. open_script_run must fill it
// before run_script_code loops, and close_script_run unlocks the areas afterwards. Each
// interpreted step fetches an instruction, advances the index and passes it to execute, whose
// helpers check operands and move values between areas and stack. A false result is a fault; an
// index of -1 with a true result is an ordinary end. The push kind kept here is shared by all
// runs.
BYTE last_push_kind = 0;
BYTE last_push_immediate = 0;

namespace {

// A return index with this value in its low 16 bits ends the run instead of naming an instruction;
// a pushed -1 gives it.
constexpr WORD return_marker = 0xFFFF;

// The data area an instruction addresses and the offset it uses.
struct Operand {
    // Null when the module has no such block; at() then reports a fault instead of reading.
    BYTE* area;
    DWORD size;
    DWORD offset;
};

// Returns false so that a helper can report and leave in one statement. The text is only the
// reason; instruction_failed puts module, instruction and opcode in front of it.
bool fail(ScriptRun* run, const std::string& why)
{
    run->fault = why;
    return false;
}

bool stack_full(ScriptRun* run)
{
    return fail(run, "the value stack is full");
}

bool stack_empty(ScriptRun* run)
{
    return fail(run, "the value stack is empty");
}

const char* area_name(const ScriptRun* run, const BYTE* area)
{
    return area == run->variables && run->variables ? "variables area" : "constants area";
}

// The area of the instruction's flags and its operand, the indirect cell
// resolved; false when the cell lies outside the area.
bool resolve(ScriptRun* run, const Instruction& ins, Operand* out)
{
    bool variables = addresses_variables(ins.aux);
    *out = {variables ? run->variables : run->constants, variables ? run->variables_size : run->constants_size,
            ins.operand};
    if (is_indirect(ins.aux)) {
        // The check asks for four bytes of room, though only the low two are read as the cell.
        if (!out->area || out->offset + 4 > out->size)
            return fail(run, "the indirect cell at " + std::to_string(out->offset) + " lies outside the " +
                                 area_name(run, out->area));
        WORD cell;
        std::memcpy(&cell, out->area + out->offset, 2);
        // The cell holds an offset relative to data_base: a cell of 40 with a base of 1000
        // addresses 1040. The result is not checked here, so every use has to go through at().
        out->offset = DWORD{cell} + run->data_base;
    }
    return true;
}

// The `width` bytes at the operand, or nullptr after a fault.
BYTE* at(ScriptRun* run, const Operand& operand, DWORD width)
{
    // Comparing with the remaining room avoids a sum that could wrap. In an area of 100 bytes,
    // offset 98 with width 4 fails as 4 > 2, while offset 100 with width 0 passes.
    if (!operand.area || operand.offset > operand.size || width > operand.size - operand.offset) {
        fail(run, "address " + std::to_string(operand.offset) + " of width " + std::to_string(width) +
                      " lies outside the " + area_name(run, operand.area) + " (" + std::to_string(operand.size) +
                      " bytes)");
        return nullptr;
    }
    return operand.area + operand.offset;
}

bool jump_to(ScriptRun* run, DWORD target)
{
    if (target >= run->code_count)
        return fail(run, "the jump to instruction " + std::to_string(target) + " leaves the code (" +
                             std::to_string(run->code_count) + " instructions)");
    // Replaces the index that the step had already advanced; a refused target leaves it as it was,
    // for the fault to end the run.
    run->index = static_cast<int>(target);
    return true;
}

// T sets both the width read and how it widens to a long: a uint8_t of 255 stays 255, an int16_t
// keeps its sign. Only double is pushed as a double.
template <typename T>
bool push_scalar(ScriptRun* run, const Operand& operand, Opcode kind)
{
    const BYTE* p = at(run, operand, sizeof(T));
    if (!p)
        return false;
    // Copied through memcpy because script offsets need not be aligned for T.
    T value;
    std::memcpy(&value, p, sizeof value);
    last_push_kind = static_cast<BYTE>(kind);
    if constexpr (std::is_same_v<T, double>)
        return vm_push_double(run->stack, value) || stack_full(run);
    else
        return vm_push_long(run->stack, static_cast<int32_t>(value)) || stack_full(run);
}

// Pops a number and stores it with the width of T: integers truncated from
// doubles and cut to their width, doubles converted from integers.
template <typename T>
bool store_scalar(ScriptRun* run, const Operand& operand)
{
    BYTE payload[8];
    char type;
    // The number is popped before the address is checked, so a bad address still consumes it.
    if (!vm_pop_number(run->stack, payload, &type))
        return stack_empty(run);
    BYTE* p = at(run, operand, sizeof(T));
    if (!p)
        return false;
    // Narrow types keep only the low bits: 70000 stored as int16_t becomes 70000 - 65536 = 4464.
    T value;
    if constexpr (std::is_same_v<T, double>)
        value = number_as_double(payload, type);
    else
        value = static_cast<T>(static_cast<uint32_t>(number_as_long(payload, type)));
    std::memcpy(p, &value, sizeof value);
    return true;
}

// Works directly in the data area without touching the stack. Integers are raised in unsigned
// arithmetic and wrap at their width: a byte goes from 255 to 0, an int16_t from 32767 to -32768.
template <typename T>
bool increment(ScriptRun* run, const Operand& operand)
{
    BYTE* p = at(run, operand, sizeof(T));
    if (!p)
        return false;
    T value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::is_same_v<T, double>)
        value += 1.0;
    else
        value = static_cast<T>(static_cast<uint32_t>(value) + 1u);
    std::memcpy(p, &value, sizeof value);
    return true;
}

// A string from a data area stops at its NUL, at 255 characters and at the
// end of the area.
bool push_string(ScriptRun* run, const Operand& operand, DWORD limit, Opcode kind)
{
    // Width 0 only asks that the start lies in the area or at its very end; at the end the room is
    // 0 and an empty string is pushed.
    const BYTE* p = at(run, operand, 0);
    if (!p)
        return false;
    DWORD room = operand.size - operand.offset;
    DWORD length = static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(p), std::min(room, limit)));
    last_push_kind = static_cast<BYTE>(kind);
    return vm_push_string(run->stack, reinterpret_cast<const char*>(p), length) || stack_full(run);
}

// The length comes from the stack, not the instruction. Unlike a plain string, the whole declared
// length must lie inside the area, though the pushed text still stops at the first NUL: 20
// declared bytes holding "abc" push three characters.
bool push_fixed_string(ScriptRun* run, const Operand& operand)
{
    int32_t n;
    if (!vm_pop_long(run->stack, &n))
        return stack_empty(run);
    if (n < 0)
        return fail(run, "a fixed-length string of " + std::to_string(n) + " bytes");
    DWORD length = std::min<DWORD>(static_cast<DWORD>(n), max_script_string);
    return at(run, operand, length) && push_string(run, operand, length, Opcode::PUSH_FIXSTR);
}

// Writes the popped text, cut to `limit` characters, and its NUL at the
// operand's address.
bool write_text(ScriptRun* run, const Operand& operand, const ScriptValue& value, DWORD limit)
{
    // An embedded NUL ends the text early, before the limit is applied.
    DWORD length = static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(value.payload), value.length));
    length = std::min(length, limit);
    // The room asked for includes the NUL, so a text that would fit only without it is a fault and
    // nothing is written.
    BYTE* p = at(run, operand, length + 1);
    if (!p)
        return false;
    std::memcpy(p, value.payload, length);
    p[length] = 0;
    return true;
}

bool store_string(ScriptRun* run, const Operand& operand)
{
    ScriptValue value;
    if (!vm_pop_value(run->stack, &value))
        return stack_empty(run);
    // The value's own length as the limit means no cut beyond its NUL.
    return write_text(run, operand, value, value.length);
}

bool store_fixed_string(ScriptRun* run, const Operand& operand)
{
    int32_t n;
    ScriptValue value;
    // The length lies on top of the text, so it has to be popped first.
    if (!vm_pop_long(run->stack, &n) || !vm_pop_value(run->stack, &value))
        return stack_empty(run);
    // A length of zero or less writes nothing, not even a NUL, but both entries are already off
    // the stack.
    if (n <= 0)
        return true;
    // One byte of the declared length is kept for the NUL: a length of 10 stores at most 9
    // characters.
    return write_text(run, operand, value, static_cast<DWORD>(n) - 1);
}

bool push_record(ScriptRun* run, const Operand& operand)
{
    int32_t n;
    if (!vm_pop_long(run->stack, &n))
        return stack_empty(run);
    // Only the offset and length are noted, no bytes are copied. STORE_RECORD reads the record
    // later, so it sees changes made in between, and the range is checked only then.
    push_reference(static_cast<int32_t>(operand.offset), n);
    last_push_kind = static_cast<BYTE>(Opcode::PUSH_RECORD);
    return true;
}

// Copies n bytes from the offset of the top reference pair to the operand,
// both in the area the instruction addresses.
bool store_record(ScriptRun* run, const Operand& operand)
{
    int32_t n;
    ReferencePair pair;
    if (!vm_pop_long(run->stack, &n))
        return stack_empty(run);
    if (!pop_reference(&pair))
        return fail(run, "the reference stack is empty");
    // Tested while still signed, since a negative value cast to DWORD would turn into a huge
    // offset or width.
    if (n < 0 || pair.offset < 0)
        return fail(run, "a record copy of " + std::to_string(n) + " bytes");
    // The pair carries no area, so the source is taken from the area this store addresses.
    Operand source{operand.area, operand.size, static_cast<DWORD>(pair.offset)};
    BYTE* from = at(run, source, static_cast<DWORD>(n));
    BYTE* to = from ? at(run, operand, static_cast<DWORD>(n)) : nullptr;
    if (!to)
        return false;
    // Source and destination share an area and may overlap, which memmove allows.
    std::memmove(to, from, static_cast<size_t>(n));
    return true;
}

bool push_address(ScriptRun* run, const Operand& operand)
{
    BYTE* p = at(run, operand, 0);
    if (!p)
        return false;
    last_push_kind = static_cast<BYTE>(Opcode::PUSH_ADDRESS);
    // The pushed address points into the locked data area itself, so what is written through it
    // changes the script's data.
    return vm_push_long(run->stack, static_cast<int32_t>(native_to_far(p))) || stack_full(run);
}

// CHECK_INDEX: the index on top stays there when it lies within the bounds
// the operand names; outside them the run ends, since the element's offset
// would name other variables' bytes.
bool check_index(ScriptRun* run, const Operand& operand)
{
    const BYTE* p = at(run, operand, sizeof(IndexBounds));
    if (!p)
        return false;
    IndexBounds bounds;
    std::memcpy(&bounds, p, sizeof bounds);
    // The name may fill its field without a NUL, hence the bounded length.
    std::string array(bounds.array, strnlen(bounds.array, sizeof bounds.array));
    if (run->stack->count == 0)
        return stack_empty(run);
    // Read in place rather than popped, because the instructions that follow still need the index.
    char type = vm_type_at(run->stack, 0);
    if (type != 'N' && type != 'D')
        return fail(run, "the index of " + array + " is no number");
    int32_t index = number_as_long(vm_payload_at(run->stack, 0), type);
    // Both bounds are allowed: with 1 TO 10 the indexes 1 and 10 pass and 11 ends the run.
    if (index >= bounds.lower && index <= bounds.upper)
        return true;
    std::string dimension =
        bounds.dimension_count > 1 ? "dimension " + std::to_string(bounds.dimension) + " of " : "";
    return fail(run, "the index " + std::to_string(index) + " of " + dimension + array + " lies outside " +
                         std::to_string(bounds.lower) + " TO " + std::to_string(bounds.upper));
}

bool jump_if_false(ScriptRun* run, WORD target)
{
    BYTE payload[8];
    char type;
    if (!vm_pop_number(run->stack, payload, &type))
        return stack_empty(run);
    uint32_t low;
    std::memcpy(&low, payload, 4);
    // A nonzero word falls through to the next instruction, which the index already names; zero
    // takes the jump, which can still fail on its target.
    return low != 0 || jump_to(run, target);
}

bool jump(ScriptRun* run, const Instruction& ins)
{
    if (!jump_to(run, ins.operand))
        return false;
    // A refusal here is no fault: the run ends quietly, with true and index -1.
    if (!enter_control_proc(run, ins.operand)) {
        run->index = -1;
        return true;
    }
    // Only a jump marked as a local call enters a procedure; a plain jump is done at this point.
    // The call passes run->executed, the index of the calling instruction, and when entry fails
    // the result is that of refuse_called_procedure.
    return ins.aux != static_cast<BYTE>(OperandArea::LocalCall) ||
           try_enter_called_procedure(run, ins.operand, run->executed) || refuse_called_procedure(run, ins.operand);
}

bool return_from(ScriptRun* run)
{
    // Both records are left before the return index is popped, so they are closed even when the
    // stack turns out empty.
    leave_control_proc(run);
    leave_called_procedure(run);
    int32_t index;
    if (!vm_pop_long(run->stack, &index))
        return stack_empty(run);
    // Return indexes are 16 bits wide, so 65535 cannot be returned to.
    WORD word = static_cast<WORD>(index);
    if (word == return_marker) {
        run->index = -1;
        return true;
    }
    return jump_to(run, word);
}

// SetCurrentForm, the built-in function the interpreter carries out itself:
// the context moves to a form window, or back to the run's own window when
// the handle names none.
bool switch_form(ScriptRun* run)
{
    int32_t handle;
    if (!vm_pop_long(run->stack, &handle))
        return stack_empty(run);
    HWND window = static_cast<HWND>(static_cast<WORD>(handle));
    if (handle != 0 && is_script_form_window(window)) {
        run->window = window;
        // The run knows only its own object; any other form becomes the context with object 0.
        run->object = window == run->own_window ? run->own_object : 0;
        return vm_push_long(run->stack, static_cast<WORD>(window)) || stack_full(run);
    }
    run->window = run->own_window;
    run->object = run->own_object;
    // The pushed 0 tells the script that its handle named no form, while a successful switch
    // pushes the window's handle.
    return vm_push_long(run->stack, 0) || stack_full(run);
}

bool call_function(ScriptRun* run, WORD code)
{
    if (code == code_of(BuiltinCode::SetCurrentForm))
        return switch_form(run);
    if (!call_builtin_function(run, code))
        return false;
    // The function may have destroyed a window, so this is checked before another instruction can
    // use it.
    end_run_if_window_gone(run);
    return true;
}

// The operators tested most often, while both operands are "N", are done in
// place on the two top entries.
bool fast_operator(ScriptRun* run, WORD token)
{
    ValueStack* stack = run->stack;
    // False means "not handled" here, not a fault: nothing has been changed, and execute goes on
    // to execute_operator, which must deal with short stacks and other types.
    if (stack->count < 2)
        return false;
    WORD a_at = stack->offsets[stack->count - 2], b_at = stack->offsets[stack->count - 1];
    // The type letter lies 2 bytes into an entry and the value begins at byte 3, directly behind
    // it.
    if (stack->bytes[a_at + 2] != 'N' || stack->bytes[b_at + 2] != 'N')
        return false;
    int32_t a, b;
    std::memcpy(&a, stack->bytes + a_at + 3, 4);
    std::memcpy(&b, stack->bytes + b_at + 3, 4);
    int32_t result;
    switch (static_cast<OperatorCode>(token)) {
    case OperatorCode::LessEqual: result = a <= b; break;
    // Computed unsigned, so overflow wraps instead of being undefined: 2147483647 + 1 gives
    // -2147483648.
    case OperatorCode::Add: result = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); break;
    case OperatorCode::Subtract: result = static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); break;
    case OperatorCode::Multiply: result = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); break;
    default: return false;
    }
    // The result replaces the left operand and the stack shrinks to where the right one began. For
    // 7 - 2, a is 7 and b is 2, and the entry that held 7 now holds 5.
    std::memcpy(stack->bytes + a_at + 3, &result, 4);
    stack->count--;
    stack->top = b_at;
    return true;
}

// One switch: each case that addresses a data area resolves its operand
// itself, so the others pay nothing for it.
bool execute(ScriptRun* run, const Instruction& ins)
{
    if (ins.opcode >= opcode_count)
        return true;  // opcodes above 31 do nothing
    auto opcode = static_cast<Opcode>(ins.opcode);
    Operand operand{};
    auto addressed = [&] { return resolve(run, ins, &operand); };
    switch (opcode) {
    case Opcode::LABEL: return true;
    case Opcode::PUSH_LONG:
        // An immediate carries its value in the operand, so no area is resolved and no address can
        // be out of range.
        if (ins.aux == immediate_aux) {
            last_push_kind = static_cast<BYTE>(Opcode::PUSH_LONG);
            last_push_immediate = 1;
            return vm_push_long(run->stack, ins.operand) || stack_full(run);
        }
        return addressed() && push_scalar<int32_t>(run, operand, opcode);
    case Opcode::PUSH_REAL: return addressed() && push_scalar<double>(run, operand, opcode);
    case Opcode::PUSH_STRING: return addressed() && push_string(run, operand, max_script_string, opcode);
    case Opcode::PUSH_FIXSTR: return addressed() && push_fixed_string(run, operand);
    case Opcode::PUSH_RECORD: return addressed() && push_record(run, operand);
    case Opcode::STORE_LONG: return addressed() && store_scalar<int32_t>(run, operand);
    case Opcode::STORE_REAL: return addressed() && store_scalar<double>(run, operand);
    case Opcode::STORE_STRING: return addressed() && store_string(run, operand);
    case Opcode::STORE_FIXSTR: return addressed() && store_fixed_string(run, operand);
    case Opcode::STORE_RECORD: return addressed() && store_record(run, operand);
    case Opcode::JUMP: return jump(run, ins);
    case Opcode::JUMP_IF_FALSE: return jump_if_false(run, ins.operand);
    case Opcode::OPERATOR: return fast_operator(run, ins.operand) || execute_operator(run, ins.operand);
    case Opcode::RETURN: return return_from(run);
    case Opcode::CALL_FUNCTION: return call_function(run, ins.operand);
    case Opcode::CALL_COMMAND: return run_command_statement(run, ins.operand);
    case Opcode::STOP: run->index = -1; return true;
    // The drop reports an empty stack with a negative result, which becomes the fault.
    case Opcode::POP: return vm_drop_entry(run->stack) >= 0 || stack_empty(run);
    case Opcode::PUSH_INT: return addressed() && push_scalar<int16_t>(run, operand, opcode);
    case Opcode::STORE_INT: return addressed() && store_scalar<int16_t>(run, operand);
    case Opcode::CALL_DLL:
        if (!call_dll_procedure(run, ins.operand))
            return false;
        end_run_if_window_gone(run);
        return true;
    case Opcode::PUSH_BYTE: return addressed() && push_scalar<uint8_t>(run, operand, opcode);
    case Opcode::STORE_BYTE: return addressed() && store_scalar<uint8_t>(run, operand);
    case Opcode::PUSH_ADDRESS: return addressed() && push_address(run, operand);
    case Opcode::PUSH_SIZE: return vm_push_long(run->stack, ins.operand) || stack_full(run);
    case Opcode::CALL_EXTERN:
        if (!call_extern_procedure(run, ins.operand))
            return false;
        end_run_if_window_gone(run);
        return true;
    case Opcode::INC_LONG: return addressed() && increment<int32_t>(run, operand);
    case Opcode::INC_REAL: return addressed() && increment<double>(run, operand);
    case Opcode::INC_INT: return addressed() && increment<int16_t>(run, operand);
    case Opcode::INC_BYTE: return addressed() && increment<uint8_t>(run, operand);
    case Opcode::CHECK_INDEX: return addressed() && check_index(run, operand);
    }
    return true;
}

} // namespace

int is_script_form_window(HWND window)
{
    char class_name[16] = {};
    // A class name too long for the buffer is cut to 15 characters and so cannot equal either of
    // the six-letter names below.
    if (!IsWindow(window) || !GetClassName(window, class_name, sizeof class_name))
        return 0;
    if (std::strcmp(class_name, "ZneTst") != 0 && std::strcmp(class_name, "ZnsTst") != 0)
        return 0;
    // The class alone is not enough: a window without a form record is refused as well.
    return form_window_record(window) != 0;
}

bool open_script_run(ScriptRun* run, const ScriptModule& module, const std::string& name, ValueStack* stack,
                     HWND window, int object)
{
    run->module_name = name;
    // A count of whole instructions; bytes left over at the end of the block are not counted.
    run->code_count = script_block_size(module.code) / sizeof(Instruction);
    run->constants_size = script_block_size(module.constants);
    run->variables_size = script_block_size(module.variables);
    run->code = module.code ? static_cast<const Instruction*>(GlobalLock(module.code)) : nullptr;
    run->constants = module.constants ? static_cast<BYTE*>(GlobalLock(module.constants)) : nullptr;
    run->variables = module.variables ? static_cast<BYTE*>(GlobalLock(module.variables)) : nullptr;
    run->variables_block = module.variables;
    run->data_base = module.data_base;
    run->procedures = module.procedures;
    run->events = module.events;
    run->stack = stack;
    run->index = 0;
    // No instruction has run yet; step_instruction sets this before each one so that a fault can
    // name it.
    run->executed = -1;
    run->window = run->own_window = window;
    run->object = run->own_object = object;
    run->fault.clear();
    run->ended_by_command = false;
    run->fast.reset();
    run->caller = nullptr;
    // Opened before the locks are checked, because the failure path goes through close_script_run,
    // which closes the chain again.
    open_call_chain(run);
    // Static, so the flag is registered once for the process and not for every run.
    static bool s_is_noting_end_requests = false;
    if (!s_is_noting_end_requests) {
        note_host_end_requests(&host_end_was_asked);
        s_is_noting_end_requests = true;
    }
    // A module may lack any of its blocks; only a block that exists but could not be locked makes
    // the opening fail.
    if ((module.code && !run->code) || (module.constants && !run->constants) ||
        (module.variables && !run->variables)) {
        close_script_run(run, module);
        return false;
    }
    // Comes last, since it receives the run with its areas already locked and its fields filled.
    run->fast = fast_code_for(module, *run);
    return true;
}

// Needs the same module that open_script_run was given, as the handles to unlock come from there.
// The null tests unlock just the areas that were locked, so it also serves a half-opened run, and
// clearing the pointers keeps a second call from unlocking again.
void close_script_run(ScriptRun* run, const ScriptModule& module)
{
    close_call_chain(run);
    if (run->code)
        GlobalUnlock(module.code);
    if (run->constants)
        GlobalUnlock(module.constants);
    if (run->variables)
        GlobalUnlock(module.variables);
    run->code = nullptr;
    run->constants = run->variables = nullptr;
    run->fast.reset();
}

void end_run_if_window_gone(ScriptRun* run)
{
    // A run opened without a window of its own is never ended here.
    if (run->own_window && !IsWindow(run->own_window)) {
        run->index = -1;
        run->ended_by_command = true;
        return;
    }
    // The form that SetCurrentForm made the context has closed since: the
    // context goes back to the run's own form, as a switch to a handle that
    // names no form gives it, before the dead handle can come to name
    // another window.
    if (run->window != run->own_window && !is_script_form_window(run->window)) {
        run->window = run->own_window;
        run->object = run->own_object;
    }
}

namespace {

// Ends the run after a fault of the instruction just executed, naming it.
bool instruction_failed(ScriptRun* run, const Instruction& ins)
{
    // Names run->executed because run->index has already moved on or been changed by a jump. The
    // opcode is tested before it indexes the name table.
    run->fault = run->module_name + ": instruction " + std::to_string(run->executed) + " (" +
                 (ins.opcode < opcode_count ? opcode_names[ins.opcode] : "?") + "): " + run->fault;
    run->index = -1;
    return false;
}

} // namespace

bool step_instruction(ScriptRun* run)
{
    // Catches code that runs off its end without a STOP or RETURN, and also a call made when the
    // index is already -1.
    if (run->index < 0 || static_cast<DWORD>(run->index) >= run->code_count) {
        run->fault = run->module_name + ": instruction " + std::to_string(run->index) + " lies outside the code";
        run->index = -1;
        return false;
    }
    const Instruction ins = run->code[run->index];
    // Advanced before the instruction runs, so that a jump can overwrite it and everything else
    // simply falls through: at index 12, executed becomes 12 and the index 13.
    run->executed = run->index++;
    return execute(run, ins) || instruction_failed(run, ins);
}

// Does the step of a function call whose code the caller already knows, without fetching it. The
// index is not checked here, so it must name an instruction inside the code, which a fault then
// reads for its message.
bool step_function_call(ScriptRun* run, WORD code)
{
    run->executed = run->index++;
    return call_function(run, code) || instruction_failed(run, run->code[run->executed]);
}

// open_script_run hands out its address, so it can change outside the flow of the code here;
// volatile forces a real read each time.
volatile int host_end_was_asked = 0;

// The pending request is answered first, because host_ends_session is asked for the outcome
// straight afterwards. False lets the run continue.
bool end_run_with_session(ScriptRun* run)
{
    answer_host_end_request();
    if (!host_ends_session())
        return false;
    run->index = -1;
    run->ended_by_command = true;
    return true;
}

// The translated code runs from every entry it has; where it hands the run
// over, the next instruction goes by the loop's own code, which also hears
// the end of the session that the translated code handed it over for.
int run_script_code(ScriptRun* run)
{
    // The starting instruction counts as a called procedure too; -1 stands in for the caller, as
    // no instruction made this call. An index already at -1 skips this and the loop, and returns
    // 1.
    if (run->index >= 0 && !try_enter_called_procedure(run, run->index, -1)) {
        refuse_called_procedure(run, run->index);
        run->index = -1;
        return 0;
    }
    while (run->index != -1) {
        if (run->fast && code_runs_free()) {
            // A negative position means the translated code has no entry at this index, so the
            // instruction is interpreted.
            int32_t pos = fast_entry(*run->fast, *run);
            if (pos >= 0) {
                if (!run_fast_code(run, run->fast.get(), pos))
                    return 0;
                // Without this test step_instruction would take the ended run's -1 for an index
                // outside the code and report a fault.
                if (run->index == -1)
                    break;
            }
        }
        if (!session_goes_on() && end_run_with_session(run))
            break;
        if (!step_instruction(run))
            return 0;
        // Called after the step, so the debugger sees its effects and an index that already names
        // the next instruction, or -1 at the end.
        if (debug_mode)
            debugger_step(run);
    }
    // Every end without a fault returns 1, including one by the session; ended_by_command tells
    // that case apart.
    return 1;
}
