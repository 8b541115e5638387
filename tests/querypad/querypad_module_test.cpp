// A program built with QUERYPAD's module definition exports none of the
// control procedures that FORMLINK exports, though it installs them.
#include "support/formlink_only_procedures.h"

#include "win/modules.h"

#include <gtest/gtest.h>

TEST(QueryPadModule, ExportsNoneOfFormLinksControlProcedures)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    for (const char* name : formlink_only_procedures) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetProcAddress(program, name), nullptr);
    }
    EXPECT_NE(GetProcAddress(program, "TABLEWNDPROC"), nullptr);
}
