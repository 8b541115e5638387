// ZCTLTEST.DLL: a control DLL for the tests of Custom Controls. Loading it
// registers the global class "ZTestMeter"; unloading it removes the class.
#include <windows.h>

namespace {

constexpr char METER_CLASS[] = "ZTestMeter";
HINSTANCE s_instance = 0;

LRESULT CALLBACK meter_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

BOOL init_control_dll(HINSTANCE instance) noexcept
{
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = meter_proc;
    wc.hInstance = instance;
    s_instance = instance;
    wc.lpszClassName = METER_CLASS;
    return RegisterClass(&wc) != 0;
}

void exit_control_dll(int) noexcept { UnregisterClass(METER_CLASS, s_instance); }

} // namespace

// The DLL's version, its one export.
extern "C" int MeterVersion() { return 1; }

namespace {
const ModuleExport s_exports[] = {ZENDREL_EXPORT(1, MeterVersion)};
} // namespace

ZENDREL_MODULE("ZCTLTEST", s_exports, init_control_dll, exit_control_dll);
