// KTESTDLL.DLL: a run-time DLL for the module tests. It counts its init
// hook, can be told through WIN.INI to refuse loading, and notes its exit
// hook in WIN.INI.
#include <windows.h>

namespace {
int s_init_count = 0;
HINSTANCE s_instance = 0;
} // namespace

extern "C" int TestAdd(int a, int b) { return a + b; }
extern "C" int TestInitCount() { return s_init_count; }
extern "C" int TestInstance() { return s_instance; }
extern "C" int TestUnlisted() { return 99; }

namespace {

BOOL init_test_dll(HINSTANCE instance) noexcept
{
    if (GetProfileInt("KTestDll", "refuse", 0))
        return FALSE;
    ++s_init_count;
    s_instance = instance;
    return TRUE;
}

void exit_test_dll(int reason) noexcept
{
    WriteProfileString("KTestDll", "exit", reason == WEP_FREE_DLL ? "free" : "system");
}

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, TestAdd),
    ZENDREL_EXPORT(2, TestInitCount),
    ZENDREL_EXPORT(5, TestInstance),
};

} // namespace

ZENDREL_MODULE("KTESTDLL", s_exports, init_test_dll, exit_test_dll);
