// Form windows opened from form files that a test writes, under a stand-in
// of the runtime's hidden main window.
#pragma once

#include "runtime/forms/form_fixture.h"
#include "shell/form_window.h"
#include "support/temp_dir.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>
#include <functional>
#include <string>

class FormWindowTest : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
    }

    // Writes NAME in the test's directory: a form whose window has that
    // rectangle and WS_OVERLAPPEDWINDOW, filled in by `fill`. Returns its DOS
    // name.
    std::string write_form(const std::string& name, RECT window, const std::function<void(HGLOBAL*)>& fill = {},
                           DWORD style = WS_OVERLAPPEDWINDOW)
    {
        HGLOBAL record = new_form_record();
        if (fill)
            fill(&record);
        {
            LockedBlock<FormRecord> form(record);
            form->window_x = window.left;
            form->window_y = window.top;
            form->window_cx = window.right - window.left;
            form->window_cy = window.bottom - window.top;
            form->window_style = style;
        }
        char dos[128] = {};
        std::strcpy(dos, m_dir.dos_file(name).c_str());
        EXPECT_EQ(save_form_file(record, dos), 1);
        free_form_record(record);
        return m_dir.dos_file(name);
    }

    // That the window lies over the object's rectangle (client pixels of the
    // form window) with the object's width.
    static void expect_over_object(HWND form_window, HWND window, const RECT& object)
    {
        RECT placed{};
        GetWindowRect(window, &placed);
        POINT corner{object.left, object.top};
        ClientToScreen(form_window, &corner);
        EXPECT_EQ(placed.left, corner.x);
        EXPECT_EQ(placed.top, corner.y);
        EXPECT_EQ(placed.right - placed.left, object.right - object.left) << "it covers the object";
    }

    testing_support::TempDir m_dir;
};
