// The translations kept for the modules run recently (see fast_code.h).
//
// A translation is taken again only for the same blocks holding the same
// code (and, when it used constant values, the same constants): blocks are
// freed and their handles given out again without telling the script engine.
// Its operands are remade when the areas are locked at other addresses.
#include "script/fast_code.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kept_translations = 32;

std::vector<std::shared_ptr<FastCode>> s_kept;  // the most recently used first

bool made_from(const FastCode& fast, const ScriptModule& module, const ScriptRun& run)
{
    if (fast.code_block != module.code || fast.constants_block != module.constants ||
        fast.variables_block != module.variables || fast.constants_size != run.constants_size ||
        fast.variables_size != run.variables_size || fast.data_base != run.data_base ||
        fast.code.size() != run.code_count)
        return false;
    if (std::memcmp(fast.code.data(), run.code, run.code_count * sizeof(Instruction)) != 0)
        return false;
    return !fast.uses_constant_values || run.constants_size == 0 ||
           std::memcmp(fast.constants.data(), run.constants, run.constants_size) == 0;
}

void relocate(FastCode* fast, const ScriptRun& run)
{
    if (fast->constants_base == run.constants && fast->variables_base == run.variables)
        return;
    for (const Relocation& r : fast->relocations) {
        BYTE* at = (r.home == ValueHome::Constants ? run.constants : run.variables) + r.offset;
        FastOp& op = fast->ops[r.op];
        if (r.field == 0)
            op.dst = at;
        else if (r.field == 1)
            op.a = at;
        else
            op.b = at;
    }
    fast->constants_base = run.constants;
    fast->variables_base = run.variables;
}

std::shared_ptr<FastCode> translate(const ScriptModule& module, const ScriptRun& run)
{
    auto fast = std::make_shared<FastCode>();
    fast->code_block = module.code;
    fast->constants_block = module.constants;
    fast->variables_block = module.variables;
    fast->code.assign(run.code, run.code + run.code_count);
    fast->constants_size = run.constants_size;
    fast->variables_size = run.variables_size;
    fast->data_base = run.data_base;
    translate_fast_code(fast.get(), run, module.events);
    if (fast->uses_constant_values && run.constants_size)
        fast->constants.assign(run.constants, run.constants + run.constants_size);
    return fast;
}

} // namespace

std::shared_ptr<FastCode> fast_code_for(const ScriptModule& module, const ScriptRun& run)
{
    // An older layout without a variables area is run instruction by
    // instruction: its DLL calls write into the constants area.
    if (!run.code || run.code_count == 0 || !run.variables)
        return nullptr;
    auto found = std::find_if(s_kept.begin(), s_kept.end(),
                              [&](const std::shared_ptr<FastCode>& f) { return made_from(*f, module, run); });
    std::shared_ptr<FastCode> fast;
    if (found != s_kept.end()) {
        fast = *found;
        s_kept.erase(found);
    } else {
        fast = translate(module, run);
    }
    relocate(fast.get(), run);
    s_kept.insert(s_kept.begin(), fast);
    if (s_kept.size() > kept_translations)
        s_kept.pop_back();
    return fast;
}

int32_t fast_entry(const FastCode& fast, const ScriptRun& run)
{
    if (run.index < 0 || static_cast<size_t>(run.index) >= fast.entries.size() ||
        run.stack->top > fast_stack_limit)
        return -1;
    return fast.entries[run.index];
}

