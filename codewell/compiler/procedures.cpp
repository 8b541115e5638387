/*
 * Turns the parser's actions for SUB and FUNCTION prototypes, bodies and calls into symbols,
 * parameter entries and stack instructions. A prototype records the name and parameter types; the
 * body's heading is checked against it and supplies the parameter names. A call opens a context on
 * a stack, count_argument inspects the code of an argument as soon as it is emitted, and end_call
 * closes the context and emits the call. These steps share g_procedures, the emitter's code and
 * the current expression type, so they must run in source order. Calls compiled before the body
 * wait in a list that the body's heading patches.
 */
#include "procedures.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "emitter.h"
#include "symbols.h"
#include "system_library.h"
#include "types.h"

#include <cstdio>
#include <cstring>

// Call contexts refer to procedures by index, not by pointer, because a new prototype can move the
// entries of the vector.
ProceduresState g_procedures;

namespace {

// The counter starts at -1, so sixteen parameters take positions 0 to 15 and the next one, at
// position 16, is refused.
constexpr int max_parameters = 16;
// Entry 0 of the list is the jump around the body and exit_procedure stops at 49 entries, which
// leaves room for 48 EXIT jumps in one body.
constexpr int max_exit_list = 50;
constexpr int max_nested_calls = 20;

ProceduresState& ps() { return g_procedures; }

// Null between declarations, when current is -1, and after a heading that failed, so callers must
// test it. The pointer holds only until the next prototype is added.
Procedure* current_procedure()
{
    auto& p = ps();
    return p.current >= 0 && p.current < static_cast<int>(p.procedures.size()) ? &p.procedures[p.current] : nullptr;
}

const char* procedure_name(int place) { return ps().procedures[place].name; }

int find_procedure(const char* name)
{
    return ps().procedure_places.find(name, procedure_name);
}

// Kinds that a prototype's parameter name may not already have. A plain variable's name passes,
// since the prototype keeps only the parameter's type.
bool is_misused_parameter_kind(int kind)
{
    return kind == kind_sub || kind == kind_function || kind == kind_extern_sub || kind == kind_extern_function ||
           kind == kind_command || kind == kind_builtin || kind == kind_array || kind == kind_const;
}

void record_parameter_error(CompilerString id, CompilerString text_id, int position, const char* name)
{
    record_error_number_text(id, text_id, position, name);
}

// True for procedures reached through CALL_DLL. Library kind 2, an extern module, is left out
// because its calls use the same placeholder and write-backs as compiled procedures.
bool is_library_call(const Procedure& p) { return p.has_library_text && p.library_kind != 2; }

// A library hook that is not set counts as 0 here and in system_max, so without hooks a command
// accepts no arguments at all.
int system_min(const CallContext& c)
{
    const auto& l = g_system_library;
    if (c.callee_kind == kind_command)
        return l.command_min ? l.command_min(c.callee) : 0;
    return l.function_min ? l.function_min(c.callee) : 0;
}

int system_max(const CallContext& c)
{
    const auto& l = g_system_library;
    if (c.callee_kind == kind_command)
        return l.command_max ? l.command_max(c.callee) : 0;
    return l.function_max ? l.function_max(c.callee) : 0;
}

// The argument counts from 0, one less than the count kept in the call context. An answer of 0
// means that the type is not checked.
int system_type(const CallContext& c, int argument)
{
    const auto& l = g_system_library;
    if (c.callee_kind == kind_command)
        return l.command_type ? l.command_type(c.callee, argument) : 0;
    return l.function_type ? l.function_type(c.callee, argument) : 0;
}

// The symbol's value counts from 0 within its own group, and the group's first number plus one is
// added: value 4 with a first number of 100 gives code 105.
int system_code(const CallContext& c)
{
    const auto& l = g_system_library;
    int first = c.callee_kind == kind_command ? l.command_first : l.function_first;
    return c.callee + first + 1;
}

// Pushes a value for each argument left out, asking the library for it: with a maximum of 4 and 2
// arguments given, it asks for numbers 3 and 4. Answer 1 pushes a long and answer 2 a string;
// another answer pushes nothing.
void fill_optional_parameters(const CallContext& c)
{
    const auto& l = g_system_library;
    int max = system_max(c);
    for (int n = c.argument_count + 1; n <= max; ++n) {
        LONG value = 0;
        char text[258] = {};
        int answer = l.optional_parameter ? l.optional_parameter(c.callee_kind, system_code(c), n, &value, text) : 0;
        if (answer == 1)
            emit_plain_long_constant(value);
        else if (answer == 2)
            emit_string_constant(text);
        reset_expression_type();
    }
}

// A callee of -1 marks a call that is not resolved. It still counts its arguments and is popped by
// end_call, but emits no call, so nested calls stay balanced after an error.
void new_call(const char* name)
{
    CallContext c{};
    copy_text(c.name, sizeof c.name, name);
    c.callee = -1;
    c.placeholder = -1;
    ps().calls.push_back(c);
}

// Parameters and the return address live in fixed global cells, so a second activation would
// overwrite those of the first. Only a direct call of the procedure by itself is caught here.
bool is_recursive_call(const char* name)
{
    const Procedure* p = current_procedure();
    if (ps().in_body && p && names_equal(p->name, name)) {
        record_compile_error(CompilerString::RecursionNotAllowed, name);
        return true;
    }
    return false;
}

// The callee is the symbol's value for a command or builtin, but an index into the procedures for
// the others. An index below 0 leaves the call unresolved.
void bind_callee(CallContext& c, int kind, const char* name)
{
    c.callee_kind = kind;
    if (kind == kind_command || kind == kind_builtin) {
        c.callee = symbol_value(g_compile.symbols, name);
        return;
    }
    c.callee = find_procedure(name);
    if (c.callee < 0)
        return;
    const Procedure& p = ps().procedures[c.callee];
    // The return address must lie beneath the arguments, so its push is emitted before them. Its
    // value is known only after the call, when patch_placeholder fills it in.
    if (!p.has_library_text || p.library_kind == 2)
        c.placeholder = (emit_op(Opcode::PUSH_LONG, 0), last_instruction_index());
}

// An array element (or a field of one) passed by reference is reached
// through the offset cell of its nesting level, which the next element
// argument fills anew: its write-back goes through a copy of the cell, made
// right after its push, so that each element gets its own value back.
void keep_element_offset(WriteBack* w)
{
    // The size is read before the allocation because it is the offset of the new cell: with 120
    // bytes in use, the copy lies at 120.
    int copy = g_emitter.global_data_size;
    if (!alloc_global_data(4))
        return;
    // This pair is emitted right behind the argument's push. It takes off the stack what it puts
    // there, so the argument's value is on top again afterwards.
    emit_instruction(Opcode::PUSH_LONG, w->operand, OperandArea::GlobalData);
    emit_instruction(Opcode::STORE_LONG, copy, OperandArea::GlobalData);
    w->operand = copy;
}

// Runs after the return, when the first parameter's final value is on top of the stack, so the
// write-backs go in argument order. A by-value argument has a POP here that drops its value;
// leaving one out would shift the values that follow. A function's result lies beneath them and
// remains.
void emit_write_backs(const CallContext& c)
{
    for (const auto& w : c.write_backs) {
        // Storing a fixed string or record also needs its size on the stack. The size constant
        // that was pushed for the argument itself is used again.
        if (w.opcode == Opcode::STORE_FIXSTR || w.opcode == Opcode::STORE_RECORD)
            emit_op(Opcode::PUSH_LONG, w.size_constant);
        emit_instruction(w.opcode, w.operand, w.aux);
    }
}

// Gives the return address pushed by bind_callee its value. The operand of that push is the offset
// of a constant, so the value is stored as a constant first and the offset is patched in.
void patch_placeholder(const CallContext& c, int32_t value)
{
    int offset = emit_plain_long_constant(value);
    // The constant's own push is not wanted: only its bytes.
    g_emitter.code.pop_back();
    // The line table runs parallel to the code, so it must lose the same entry or later
    // instructions would get the wrong lines.
    if (g_emitter.has_line_table) {
        g_emitter.lines.pop_back();
        g_emitter.shadow.pop_back();
    }
    if (Instruction* in = instruction_at(c.placeholder))
        in->operand = static_cast<uint16_t>(offset);
}

}  // namespace

