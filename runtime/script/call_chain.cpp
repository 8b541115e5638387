// The chain of procedure calls of the running scripts (see call_chain.h).
#include "script/call_chain.h"

#include "script/interpreter.h"
#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstring>
#include <vector>

namespace {

struct ActiveCall {
    const ScriptRun* run;
    int entry;
};

// Every open run's calls, the innermost run's last. Runs nest as the calls
// of the program's one thread do, so a run's calls lie above those of the
// runs below it.
std::vector<ActiveCall> s_calls;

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

void open_call_chain(ScriptRun* run)
{
    run->chain_base = s_calls.size();
}

void close_call_chain(ScriptRun* run)
{
    if (run->chain_base < s_calls.size())
        s_calls.resize(run->chain_base);
}

bool is_called_procedure_running(const ScriptRun* run, int entry)
{
    for (size_t i = run->chain_base; i < s_calls.size(); ++i)
        if (s_calls[i].run == run && s_calls[i].entry == entry)
            return true;
    return false;
}

bool enter_called_procedure(ScriptRun* run, int entry)
{
    if (is_called_procedure_running(run, entry)) {
        std::string name = procedure_name_at(run->events, entry);
        run->fault = (name.empty() ? "the procedure at instruction " + std::to_string(entry) : name) +
                     " is called again while it runs (through the procedures it calls); a SUB or FUNCTION "
                     "cannot call itself";
        return false;
    }
    s_calls.push_back({run, entry});
    return true;
}

void leave_called_procedure(ScriptRun* run)
{
    if (s_calls.size() > run->chain_base)
        s_calls.pop_back();
}
