// The chain of procedure calls of the running scripts (see call_chain.h).
#include "script/call_chain.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstring>

std::vector<int> called_procedures;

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

bool refuse_called_procedure(ScriptRun* run, int entry)
{
    std::string name = procedure_name_at(run->events, entry);
    run->fault = (name.empty() ? "the procedure at instruction " + std::to_string(entry) : name) +
                 " is called again while it runs (through the procedures it calls); a SUB or FUNCTION cannot "
                 "call itself";
    return false;
}