// The running number makes each name new, and the suffix lets the variable code derive the type
// from the name. With six temporaries made, a real gives 7, the three marker characters and #; a
// long gets no suffix.
std::string make_temporary_name(int type)
{
    char name[32];
    std::snprintf(name, sizeof name, "%d\x9C\x9C\x9C%s", ++ps().temporaries,
                  type == kind_string ? "$" : type == kind_real ? "#" : type == kind_integer ? "%" : "");
    return name;
}

// Finds a parameter by the name given in the body's heading; null outside a body. Entries whose
// name is still empty are skipped, as prototypes leave the names unset.
const ParameterEntry* current_parameter(const char* name)
{
    const auto& p = ps();
    if (!p.in_body || p.current < 0)
        return nullptr;
    const Procedure* proc = &p.procedures[p.current];
    for (int i = 0; i < proc->parameter_count; ++i) {
        const ParameterEntry& e = p.parameters[proc->first_parameter + i];
        if (e.name[0] && names_equal(e.name, name))
            return &e;
    }
    return nullptr;
}

bool is_current_procedure(const char* name)
{
    const Procedure* p = current_procedure();
    return ps().in_body && p && names_equal(p->name, name);
}

bool procedure_body_open() { return ps().in_body; }

// Numbers only the procedures with library text, DLL and extern alike, in order of declaration. If
// the second and fourth of four procedures have such text, they get numbers 0 and 1.
int procedure_number(int index)
{
    int n = 0;
    for (int i = 0; i < index; ++i)
        if (ps().procedures[i].has_library_text)
            ++n;
    return n;
}

