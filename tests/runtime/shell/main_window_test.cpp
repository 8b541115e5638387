// The main window's messages, in the test's own process: the debugger's
// commands and the hand-over of its step and continue messages.
#include <windows.h>

#include "forms/forms.h"
#include "runtime_messages.h"
#include "shell/main_window.h"
#include "shell/runtime_state.h"
#include "shell/shell_resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> s_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Leaves out the system's own messages, such as those of creation and activation, so that a
    // test can compare the whole list exactly.
    if (message >= WM_USER)
        s_received.push_back(message);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

void pump()
{
    // PeekMessage returns at once when the queue is empty, where GetMessage would wait for ever.
    MSG message{};
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}

class MainWindowMessages : public testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandle(nullptr);
        // Runs before each test in one process, so it must answer 1 also when the class is already
        // registered.
        ASSERT_EQ(register_main_window_class(instance, "ZendrelRT", "Zendrel"), 1);
        // Registered once for the process: RegisterClass fails for a class that exists, which
        // would fail each later test.
        static const bool is_registered = [instance] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = instance;
            wc.lpszClassName = "FormStandIn";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(is_registered);
        main_window = CreateWindow("ZendrelRT", "Zendrel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, instance,
                                   nullptr);
        ASSERT_NE(main_window, 0);
        start_form_window = CreateWindow("FormStandIn", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, instance,
                                         nullptr);
        ASSERT_NE(start_form_window, 0);
    }
    // The windows, the heaps and the WM_QUIT that the main window's end
    // posts go with the test: the next one makes them afresh.
    void TearDown() override
    {
        if (IsWindow(start_form_window))
            DestroyWindow(start_form_window);
        start_form_window = 0;
        // The exit test has already destroyed the window through its command, so the handle may be
        // stale here.
        if (main_window && IsWindow(main_window))
            DestroyWindow(main_window);
        main_window = 0;
        MSG message{};
        while (PeekMessage(&message, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        shutdown_runtime();
    }
};

} // namespace

TEST_F(MainWindowMessages, CreationSetsUpTheHeapsAndTheScreen)
{
    EXPECT_NE(main_heap, 0);
    EXPECT_NE(aux_heap, 0);
    EXPECT_EQ(screen_dpi_x, 96);
    EXPECT_EQ(screen_dpi_y, 96);
    // LoadLibrary answers values below 32 for errors, so only 32 and above is a loaded module.
    EXPECT_GE(kctl_library, 32) << "KCTL.DLL beside the programs is loaded";
}

