// The instruction loop of a script run.
//
// A run executes the code of one module from an instruction index until the
// index becomes -1 (a RETURN through the marker, STOP, a guard, or a fault).
// Every instruction is checked before it touches anything: operands that
// address a data area must lie inside it for the width they touch (indirect
// addresses included), jumps and returns must land inside the code, pushes
// must fit the value stack and pops need a value. A run that breaks a rule
// ends with a message naming the module and the instruction index, and
// nothing outside the module's blocks and the value stack is touched.
#pragma once

#include "pcode.h"
#include "script/script_module.h"
#include "script/value_stack.h"
#include "win/kernel_system.h"

#include <memory>
#include <string>

struct FastCode;

// What an instruction's aux byte says of its operand: bit 3 selects the
// variables area, else the constants area; bit 0 with any other bit makes
// the operand the address of a cell that holds the address used; exactly 1
// makes PUSH_LONG push the operand itself.
inline constexpr uint8_t immediate_aux = 0x01;
inline bool addresses_variables(uint8_t aux)
{
    return aux & 0x08;
}
inline bool is_indirect(uint8_t aux)
{
    return (aux & 0x01) && aux != immediate_aux;
}

// The last push, kept for SIZEOF: the opcode of the last push instruction
// and whether it pushed an immediate operand (SIZEOF clears the flag).
extern BYTE last_push_kind;
extern BYTE last_push_immediate;

// The work block of a run's built-in calls: three 256-byte text slots that
// every built-in finds zero-filled, as a fresh block would be. It lives with
// the run: no run calls built-ins of its own while one is running (a nested
// run has its own).
inline constexpr int builtin_text_slot = 256;
inline constexpr int builtin_work_block_bytes = 3 * builtin_text_slot;

struct ScriptRun {
    std::string module_name;  // names the module in messages
    const Instruction* code;
    DWORD code_count;
    BYTE* constants;
    DWORD constants_size;
    BYTE* variables;
    HGLOBAL variables_block;  // the module's variables area, unlocked
    DWORD variables_size;
    WORD data_base;
    HGLOBAL procedures;  // the module's procedure table, unlocked
    HGLOBAL events;      // the module's table of named entries, unlocked
    ValueStack* stack;
    int index;     // the next instruction; -1 ends the run
    int executed;  // the instruction executed last
    // The form window and object in whose context built-ins and commands run,
    // and those the run started with.
    HWND window;
    int object;
    HWND own_window;
    int own_object;
    std::string fault;  // why the run ended early, empty after a clean end
    // CHAIN, CLOSE or the end of its form window ended the run: the runs of
    // the modules that called this one end as well.
    bool ended_by_command;
    // Where the run's calls begin in the chain of procedure calls
    // (call_chain.h).
    size_t chain_base = 0;
    // The run of another module whose call this run is (opcode 26); null
    // for a run of its own.
    const ScriptRun* caller = nullptr;
    // The module's code as the loop runs it while no debugger stop can come;
    // without it the run goes instruction by instruction.
    std::shared_ptr<FastCode> fast;
    alignas(16) char builtin_work[builtin_work_block_bytes];
    // Per slot, how many of its first bytes the calls since it was last
    // cleared may have written: the next call clears only those.
    WORD builtin_work_written[3] = {builtin_text_slot, builtin_text_slot, builtin_text_slot};
};

// Locks the module's blocks into the run (`name` names it in messages); false
// when a block cannot be locked (the run then holds no locks).
bool open_script_run(ScriptRun* run, const ScriptModule& module, const std::string& name, ValueStack* stack,
                     HWND window, int object);
// Unlocks what open_script_run locked.
void close_script_run(ScriptRun* run, const ScriptModule& module);

// A form window destroyed while an instruction ran (by a close it sent, or
// that a nested loop dispatched) has freed the scripts it held: its run
// cannot go on, and the runs of the modules that called it end as well.
// A form made the context by SetCurrentForm and destroyed so gives the
// context back to the run's own window.
void end_run_if_window_gone(ScriptRun* run);

// The end of the session that the host asks for (SIGTERM, SIGINT) reaches
// a script busy in a loop that waits for no message: runs ask at their jumps
// back whether the session goes on. When the host has asked, the program's
// windows are asked as the message loop asks them; once the session ends
// (here or in a loop the script waited in), each run ends as CHAIN ends it,
// until a message loop takes the end, so that the program ends. A window
// that refuses keeps the scripts running until the next request, which is
// not asked. Until the first request comes, asking costs a look at a flag
// that the layer sets (host_end_was_asked).
extern volatile int host_end_was_asked;
inline bool session_goes_on()
{
    return !host_end_was_asked || !host_ends_session();
}
// Ends the run when the session ends; false when it goes on.
bool end_run_with_session(ScriptRun* run);

// Runs from run->index until it is -1. 1 after a clean end; 0 after a fault,
// with run->fault saying why.
int run_script_code(ScriptRun* run);

// Executes the one instruction at run->index. false after a fault, which
// ends the run (index -1) with run->fault naming the module and the
// instruction.
bool step_instruction(ScriptRun* run);
// The same for the CALL_FUNCTION of built-in `code` at run->index, which the
// caller has checked lies inside the code.
bool step_function_call(ScriptRun* run, WORD code);

// 1 for a window of class "ZneTst" or "ZnsTst" whose form record is set.
int is_script_form_window(HWND window);
