// The dispatcher of built-in functions and what their implementations see.
//
// For each call the dispatcher pops the arguments by the letters of the
// table of built-ins (ferrovat/builtin_table.h), last first, runs the implementation
// of the code and pushes exactly one result of the table's result type.
// Texts live in the run's 768-byte work block of three 256-byte slots
// (interpreter.h): slot 0 and slot 2 receive the first two string arguments, further ones buffers of
// their own; slot 1 receives a string result. An argument of letter A is
// left on the stack for the implementation to pop. A code without an
// implementation reports that it is not available and pushes the failure
// value of its result type (0, an empty text or 0.0).
#pragma once

#include "ferrovat/builtin_table.h"
#include "script/interpreter.h"
#include "script/reference_stack.h"
#include "script/script.h"


inline constexpr int max_builtin_arguments = 8;

// An argument as its letter delivers it.
struct BuiltinArgument {
    const char* text;  // S: the text in its slot
    int32_t number;    // N: the integer; C: the character code
    double real;       // X: the value as a double
    char type;         // X: 'N' or 'D', the entry's type
    ReferencePair reference;  // V: the variable's offset and size
};

// What the result record holds; a call that sets nothing gives a number.
enum class ResultKind : uint8_t {
    Number,  // `number`, an integer
    Text,    // the text in slot 1
    Real,    // `real`
};

struct BuiltinResult {
    ResultKind kind;
    int32_t number;
    double real;
};

struct BuiltinCall {
    ScriptRun* run;
    const BuiltinFunction* function;
    char* slots[3];
    char extra_texts[max_builtin_arguments - 2][builtin_text_slot];
    BuiltinArgument arguments[max_builtin_arguments];  // in script order
    BuiltinResult result;
};

using BuiltinImplementation = void (*)(BuiltinCall* call);

// The code of the function being called.
inline BuiltinCode builtin_code(const BuiltinCall* call)
{
    return static_cast<BuiltinCode>(call->function->code);
}

void set_number_result(BuiltinCall* call, int32_t value);
void set_real_result(BuiltinCall* call, double value);
// The result is the text in slot 1.
char* text_result(BuiltinCall* call);
// A text slot that the built-in uses as a buffer of its own.
char* scratch_slot(BuiltinCall* call, int slot);

// Reports through the action executor that the built-in is not available
// and sets the failure value of its result type: 0, an empty text or 0.0.
void builtin_not_available(BuiltinCall* call);

// Executes a built-in function; false with the reason in run->fault when it
// cannot run.
bool call_builtin_function(ScriptRun* run, WORD code);

// The implementation of a code, nullptr when this build does not have it.
BuiltinImplementation find_builtin_implementation(int code);

// The report engine's calls, ReportCall9 to ReportCall21 in the order of
// their codes (report_builtins.cpp).
inline constexpr WORD first_report_builtin = code_of(BuiltinCode::ReportCall9);
inline constexpr WORD last_report_builtin = code_of(BuiltinCode::ReportCall21);
void call_report_engine(BuiltinCall* call);
// PopupAtObject and PopupAtNamedObject: a form opened at an object
// (builtin_popups.cpp).
void popup_at_running_object(BuiltinCall* call);
void popup_at_named_object(BuiltinCall* call);
// The built-ins of dBASE tables and indexes (dbf_builtins.cpp).
void call_dbf_builtin(BuiltinCall* call);