// Must come before set_procedure_kind, which reads is_extern. The counter starts at -1 because
// add_parameter raises it before using it as a position.
void begin_declaration(bool is_extern)
{
    auto& p = ps();
    p.declaring = true;
    p.in_body = false;
    p.faulty = false;
    p.parameter_counter = -1;
    p.is_extern = is_extern;
    p.current = -1;
}

void set_procedure_kind(int kind)
{
    auto& p = ps();
    p.current_kind = p.is_extern ? (kind == kind_sub ? kind_extern_sub : kind_extern_function) : kind;
}

// In a prototype the name must be new and gets a symbol and a procedure entry. In a body it must
// already have a prototype of the same kind, no library text and no body. After an error faulty
// stays set, so the parameter and prologue steps that follow do nothing.
void declare_procedure_name(const char* name)
{
    auto& p = ps();
    if (p.declaring) {
        if (int kind = symbol_kind(g_compile.symbols, name)) {
            report_symbol_misuse_as(name, kind, CompilerString::DoubleDefinition);
            p.faulty = true;
            return;
        }
        // The symbol's value is the current end of global data. For a function the allocation that
        // follows makes it the offset of the result cell, which end_procedure pushes, so the two
        // steps must keep this order.
        enter_symbol(name, p.current_kind, g_emitter.global_data_size, 0);
        if (p.current_kind == kind_function || p.current_kind == kind_extern_function)
            alloc_global_data(type_size(suffix_type(name)));
        Procedure proc{};
        copy_text(proc.name, sizeof proc.name, name);
        proc.kind = p.current_kind;
        // Parameters of all procedures share one vector. Each procedure owns a run of entries that
        // starts here, which holds because only the prototype being declared appends to it.
        proc.first_parameter = static_cast<int>(p.parameters.size());
        p.procedures.push_back(proc);
        p.procedure_places.insert_first(proc.name, static_cast<int>(p.procedures.size()) - 1, procedure_name);
        p.current = static_cast<int>(p.procedures.size()) - 1;
        return;
    }
    int index = find_procedure(name);
    int kind = symbol_kind(g_compile.symbols, name);
    if (index < 0 || kind != p.current_kind) {
        if (kind)
            report_symbol_misuse_as(name, kind, CompilerString::DoubleDefinition);
        else
            record_error_text(CompilerString::UndefinedSubOrFunction, CompilerString::NoPrototype, name);
        p.faulty = true;
        return;
    }
    Procedure& proc = p.procedures[index];
    if (proc.has_library_text) {
        report_symbol_misuse_as(name, kind, CompilerString::AlreadyLibraryProcedure);
        p.faulty = true;
        return;
    }
    // An entry of 0 means that there is no body yet. A real entry is never 0, since
    // begin_procedure_body has already emitted the jump around the body.
    if (proc.entry) {
        record_compile_error(CompilerString::ProcedureAlreadyHasBody, name);
        p.faulty = true;
        return;
    }
    p.current = index;
    // The label is the target of the calls. Jumps emitted before this point have operand 0 and are
    // now pointed at it.
    emit_op(Opcode::LABEL, 0);
    proc.entry = last_instruction_index();
    for (int jump : proc.waiting)
        if (Instruction* in = instruction_at(jump))
            in->operand = static_cast<uint16_t>(proc.entry);
    proc.waiting.clear();
}

