// The program of the edit-on-screen benchmark: a shown window with a
// multi-line edit of `lines` lines ("a needle"), each of whose needles it
// replaces by selecting it and replacing the selection, as an editor's
// Change All does, with no message taken in between; then the window paints
// what changed. It prints the seconds from the first replacement until the
// screen shows the end, and ends with 1 when the text is not as expected.
//   edit_on_screen LINES
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void take_every_message()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int lines = argc > 1 ? std::atoi(argv[1]) : 0;
    if (lines <= 0)
        return 1;
    HWND frame = CreateWindow("STATIC", "Edit on screen", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                              0, nullptr);
    HWND edit = CreateWindow("EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                             0, 0, 630, 450, frame, 1, 0, nullptr);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "a needle\r\n";
    SetWindowText(edit, text.c_str());
    take_every_message();
    auto start = std::chrono::steady_clock::now();
    // Each line of "a pin\r\n" is seven characters.
    for (int i = 0; i < lines; ++i) {
        int at = 7 * i + 2;
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(at, at + 6));
        SendMessage(edit, EM_REPLACESEL, 0, pointer_to_lparam("pin"));
    }
    take_every_message();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool is_right = GetWindowTextLength(edit) == 7 * lines;
    DestroyWindow(frame);
    std::printf("%.6f\n", seconds);
    return is_right ? 0 : 1;
}
