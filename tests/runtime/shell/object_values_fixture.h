// A form record shown by a stand-in form window (a popup), with helpers to
// give objects the layer's controls and to set and read values as strings.
#pragma once

#include "runtime/forms/stand_in_form.h"
#include "shell/intl_settings.h"
#include "shell/object_values.h"
#include "forms/forms.h"

#include "win/controls.h"
#include "win/modules.h"
#include "win/user.h"

#include <string>
#include <vector>

// The text of a block up to its NUL or its end.
inline std::string stored_text(HGLOBAL block)
{
    LockedBlock<const char> text(block);
    return text ? std::string(text.get(), strnlen(text.get(), text.size())) : std::string();
}

// Registers a window class of the test once; false when it cannot.
inline bool register_test_class(const char* name, WNDPROC proc)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0 || GetClassInfo(0, name, &wc);
}

class ValuesForm : public StandInFormTest {
protected:
    void SetUp() override
    {
        StandInFormTest::SetUp();
        data_separator = ';';
        open_form("ValuesTestForm", DefWindowProc, WS_POPUP, 500, 400);
    }

    int add(ObjectKind kind, HGLOBAL data = 0)
    {
        int index = append_object(kind);
        FormObject object = object_at(m_record, index);
        object.data = data;
        set_object(m_record, index, object);
        return index;
    }
    int add(ObjectKind kind, const std::string& text) { return add(kind, text_block(text)); }

    // Gives the object a child control of the class, with the object's id.
    HWND attach(int index, const char* window_class, DWORD style = 0)
    {
        FormObject object = object_at(m_record, index);
        HWND control = CreateWindow(window_class, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 100, m_form,
                                    static_cast<HMENU>(object.id), GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(control, 0);
        object.control = control;
        set_object(m_record, index, object);
        return control;
    }

    void assign(int index, const std::string& text, BOOL notify = FALSE)
    {
        assign_object_value(m_form, index, text_block(text), VALUE_TEXT, notify);
    }

    // The object's value as get_object_value_text gives it; "(none)" for no text.
    std::string value(int index, char replacement = 0)
    {
        HGLOBAL text = get_object_value_text(m_record, index, replacement);
        if (!text)
            return "(none)";
        std::string result = stored_text(text);
        GlobalFree(text);
        return result;
    }

    std::string data_text(int index) { return stored_text(object_at(m_record, index).data); }

    static std::string window_text(HWND window)
    {
        char buffer[512] = {};
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }

    static std::vector<std::string> items(HWND control, bool combo = false)
    {
        std::vector<std::string> out;
        int count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char buffer[300] = {};
            SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(buffer));
            out.push_back(buffer);
        }
        return out;
    }
};
