// Calls of procedures whose parameter list is known only at run time: the
// DLL procedures that scripts declare, found with GetProcAddress.
//
// On this host a DLL procedure is an extern "C" function of the library. Its
// parameters and result have one of four kinds, each one C++ type, and the
// procedure must be defined with exactly those types for the declared list:
//     Word     WORD   (16-bit: UINT, handles, WORD)
//     Long     DWORD  (32-bit: LONG, DWORD)
//     Double   double
//     Pointer  a data pointer (LPSTR, LPLONG, a record's address)
// A result may also be None (void). The call follows the host's own calling
// convention for that parameter list, so every list of up to
// max_procedure_arguments arguments of these kinds can be expressed; the
// callee is trusted to have the declared type, as with any DLL. A callee
// that reads or writes memory that is not there (a number declared where it
// takes an address) is stopped at the fault, as Windows stopped it with a
// protection fault, and the call reports it.
#pragma once

#include "win/types.h"

enum class ProcKind : BYTE { None, Word, Long, Double, Pointer };

inline constexpr int max_procedure_arguments = 56;

// One argument or result; the member of its kind is the one that counts.
struct ProcValue {
    ProcKind kind;
    WORD word;
    DWORD dword;
    double real;
    void* pointer;
};

enum class ProcCall {
    Made,     // the procedure ran and returned its result
    NotMade,  // no call: a null procedure, a count outside 0 to
              // max_procedure_arguments, an argument of kind None, or a
              // parameter list the host cannot prepare
    Faulted,  // the procedure was stopped by a protection fault; no result
};

// Calls `proc` with `count` arguments and stores the result of the kind
// asked for (nothing for None) when the call was Made.
ProcCall call_procedure(FARPROC proc, const ProcValue* arguments, int count, ProcKind result_kind, ProcValue* result);
