/*
 * Appends instructions to the code of the module being compiled and lays out the data they refer
 * to, all in the shared g_emitter. Literals are written to a growing module data block, while for
 * variables just the running size of the global data is kept, from which new offsets come. Names
 * are resolved to an offset, an area and a type before their push or store is emitted. With a line
 * table, emit_instruction adds one entry to shadow and one to lines for every instruction; the
 * line functions correct these during parsing, and finish_line_table turns them into the final
 * stops. reset_emitter has to run first, since without its block no module data can be added.
 */
#include "emitter.h"

#include "block_values.h"
#include "windows.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_strings.h"
#include "procedures.h"
#include "symbols.h"
#include "types.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

EmitterState g_emitter;

namespace {

constexpr int module_data_growth = 1024;
constexpr int module_data_limit = 65535;

// PUSH_ADDRESS is not in this list, so set_operand_line and fix_push_line leave an address on the
// line it was emitted with.
bool is_push(int opcode)
{
    switch (static_cast<Opcode>(opcode)) {
    case Opcode::PUSH_LONG: case Opcode::PUSH_REAL: case Opcode::PUSH_STRING: case Opcode::PUSH_FIXSTR:
    case Opcode::PUSH_RECORD: case Opcode::PUSH_INT: case Opcode::PUSH_BYTE: return true;
    default: return false;
    }
}

// Resolved storage of a name: where it lives, its type and record type.
struct Storage {
    // Stays false after a misuse that has already been reported; the caller then emits nothing.
    bool found = false;
    // The name has just been entered, but its bytes are not yet reserved: the caller does that
    // with alloc_global_data.
    bool is_new = false;
    int offset = 0;
    int type = 0;
    int record_type = -1;
    // Depends on the type: a length in bytes for a string, the index into g_types.arrays for an
    // array, the record type for a record found in the symbol table.
    int link = 0;
    OperandArea area = OperandArea::GlobalData;
    CompilerString operand_text = CompilerString::IdentifierOperand;  // names it in type errors
};

// One routine serves whole and real literals because a double holds each int32_t value exactly.
// The message is built only when take_operand_type refuses the type.
void check_number_text(int type, CompilerString text_id, double value)
{
    if (take_operand_type(type, -1))
        return;
    char text[256];
    MessageArgument a{false, nullptr, value};
    format_message(text, sizeof text, compiler_string(text_id), &a, 1);
    record_compile_error(CompilerString::IncompatibleType, text);
}

}  // namespace

bool reset_emitter(bool debug_build)
{
    // The old block has to go before the state is overwritten, or its handle would be lost.
    free_emitter();
    g_emitter = EmitterState{};
    g_emitter.has_line_table = debug_build;
    g_emitter.code.reserve(100);
    g_emitter.module_data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, module_data_growth);
    // If the allocation fails the capacity is 0 and the function returns false; alloc_module_data
    // then refuses each request.
    g_emitter.module_data_capacity = g_emitter.module_data ? module_data_growth : 0;
    return g_emitter.module_data != 0;
}

void free_emitter()
{
    if (g_emitter.module_data)
        GlobalFree(g_emitter.module_data);
    // With the handle cleared, a second call frees nothing.
    g_emitter.module_data = 0;
    g_emitter.module_data_capacity = 0;
}

std::vector<uint8_t> module_data_bytes()
{
    const auto& e = g_emitter;
    // Holds the used size, not the capacity, and starts as zeros, which is what the caller gets if
    // the block cannot be locked.
    std::vector<uint8_t> bytes(e.module_data_size);
    if (e.module_data_size) {
        const void* base = GlobalLock(e.module_data);
        if (base)
            std::memcpy(bytes.data(), base, bytes.size());
        GlobalUnlock(e.module_data);
    }
    return bytes;
}

// Gives -1 while there is no code, so callers check the range before they index with it.
int last_instruction_index() { return static_cast<int>(g_emitter.code.size()) - 1; }

Instruction* instruction_at(int index)
{
    if (index < 0 || index > last_instruction_index())
        return nullptr;
    // The pointer goes into a vector: the next emit_instruction can move the elements and leave it
    // dangling.
    return &g_emitter.code[index];
}