TEST_F(MainWindowMessages, DebugModeBeginsOnlyUnderADebuggerWindowAndItsEndFreesTheModuleNameBlock)
{
    SendMessage(main_window, WM_COMMAND, IDM_DEBUG_BEGINS, 0);
    EXPECT_EQ(debug_mode, 0) << "no debugger window: the runtime runs as without debugging";
    EXPECT_EQ(module_name_block, 0);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "CODEWELL";
    // The result is not checked: another test in the same process may have registered the class
    // already.
    RegisterClass(&wc);
    HWND debugger = CreateWindow("CODEWELL", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // The second round shows that ending a session leaves nothing behind that keeps a new one from
    // beginning.
    for (int session = 1; session <= 2; ++session) {
        SCOPED_TRACE(session);
        SendMessage(main_window, WM_COMMAND, IDM_DEBUG_BEGINS, 0);
        EXPECT_EQ(debug_mode, 1);
        EXPECT_EQ(debugger_window, debugger);
        // Kept because the end of debug mode sets the global to 0; the size of the old handle then
        // shows that the block was freed.
        HGLOBAL names = module_name_block;
        EXPECT_EQ(GlobalSize(names), 128u);
        EXPECT_NE(GlobalFlags(names) & GMEM_DDESHARE, 0u) << "the debugger reads it";
        SendMessage(main_window, WM_COMMAND, IDM_DEBUG_ENDS, 0);
        EXPECT_EQ(debug_mode, 0);
        EXPECT_EQ(module_name_block, 0);
        EXPECT_EQ(GlobalSize(names), 0u) << "freed by the runtime, its owner";
    }
    DestroyWindow(debugger);
}

TEST_F(MainWindowMessages, StepAndContinueGoOnToTheStartFormWhileNoScriptWaitsAndOnlyInDebugMode)
{
    SendMessage(main_window, WM_DEBUG_STEP, 0, MAKELONG(0, 2));
    SendMessage(main_window, WM_DEBUG_CONTINUE, 0, 0);
    pump();
    EXPECT_TRUE(s_received.empty()) << "outside debug mode a stray step resumes nothing";

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "CODEWELL";
    RegisterClass(&wc);
    HWND debugger = CreateWindow("CODEWELL", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SendMessage(main_window, WM_COMMAND, IDM_DEBUG_BEGINS, 0);
    SendMessage(main_window, WM_DEBUG_STEP, 0, MAKELONG(0, 2));
    SendMessage(main_window, WM_DEBUG_CONTINUE, 0, 0);
    pump();
    EXPECT_EQ(s_received, (std::vector<UINT>{WM_DEBUG_RESUME_STEP, WM_DEBUG_RESUME_CONTINUE}));
    // Debug mode ends while the debugger window still exists, so the mode does not carry over into
    // the next test.
    SendMessage(main_window, WM_COMMAND, IDM_DEBUG_ENDS, 0);
    DestroyWindow(debugger);
}

TEST_F(MainWindowMessages, FileExitEndsTheLoop)
{
    SendMessage(main_window, WM_COMMAND, IDM_FILE_EXIT, 0);
    EXPECT_FALSE(IsWindow(main_window));
    MSG message{};
    // WM_QUIT is delivered only once no posted message is left, so getting it first shows that
    // nothing else was waiting.
    ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    // TearDown calls this again after the test, so a second shutdown must do no harm.
    shutdown_runtime();
    EXPECT_EQ(main_heap, 0);
    EXPECT_EQ(aux_heap, 0);
}

TEST_F(MainWindowMessages, CreationEndsTheSystemMenuWithAbout)
{
    HMENU menu = GetSystemMenu(main_window, FALSE);
    ASSERT_NE(menu, 0);
    int count = GetMenuItemCount(menu);
    // Guards the positions count - 2 and count - 1 used below.
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 19);
    char text[32] = {};
    GetMenuString(menu, 19, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "About...");
}

namespace {
// A timer callback gets no pointer to the test, so it leaves its findings in these variables.
char s_about_version[40];
bool s_about_survived_escape = false;

void CALLBACK answer_about_box(HWND, UINT, UINT id, DWORD)
{
    // Stops the timer first, so that it cannot fire again while the messages below are handled.
    KillTimer(0, id);
    HWND box = GetActiveWindow();
    GetDlgItemText(box, IDC_ABOUT_VERSION, s_about_version, sizeof s_about_version);
    // Escape reaches a dialog as IDCANCEL. The box must ignore it, and only the OK that follows
    // lets the test go on.
    SendMessage(box, WM_COMMAND, IDCANCEL, 0);
    s_about_survived_escape = IsWindow(box);
    SendMessage(box, WM_COMMAND, IDOK, 0);
}
} // namespace

TEST_F(MainWindowMessages, TheAboutBoxShowsTheVersionAndClosesOnOkOnly)
{
    // Set before the box opens: the SendMessage below returns only when the box has closed, and
    // the box's own message loop runs the callback.
    SetTimer(0, 0, 50, answer_about_box);
    SendMessage(main_window, WM_SYSCOMMAND, 19, 0);
    EXPECT_STREQ(s_about_version, "\xAB Version 2.1 \xBB");
    EXPECT_TRUE(s_about_survived_escape);
}