namespace {

// A prototype appends an entry with the type; a body appends nothing, but checks the position and
// type against the prototype and fills in the name.
void add_parameter(bool by_reference, const char* name, int type, int record_type)
{
    auto& p = ps();
    Procedure* proc = current_procedure();
    if (p.faulty || !proc)
        return;
    ++p.parameter_counter;
    if (p.declaring) {
        // A record symbol with link -1 is refused too. A record variable passes, because its link
        // holds its record type.
        if (int kind = symbol_kind(g_compile.symbols, name); is_misused_parameter_kind(kind) ||
                                          (kind == kind_record && symbol_link(g_compile.symbols, name) == -1)) {
            report_symbol_misuse(name, kind);
            p.faulty = true;
            return;
        }
        if (p.parameter_counter >= max_parameters) {
            record_error_number(CompilerString::StackOverflow, CompilerString::TooManyParametersMax, max_parameters);
            p.faulty = true;
            return;
        }
        ParameterEntry e{};
        e.type = static_cast<int16_t>(type);
        e.record_type = static_cast<int16_t>(record_type);
        // Records are passed by reference whether or not the prototype says so, so a call needs a
        // record variable, not an expression.
        e.by_reference = by_reference || type == kind_record;
        p.parameters.push_back(e);
        ++proc->parameter_count;
        return;
    }
    int position = p.parameter_counter;
    // A body takes the passing mode from its prototype, so the mark is an error when repeated
    // here.
    if (by_reference) {
        record_error_text(CompilerString::InvalidUseOfChar, CompilerString::AtOutsidePrototype, "");
        p.faulty = true;
        return;
    }
    if (position >= proc->parameter_count) {
        record_error_text(CompilerString::ProcedureDoubleDefinition, CompilerString::TooManyParameters, proc->name);
        p.faulty = true;
        return;
    }
    ParameterEntry& e = p.parameters[proc->first_parameter + position];
    if (e.type != type || (type == kind_record && e.record_type != record_type)) {
        record_parameter_error(CompilerString::ProcedureDoubleDefinition, CompilerString::ParameterNumber, position + 1,
                               proc->name);
        p.faulty = true;
        return;
    }
    // Only earlier positions can clash, as the later ones have no name yet.
    for (int i = 0; i < position; ++i)
        if (names_equal(p.parameters[proc->first_parameter + i].name, name)) {
            record_compile_error(CompilerString::ParameterAlreadyDefined, name);
            p.faulty = true;
            return;
        }
    copy_text(e.name, sizeof e.name, name);
}

}  // namespace

void declare_parameter(bool by_reference, const char* name)
{
    add_parameter(by_reference, name, suffix_type(name), -1);
}

void declare_record_parameter(bool by_reference, const char* name, const char* record_name)
{
    int record = find_record_type(record_name);
    // If the declaration is already faulty no second error is recorded; add_parameter then returns
    // without using the negative record number.
    if (record < 0 && !ps().faulty) {
        record_compile_error(CompilerString::UndefinedRecordName, record_name);
        ps().faulty = true;
        return;
    }
    add_parameter(by_reference, name, kind_record, record);
}

// In a body only the counter is reset, because end_procedure still needs the kind and the faulty
// flag. The prologue must have run by then, since it uses the counter to find missing parameters.
void end_declaration()
{
    auto& p = ps();
    if (!p.in_body) {
        p.declaring = false;
        p.faulty = false;
        p.current_kind = 0;
    }
    p.parameter_counter = -1;
}

// Attaches a library to the prototype just declared, which is still current after end_declaration.
// The extern flag is cleared even when nothing is stored, so it cannot carry over to the next
// declaration.
void set_library_text(const char* text, bool is_libc)
{
    auto& p = ps();
    Procedure* proc = current_procedure();
    bool was_extern = p.is_extern;
    p.is_extern = false;
    if (!proc || p.faulty || !text)
        return;
    proc->has_library_text = true;
    if (was_extern) {
        std::string module = text;
        if (module.find('.') == std::string::npos)
            module += ".ZNX";
        std::string stored = std::string(proc->name) + "@" + module;
        for (auto& c : stored)
            c = ansi_upper(c);
        proc->library_text = stored;
        proc->library_kind = 2;
    } else {
        proc->library_text = text;
        proc->library_kind = is_libc ? 1 : 0;
    }
}

