// Calls of procedures by a parameter list known at run time, through the
// host's foreign-function library: it lays the arguments out as the host's
// calling convention wants them for the exact types of the list.
#include "win/procedure_calls.h"

#include <ffi.h>

namespace {

// The host type of each kind; nullptr for None as an argument.
ffi_type* host_type(ProcKind kind, bool as_result)
{
    switch (kind) {
    case ProcKind::None: return as_result ? &ffi_type_void : nullptr;
    case ProcKind::Word: return &ffi_type_uint16;
    case ProcKind::Long: return &ffi_type_uint32;
    case ProcKind::Double: return &ffi_type_double;
    case ProcKind::Pointer: return &ffi_type_pointer;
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

} // namespace

bool call_procedure(FARPROC proc, const ProcValue* arguments, int count, ProcKind result_kind, ProcValue* result)
{
    if (!proc || count < 0 || count > max_procedure_arguments)
        return false;
    ProcValue values[max_procedure_arguments];
    ffi_type* types[max_procedure_arguments];
    void* addresses[max_procedure_arguments];
    for (int i = 0; i < count; ++i) {
        values[i] = arguments[i];
        types[i] = host_type(values[i].kind, false);
        addresses[i] = member_of(&values[i]);
        if (!types[i])
            return false;
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), host_type(result_kind, true), types) !=
        FFI_OK)
        return false;
    // Integer results come back widened to a full register.
    ffi_arg integer = 0;
    double real = 0;
    void* pointer = nullptr;
    void* out = result_kind == ProcKind::Double ? static_cast<void*>(&real)
                : result_kind == ProcKind::Pointer ? static_cast<void*>(&pointer)
                                                   : static_cast<void*>(&integer);
    ffi_call(&cif, reinterpret_cast<void (*)()>(proc), out, addresses);
    *result = {};
    result->kind = result_kind;
    result->word = static_cast<WORD>(integer);
    result->dword = static_cast<DWORD>(integer);
    result->real = real;
    result->pointer = pointer;
    return true;
}