void emit_instruction(Opcode opcode, int operand, OperandArea aux)
{
    auto& e = g_emitter;
    if (!g_compile.tables_ready)
        return;
    // An instruction takes 4 bytes. With 16,383 of them the test sees 65,532 and one more is let
    // in; with 16,384 it sees 65,536 and refuses. Nothing is added to shadow or lines either, so
    // the three stay in step.
    if (e.code.size() * 4 >= 65535) {
        record_compile_error(CompilerString::CodeSegmentTooLarge, "");
        return;
    }
    // The operand keeps its low 16 bits, enough for each offset below the 65,535-byte data limits.
    e.code.push_back({static_cast<uint8_t>(opcode), static_cast<uint8_t>(aux), static_cast<uint16_t>(operand)});
    if (e.has_line_table) {
        // The reader can already be past the statement, so this line is provisional;
        // set_instruction_line and its relatives move it back. The entry in lines starts without a
        // statement mark.
        const auto& r = g_compile.reader;
        e.shadow.push_back({static_cast<int16_t>(r.line), static_cast<uint8_t>(r.file_index)});
        e.lines.push_back({0, static_cast<uint8_t>(r.file_index), static_cast<int16_t>(r.line)});
    }
}

// ModuleData is also passed where the operand is no offset, as with an operator code or the size
// in PUSH_SIZE.
void emit_op(Opcode opcode, int operand) { emit_instruction(opcode, operand, OperandArea::ModuleData); }

void emit_plain_operator(OperatorCode op) { emit_op(Opcode::OPERATOR, static_cast<int>(op)); }

bool alloc_module_data(int bytes)
{
    auto& e = g_emitter;
    // These refusals record no error, unlike the two further down.
    if (bytes >= 32767 || !e.module_data)
        return false;
    long new_size = static_cast<long>(e.module_data_size) + bytes;
    if (new_size >= module_data_limit) {
        record_compile_error(CompilerString::DataSegmentTooLarge, "");
        return false;
    }
    // The block grows by 1,024 bytes, and at the end to the 65,535 bytes
    // that a module's data may hold.
    while (new_size >= e.module_data_capacity) {
        // The capacities run 1,024, 2,048 and so on to 64,512. That is above 65,535 - 1,024 =
        // 64,511, so the next step is 65,535, and as new_size is below that the loop ends.
        int capacity = e.module_data_capacity >= module_data_limit - module_data_growth
                           ? module_data_limit
                           : e.module_data_capacity + module_data_growth;
        // The result goes into its own variable because a failed GlobalReAlloc leaves the old
        // block valid, and g_emitter must go on owning it.
        HGLOBAL grown = GlobalReAlloc(e.module_data, capacity, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown) {
            record_compile_error(CompilerString::NotEnoughMemory, "");
            return false;
        }
        // A movable block can come back under another handle. Offsets into it stay good, which is
        // why instructions hold offsets and not pointers.
        e.module_data = grown;
        e.module_data_capacity = capacity;
    }
    e.module_data_size = static_cast<int>(new_size);
    return true;
}

bool alloc_global_data(int bytes)
{
    // No memory is taken here. A variable's offset is the size before this call, so callers read
    // global_data_size first and reserve afterwards.
    auto& e = g_emitter;
    if (bytes >= 32767)
        return false;
    long new_size = static_cast<long>(e.global_data_size) + bytes;
    if (new_size >= 65535) {
        record_compile_error(CompilerString::DataSegmentTooLarge, "");
        return false;
    }
    e.global_data_size = static_cast<int>(new_size);
    return true;
}

void write_module_long(int offset, int32_t value)
{
    // The bound is the used size, not the capacity: with 6 bytes in use, 2 is the highest offset
    // accepted. Anything outside is ignored.
    if (offset >= 0 && offset + 4 <= g_emitter.module_data_size)
        write_block_long(g_emitter.module_data, static_cast<WORD>(offset), value);
}

int32_t read_module_long(int offset)
{
    // An offset out of range reads as 0, which the caller cannot tell from a stored 0.
    if (offset < 0 || offset + 4 > g_emitter.module_data_size)
        return 0;
    return read_block_long(g_emitter.module_data, static_cast<WORD>(offset));
}

