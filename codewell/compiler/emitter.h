// The p-code emitter: appends instructions to the code table, lays out
// constants in the module data area, counts the global data area and, in
// debug builds, keeps one line entry per instruction.
#pragma once

#include "pcode.h"
#include "tokens.h"
#include "win/types.h"

#include <cstdint>
#include <vector>

// How a variable is reached: pushed as a value, or stored into. Each is the
// grammar's token that asks for it: the name read, the '=' of an assignment.
enum class VariableAccess : int { Push = TOKEN_IDENTIFIER, Store = TOKEN_EQ };

struct LineShadow {
    int16_t line;
    uint8_t source_file;
};

struct EmitterState {
    std::vector<Instruction> code;
    // The constants: a movable block of `module_data_capacity` bytes, of
    // which `module_data_size` are used.
    HGLOBAL module_data = 0;
    int module_data_size = 0;
    int module_data_capacity = 0;
    int global_data_size = 0;
    bool has_line_table = false;
    std::vector<LineEntry> lines;
    std::vector<LineShadow> shadow;
    // Inside the argument of SIZEOF: the first instruction of the argument,
    // and the string push met last with its size (see finish_sizeof_argument).
    bool sizeof_mode = false;
    int sizeof_start = 0;
    int sizeof_string_at = -1;
    int sizeof_string_size = 0;
    // A CONST whose string value is being emitted (its link is completed).
    char pending_const[22] = {};
    // Index of the push of the last integer literal of an expression.
    int last_literal = -1;
};

extern EmitterState g_emitter;

// Creates the tables of a compilation; false when the module data block
// cannot be had. free_emitter releases them.
bool reset_emitter(bool debug_build);
void free_emitter();
// The used bytes of the module data.
std::vector<uint8_t> module_data_bytes();
int last_instruction_index();
// The index the next instruction will take.
inline int next_instruction_index() { return last_instruction_index() + 1; }
Instruction* instruction_at(int index);

void emit_instruction(Opcode opcode, int operand, OperandArea aux);
void emit_op(Opcode opcode, int operand);
// An OPERATOR instruction as it stands, without the checks of the
// expression's type that emit_operator makes.
void emit_plain_operator(OperatorCode op);
// Reserve bytes at the current size; false when refused.
bool alloc_module_data(int bytes);
// Appends the bytes to the module data; their offset, -1 when refused.
int add_module_data(const void* bytes, int size);
bool alloc_global_data(int bytes);

void emit_operator(OperatorCode op);
void emit_byte_constant(int32_t value);
void emit_integer_constant(int32_t value);
void emit_long_constant(int32_t value);
void emit_real_constant(double value);
void emit_string_constant(const char* text);
void emit_typed_constant(int32_t value);
void emit_typed_real_constant(double value);
// A long constant without the operand type test (sizes, return indexes).
int emit_plain_long_constant(int32_t value);

// The named variable pushed, or a value stored into it.
int emit_variable_access(const char* name, VariableAccess mode, bool temporary);
void emit_variable_address(const char* name);
void emit_increment(const char* name);
void emit_push_by_type(int offset, int type);
void emit_fixstr_push(int length, int offset, OperandArea aux);
// Inside SIZEOF's argument: the string just pushed has that size.
void note_sizeof_string(int size);
// At the end of SIZEOF's argument, whose expression type is `type`: SIZEOF
// takes a string's size from a push behind it, so when the argument's last
// push is a string one follows: the string's own size when the argument is
// that string alone, else the size of a value of the argument's type.
void finish_sizeof_argument(int type);
void emit_fixstr_store(int length, int offset, OperandArea aux);
void emit_record_push(int size, int offset, OperandArea aux);
void emit_record_store(int size, int offset, OperandArea aux);

void mark_statement(int index);
void mark_last();
void set_instruction_line(int index, int line);
void set_operand_line(int line);
// The instructions from `first` on belong to `line`: a call, its return
// point and its write-backs to the line that the call's last token ends on,
// the test of LOOP UNTIL to the line of its UNTIL, a CASE test to its CASE.
void set_lines_from(int first, int line);
// The instruction at `index` takes the line and source file of `from`.
void take_line_of(int index, int from);
void fix_push_line();
void fix_store_lines();
void finish_line_table();

// A long constant of the module data, read back or changed in place.
void write_module_long(int offset, int32_t value);
int32_t read_module_long(int offset);