// Code outside procedures runs straight through, so a jump must lead around the body. It is entry
// 0 of the exit list, and end_procedure points it behind the RETURN.
void begin_procedure_body()
{
    auto& p = ps();
    p.in_body = true;
    p.declaring = false;
    p.faulty = false;
    p.parameter_counter = -1;
    p.current = -1;
    p.exit_list.clear();
    emit_op(Opcode::JUMP, 0);
    p.exit_list.push_back(last_instruction_index());
}

// Moves the arguments from the stack into global cells. The caller pushed the return address first
// and the last argument last, so the cells are filled from the last parameter to the first and the
// return address comes at the end.
void begin_procedure_prologue()
{
    auto& p = ps();
    Procedure* proc = current_procedure();
    if (p.faulty || !proc)
        return;
    // The counter holds the last position read: two parameters leave it at 1, and 1 + 1 is less
    // than 3 when the prototype has three.
    if (p.parameter_counter + 1 < proc->parameter_count) {
        record_error_text(CompilerString::ProcedureDoubleDefinition, CompilerString::MissingParameters, proc->name);
        p.faulty = true;
        return;
    }
    for (int i = proc->parameter_count - 1; i >= 0; --i) {
        ParameterEntry& e = p.parameters[proc->first_parameter + i];
        std::string temp = make_temporary_name(e.type);
        // The temporary is created at the end of global data by the access below, so its offset
        // must be read before that.
        e.offset = static_cast<int16_t>(g_emitter.global_data_size);
        if (e.type == kind_record) {
            int offset = g_emitter.global_data_size;
            alloc_global_data(record_type_size(e.record_type));
            // A name suffix cannot express a record type, so the symbol is entered with its type
            // before the store looks it up.
            enter_symbol(temp.c_str(), kind_record, offset, e.record_type);
        }
        emit_variable_access(temp.c_str(), VariableAccess::Store, true);
    }
    proc->return_slot = g_emitter.global_data_size;
    emit_variable_access(make_temporary_name(kind_long).c_str(), VariableAccess::Store, true);
}

// Closes the body and rebuilds the stack for the caller. For a function with two parameters it
// pushes the result, parameter 2, parameter 1 and the return address, which RETURN takes from the
// top. By-value parameters are pushed too, and the caller's write-backs drop them.
void end_procedure(int kind)
{
    auto& p = ps();
    Procedure* proc = current_procedure();
    bool function_end = kind == kind_function;
    bool is_function = p.current_kind == kind_function;
    if (!p.in_body || function_end != is_function) {
        record_compile_error(CompilerString::InvalidProcedureEnd, "");
    } else if (!p.faulty && proc) {
        emit_op(Opcode::LABEL, 0);
        int exit_point = last_instruction_index();
        mark_last();
        // Starts at 1 because entry 0 must skip the whole body, while an EXIT has to reach the
        // pushes that follow this label.
        for (size_t i = 1; i < p.exit_list.size(); ++i)
            if (Instruction* in = instruction_at(p.exit_list[i]))
                in->operand = static_cast<uint16_t>(exit_point);
        if (is_function)
            emit_push_by_type(symbol_value(g_compile.symbols, proc->name), suffix_type(proc->name));
        for (int i = proc->parameter_count - 1; i >= 0; --i) {
            const ParameterEntry& e = p.parameters[proc->first_parameter + i];
            if (e.type == kind_record)
                emit_record_push(record_type_size(e.record_type), e.offset, OperandArea::GlobalData);
            else
                emit_push_by_type(e.offset, e.type);
        }
        emit_instruction(Opcode::PUSH_LONG, proc->return_slot, OperandArea::GlobalData);
        emit_op(Opcode::RETURN, 0);
        mark_last();
        emit_op(Opcode::LABEL, 0);
        if (!p.exit_list.empty())
            if (Instruction* in = instruction_at(p.exit_list[0]))
                in->operand = static_cast<uint16_t>(last_instruction_index());
    }
    // The state is cleared after an error as well, so that the next declaration starts outside any
    // body.
    p.exit_list.clear();
    p.in_body = false;
    p.faulty = false;
    p.current_kind = 0;
    p.current = -1;
}

