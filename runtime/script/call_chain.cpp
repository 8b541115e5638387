// The chain of procedure calls of the running scripts (see call_chain.h).
#include "script/call_chain.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

std::vector<CalledProcedure> called_procedures;
std::vector<const ScriptRun*> open_runs;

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

void close_call_chain(ScriptRun* run)
{
    if (run->chain_base < called_procedures.size())
        called_procedures.resize(run->chain_base);
    auto open = std::find(open_runs.rbegin(), open_runs.rend(), run);
    if (open != open_runs.rend())
        open_runs.erase(std::next(open).base());
}

bool runs_below(const ScriptRun* run, int entry, int call_site)
{
    auto at = std::find(open_runs.rbegin(), open_runs.rend(), run);
    if (at == open_runs.rend())
        return false;
    // A run's part of the chain ends where the run above it begins, and its
    // innermost procedure made the call or waits in the instruction it
    // executed last.
    for (auto above = at, below = std::next(at); below != open_runs.rend(); above = below++) {
        const ScriptRun* waiting = *below;
        if (waiting->code != run->code)
            continue;
        bool calls_this_run = false;
        for (const ScriptRun* called = run; called->caller && !calls_this_run; called = called->caller)
            calls_this_run = called->caller == waiting;
        size_t end = (*above)->chain_base;
        for (size_t i = waiting->chain_base; i < end; ++i) {
            const CalledProcedure& procedure = called_procedures[i];
            if (procedure.entry != entry || !is_running_at(waiting, i, end, waiting->executed))
                continue;
            if (calls_this_run || call_site >= 0 || procedure.call_site >= 0)
                return true;
        }
    }
    return false;
}

bool refuse_called_procedure(ScriptRun* run, int entry)
{
    std::string name = procedure_name_at(run->events, entry);
    run->fault = (name.empty() ? "the procedure at instruction " + std::to_string(entry) : name) +
                 " is called again while it runs (through the procedures it calls, or from an event while it "
                 "waits); a SUB or FUNCTION cannot call itself";
    return false;
}
