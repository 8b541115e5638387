// A value stack and a run for driving the dispatcher of built-ins directly.
#pragma once

#include "run_fixture.h"
#include "script/reference_stack.h"
#include "script/builtin_dispatch.h"
#include "script/value_stack.h"
#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace script_test {

// Gives a bare run a zeroed global block as its value stack, so that a test can push arguments and
// call a built-in by its code. The block stays locked until the destructor because the stack is
// set up at its address.
struct Dispatcher {
    HGLOBAL block = GlobalAlloc(GHND, value_stack_bytes);
    ValueStack stack;
    ScriptRun run{};

    Dispatcher()
    {
        vm_reset_stack(&stack, static_cast<BYTE*>(GlobalLock(block)));
        run.stack = &stack;
        clear_references();
    }
    ~Dispatcher()
    {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    ScriptValue call(WORD code)
    {
        ScriptValue top{};
        EXPECT_TRUE(call_builtin_function(&run, code)) << run.fault;
        EXPECT_TRUE(vm_pop_value(&stack, &top));
        return top;
    }
};

inline void push_text(ValueStack* stack, const std::string& text)
{
    // The length goes with the bytes, so a zero byte inside the text is handed over too.
    vm_push_string(stack, text.data(), text.size());
}

} // namespace script_test