// Emits a jump whose target end_procedure fills in. The word after EXIT must match the kind of the
// open procedure, otherwise nothing is emitted.
void exit_procedure(int kind)
{
    auto& p = ps();
    Procedure* proc = current_procedure();
    bool is_function = proc && (proc->kind == kind_function || proc->kind == kind_extern_function);
    if (!p.in_body || !proc || (kind == kind_function) != is_function) {
        record_compile_error(CompilerString::InvalidExitProcedure, "");
        return;
    }
    if (static_cast<int>(p.exit_list.size()) >= max_exit_list - 1) {
        record_compile_error(CompilerString::StackOverflow, "");
        return;
    }
    emit_op(Opcode::JUMP, 0);
    mark_last();
    p.exit_list.push_back(last_instruction_index());
}

// The context is pushed before any check, so that a rejected name still has one for its arguments
// and for the end of the call.
void begin_sub_call(const char* name)
{
    new_call(name);
    if (is_recursive_call(name))
        return;
    CallContext& c = ps().calls.back();
    int kind = symbol_kind(g_compile.symbols, name);
    switch (kind) {
    case kind_function:
    case kind_extern_function: record_compile_error(CompilerString::InvalidUseOfFunctionName, name); break;
    case kind_builtin: record_compile_error(CompilerString::InvalidUseOfReservedFunctionName, name); break;
    case kind_command: case kind_sub: case kind_extern_sub: bind_callee(c, kind, name); break;
    default:
        if (kind)
            report_symbol_misuse(name, kind);
        record_compile_error(CompilerString::UndefinedSub, name);
    }
}

void begin_function_call(const char* name)
{
    auto& p = ps();
    // With 20 contexts open, SUB calls included, a further function call is refused and opens no
    // context.
    if (p.calls.size() >= max_nested_calls) {
        record_compile_error(CompilerString::StackOverflow, "");
        return;
    }
    new_call(name);
    if (is_recursive_call(name))
        return;
    CallContext& c = p.calls.back();
    int kind = symbol_kind(g_compile.symbols, name);
    switch (kind) {
    case kind_sub: case kind_extern_sub: record_compile_error(CompilerString::InvalidUseOfSubName, name); break;
    case kind_command: record_compile_error(CompilerString::InvalidUseOfReservedCommandName, name); break;
    case kind_builtin: case kind_function: case kind_extern_function: bind_callee(c, kind, name); break;
    default:
        if (kind)
            report_symbol_misuse(name, kind);
        record_compile_error(CompilerString::UndefinedFunction, name);
    }
    // The function's type is checked against the surrounding expression before the arguments are
    // read, because the reset below clears that expression's type. end_call later sets it to the
    // function's type.
    if (c.callee >= 0) {
        check_named_operand_type(suffix_type(name), -1, CompilerString::FunctionOperand, name);
    }
    reset_expression_type();
}