namespace {

// Each literal gets bytes of its own: its push, then its value.
void emit_constant_bytes(Opcode push, const void* bytes, int size)
{
    // The push must come first, while module_data_size is still the offset that the value is about
    // to get. With 10 bytes in use, a long gives PUSH_LONG 10 and fills bytes 10 to 13; the next
    // literal starts at 14.
    emit_op(push, g_emitter.module_data_size);
    add_module_data(bytes, size);
}

}  // namespace

int add_module_data(const void* bytes, int size)
{
    // Taken before the allocation moves the end of the data; it is the result on success, and -1
    // means there was no room.
    int offset = g_emitter.module_data_size;
    if (!alloc_module_data(size))
        return -1;
    // Locked only after alloc_module_data, which may have moved the block. The pointer holds good
    // until the unlock.
    if (void* base = GlobalLock(g_emitter.module_data)) {
        copy_far_bytes(static_cast<BYTE*>(base) + offset, bytes, static_cast<DWORD>(size));
        GlobalUnlock(g_emitter.module_data);
    }
    return offset;
}

void emit_byte_constant(int32_t value)
{
    // The mask makes a message show the byte that is stored: 300 appears as 44.
    check_number_text(kind_byte, CompilerString::ByteOperand, value & 0xFF);
    uint8_t b = static_cast<uint8_t>(value);
    emit_constant_bytes(Opcode::PUSH_BYTE, &b, 1);
}

void emit_integer_constant(int32_t value)
{
    check_number_text(kind_integer, CompilerString::IntegerOperand, value);
    int16_t v = static_cast<int16_t>(value);
    emit_constant_bytes(Opcode::PUSH_INT, &v, 2);
}

void emit_long_constant(int32_t value)
{
    check_number_text(kind_long, CompilerString::IntegerOperand, value);
    emit_constant_bytes(Opcode::PUSH_LONG, &value, 4);
}

// Leaves out the operand type check, because the number is not part of the source expression:
// emit_sized passes lengths through here. The offset returned lets a caller change the value later
// with write_module_long.
int emit_plain_long_constant(int32_t value)
{
    int offset = g_emitter.module_data_size;
    emit_constant_bytes(Opcode::PUSH_LONG, &value, 4);
    return offset;
}

void emit_real_constant(double value)
{
    check_number_text(kind_real, CompilerString::RealOperand, value);
    emit_constant_bytes(Opcode::PUSH_REAL, &value, 8);
}

void emit_string_constant(const char* text)
{
    check_named_operand_type(kind_string, -1, CompilerString::StringOperand, text);
    int length = static_cast<int>(std::strlen(text));
    // The extra byte is the terminating NUL, so "AB" takes 3 bytes.
    emit_constant_bytes(Opcode::PUSH_STRING, text, length + 1);
    auto& e = g_emitter;
    // While a constant is being declared its link is -1, meaning that its length is unknown. The
    // first string literal fills it in, and later ones no longer match. Other literals are noted
    // for SIZEOF, which needs the push just emitted to be the last instruction.
    if (e.pending_const[0] && symbol_link(g_compile.symbols, e.pending_const) == -1)
        set_symbol_link(g_compile.symbols, e.pending_const, length + 1);
    else
        note_sizeof_string(length + 1);
}

// A constant of a type that holds no number (CONST S$ = 5) would leave its
// name pointing at bytes that were never written: it is refused.
void emit_typed_constant(int32_t value)
{
    switch (g_types.expression_type) {
    case kind_long: emit_long_constant(value); break;
    case kind_real: emit_real_constant(value); break;
    case kind_integer: emit_integer_constant(value); break;
    case kind_byte: emit_byte_constant(value); break;
    case -1: break;  // the declaration failed and was reported
    default: check_number_text(kind_long, CompilerString::IntegerOperand, value);
    }
}

void emit_typed_real_constant(double value)
{
    // The literal follows the type that the expression already has. For a type other than real or
    // string the cast drops the fraction, so 2.9 is emitted as 2 and -2.9 as -2.
    if (g_types.expression_type == kind_real)
        emit_real_constant(value);
    else if (g_types.expression_type == kind_string)
        check_number_text(kind_real, CompilerString::RealOperand, value);
    else
        emit_typed_constant(static_cast<int32_t>(value));
}

