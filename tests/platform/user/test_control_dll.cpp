// TESTCTL.DLL: a control DLL for the window-class tests. Its init hook
// registers the global class "TestControl" and nothing ever unregisters it,
// as a careless control DLL does. It can subclass a window and start a
// timer, both with procedures of its own, and it tells an observer of the
// test each message its procedures take and its exit hook ('x'). Its one
// icon resource is the icon tests extract from a library.
#include <windows.h>

namespace {

HINSTANCE s_instance = 0;
void (*s_observer)(UINT message) noexcept = nullptr;
WNDPROC s_subclassed_proc = nullptr;

void observe(UINT message)
{
    if (s_observer)
        s_observer(message);
}

LRESULT CALLBACK test_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    observe(message);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    observe(message);
    return CallWindowProc(s_subclassed_proc, hwnd, message, wparam, lparam);
}

void CALLBACK timer_proc(HWND, UINT message, UINT, DWORD) noexcept { observe(message); }

BOOL init_test_control(HINSTANCE instance) noexcept
{
    s_instance = instance;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = test_control_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "TestControl";
    return RegisterClass(&wc) != 0;
}

void exit_test_control(int) noexcept { observe('x'); }

} // namespace

extern "C" void TestControlObserve(void (*observer)(UINT) noexcept) { s_observer = observer; }

extern "C" void TestControlSubclass(HWND hwnd)
{
    s_subclassed_proc = wndproc_from_long(SetWindowLong(hwnd, GWL_WNDPROC, wndproc_to_long(subclass_proc)));
}

extern "C" void TestControlTimer() { SetTimer(0, 0, 10, timer_proc); }

namespace {
const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, TestControlObserve),
    ZENDREL_EXPORT(2, TestControlSubclass),
    ZENDREL_EXPORT(3, TestControlTimer),
};
} // namespace

ZENDREL_MODULE("TESTCTL", s_exports, init_test_control, exit_test_control);
