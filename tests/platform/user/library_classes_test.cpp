// Window classes, windows and timers leave with the DLL whose code they
// run: FreeLibrary of a control DLL that never unregisters its class.
#include <gtest/gtest.h>

#include <string>

#include "message_log.h"

namespace {

// One word per report from the DLL, in the order they come. The test empties it in each round
// before FreeLibrary, or the second comparison would start with the first round's words.
std::string s_observed;
// The DLL calls this back. 'x' is no window message but the mark for its exit hook; other messages
// are dropped, so the expected text stays exact.
void observe(UINT message) noexcept
{
    if (message == WM_DESTROY)
        s_observed += "destroy ";
    else if (message == WM_TIMER)
        s_observed += "timer ";
    else if (message == 'x')
        s_observed += "exit ";
}

template <typename Function>
Function export_of(HINSTANCE dll, const char* name)
{
    // Nothing checks Function against the export's real signature; each caller must spell it
    // exactly.
    return proc_cast<Function>(GetProcAddress(dll, name));
}

void pump_messages_for(DWORD ms)
{
    DWORD end = GetTickCount() + ms;
    // The signed difference survives the tick count's wrap: from 0xFFFFFFD4, 60 ms end at 0x10,
    // and 0xFFFFFFD4 - 0x10 still reads as -60.
    while (static_cast<int32_t>(GetTickCount() - end) < 0) {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
}

} // namespace

TEST(LibraryClasses, AFreedControlDllTakesItsClassWindowsAndTimersAlong)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    WNDCLASS holder_class{};
    holder_class.lpfnWndProc = DefWindowProc;
    holder_class.hInstance = program;
    holder_class.lpszClassName = "ControlHolder";
    ASSERT_NE(RegisterClass(&holder_class), 0);
    HWND holder = CreateWindow("ControlHolder", "Holder", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, program, nullptr);
    ASSERT_NE(holder, 0);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first load" : "loaded again");
        HINSTANCE dll = LoadLibrary("TESTCTL.DLL");
        // Win16 reports a failed load as a value below 32.
        ASSERT_GE(dll, 32);
        export_of<void (*)(void (*)(UINT) noexcept)>(dll, "TestControlObserve")(observe);
        WNDCLASS info{};
        ASSERT_TRUE(GetClassInfo(program, "TestControl", &info)) << "a global class of the DLL";
        HWND control =
            CreateWindow("TestControl", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, holder, 0, program, nullptr);
        // Owned by the holder, not its child, so a search of the holder's children alone would
        // miss it.
        HWND popup = CreateWindow("TestControl", "", WS_POPUP, 0, 0, 50, 20, holder, 0, program, nullptr);
        // Another class's window: only the subclassing below ties it to the DLL.
        HWND subclassed = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, holder, 0, program, nullptr);
        HWND plain = CreateWindow("STATIC", "stays", WS_CHILD | WS_VISIBLE, 10, 70, 50, 20, holder, 0, program, nullptr);
        ASSERT_TRUE(control && popup && subclassed && plain);
        export_of<void (*)(HWND)>(dll, "TestControlSubclass")(subclassed);
        export_of<void (*)()>(dll, "TestControlTimer")();

        s_observed.clear();
        FreeLibrary(dll);
        // One destroy each for control, popup and subclassed; plain adds none.
        EXPECT_EQ(s_observed, "destroy destroy destroy exit ")
            << "its windows see their end while the DLL is whole, then its exit hook runs";
        EXPECT_FALSE(IsWindow(control));
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_FALSE(IsWindow(subclassed)) << "a window running the DLL's procedure goes too";
        EXPECT_TRUE(IsWindow(plain));
        EXPECT_TRUE(IsWindow(holder));
        EXPECT_FALSE(GetClassInfo(program, "TestControl", &info));
        EXPECT_EQ(CreateWindow("TestControl", "", WS_CHILD, 0, 0, 5, 5, holder, 0, program, nullptr), 0);
        // The timer would call into the unloaded code now; it is gone.
        pump_messages_for(60);
        EXPECT_EQ(s_observed, "destroy destroy destroy exit ");
        // It outlived the DLL, so the round removes it itself.
        DestroyWindow(plain);
    }
    DestroyWindow(holder);
}