void emit_operator(OperatorCode op)
{
    int type = g_types.expression_type;
    // An operator cannot work on a whole record, so nothing is emitted for it.
    if (type == kind_record) {
        record_error_text(CompilerString::InvalidUseOfRecordName, CompilerString::InvalidExpression, "");
        return;
    }
    if (type == kind_string) {
        // Strings share the plus sign with numbers but need their own operation. Operators not
        // listed here go through unchanged.
        switch (op) {
        case OperatorCode::Add: op = OperatorCode::Concatenate; break;
        case OperatorCode::Subtract: case OperatorCode::Multiply: case OperatorCode::Divide: case OperatorCode::Mod:
        case OperatorCode::Negate: case OperatorCode::UnaryPlus: case OperatorCode::Power:
        case OperatorCode::IntegerDivide:
            record_compile_error(CompilerString::InvalidExpression, "");
            break;
        default: break;
        }
    }
    // A unary plus leaves its operand as it is, so it needs no instruction.
    if (op == OperatorCode::UnaryPlus)
        return;
    emit_plain_operator(op);
    set_instruction_line(last_instruction_index(), g_compile.lexer.last_token_line);
}

namespace {

Storage resolve_storage(const char* name, VariableAccess mode)
{
    Storage s;
    // Parameters are looked up first, so a parameter hides a symbol of the same name.
    if (const ParameterEntry* p = current_parameter(name)) {
        s.found = true;
        s.offset = p->offset;
        s.type = p->type;
        s.record_type = p->record_type;
        s.link = type_size(p->type);
        return s;
    }
    int slot = find_symbol_slot(g_compile.symbols, name);
    if (slot >= 0) {
        const SymbolEntry& e = g_compile.symbols.slots[slot];
        s.offset = e.value;
        s.link = e.link;
        switch (e.kind) {
        case kind_function:
        case kind_extern_function:
            // A function's name can only be stored to, and only while that same function is being
            // compiled. The entry's kind says function, so the value's type has to come from the
            // name's suffix.
            if (mode != VariableAccess::Store || !is_current_procedure(name)) {
                report_symbol_misuse(name, e.kind);
                return s;
            }
            s.type = suffix_type(name);
            s.link = type_size(s.type);
            break;
        case kind_record:
            // A link of -1 means that the name carries no record type, so there is no size to push
            // or store.
            if (e.link == -1) {
                report_symbol_misuse(name, e.kind);
                return s;
            }
            s.type = kind_record;
            s.record_type = e.link;
            s.operand_text = CompilerString::RecordOperand;
            break;
        case kind_const:
            if (mode == VariableAccess::Store) {
                report_symbol_misuse(name, e.kind);
                return s;
            }
            // A constant's value is an offset into module data, where its literal was written, not
            // into global data.
            s.area = OperandArea::ModuleData;
            s.type = suffix_type(name);
            s.operand_text = CompilerString::ConstOperand;
            break;
        default:
            // Here the kind is the type itself. Arrays, labels and other names without a plain
            // value also come through as found, and the switches in emit_variable_access refuse
            // them.
            s.type = e.kind;
        }
        s.found = true;
        return s;
    }
    // An unknown name becomes a variable at the present end of global data. Nothing else may be
    // reserved there before the caller reserves its bytes, or two variables would share the
    // offset.
    s.found = true;
    s.is_new = true;
    s.type = suffix_type(name);
    s.offset = g_emitter.global_data_size;
    s.link = type_size(s.type);
    enter_symbol(name, s.type, s.offset, s.link);
    return s;
}

bool is_short_fixed_string(const Storage& s)
{
    // Lengths 1 to 255 count as short; 256 and above use the ordinary string instructions, as do
    // constants, which lie in module data.
    return s.type == kind_string && s.area == OperandArea::GlobalData && s.link > 0 && s.link < 256;
}

}  // namespace