// Must run right after an argument's code is emitted, since it reads the expression type and the
// last instructions to learn what was passed.
void count_argument()
{
    auto& p = ps();
    if (p.calls.empty())
        return;
    CallContext& c = p.calls.back();
    ++c.argument_count;
    if (c.callee < 0)
        return;
    int t = g_types.expression_type;
    int tr = g_types.expression_record;
    int n = c.argument_count;
    if (c.callee_kind == kind_command || c.callee_kind == kind_builtin) {
        // Surplus arguments are only counted; end_call reports them once for the whole call.
        if (n > system_max(c))
            return;
        if (c.callee_kind == kind_builtin && g_emitter.sizeof_mode && names_equal(c.name, "SIZEOF"))
            finish_sizeof_argument(t);
        int type = system_type(c, n - 1);
        // Numeric types may be mixed, but a string or record matches only its own type. An integer
        // given for a long passes, a string given for a long does not; type 0 on either side skips
        // the test.
        bool mismatch = t && type && t != type && (t == kind_string || type == kind_string || t == kind_record || type == kind_record);
        if (mismatch)
            record_parameter_error(CompilerString::IncompatibleType, CompilerString::ParameterNumber, n, c.name);
        reset_expression_type();
        return;
    }
    Procedure& proc = p.procedures[c.callee];
    if (n > proc.parameter_count)
        return;
    const ParameterEntry& param = p.parameters[proc.first_parameter + n - 1];
    bool lib = is_library_call(proc);
    // A numeric by-reference argument of a DLL must have exactly the declared type, as the library
    // works on the variable's own cell. A compiled procedure works on a copy, so an integer
    // variable may stand for a long there.
    bool mismatch = false;
    if (t == kind_record)
        mismatch = !(param.type == kind_record && param.record_type == tr);
    else if (t)
        mismatch = t != param.type && ((param.by_reference && lib) || t == kind_string || param.type == kind_string ||
                                       param.type == kind_record);
    if (mismatch)
        record_parameter_error(CompilerString::IncompatibleType, CompilerString::ParameterNumber, n, c.name);
    if (lib) {
        if (param.by_reference && param.type != kind_record) {
            // For a by-reference DLL argument the variable's offset is pushed after its value. It
            // is read from the operand of the push that loaded the variable.
            const Instruction* last = instruction_at(last_instruction_index());
            int offset = last ? last->operand : 0;
            // An array element's offset is known only when it runs: its
            // offset cell holds it, and the call passes that.
            if (last && last->aux == static_cast<uint8_t>(OperandArea::Indirect))
                emit_instruction(Opcode::PUSH_LONG, offset, OperandArea::GlobalData);
            else
                emit_plain_long_constant(offset);
        }
        reset_expression_type();
        return;
    }
    // POP is the entry for a by-value argument. DLL calls have returned above and keep no
    // write-backs.
    WriteBack w{Opcode::POP, 0, OperandArea::ModuleData, 0};
    if (param.by_reference) {
        // Whether the argument is a variable is read from its last instruction: only a push from
        // global data or through an offset cell has a matching store. The result of a calculation
        // has none, so it keeps POP and is reported as an expression.
        int last_index = last_instruction_index();
        const Instruction* last = instruction_at(last_index);
        const Instruction* before = instruction_at(last_index - 1);
        bool variable = last && (last->aux == static_cast<uint8_t>(OperandArea::GlobalData) ||
                                 last->aux == static_cast<uint8_t>(OperandArea::Indirect));
        // A fixed string or record counts as a variable only if its size was pushed as a constant
        // just before it. The write-back needs that constant.
        bool sized = before && before->opcode == static_cast<uint8_t>(Opcode::PUSH_LONG) &&
                     before->aux == static_cast<uint8_t>(OperandArea::ModuleData);
        Opcode store = Opcode::POP;
        if (variable) {
            switch (static_cast<Opcode>(last->opcode)) {
            case Opcode::PUSH_LONG: store = Opcode::STORE_LONG; break;
            case Opcode::PUSH_REAL: store = Opcode::STORE_REAL; break;
            case Opcode::PUSH_STRING: store = Opcode::STORE_STRING; break;
            case Opcode::PUSH_INT: store = Opcode::STORE_INT; break;
            case Opcode::PUSH_BYTE: store = Opcode::STORE_BYTE; break;
            case Opcode::PUSH_FIXSTR: store = sized ? Opcode::STORE_FIXSTR : Opcode::POP; break;
            case Opcode::PUSH_RECORD: store = sized ? Opcode::STORE_RECORD : Opcode::POP; break;
            default: break;
            }
        }
        if (store == Opcode::POP) {
            record_parameter_error(CompilerString::ParameterIsExpression, CompilerString::ParameterNumber, n, c.name);
        } else {
            w = {store, last->operand, static_cast<OperandArea>(last->aux), sized ? before->operand : 0};
            if (w.aux == OperandArea::Indirect)
                keep_element_offset(&w);
        }
    }
    c.write_backs.push_back(w);
    reset_expression_type();
}

