// Form windows of the "ZneTst" class built over in-memory records, for tests
// of form events on the headless display. Objects are added with actions
// whose effect shows (SETTITLE puts the action's argument into the window
// title), and the events the window posted to itself are read back from
// its queue without running them.
#pragma once

#include "runtime/forms/form_fixture.h"
#include "shell/form_events.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"

#include "display/display_control.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// (object index, event) of a posted WM_RUN_OBJECT_ACTION.
using PostedEvent = std::pair<int, WORD>;
using PostedEvents = std::vector<PostedEvent>;

class FormEventsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        screen_dpi_x = screen_dpi_y = 96;
        ASSERT_NE(register_form_class(GetModuleHandle(nullptr)), 0);
        main_window = open_stand_in_main_window();
        m_record = new_record();
        leave_action_guard();
    }
    void TearDown() override
    {
        // A form window frees its record when it goes.
        for (HWND window : m_windows) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
        if (!m_form)
            free_form_record(m_record);
        FormTest::TearDown();
    }

    static HGLOBAL new_record()
    {
        HGLOBAL record = new_form_record();
        LockedBlock<FormRecord> form(record);
        form->resolution_x = form->resolution_y = 96;
        return record;
    }

    // Opens a shown form window over the record at the screen position; the
    // events of its opening are dropped.
    HWND open_window(HGLOBAL* record, int x = 100, int y = 100, int width = 400, int height = 300)
    {
        HWND window = CreateWindow(FORM_WINDOW_CLASS, "Form", WS_OVERLAPPEDWINDOW, x, y, width, height, 0, 0,
                                   GetModuleHandle(nullptr), record);
        EXPECT_NE(window, 0);
        m_windows.push_back(window);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        pump_input();
        take_posted_events(window);
        return window;
    }
    HWND open_form()
    {
        m_form = open_window(&m_record);
        return m_form;
    }

    // Adds an object with a rectangle, a mask and a SETTITLE action whose
    // argument is `title` (no action when title is null).
    int add(ObjectKind kind, const char* name, WORD event_mask, RECT rect = {}, const char* title = nullptr,
            HGLOBAL* record = nullptr)
    {
        HGLOBAL* target = record ? record : &m_record;
        int index = add_object(target, kind, name);
        FormObject object = object_at(*target, index);
        object.event_mask = event_mask;
        object.rect = rect;
        if (title)
            object.action = action_block("SETTITLE", title);
        set_object(*target, index, object);
        return index;
    }
    // The Main object: its action shows "main ran" in the title.
    int add_main(WORD event_mask, HGLOBAL* record = nullptr)
    {
        return add(ObjectKind::MenuItem, "Main", event_mask, {}, "main ran", record);
    }
    static HGLOBAL action_block(const std::string& keyword, const std::string& argument)
    {
        std::vector<char> bytes(ACTION_ARGUMENT_OFFSET + argument.size() + 1, '\0');
        std::memcpy(bytes.data(), keyword.data(), keyword.size());
        std::memcpy(bytes.data() + ACTION_ARGUMENT_OFFSET, argument.data(), argument.size());
        return block_of(bytes.data(), bytes.size());
    }
    FormObject object(int index) { return object_at(m_record, index); }
    void change(int index, void (*edit)(FormObject&))
    {
        FormObject o = object(index);
        edit(o);
        set_object(m_record, index, o);
    }

    std::string title(HWND window = 0)
    {
        char text[256];
        GetWindowText(window ? window : m_form, text, sizeof text);
        return text;
    }

    // Removes the events posted to the window (all windows when 0) and
    // returns them in posting order; other messages stay queued.
    PostedEvents take_posted_events(HWND window = 0)
    {
        PostedEvents events;
        MSG msg;
        while (PeekMessage(&msg, window, WM_RUN_OBJECT_ACTION, WM_RUN_OBJECT_ACTION, PM_REMOVE))
            events.emplace_back(static_cast<int16_t>(msg.wParam), LOWORD(msg.lParam));
        return events;
    }
    PostedEvents posted() { return take_posted_events(m_form); }

    // Dispatches every waiting message but the posted events.
    static void pump_input()
    {
        MSG msg;
        for (;;) {
            if (!PeekMessage(&msg, 0, 0, WM_RUN_OBJECT_ACTION - 1, PM_REMOVE) &&
                !PeekMessage(&msg, 0, WM_RUN_OBJECT_ACTION + 1, 0xFFFF, PM_REMOVE))
                return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Dispatches everything, posted events included.
    static void pump_all()
    {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Injected mouse input at a point of the form's client area.
    void mouse_to(POINT client)
    {
        ClientToScreen(m_form, &client);
        platform::inject_mouse_move(client.x, client.y);
        pump_input();
    }
    void mouse_button(bool is_down, platform::MouseButton button = platform::MouseButton::Left)
    {
        platform::inject_mouse_button(button, is_down);
        pump_input();
    }
    void click_at(POINT client, platform::MouseButton button = platform::MouseButton::Left)
    {
        mouse_to(client);
        mouse_button(true, button);
        mouse_button(false, button);
    }

    HGLOBAL m_record = 0;
    HWND m_form = 0;
    std::vector<HWND> m_windows;
};
