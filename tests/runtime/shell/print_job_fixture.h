// What the tests of printing share: the PDF printer of WIN.INI writing into
// a directory of the test's, and something done from inside a print job,
// when its abort procedure first dispatches messages.
#pragma once

#include "platform/gdi/pdf_tools.h"
#include "support/temp_dir.h"

#include "display/display_control.h"
#include "win/profile.h"
#include "win/user.h"

#include <functional>

// Makes the PDF printer the default printer, its jobs going to `directory`.
inline void use_pdf_printer(const testing_support::TempDir& directory)
{
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", directory.path().c_str());
}

// Runs an action once when the message loop that runs next dispatches
// messages (a print job's abort procedure), through a window of its own.
class PumpedAction {
public:
    explicit PumpedAction(std::function<void()> action)
    {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = "PumpedAction";
            return RegisterClass(&wc) != 0;
        }();
        s_action = registered ? std::move(action) : nullptr;
        m_window = CreateWindow("PumpedAction", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
        PostMessage(m_window, WM_USER, 0, 0);
    }
    ~PumpedAction()
    {
        DestroyWindow(m_window);
        s_action = nullptr;
    }
    PumpedAction(const PumpedAction&) = delete;
    PumpedAction& operator=(const PumpedAction&) = delete;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
    {
        if (message != WM_USER || !s_action)
            return DefWindowProc(hwnd, message, wparam, lparam);
        std::function<void()> action = std::move(s_action);
        s_action = nullptr;
        action();
        return 0;
    }
    static inline std::function<void()> s_action;
    HWND m_window = 0;
};

// A click in the middle of a button on the screen, as the mouse gives it.
inline void click_button(HWND button)
{
    RECT rect;
    GetWindowRect(button, &rect);
    platform::inject_mouse_move((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
}
