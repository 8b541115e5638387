// Shared set-up of the compiler tests: the system library's entry points
// bound to Ferrovat's, and helpers that compile a text and read the result.
#pragma once

#include "compile_driver.h"
#include "compile_errors.h"
#include "compile_state.h"
#include "emitter.h"
#include "ferrovat/ferrovat.h"
#include "system_library.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Binds Ferrovat.dll from the test program's directory, once.
inline void bind_ferrovat()
{
    if (!system_library_bound()) {
        ASSERT_NE(bind_system_library(GetModuleHandle(nullptr)), 0) << "Ferrovat.dll beside the test program";
    }
}

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bind_ferrovat();
        set_debug_build(false);
    }
    void TearDown() override { free_compile_state(); }

    // The messages of the records of the last compilation.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (int i = 0; i < g_compile.error_count; ++i)
            out.push_back(error_record(i)->message);
        return out;
    }
};
