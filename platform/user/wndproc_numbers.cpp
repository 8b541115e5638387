// Window procedures as 32-bit numbers (GWL_WNDPROC, GCL_WNDPROC).
//
// Each procedure gets the next number the first time it is asked for and
// keeps it for the life of the program. The numbers start high so that a
// small integer stored by mistake names no procedure.
#include <unordered_map>
#include <vector>

#include "win/user.h"

namespace {

constexpr LONG first_number = 0x7F000001;

struct ProcNumbers {
    std::vector<WNDPROC> procs;
    std::unordered_map<WNDPROC, LONG> numbers;
};

ProcNumbers& proc_numbers()
{
    static ProcNumbers* s_numbers = new ProcNumbers();
    return *s_numbers;
}

} // namespace

LONG wndproc_to_long(WNDPROC proc)
{
    if (!proc)
        return 0;
    ProcNumbers& t = proc_numbers();
    if (auto found = t.numbers.find(proc); found != t.numbers.end())
        return found->second;
    LONG number = first_number + static_cast<LONG>(t.procs.size());
    t.procs.push_back(proc);
    t.numbers.emplace(proc, number);
    return number;
}

WNDPROC wndproc_from_long(LONG value)
{
    ProcNumbers& t = proc_numbers();
    if (value < first_number || value - first_number >= static_cast<LONG>(t.procs.size()))
        return nullptr;
    return t.procs[static_cast<size_t>(value - first_number)];
}
