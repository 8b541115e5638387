// Windows standing in for form windows, for tests of one part of the runtime
// on its own: a window of a test class with the form window's words, whose
// record word holds a form record as a form window's does. Its procedure is
// the test's (DefWindowProc when none), so nothing of the form window's own
// handling runs: the test logs or answers what the part under test sends.
// Tests of the form window itself open real ones (form_events_fixture.h).
#pragma once

#include "form_window_words.h"
#include "runtime/forms/form_fixture.h"

#include "win/modules.h"
#include "win/user.h"

// Registers the class of stand-in form windows `name` once, with the
// procedure, the form window's extra bytes and the background brush (0: no
// background). True when the class exists.
inline bool register_stand_in_form_class(const char* name, WNDPROC proc = DefWindowProc, HBRUSH background = 0)
{
    WNDCLASS wc{};
    if (GetClassInfo(GetModuleHandle(nullptr), name, &wc))
        return true;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = FORM_WINDOW_EXTRA_BYTES;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

// A top-level window of the registered class at 0, 0 of the screen, showing
// `record` (0: none); 0 when it cannot be created.
inline HWND create_stand_in_form(const char* class_name, HGLOBAL record, DWORD style = WS_POPUP, int width = 400,
                                 int height = 300, const char* title = "Form")
{
    HWND form = CreateWindow(class_name, title, style, 0, 0, width, height, 0, 0, GetModuleHandle(nullptr), nullptr);
    if (form)
        SetWindowWord(form, FORM_WORD_RECORD, record);
    return form;
}

// A test over one stand-in form window and the record it shows. The record
// is made in SetUp; the window opens with open_form, and both go at the end
// of the test (or earlier, with close_form).
class StandInFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_record = new_form_record();
        ASSERT_NE(m_record, 0);
    }
    void TearDown() override
    {
        close_form();
        FormTest::TearDown();
    }

    // Registers the class (once) and opens the window over the record.
    void open_form(const char* class_name, WNDPROC proc, DWORD style = WS_POPUP, int width = 400, int height = 300)
    {
        ASSERT_TRUE(register_stand_in_form_class(class_name, proc));
        m_form = create_stand_in_form(class_name, m_record, style, width, height);
        ASSERT_NE(m_form, 0);
    }
    // Destroys the window, then frees the record.
    void close_form()
    {
        if (m_form && IsWindow(m_form))
            DestroyWindow(m_form);
        m_form = 0;
        free_form_record(m_record);
        m_record = 0;
    }

    // Appends an object to the record and returns its index (failing the
    // test when it cannot); the record may move, and the window's record word
    // follows it.
    int append_object(ObjectKind kind, const char* name = nullptr)
    {
        int index = add_object(&m_record, kind, name);
        if (m_form)
            SetWindowWord(m_form, FORM_WORD_RECORD, m_record);
        return index;
    }

    HGLOBAL m_record = 0;
    HWND m_form = 0;
};
