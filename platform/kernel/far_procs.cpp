// 32-bit far-pointer values for procedures held in byte-layout records.
//
// Each procedure gets a one-byte fixed global block whose selector, with
// offset 0, is its value; the block is never used for data and never freed,
// so the selector stays the procedure's for the program's life.
#include "win/kernel_memory.h"
#include "win/modules.h"

#include <map>

namespace platform {
namespace {

struct FarProcs {
    std::map<FARPROC, DWORD> value_of;
    std::map<WORD, FARPROC> proc_of;
};

FarProcs& far_procs()
{
    static FarProcs s_far_procs;
    return s_far_procs;
}

} // namespace
} // namespace platform

using namespace platform;

DWORD far_proc_value(FARPROC proc)
{
    if (!proc)
        return 0;
    FarProcs& all = far_procs();
    auto known = all.value_of.find(proc);
    if (known != all.value_of.end())
        return known->second;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 1);
    if (!block)
        return 0;
    DWORD value = MAKEFARPTR(block, 0);
    all.value_of[proc] = value;
    all.proc_of[block] = proc;
    return value;
}

FARPROC proc_of_far_value(DWORD value)
{
    if (OFFSETOF(value) != 0)
        return nullptr;
    const FarProcs& all = far_procs();
    auto known = all.proc_of.find(SELECTOROF(value));
    return known == all.proc_of.end() ? nullptr : known->second;
}
