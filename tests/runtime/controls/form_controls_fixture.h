// Form windows opened from a form file that the test writes: objects are
// added to a record with their kind's style, the record is saved as
// ORDERS.ZNL in the test's directory and opened as the start form under a
// stand-in main window, so that its objects are live.
#pragma once

#include "controls_fixture.h"

#include "forms/forms.h"
#include "script/script.h"
#include "script/script_module.h"
#include "shell/shell.h"
#include "support/temp_dir.h"

#include "win/modules.h"

#include <cstring>
#include <string>
#include <vector>

class FormControls : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
    }

    // The objects of the test form, in array order; returns the index.
    int add(ObjectKind kind, const char* name, RECT r, const char* data = nullptr, DWORD window_style = 0)
    {
        int index = add_object(&m_record, kind, name);
        init_object_properties(m_record, kind_code(kind), static_cast<int16_t>(index));
        FormObject object = object_at(m_record, index);
        object.rect = r;
        if (data)
            object.data = text_block(data);
        set_object(m_record, index, object);
        if (window_style) {
            LockedBlock<ControlStyle> style(object.style);
            style->window_style = window_style;
        }
        return index;
    }
    // The object's event mask, flags and an action whose keyword names a
    // procedure that no script has.
    void set_events(int index, WORD mask, WORD flags = 0)
    {
        FormObject object = object_at(m_record, index);
        object.event_mask = mask;
        object.flags |= flags;
        // The record and an empty second argument.
        BYTE action[ACTION_ARGUMENT_OFFSET + 1] = {};
        std::strcpy(reinterpret_cast<ActionRecord*>(action)->keyword, "NOSUCHPROC");
        object.action = block_of(action, sizeof action);
        set_object(m_record, index, object);
    }
    static std::string action_target(HWND form_window, int index)
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        LockedBlock<ActionRecord> action(form_objects(form.get())[index].action);
        return action ? std::string(action->target) : "";
    }
    static WORD event_mask(HWND form_window, int index)
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        return form_objects(form.get())[index].event_mask;
    }
    static POINT center_of(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    }
    // The object events that the form posted itself since the last call.
    static std::vector<PostedAction> events_of(HWND form_window)
    {
        std::vector<PostedAction> events;
        for (const PostedAction& a : posted_actions())
            if (a.form_window == form_window)
                events.push_back(a);
        posted_actions().clear();
        return events;
    }

    HWND open_form()
    {
        {
            LockedBlock<FormRecord> form(m_record);
            std::strcpy(form->caption, "Orders");
            form->window_x = 0;
            form->window_y = 0;
            form->window_cx = 420;
            form->window_cy = 320;
            form->window_style = WS_POPUP;
        }
        std::string name = m_dir.dos_file("ORDERS.ZNL");
        char dos[128] = {};
        std::strcpy(dos, name.c_str());
        EXPECT_EQ(save_form_file(m_record, dos), 1);
        free_form_record(m_record);
        m_record = 0;
        HWND form_window = create_form_window(main_window, name.c_str(), FORM_OPEN_START);
        m_opened.push_back(form_window);
        return form_window;
    }

    static HWND control_named(HWND form_window, const char* name)
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        for (int i = 0; form && i < form->object_count; ++i) {
            const FormObject& object = form_objects(form.get())[i];
            if (const char* text = heap_text(object.name); text && std::strcmp(text, name) == 0)
                return object.control;
        }
        return 0;
    }

    // A form a test leaves open would hold the start form's place, and the
    // next test's start form would be refused.
    void TearDown() override
    {
        for (HWND form_window : m_opened)
            if (form_window && IsWindow(form_window))
                DestroyWindow(form_window);
        key_events_enabled = 0;
        free_script_modules();
        free_global_vars();
        FormFileTest::TearDown();
    }

    HGLOBAL m_record = new_form_record();
    testing_support::TempDir m_dir;
    std::vector<HWND> m_opened;
};