// Returns 1 for a push and 0 for a store; a name that could not be resolved gives 1 in both modes.
// With temporary set, the operand is not checked against the type of the expression.
int emit_variable_access(const char* name, VariableAccess mode, bool temporary)
{
    Storage s = resolve_storage(name, mode);
    if (!s.found)
        return 1;
    if (!temporary) {
        check_named_operand_type(s.type, s.record_type, s.operand_text, name);
    }
    auto& e = g_emitter;
    if (mode == VariableAccess::Push) {
        switch (s.type) {
        case kind_long: emit_instruction(Opcode::PUSH_LONG, s.offset, s.area); break;
        case kind_string:
            if (is_short_fixed_string(s))
                emit_fixstr_push(s.link, s.offset, s.area);
            else
                emit_instruction(Opcode::PUSH_STRING, s.offset, s.area);
            // Has to follow the push directly, since it records the index of the last instruction.
            note_sizeof_string(s.link);
            break;
        case kind_real: emit_instruction(Opcode::PUSH_REAL, s.offset, s.area); break;
        case kind_record: emit_record_push(record_type_size(s.record_type), s.offset, s.area); break;
        case kind_integer: emit_instruction(Opcode::PUSH_INT, s.offset, s.area); break;
        case kind_byte: emit_instruction(Opcode::PUSH_BYTE, s.offset, s.area); break;
        case kind_array:
            // A whole array is allowed only as the argument of SIZEOF. Its size is then the
            // operand itself: 10 elements of 4 bytes give 40.
            if (e.sizeof_mode) {
                const auto& a = g_types.arrays[s.link];
                emit_instruction(Opcode::PUSH_LONG, a.element_count * a.element_size, OperandArea::Immediate);
                break;
            }
            report_symbol_misuse(name, s.type);
            return 1;
        default:
            report_symbol_misuse(name, s.type);
            return 1;
        }
        if (s.is_new)
            alloc_global_data(type_size(s.type));
        return 1;
    }
    // Looks at the last instruction, so it must run before the store, or the length pushed ahead
    // of a sized store, is emitted.
    fix_push_line();
    switch (s.type) {
    case kind_long: emit_instruction(Opcode::STORE_LONG, s.offset, s.area); break;
    case kind_string:
        if (is_short_fixed_string(s))
            emit_fixstr_store(s.link, s.offset, s.area);
        else
            emit_instruction(Opcode::STORE_STRING, s.offset, s.area);
        break;
    case kind_real: emit_instruction(Opcode::STORE_REAL, s.offset, s.area); break;
    case kind_record: emit_record_store(record_type_size(s.record_type), s.offset, s.area); break;
    case kind_integer: emit_instruction(Opcode::STORE_INT, s.offset, s.area); break;
    case kind_byte: emit_instruction(Opcode::STORE_BYTE, s.offset, s.area); break;
    default:
        report_symbol_misuse(name, s.type);
        // The refused store still ends the expression, so its type must not carry over into the
        // next one.
        reset_expression_type();
        return 0;
    }
    // The store is the last step of an assignment, and the mark on it makes the statement a stop.
    mark_last();
    set_instruction_line(last_instruction_index(), g_compile.lexer.last_token_line);
    if (s.is_new)
        alloc_global_data(type_size(s.type));
    reset_expression_type();
    return 0;
}

void emit_variable_address(const char* name)
{
    int slot = find_symbol_slot(g_compile.symbols, name);
    int offset;
    // Stays 0 for a name that already exists; only a new variable gets a type here, and with it
    // bytes further down.
    int new_type = 0;
    if (slot >= 0) {
        int kind = g_compile.symbols.slots[slot].kind;
        // The address is emitted as an offset into global data, and the value of these kinds is
        // not one.
        if (kind == kind_label || kind == kind_sub || kind == kind_function || kind == kind_extern_sub ||
            kind == kind_extern_function || kind == kind_command || kind == kind_builtin || kind == kind_const) {
            report_symbol_misuse(name, kind);
            return;
        }
        offset = g_compile.symbols.slots[slot].value;
    } else if (const ParameterEntry* p = current_parameter(name)) {
        offset = p->offset;
    } else {
        new_type = suffix_type(name);
        offset = g_emitter.global_data_size;
        enter_symbol(name, new_type, offset, type_size(new_type));
    }
    emit_instruction(Opcode::PUSH_ADDRESS, offset, OperandArea::GlobalData);
    if (new_type)
        alloc_global_data(type_size(new_type));
    reset_expression_type();
}

