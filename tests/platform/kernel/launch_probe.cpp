// A program for the launch tests, started through run_win_main. Its command
// line: REPORT MODE ARGS... It writes each of ARGS, its show command, its
// directory and its whole command line to REPORT (one a line) and its
// module file name to REPORT.module, then: MODE
// "wait" says it waits for messages, sleeps three seconds and writes
// REPORT.done; MODE "exit" ends at once; MODE "getmessage" waits in
// GetMessage for a timer of three seconds, then writes REPORT.done; MODE
// "window" opens a top-level window of class "LaunchProbe" with a child,
// writes "instance=", "window=" and "child=" lines to REPORT.window, and
// runs its message loop until the window is closed (by its starter, or by
// itself after 20 seconds, so that a failed test leaves nothing running),
// then ends with the exit status of its first ARG.
#include "kernel/program_launch.h"

#include <windows.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

LRESULT CALLBACK probe_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_TIMER) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(static_cast<int>(GetWindowLong(hwnd, 0)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Runs the window until it is closed; returns the status it was given.
int run_window(HINSTANCE instance, const std::string& report, int status)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = probe_window_proc;
    wc.hInstance = instance;
    wc.cbWndExtra = sizeof(LONG);
    wc.lpszClassName = "LaunchProbe";
    if (!RegisterClass(&wc))
        return 2;
    HWND window = CreateWindow("LaunchProbe", "Launch Probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, instance,
                               nullptr);
    HWND child = CreateWindow("STATIC", "child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window, 0, instance, nullptr);
    if (!window || !child)
        return 2;
    SetWindowLong(window, 0, status);
    SetTimer(window, 1, 20000, nullptr);
    std::ofstream(report + ".window") << "instance=" << instance << "\nwindow=" << window << "\nchild=" << child
                                      << "\n";
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int WINAPI ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show)
{
    auto arguments = platform::split_command_line(command_line);
    if (arguments.size() < 2 || instance < 32)
        return 2;
    std::string report = arguments[0], mode = arguments[1];
    {
        std::ofstream out(report);
        for (size_t i = 2; i < arguments.size(); ++i)
            out << arguments[i] << '\n';
        char dir[4096];
        out << "show=" << show << '\n';
        out << "dir=" << (getcwd(dir, sizeof dir) ? dir : "") << '\n';
        out << "command line=" << command_line << '\n';
        char module[DOS_MAX_PATH];
        GetModuleFileName(instance, module, sizeof module);
        std::ofstream(report + ".module") << module;
    }
    if (mode == "exit")
        return 0;
    if (mode == "window")
        return run_window(instance, report, arguments.size() > 2 ? std::stoi(arguments[2]) : 0);
    if (mode == "getmessage") {
        SetTimer(0, 1, 3000, nullptr);
        MSG msg;
        GetMessage(&msg, 0, 0, 0);
    } else if (mode == "wait") {
        platform::notify_launcher_waiting();
        sleep(3);
    }
    std::ofstream(report + ".done") << "done\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, ProbeMain); }
