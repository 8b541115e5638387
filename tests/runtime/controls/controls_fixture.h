// A form window for the tests of object controls: a stand-in form window
// that logs the notifications and action requests that reach it, sent or
// posted; and the input helpers of the tests. The form window lies at 0, 0
// of the screen.
#pragma once

#include "controls/object_controls.h"
#include "controls/standard_controls.h"
#include "display/display_control.h"
#include "runtime/forms/stand_in_form.h"
#include "runtime_messages.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/modules.h"

#include <string>
#include <vector>

struct FormMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool operator==(const FormMessage&) const = default;
};

inline std::vector<FormMessage>& form_log()
{
    static std::vector<FormMessage> log;
    return log;
}

inline LRESULT CALLBACK logging_form_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_COMMAND || message == WM_RUN_OBJECT_ACTION)
        form_log().push_back({message, wparam, lparam});
    return DefWindowProc(hwnd, message, wparam, lparam);
}

inline RECT rect_of(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

// The object-action requests (WM_RUN_OBJECT_ACTION) that pump() dispatched,
// in order.
struct PostedAction {
    HWND form_window;
    int index;
    WORD event;
    bool operator==(const PostedAction&) const = default;
};
inline std::vector<PostedAction>& posted_actions()
{
    static std::vector<PostedAction> log;
    return log;
}

// Input on the headless display and the dispatching of what it gives.
inline void pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_RUN_OBJECT_ACTION)
            posted_actions().push_back({msg.hwnd, static_cast<int16_t>(msg.wParam), LOWORD(msg.lParam)});
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
inline void key(BYTE virtual_key)
{
    platform::inject_key(virtual_key, true);
    platform::inject_key(virtual_key, false);
    pump();
}
inline void with_key_held(BYTE held, BYTE virtual_key)
{
    platform::inject_key(held, true);
    key(virtual_key);
    platform::inject_key(held, false);
    pump();
}
inline void type(const std::string& text)
{
    for (char ch : text)
        platform::inject_char(static_cast<BYTE>(ch));
    pump();
}
// A click at a point of the screen.
inline void click(int x, int y)
{
    platform::inject_mouse_move(x, y);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
    pump();
}
inline std::string text_of(HWND control)
{
    char buffer[256] = {};
    GetWindowText(control, buffer, sizeof buffer);
    return buffer;
}

class ControlsTest : public StandInFormTest {
protected:
    void SetUp() override
    {
        StandInFormTest::SetUp();
        open_form("ControlsTestForm", logging_form_proc, WS_POPUP | WS_VISIBLE);
        form_log().clear();
    }
    void TearDown() override
    {
        close_form();
        free_gdi_cache();
        StandInFormTest::TearDown();
    }

    // Adds an object at a rectangle with its kind's new style record (unless
    // without_style) and, when not empty, a data text.
    int add(ObjectKind kind, RECT r, const std::string& data = {}, bool without_style = false)
    {
        int index = append_object(kind);
        if (!without_style)
            init_object_properties(m_record, kind_code(kind), static_cast<int16_t>(index));
        FormObject object = object_at(m_record, index);
        object.rect = r;
        if (!data.empty())
            object.data = text_block(data);
        set_object(m_record, index, object);
        return index;
    }
    void set_window_style(int index, DWORD style)
    {
        LockedBlock<ControlStyle> record(object_at(m_record, index).style);
        record->window_style = style;
    }
    // Creates and shows the object's control; 0 when none was made.
    HWND make_control(int index)
    {
        LockedBlock<FormRecord> form(m_record);
        FormObject& object = form_objects(form.get())[index];
        object.control = create_object_control(object, m_form, object.rect, TRUE);
        return object.control;
    }
    WORD id_of(int index) { return object_at(m_record, index).id; }
    HWND control_of(int index) { return object_at(m_record, index).control; }

    // The notification (WM_COMMAND) that the control's object posted or sent.
    FormMessage command(int index, WORD code)
    {
        return {WM_COMMAND, id_of(index), MAKELPARAM(control_of(index), code)};
    }
    std::vector<FormMessage> commands_with(WORD code)
    {
        std::vector<FormMessage> found;
        for (const FormMessage& m : form_log())
            if (m.message == WM_COMMAND && HIWORD(m.lparam) == code)
                found.push_back(m);
        return found;
    }
};
