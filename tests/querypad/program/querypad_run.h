// QUERYPAD started from its run file beside the program, as its main starts
// it: the builder registered, the main menu open.
#pragma once

#include "builder_dispatch.h"
#include "querypad/test_forms.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// The items of a list, or the lines of an edit box, or column 1 of a
// table's rows, as the C API reads them.
inline std::vector<std::string> items_of(HWND form, const char* object)
{
    std::vector<std::string> lines;
    for (int16_t item = 1; item <= api_get_row_count(form, object); ++item) {
        char text[256] = "";
        api_get_value(form, object, text, item, 1);
        lines.push_back(text);
    }
    return lines;
}

class QueryPadRun : public testing::Test {
protected:
    // Starts QUERYPAD with the data source as SQLCONNECT's default (none:
    // the fresh Windows directory's, the sample database beside the
    // program).
    void start(const ConnectTexts& data_source = {})
    {
        // Form files are written before the start: writing one sets up and
        // tears down the runtime's heaps.
        save_test_form(driver.directory(), "TABLES.ZNL", tables_form);
        start_query_builder();
        // The run file beside the program, the current directory the
        // driver's own: the files a form writes there ("request.txt") are
        // the test's.
        DriverStart start;
        start.command_line = dos_path_of(PROGRAM_DIRECTORY "/QUERYPAD.ZNR");
        start.data_source = data_source;
        ASSERT_TRUE(driver.start(start));
        menu = driver.form("querypad");
        ASSERT_NE(menu, 0);
        api_set_zoom_switch(0); // the zoom is not what these tests look at
    }
    void TearDown() override { set_native_dispatcher(nullptr); }

    // A form of the test's own, "TABLES.ZNL", opened as a popup of the main
    // menu: a list "tables" that raises clicks, double clicks and drops
    // (through CSCRIPT, which the builder does not serve for this form),
    // and the drop targets "info" and "elsewhere". 0 when it did not open.
    HWND open_tables_form()
    {
        api_popup(menu, 0, driver.directory().dos_file("TABLES.ZNL").c_str());
        driver.run();
        return driver.form("tables");
    }

    static constexpr const char* tables_form = R"(caption "Tables"
position 420 20
size 330 330
window-style 0x80CC0000

object MenuItem 1 "Main"

object ListBox 2 "tables"
rect 10 10 200 300
events 0x23
flags 0x4
style 105
style.window_style 0x40A10001
action "CSCRIPT" "" ""

object Rectangle 3 "info"
rect 220 10 310 80

object Rectangle 4 "elsewhere"
rect 220 100 310 170
)";

    FormDriver driver;
    HWND menu = 0;
};

} // namespace testing_support
