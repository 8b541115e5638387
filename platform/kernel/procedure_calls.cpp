// Calls of procedures by a parameter list known at run time, through the
// host's foreign-function library: it lays the arguments out as the host's
// calling convention wants them for the exact types of the list. The
// library is opened at the first call, so a program that calls no DLL
// procedure starts without it.
#include "win/procedure_calls.h"

#include "kernel/lazy_libraries.h"
#include "kernel/protection_faults.h"

#include <ffi.h>

namespace {

// The functions and the type descriptions taken from the library.
#define FOR_EACH_FFI_SYMBOL(X) \
    X(ffi_prep_cif)            \
    X(ffi_call)                \
    X(ffi_type_void)           \
    X(ffi_type_uint16)         \
    X(ffi_type_uint32)         \
    X(ffi_type_double)         \
    X(ffi_type_pointer)
struct FfiSymbols {
    FOR_EACH_FFI_SYMBOL(LAZY_FUNCTION_MEMBER)
};

// nullptr when the library cannot be opened: no call can be made then.
const FfiSymbols* ffi_symbols()
{
    static FfiSymbols table;
    static const FfiSymbols* bound = platform::bind_function_table(
        platform::host_library(ZENDREL_FFI_SONAME), {FOR_EACH_FFI_SYMBOL(LAZY_FUNCTION_NAME)}, table);
    return bound;
}

// The host type of each kind; nullptr for None as an argument.
ffi_type* host_type(const FfiSymbols& ffi, ProcKind kind, bool as_result)
{
    switch (kind) {
    case ProcKind::None: return as_result ? ffi.ffi_type_void : nullptr;
    case ProcKind::Word: return ffi.ffi_type_uint16;
    case ProcKind::Long: return ffi.ffi_type_uint32;
    case ProcKind::Double: return ffi.ffi_type_double;
    case ProcKind::Pointer: return ffi.ffi_type_pointer;
    }
    return nullptr;
}

// The address of the member of the value's kind.
void* member_of(ProcValue* value)
{
    switch (value->kind) {
    case ProcKind::None: return nullptr;
    case ProcKind::Word: return &value->word;
    case ProcKind::Long: return &value->dword;
    case ProcKind::Double: return &value->real;
    case ProcKind::Pointer: return &value->pointer;
    }
    return nullptr;
}

// One prepared call, run under the fault guard.
struct PreparedCall {
    const FfiSymbols* ffi;
    ffi_cif* cif;
    FARPROC proc;
    void* out;
    void** addresses;
};

void make_call(void* context)
{
    auto* call = static_cast<PreparedCall*>(context);
    call->ffi->ffi_call(call->cif, reinterpret_cast<void (*)()>(call->proc), call->out, call->addresses);
}

} // namespace

ProcCall call_procedure(FARPROC proc, const ProcValue* arguments, int count, ProcKind result_kind, ProcValue* result)
{
    const FfiSymbols* ffi = ffi_symbols();
    if (!proc || count < 0 || count > max_procedure_arguments || !ffi)
        return ProcCall::NotMade;
    ProcValue values[max_procedure_arguments];
    ffi_type* types[max_procedure_arguments];
    void* addresses[max_procedure_arguments];
    for (int i = 0; i < count; ++i) {
        values[i] = arguments[i];
        types[i] = host_type(*ffi, values[i].kind, false);
        addresses[i] = member_of(&values[i]);
        if (!types[i])
            return ProcCall::NotMade;
    }
    ffi_cif cif;
    if (ffi->ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), host_type(*ffi, result_kind, true),
                          types) != FFI_OK)
        return ProcCall::NotMade;
    // Integer results come back widened to a full register.
    ffi_arg integer = 0;
    double real = 0;
    void* pointer = nullptr;
    void* out = result_kind == ProcKind::Double ? static_cast<void*>(&real)
                : result_kind == ProcKind::Pointer ? static_cast<void*>(&pointer)
                                                   : static_cast<void*>(&integer);
    PreparedCall call{ffi, &cif, proc, out, addresses};
    if (!platform::run_fault_guarded(make_call, &call))
        return ProcCall::Faulted;
    *result = {};
    result->kind = result_kind;
    result->word = static_cast<WORD>(integer);
    result->dword = static_cast<DWORD>(integer);
    result->real = real;
    result->pointer = pointer;
    return ProcCall::Made;
}
