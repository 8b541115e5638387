// A program built from the runtime for the start-up tests of second
// instances. Its command line names its part:
//   first        stands in for a running program whose start form is open:
//                a hidden top-level window of class "ProbeForm" becomes its
//                start form; it runs until that window is closed
//   single ...   the runtime's start-up as a program that allows no second
//                instance, with the rest of the command line
//   multiple ... the same as a program that allows any number
//   classes      ends with 0 when the window classes of the outside
//                libraries are registered as its WinMain begins, else 4
#include <windows.h>

#include "shell/runtime_state.h"
#include "shell/win_main.h"

#include <cstring>

namespace {

LRESULT CALLBACK ProbeFormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

int run_first(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ProbeFormProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ProbeForm";
    if (!RegisterClass(&wc))
        return 2;
    start_form_window = CreateWindow("ProbeForm", "start form", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                                     instance, nullptr);
    if (!start_form_window)
        return 3;
    MSG message{};
    while (GetMessage(&message, 0, 0, 0))
        DispatchMessage(&message);
    return 0;
}

LPSTR rest_of(LPSTR command_line)
{
    char* blank = std::strchr(command_line, ' ');
    return blank ? blank + 1 : command_line + std::strlen(command_line);
}

int WINAPI ProbeMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    if (std::strcmp(command_line, "classes") == 0) {
        WNDCLASS wc{};
        return GetClassInfo(instance, "tbpic", &wc) && GetClassInfo(instance, "ZNLOptionList", &wc) ? 0 : 4;
    }
    if (std::strcmp(command_line, "first") == 0)
        return run_first(instance);
    if (std::strncmp(command_line, "single", 6) == 0)
        return runtime_win_main(RuntimeBuild{"FORMLINK", 0}, instance, previous, rest_of(command_line), show);
    if (std::strncmp(command_line, "multiple", 8) == 0)
        return runtime_win_main(RuntimeBuild{"querypad", 1}, instance, previous, rest_of(command_line), show);
    return 1;
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, ProbeMain); }
