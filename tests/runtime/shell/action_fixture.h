// A form window for tests of object actions: a stand-in form window that
// runs an object's action on WM_RUN_OBJECT_ACTION (wParam the index, lParam
// the event) and logs the messages that would close or replace its form
// instead of acting on them.
#pragma once

#include "runtime/forms/stand_in_form.h"
#include "runtime_messages.h"
#include "shell/object_actions.h"
#include "user/message_box_answers.h"
#include "win/user.h"

#include <string>
#include <vector>

struct LoggedMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

inline std::vector<LoggedMessage>& action_test_log()
{
    static std::vector<LoggedMessage> log;
    return log;
}

inline LRESULT CALLBACK action_test_form_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_RUN_OBJECT_ACTION:
        run_object_action(hwnd, static_cast<int16_t>(wparam), LOWORD(lparam));
        action_test_log().push_back({message, wparam, lparam});
        return 0;
    case WM_CHAIN_FORM:
    case WM_POPUP_CLOSED:
    case WM_SYSCOMMAND:
    case WM_EXIT_WINDOWS: action_test_log().push_back({message, wparam, lparam}); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// An action record of the keyword and the two texts.
inline HGLOBAL action_block(const std::string& keyword, const std::string& target, const std::string& argument)
{
    std::vector<char> bytes(ACTION_ARGUMENT_OFFSET + argument.size() + 1, '\0');
    std::memcpy(bytes.data(), keyword.data(), keyword.size());
    if (keyword.size() < offsetof(ActionRecord, target))
        std::memcpy(bytes.data() + offsetof(ActionRecord, target), target.data(), target.size());
    std::memcpy(bytes.data() + ACTION_ARGUMENT_OFFSET, argument.data(), argument.size());
    return block_of(bytes.data(), bytes.size());
}

class ActionTest : public StandInFormTest {
protected:
    void SetUp() override
    {
        StandInFormTest::SetUp();
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "ActionTestControl";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        open_form("ActionTestForm", action_test_form_proc, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        main_window = m_form;
        leave_action_guard();
        // The log, the boxes and the beeps are the process's: each test
        // reads its own.
        action_test_log().clear();
        platform::clear_message_box_log();
        platform::clear_message_box_answers();
    }

    // Adds an object with an action record and returns its index.
    int add_action(ObjectKind kind, const char* name, const std::string& keyword, const std::string& target = "",
                   const std::string& argument = "", WORD event_mask = 1)
    {
        int index = append_object(kind, name);
        FormObject object = object_at(m_record, index);
        object.event_mask = event_mask;
        object.action = action_block(keyword, target, argument);
        set_object(m_record, index, object);
        return index;
    }
    // Adds an object without action, with a plain child window as its
    // control unless has_control is false.
    int add_plain(ObjectKind kind, const char* name, bool has_control = false)
    {
        int index = append_object(kind, name);
        if (has_control) {
            FormObject object = object_at(m_record, index);
            object.control = CreateWindow("ActionTestControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_form,
                                          object.id, 0, nullptr);
            set_object(m_record, index, object);
        }
        return index;
    }
    FormObject object(int index) { return object_at(m_record, index); }
    std::string title()
    {
        char text[128];
        GetWindowText(m_form, text, sizeof text);
        return text;
    }
    // Runs every message waiting for this program.
    static void pump()
    {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    int execute(WORD code, NameOrId first, const char* second = "", int index = 0)
    {
        return execute_system_action(m_form, index, code, 0, first, second);
    }
};

