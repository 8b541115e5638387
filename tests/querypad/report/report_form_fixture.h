// QUERYPAD started from its run file with the query window open from the
// main menu, and the report form "sqlrep" opened from it as its Report
// button opens it; the font list is released and the report font slots
// put back at the end, since both outlive a test.
#pragma once

#include "builder_dispatch.h"
#include "builder_popups.h"
#include "printer_fonts.h"
#include "report_layout.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace testing_support {

// Loads the fonts of a parsed description into the report font slots.
inline void load_fonts(const char* description)
{
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, std::strlen(description) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(text)), description);
    GlobalUnlock(text);
    HGLOBAL parsed = znr_parse_description(text);
    GlobalFree(text);
    ASSERT_NE(parsed, 0);
    EXPECT_EQ(load_report_fonts(parsed), 1);
    free_parsed_report_blocks(parsed);
}

class ReportFormRun : public testing::Test {
protected:
    // The id of the query window's Report button, at which "sqlrep" opens.
    static constexpr int16_t REPORT_BUTTON = 271;

    void SetUp() override
    {
        start_query_builder();
        DriverStart start;
        start.command_line = "QUERYPAD.ZNR";
        start.directory = PROGRAM_DIRECTORY;
        ASSERT_TRUE(driver.start(start));
        api_set_zoom_switch(0);
        driver.click("querypad", "query").run();
        query = driver.form("sqlquer");
        ASSERT_NE(query, 0);
        HWND opener = query;
        driver.then([opener] { open_builder_popup(opener, REPORT_BUTTON, "sqlrep", PopupWait::Modeless); }).run();
        report = driver.form("sqlrep");
        ASSERT_NE(report, 0);
        ASSERT_EQ(report_form_window(), report);
        // The form's open built the font list of the printer of the
        // moment; these tests start without one.
        release_font_list();
        reset_font_slots_to_defaults();
    }
    void TearDown() override
    {
        release_font_list();
        reset_font_slots_to_defaults();
        set_native_dispatcher(nullptr);
    }

    std::string cell(const char* table, int row, int column) const
    {
        char text[256] = "";
        api_get_value(report, table, text, static_cast<int16_t>(row), static_cast<int16_t>(column));
        return text;
    }
    std::string text(const char* object) const { return cell(object, 1, 1); }
    // A row of a layout table, its cells joined by "|".
    std::string row_of(const char* table, int row) const
    {
        std::string joined;
        int16_t columns = api_get_column_count(report, table);
        for (int16_t column = 1; column <= columns; ++column)
            joined += (column > 1 ? "|" : "") + cell(table, row, column);
        return joined;
    }

    FormDriver driver;
    HWND query = 0;
    HWND report = 0;
};

} // namespace testing_support
