// QUERYPAD started from its run file, its query window open from the main
// menu with slot 1's grid holding the columns of emp and two rows, and a
// result column on "resultable".
#pragma once

#include "builder_dispatch.h"
#include "builder_handover.h"
#include "object_text.h"
#include "querypad/query_window_start.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The form-window slots in which the query window hands itself to the
// editor and to the aggregate form.
constexpr int EDITOR_CALLER_SLOT = 7;

class QueryConditions : public testing::Test {
protected:
    void SetUp() override
    {
        query = open_query_window(driver);
        ASSERT_NE(query, 0);
        // Slot 1 as choosing emp leaves it: its columns, a condition row and
        // a second one.
        for (const char* column : {"empno", "ename", "sal"})
            api_add_column(query, "table1", column);
        api_add_item(query, "table1", "");
        api_add_item(query, "table1", "");
        set_object_text(query, "syn1", "e");
        api_add_column(query, "resultable", "e.sal");
        api_add_item(query, "resultable", "");
        api_add_item(query, "resultable", "");
    }
    void TearDown() override { set_native_dispatcher(nullptr); }

    static std::string text(HWND form, const char* object, int row = 1, int column = 1)
    {
        char buffer[256] = "";
        api_get_value(form, object, buffer, static_cast<int16_t>(row), static_cast<int16_t>(column));
        return buffer;
    }
    static std::string whole(HWND form, const char* object) { return object_text(form, object); }
    // What the query window's editor button does: the window in slot 7 and
    // the editor as a popup at the button.
    HWND open_editor()
    {
        set_form_slot(query, EDITOR_CALLER_SLOT);
        api_popup(query, 246, "sqlbool");
        driver.run();
        return driver.form("sqlbool");
    }
    // The current cell of slot 1's grid, as a click on it leaves it.
    void choose_cell(int row, int column)
    {
        api_set_position(query, "table1", static_cast<int16_t>(row), static_cast<int16_t>(column));
    }
    static int caret(HWND editor)
    {
        DWORD selection = static_cast<DWORD>(api_send_to_object(editor, "condition", EM_GETSEL, 0, 0));
        return LOWORD(selection);
    }

    FormDriver driver;
    HWND query = 0;
};

} // namespace testing_support