// Takes the context off the stack first, so the outer call is on top again on every way out. An
// unresolved call stops there, since its error is already recorded.
void end_call()
{
    auto& p = ps();
    if (p.calls.empty())
        return;
    CallContext c = p.calls.back();
    p.calls.pop_back();
    if (c.callee < 0)
        return;
    bool system = c.callee_kind == kind_command || c.callee_kind == kind_builtin;
    // Commands and builtins accept a range of counts, while a declared procedure needs exactly the
    // number in its prototype.
    int min = system ? system_min(c) : p.procedures[c.callee].parameter_count;
    int max = system ? system_max(c) : min;
    // A call with a wrong count emits nothing and gives its expression no
    // type: the last argument's type left there would fault the use of the
    // call's value a second time.
    if (c.argument_count > max) {
        record_compile_error(CompilerString::TooManyParameters, c.name);
        reset_expression_type();
        return;
    }
    if (c.argument_count < min) {
        record_compile_error(CompilerString::MissingParameters, c.name);
        reset_expression_type();
        return;
    }
    if (c.callee_kind == kind_command || c.callee_kind == kind_builtin) {
        fill_optional_parameters(c);
        emit_op(c.callee_kind == kind_command ? Opcode::CALL_COMMAND : Opcode::CALL_FUNCTION, system_code(c));
        mark_last();
        if (c.callee_kind == kind_builtin) {
            if (names_equal(c.name, "SIZEOF"))
                g_emitter.sizeof_mode = false;
            set_expression_type(suffix_type(c.name), -1);
        }
        return;
    }
    Procedure& proc = p.procedures[c.callee];
    // DLL calls return by themselves, so they need no label and no return address.
    if (proc.has_library_text && proc.library_kind != 2) {
        emit_op(Opcode::CALL_DLL, procedure_number(c.callee));
        mark_last();
    } else {
        if (proc.library_kind == 2 && proc.has_library_text) {
            emit_instruction(Opcode::CALL_EXTERN, procedure_number(c.callee), OperandArea::LocalCall);
            mark_last();
            emit_op(Opcode::LABEL, 0);
            mark_last();
            // An extern call gets -1 in place of a label index as its return address.
            patch_placeholder(c, -1);
        } else {
            emit_instruction(Opcode::JUMP, proc.entry, OperandArea::LocalCall);
            mark_last();
            // The body has not been compiled yet, so the jump's index is kept until
            // declare_procedure_name knows the entry.
            if (!proc.entry)
                proc.waiting.push_back(last_instruction_index());
            emit_op(Opcode::LABEL, 0);
            mark_last();
            // The body's RETURN comes back to the label just emitted, so its index becomes the
            // return address.
            patch_placeholder(c, last_instruction_index());
        }
        // These stores must follow the label, because they run only once the procedure has
        // returned its values on the stack.
        emit_write_backs(c);
    }
    set_expression_type(suffix_type(proc.name), -1);
}

// A call inside an expression must give a value: a SUB or a system command
// gives none, so the expression would run on without its operand.
void end_operand_call()
{
    auto& p = ps();
    // An unresolved callee gets no further error here. end_call runs in any case, so the context
    // is removed.
    if (!p.calls.empty() && p.calls.back().callee >= 0) {
        const CallContext& c = p.calls.back();
        if (c.callee_kind == kind_command)
            record_compile_error(CompilerString::InvalidUseOfReservedCommandName, c.name);
        else if (c.callee_kind == kind_sub || c.callee_kind == kind_extern_sub)
            record_compile_error(CompilerString::InvalidUseOfSubName, c.name);
    }
    end_call();
}

// Ends a call that stands as a statement. Where the name is unknown or of an unsuitable kind, the
// context is dropped without emitting a call.
void finish_call_statement(const char* name)
{
    int kind = symbol_kind(g_compile.symbols, name);
    switch (kind) {
    case kind_empty:
        record_compile_error(CompilerString::UndefinedSub, name);
        if (!ps().calls.empty())
            ps().calls.pop_back();
        return;
    case kind_sub: case kind_extern_sub: case kind_command:
        end_call();
        return;
    case kind_function: case kind_extern_function: case kind_builtin:
        end_call();
        // A function leaves its result on the stack and no expression takes it, so it is dropped
        // here.
        emit_op(Opcode::POP, 0);
        set_instruction_line(last_instruction_index(), g_compile.lexer.last_token_line);
        return;
    default:
        report_symbol_misuse(name, kind);
        record_compile_error(CompilerString::UndefinedSub, name);
        if (!ps().calls.empty())
            ps().calls.pop_back();
    }
}

// Jumps still waiting at the end mean that a procedure was called but never got a body; a
// prototype that is not called passes silently. Clearing the list keeps a second run from
// reporting it again.
void report_missing_bodies()
{
    for (auto& proc : ps().procedures)
        if (!proc.waiting.empty()) {
            record_compile_error(CompilerString::ProcedureHasNoBody, proc.name);
            proc.waiting.clear();
        }
}
