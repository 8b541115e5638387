// The chain of procedure calls of the running scripts (see call_chain.h).
#include "script/call_chain.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstring>

std::vector<CalledProcedure> called_procedures;

namespace {

// Whether the instruction `at` lies in the body of the procedure at
// `entry`: from its entry to its RETURN, the first after the entry (a body
// holds one, at its end).
bool is_in_body(const ScriptRun* run, int entry, int at)
{
    if (at < entry || static_cast<DWORD>(at) >= run->code_count)
        return false;
    for (int i = entry; i < at; ++i)
        if (run->code[i].opcode == static_cast<BYTE>(Opcode::RETURN))
            return false;
    return true;
}

// Whether the procedure at chain place `found` is still running in `run`,
// whose part of the chain ends before `end` and whose innermost procedure
// made the call `call_site`: each call above it was made from within the
// procedure below it.
bool is_running_at(const ScriptRun* run, size_t found, size_t end, int call_site)
{
    for (size_t i = found + 1; i <= end; ++i) {
        int site = i < end ? called_procedures[i].call_site : call_site;
        if (!is_in_body(run, called_procedures[i - 1].entry, site))
            return false;
    }
    return true;
}

} // namespace

std::string procedure_name_at(HGLOBAL events, int entry)
{
    LockedBlock<const BYTE> table(events);
    if (!table)
        return {};
    DWORD count = script_block_size(events) / sizeof(EventEntry);
    for (DWORD i = 0; i < count; ++i) {
        EventEntry named;
        std::memcpy(&named, table.get() + i * sizeof named, sizeof named);
        if (named.entry == entry)
            return std::string(named.name, strnlen(named.name, sizeof named.name));
    }
    return {};
}

bool enter_again(ScriptRun* run, size_t found, int entry, int call_site)
{
    if (is_running_at(run, found, called_procedures.size(), call_site))
        return false;
    called_procedures.erase(called_procedures.begin() + static_cast<std::ptrdiff_t>(found));
    called_procedures.push_back({entry, call_site});
    return true;
}

bool runs_in_callers(const ScriptRun* run, int entry)
{
    // A caller's part of the chain ends where the run it called begins, and
    // its innermost procedure made that call with the instruction it
    // executed last.
    for (const ScriptRun* called = run; called->caller; called = called->caller) {
        const ScriptRun* caller = called->caller;
        if (caller->code != run->code)
            continue;
        for (size_t i = caller->chain_base; i < called->chain_base; ++i)
            if (called_procedures[i].entry == entry)
                return is_running_at(caller, i, called->chain_base, caller->executed);
    }
    return false;
}

bool refuse_called_procedure(ScriptRun* run, int entry)
{
    std::string name = procedure_name_at(run->events, entry);
    run->fault = (name.empty() ? "the procedure at instruction " + std::to_string(entry) : name) +
                 " is called again while it runs (through the procedures it calls); a SUB or FUNCTION cannot "
                 "call itself";
    return false;
}
