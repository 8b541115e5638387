// A program built with FORMLINK's module definition finds its control
// procedures by name.
#include "controls/controls.h"
#include "support/formlink_only_procedures.h"

#include "win/modules.h"

#include <gtest/gtest.h>

TEST(FormLinkModule, ExportsTheControlProceduresByName)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    for (const char* name : formlink_only_procedures) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(program, name), nullptr);
    }
    EXPECT_EQ(GetProcAddress(program, "XTABLENEWPROC"), to_farproc(XTABLENEWPROC));
}