void emit_increment(const char* name)
{
    int kind;
    int offset;
    if (const ParameterEntry* p = current_parameter(name)) {
        kind = p->type;
        offset = p->offset;
    } else {
        int slot = find_symbol_slot(g_compile.symbols, name);
        // Unlike a push or a store, an increment does not create the variable: an unknown name
        // emits nothing.
        if (slot < 0)
            return;
        kind = g_compile.symbols.slots[slot].kind;
        offset = g_compile.symbols.slots[slot].value;
    }
    check_operand_type(kind, -1, "");
    Opcode op;
    switch (kind) {
    case kind_long: op = Opcode::INC_LONG; break;
    case kind_real: op = Opcode::INC_REAL; break;
    case kind_integer: op = Opcode::INC_INT; break;
    case kind_byte: op = Opcode::INC_BYTE; break;
    default: return;
    }
    emit_instruction(op, offset, OperandArea::GlobalData);
    mark_last();
}

void emit_push_by_type(int offset, int type)
{
    // Other types emit nothing. There is no type check, and a string is pushed in the ordinary
    // form whatever its length.
    switch (type) {
    case kind_long: emit_instruction(Opcode::PUSH_LONG, offset, OperandArea::GlobalData); break;
    case kind_string: emit_instruction(Opcode::PUSH_STRING, offset, OperandArea::GlobalData); break;
    case kind_real: emit_instruction(Opcode::PUSH_REAL, offset, OperandArea::GlobalData); break;
    case kind_integer: emit_instruction(Opcode::PUSH_INT, offset, OperandArea::GlobalData); break;
    case kind_byte: emit_instruction(Opcode::PUSH_BYTE, offset, OperandArea::GlobalData); break;
    }
}

namespace {

void emit_sized(Opcode op, int size, int offset, OperandArea aux)
{
    // The length goes first, as a literal of its own, so each sized access is two instructions.
    // For 20 bytes at offset 8 they are a PUSH_LONG of the value 20 and then the operation with
    // operand 8. They must stay adjacent, because sized_pair_start recognises them by that.
    emit_plain_long_constant(size);
    emit_instruction(op, offset, aux);
}

}  // namespace

void emit_fixstr_push(int length, int offset, OperandArea aux) { emit_sized(Opcode::PUSH_FIXSTR, length, offset, aux); }

void note_sizeof_string(int size)
{
    auto& e = g_emitter;
    if (!e.sizeof_mode)
        return;
    // Index and size are kept together so that finish_sizeof_argument can tell whether this push
    // is still the whole argument.
    e.sizeof_string_at = last_instruction_index();
    e.sizeof_string_size = size;
}

namespace {

// The pushes that set the interpreter's last-push kind, which SIZEOF reads.
bool sets_last_push_kind(uint8_t opcode)
{
    switch (static_cast<Opcode>(opcode)) {
    case Opcode::PUSH_LONG: case Opcode::PUSH_REAL: case Opcode::PUSH_STRING: case Opcode::PUSH_FIXSTR:
    case Opcode::PUSH_RECORD: case Opcode::PUSH_INT: case Opcode::PUSH_BYTE: case Opcode::PUSH_ADDRESS:
        return true;
    default: return false;
    }
}

}  // namespace

void finish_sizeof_argument(int type)
{
    auto& e = g_emitter;
    int last = last_instruction_index();
    int push = last;
    // Walks back over operators and the like to the last push of the argument; sizeof_start keeps
    // it from reaching code of an earlier expression.
    while (push >= e.sizeof_start && !sets_last_push_kind(e.code[push].opcode))
        --push;
    if (push < e.sizeof_start)
        return;
    auto opcode = static_cast<Opcode>(e.code[push].opcode);
    // Only strings need their size given separately.
    if (opcode != Opcode::PUSH_STRING && opcode != Opcode::PUSH_FIXSTR)
        return;
    // The noted size holds only if the string is the entire argument. "AB" alone gives PUSH_SIZE
    // 3; in "AB" + "C" an operator comes last, so the size of the type is used, with type 0 taken
    // as string.
    bool alone = push == last && push == e.sizeof_string_at;
    emit_op(Opcode::PUSH_SIZE, alone ? e.sizeof_string_size : type_size(type ? type : kind_string));
}
void emit_fixstr_store(int length, int offset, OperandArea aux) { emit_sized(Opcode::STORE_FIXSTR, length, offset, aux); }
void emit_record_push(int size, int offset, OperandArea aux) { emit_sized(Opcode::PUSH_RECORD, size, offset, aux); }
void emit_record_store(int size, int offset, OperandArea aux) { emit_sized(Opcode::STORE_RECORD, size, offset, aux); }

