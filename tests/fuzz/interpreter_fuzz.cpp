// Runs arbitrary code over arbitrary data areas. The input is split into
// the sizes of a constants and a variables area (two bytes), the constants,
// and instructions; every jump is made to point forward and RETURN becomes
// STOP, so each run ends within as many steps as there are instructions.
//
// The harness stands in for the user and the clock, so that a run that
// waits ends at once and a timeout is the interpreter's own: this program
// defines the layer's MessageBox (answered with the box's first button),
// GetTickCount (a clock that runs ten seconds a reading, so DELAY ends at
// its first look at the time) and WinExec (no program starts), which the
// runtime, linked into this program, calls in place of the layer's. The
// DOS drive C: stands for a directory of its own, so the file built-ins
// touch nothing outside it.
#include "script/interpreter.h"
#include "script/reference_stack.h"

#include "win/dialogs.h"
#include "win/kernel_system.h"
#include "win/modules.h"

#include "fuzz_sandbox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    }
    return IDOK;
}

DWORD WINAPI GetTickCount()
{
    static DWORD s_now = 0;
    return s_now += 10000;
}

UINT WINAPI WinExec(LPCSTR, UINT) { return 2; } // "file not found"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

namespace {

HGLOBAL block_of(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size + 1));
    if (block && data && size) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t constants_size = std::min<size_t>(data[0], size - 2);
    size_t variables_size = data[1];
    const uint8_t* constants = data + 2;
    const uint8_t* code_bytes = constants + constants_size;
    size_t count = (size - 2 - constants_size) / sizeof(Instruction);
    Instruction* code = new Instruction[count ? count : 1];
    std::memcpy(code, code_bytes, count * sizeof(Instruction));
    for (size_t i = 0; i < count; ++i) {
        auto op = static_cast<Opcode>(code[i].opcode);
        if (op == Opcode::RETURN)
            code[i].opcode = static_cast<uint8_t>(Opcode::STOP);
        if ((op == Opcode::JUMP || op == Opcode::JUMP_IF_FALSE) && code[i].operand <= i)
            code[i].operand = static_cast<uint16_t>(i + 1);
    }
    ScriptModule module{};
    module.constants = block_of(constants, constants_size);
    module.variables = block_of(nullptr, variables_size);
    module.code = block_of(reinterpret_cast<const uint8_t*>(code), count * sizeof(Instruction));
    delete[] code;

    static BYTE stack_bytes[value_stack_bytes];
    ValueStack stack;
    vm_reset_stack(&stack, stack_bytes);
    clear_references();
    ScriptRun run;
    if (open_script_run(&run, module, "FUZZ.ZNX", &stack, 0, 0)) {
        run_script_code(&run);
        close_script_run(&run, module);
    }
    free_script_module(&module);
    return 0;
}
