// Driving modal dialogs on the headless display: keys and text queued
// before the dialog runs, and a look at the dialog while it runs.
#pragma once

#include "display/display_control.h"
#include "win/controls.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A key to press, or characters to type.
struct DialogInput {
    BYTE key;
    const char* text;
};
inline constexpr BYTE TYPE_TEXT = 0;

// Queues the inputs and an Escape after them, so that a dialog that stays
// open against the expectation is cancelled rather than left waiting.
inline void queue_dialog_input(std::vector<DialogInput> inputs)
{
    inputs.push_back({VK_ESCAPE, nullptr});
    for (const DialogInput& input : inputs) {
        if (input.key == TYPE_TEXT) {
            for (const char* c = input.text; *c; ++c)
                platform::inject_char(static_cast<BYTE>(*c));
            continue;
        }
        platform::inject_key(input.key, true);
        platform::inject_key(input.key, false);
    }
}

// The texts of a dialog's list box, in order.
inline std::vector<std::string> list_box_items(HWND dialog, int list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0); ++i) {
        char text[256] = "";
        SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(text));
        texts.push_back(text);
    }
    return texts;
}

// Drops the input that the dialog left.
inline void drain_dialog_input()
{
    MSG msg;
    while (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

// Paints whatever waits to be painted, so that a capture shows it all.
inline void paint_waiting_windows()
{
    MSG msg;
    while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&msg);
}

// Runs `look` on the active window once the modal loop that `run` starts
// first waits for messages (or, in a loop that only peeks, dispatches its
// first timer message); returns what `run` returns.
inline int while_dialog_runs(const std::function<int()>& run, const std::function<void(HWND)>& look)
{
    static const std::function<void(HWND)>* s_look = nullptr;
    static auto look_once = [] {
        const std::function<void(HWND)>* pending = s_look;
        s_look = nullptr;
        if (pending)
            (*pending)(GetActiveWindow());
    };
    s_look = &look;
    platform::InputDriver outer_driver = platform::set_input_driver([] {
        bool was_pending = s_look != nullptr;
        look_once();
        return was_pending ? 0 : -1;
    });
    UINT timer = SetTimer(0, 0, 1, [](HWND, UINT, UINT id, DWORD) {
        KillTimer(0, id);
        look_once();
    });
    int result = run();
    KillTimer(0, timer);
    platform::set_input_driver(outer_driver);
    s_look = nullptr;
    return result;
}

// With ZENDREL_SCREENSHOT_DIR set, the window painted and captured into
// that directory under `name`.
inline void shoot(HWND window, const char* name)
{
    const char* dir = std::getenv("ZENDREL_SCREENSHOT_DIR");
    if (!dir)
        return;
    paint_waiting_windows();
    platform::capture_window_png(window, (std::string(dir) + "/" + name).c_str());
}

} // namespace testing_support