void mark_statement(int index)
{
    auto& e = g_emitter;
    // The range check also covers the -1 that mark_last passes when there is no code.
    if (e.has_line_table && index >= 0 && index < static_cast<int>(e.lines.size()))
        e.lines[index].flags = line_statement_mark;
}

void mark_last() { mark_statement(last_instruction_index()); }

// A fixed-length string or a record moves with its length pushed just before
// it, so the two instructions are one step of the statement and share a line.
static int sized_pair_start(int index)
{
    const auto& code = g_emitter.code;
    auto op = static_cast<Opcode>(code[index].opcode);
    bool sized = op == Opcode::PUSH_FIXSTR || op == Opcode::STORE_FIXSTR || op == Opcode::PUSH_RECORD ||
                 op == Opcode::STORE_RECORD;
    // The index must be valid. The instruction before it joins the step only if it really is a
    // long push; otherwise the step is the one instruction.
    return sized && index >= 1 && static_cast<Opcode>(code[index - 1].opcode) == Opcode::PUSH_LONG ? index - 1 : index;
}

void set_instruction_line(int index, int line)
{
    auto& e = g_emitter;
    if (!e.has_line_table || index < 1 || index >= static_cast<int>(e.shadow.size()))
        return;
    int first = sized_pair_start(index);
    if (first < 1 || e.shadow[first - 1].line == e.shadow[index].line)
        return;
    for (int i = first; i <= index; ++i) {
        e.shadow[i].line = static_cast<int16_t>(line);
        e.lines[i].line = static_cast<int16_t>(line);
    }
}

// A variable's push is emitted once the parser has seen the token after the
// name, which can stand on the next line; the push belongs to the name's line,
// and the operators and the store after it follow it there.
void set_operand_line(int line)
{
    auto& e = g_emitter;
    int last = last_instruction_index();
    // Unlike set_instruction_line, this sets the line without comparing neighbours, and it also
    // works on the very first instruction.
    if (!e.has_line_table || last < 0 || !is_push(e.code[last].opcode))
        return;
    int first = sized_pair_start(last);
    for (int i = first; i <= last; ++i) {
        e.shadow[i].line = static_cast<int16_t>(line);
        e.lines[i].line = static_cast<int16_t>(line);
    }
}

// A call is emitted once the parser has seen the token after its closing
// parenthesis (or its name), which can stand on the next line: there the
// call, and the store of its result after it, would share the next
// statement's line and lose their stop to it. The test of LOOP UNTIL is
// emitted after the first token behind the loop: with that line, the stop
// before the test would show the line after the loop while it repeats.
void set_lines_from(int first, int line)
{
    auto& e = g_emitter;
    if (!e.has_line_table || first < 0)
        return;
    int last = std::min(last_instruction_index(), static_cast<int>(e.shadow.size()) - 1);
    // The loop does nothing if first lies beyond the end, as when a call emitted no code.
    for (int i = first; i <= last; ++i) {
        e.shadow[i].line = static_cast<int16_t>(line);
        e.lines[i].line = static_cast<int16_t>(line);
    }
}

void take_line_of(int index, int from)
{
    auto& e = g_emitter;
    int count = static_cast<int>(e.shadow.size());
    if (!e.has_line_table || index < 0 || from < 0 || index >= count || from >= count)
        return;
    // The line and the file are copied, but the flags in lines stay, so a statement mark is
    // neither gained nor lost.
    e.shadow[index] = e.shadow[from];
    e.lines[index].line = e.shadow[from].line;
    e.lines[index].source_file = e.shadow[from].source_file;
}

void fix_push_line()
{
    const Instruction* last = instruction_at(last_instruction_index());
    if (last && is_push(last->opcode) && (last->aux & 8))
        set_instruction_line(last_instruction_index(), g_compile.lexer.last_token_line);
}

