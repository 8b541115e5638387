// A debug session with the watch tools at hand: steps to a line, the
// Watch, Quick Watch and Modify Variable dialogs driven as a user would,
// and the watch window's lines.
#pragma once

#include "debug_session_fixture.h"

#include "watch_window.h"

#include <cstdint>
#include <vector>

namespace {

class WatchingSession : public DebugSession {
protected:
    void step_to(int line)
    {
        debug_command(IDM_TRACE_STEP);
        ASSERT_TRUE(wait_stop(line)) << testing::PrintToString(marked('>'));
    }
    // The command's dialog with `steps` done in it; one the steps leave
    // open is cancelled.
    void in_dialog(UINT id, const std::function<void(HWND)>& steps)
    {
        testing_support::while_dialog_runs(
            [&] {
                command(id);
                return 0;
            },
            [&](HWND dialog) {
                pump();
                steps(dialog);
                if (IsWindow(dialog))
                    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        pump();
    }
    void add_watches(std::initializer_list<const char*> texts)
    {
        in_dialog(IDM_WATCH, [&](HWND dialog) {
            for (const char* text : texts) {
                SetDlgItemText(dialog, IDC_WATCH_NAME, text);
                SendMessage(dialog, WM_COMMAND, IDC_WATCH_ADD, 0);
            }
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
    }
    // Modify Variable's answer for the name and value: the text it shows
    // as the current value (the refusal, for a name it refuses).
    std::string modify(const char* name, const std::string& value)
    {
        std::string shown;
        in_dialog(IDM_MODIFY_VARIABLE, [&](HWND dialog) {
            SetDlgItemText(dialog, IDC_MODIFY_NAME, name);
            SetDlgItemText(dialog, IDC_MODIFY_VALUE, value.c_str());
            shown = text_of(GetDlgItem(dialog, IDC_MODIFY_CURRENT));
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        return shown;
    }
    static std::string watch_lines() { return text_of(GetWindow(watch_window(), GW_CHILD)); }
    bool wait_watch_line(const std::string& line)
    {
        return wait_until([&] { return watch_window() && watch_lines().find(line + "\r\n") != std::string::npos; });
    }
    // The runtime's variables block, as CODEWELL reads it.
    static std::vector<uint8_t> variable_bytes()
    {
        HGLOBAL block = g_editor.debug.variables_block;
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        std::vector<uint8_t> out;
        if (bytes)
            out.assign(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
        return out;
    }
};

} // namespace
