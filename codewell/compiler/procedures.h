// Procedures, declarations and calls: the procedure and parameter tables,
// declaration and definition checks, prologues and epilogues of SUB and
// FUNCTION bodies, and the code of every kind of call.
#pragma once

#include "name_index.h"
#include "pcode.h"

#include <string>
#include <vector>

struct Procedure {
    char name[22];
    int kind;                  // 5, 6, 18 or 19
    bool has_library_text;
    std::string library_text;
    int parameter_count;
    int library_kind;          // 0 LIB (or none), 1 LIBC, 2 EXTERN
    int first_parameter;
    int entry;                 // the LABEL of its body, 0 while it has none
    std::vector<int> waiting;  // call jumps waiting for the entry
    int return_slot;
};

struct WriteBack {
    Opcode opcode;
    int operand;
    OperandArea aux;
    int size_constant;
};

struct CallContext {
    char name[22];
    int argument_count;
    int callee;       // procedure index or system index; -1 when the call is invalid
    int callee_kind;
    int placeholder;  // index of the PUSH_LONG of the return index, -1 none
    std::vector<WriteBack> write_backs;
};

// Procedures are at most the symbols: the index of their names is twice that.
inline constexpr int procedure_index_size = 4096;

struct ProceduresState {
    std::vector<Procedure> procedures;
    NameIndex procedure_places{procedure_index_size};  // by name
    std::vector<ParameterEntry> parameters;
    std::vector<uint8_t> by_reference_in_lib;
    int current = -1;
    int current_kind = 0;
    bool declaring = false;
    bool is_extern = false;
    bool in_body = false;
    bool faulty = false;
    int parameter_counter = -1;
    std::vector<int> exit_list;
    int temporaries = 0;
    std::vector<CallContext> calls;
};

extern ProceduresState g_procedures;

const ParameterEntry* current_parameter(const char* name);
bool is_current_procedure(const char* name);
bool procedure_body_open();

void begin_declaration(bool is_extern);
void set_procedure_kind(int kind);
void declare_procedure_name(const char* name);
void declare_parameter(bool by_reference, const char* name);
void declare_record_parameter(bool by_reference, const char* name, const char* record_name);
void end_declaration();
void set_library_text(const char* text, bool is_libc);
void begin_procedure_body();
void begin_procedure_prologue();
void end_procedure(int kind);
void exit_procedure(int kind);
void begin_sub_call(const char* name);
void begin_function_call(const char* name);
void count_argument();
void end_call();
// end_call for a call that is an operand of an expression.
void end_operand_call();
void finish_call_statement(const char* name);
void report_missing_bodies();
// The procedure number of CALL_DLL and CALL_EXTERN: procedures with a
// library text before it.
int procedure_number(int index);
// A temporary variable name of the counter, with a suffix for its type.
std::string make_temporary_name(int type);