void fix_store_lines()
{
    auto& e = g_emitter;
    int last = last_instruction_index();
    // Works on the last three instructions and therefore needs at least that many.
    if (!e.has_line_table || last < 2)
        return;
    e.shadow[last - 2].line = static_cast<int16_t>(g_compile.lexer.last_token_line);
    for (int i = last - 1; i <= last; ++i) {
        e.shadow[i].line = e.shadow[last - 2].line;
        e.lines[i].line = e.shadow[last - 2].line;
    }
}

void finish_line_table()
{
    auto& e = g_emitter;
    if (!e.has_line_table)
        return;
    // The last instruction serves as the end stop: the passes below run up to the one before it,
    // so i + 1 is a valid index and a search for the next mark has somewhere to halt.
    int last = last_instruction_index();
    auto opcode = [&](int i) { return static_cast<Opcode>(e.code[i].opcode); };
    auto marked = [&](int i) { return (e.lines[i].flags & line_statement_mark) != 0; };
    // 1. One mark per line: lower marks on the same line as the reference go.
    int reference = -1;
    for (int i = last - 1; i >= 0; --i) {
        if (!marked(i))
            continue;
        if (reference < 0) {
            reference = i;
            continue;
        }
        // Once there is a reference, a marked label keeps its mark and does not become the
        // reference itself.
        if (opcode(i) == Opcode::LABEL)
            continue;
        // The file counts too, because an equal line number in another file is a different line.
        if (e.shadow[i].line == e.shadow[reference].line && e.shadow[i].source_file == e.shadow[reference].source_file)
            e.lines[i].flags &= static_cast<uint8_t>(~line_statement_mark);
        else
            reference = i;
    }
    // 2. Each mark shows the line of the statement that runs next.
    auto take = [&](int i, int from) {
        // Reads from shadow, which this function does not change. Entries of lines already
        // rewritten therefore cannot affect later ones.
        e.lines[i].line = e.shadow[from].line;
        e.lines[i].source_file = e.shadow[from].source_file;
    };
    for (int i = 0; i < last; ++i) {
        if (!marked(i))
            continue;
        Opcode op = opcode(i);
        if (op == Opcode::JUMP) {
            // The operand of a jump is the index of an instruction, so it can be used directly in
            // code and shadow.
            int target = e.code[i].operand;
            // A jump to an unmarked LABEL (a loop's top, the way out past a
            // loop's end) shows the statement that its next stop ends.
            if (target <= last && e.code[i].aux != 2 && opcode(target) == Opcode::LABEL && !marked(target)) {
                int m = target;
                // If no mark follows, the search ends at the last instruction and takes its line.
                // For an unmarked label at 12 and the next mark at 15, the jump shows the line of
                // 15.
                while (m < last && !marked(m))
                    ++m;
                take(i, m);
            } else if (target <= last) {
                take(i, target);
            }
        } else if (op != Opcode::JUMP_IF_FALSE && op != Opcode::RETURN) {
            int next = i + 1;
            // An unmarked jump is no stop, so after this statement execution goes straight on to
            // the target, and the line is taken from there.
            if (opcode(next) == Opcode::JUMP && !marked(next)) {
                int target = e.code[next].operand;
                if (target <= last)
                    take(i, target);
            } else {
                int m = next;
                while (m < last && !marked(m))
                    ++m;
                take(i, m);
            }
        }
    }
    // 3. Tests and returns are no stops; increments are.
    for (int i = 0; i < last; ++i) {
        // This has to wait until the second pass is over, because marks on tests and returns end
        // its searches; without them a stop before a test would show a line beyond it. An
        // increment that lost its mark in the first pass gets it back here and keeps its own line.
        Opcode op = opcode(i);
        if (op == Opcode::JUMP_IF_FALSE || op == Opcode::RETURN)
            e.lines[i].flags &= static_cast<uint8_t>(~line_statement_mark);
        else if (op == Opcode::INC_LONG || op == Opcode::INC_REAL || op == Opcode::INC_INT || op == Opcode::INC_BYTE)
            e.lines[i].flags |= line_statement_mark;
    }
}
