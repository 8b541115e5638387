// QUERYPAD started from its run file with the query window open from the
// main menu, and the report form "sqlrep" opened from it as its Report
// button opens it; a layout set up in its objects and the description it
// writes. The font list is released and the report font slots put back at
// the end, since both outlive a test.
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

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

using Lines = std::vector<std::string>;

// A layout as the tests set it up: columns left to right, and break rows 1
// on, one cell a column.
struct LayoutColumn {
    std::string title, style, order;
    int pixels = 90;
};
struct Layout {
    std::vector<LayoutColumn> columns;
    std::vector<Lines> break_rows;
    std::vector<std::string> label_styles; // "row,column=style"
    std::string header = "Monthly", header_style = "2 2", footer = "End", footer_style = "1 0";
    std::string title_style = "4 1", orientation = "P", unit = "I";
    std::string left = "0.5", top = "1", right = "0.25", bottom = "2";
    Lines break_fonts = {"2", "3", "4", "4", "1", "1", "1", "1"};
};


// A description parsed by the report engine; 0 when it refuses it.
inline HGLOBAL parse_description(const char* description)
{
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, std::strlen(description) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(text)), description);
    GlobalUnlock(text);
    HGLOBAL parsed = znr_parse_description(text);
    GlobalFree(text);
    return parsed;
}

// Loads the fonts of a parsed description into the report font slots.
inline void load_fonts(const char* description)
{
    HGLOBAL parsed = parse_description(description);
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

    void set_layout(const Layout& layout)
    {
        clear_report_form();
        for (int k = 1; k <= 8; ++k) {
            if (api_get_column_count(report, "computefonts") < k)
                api_add_column(report, "computefonts", "");
            api_set_value(report, "computefonts", layout.break_fonts[k - 1].c_str(), 1, k);
        }
        int16_t p = 0;
        for (const LayoutColumn& column : layout.columns) {
            ++p;
            for (const char* table : {"table", "styles", "order"})
                api_add_column(report, table, "");
            api_set_value(report, "table", column.title.c_str(), 1, p);
            api_set_value(report, "styles", column.style.c_str(), 1, p);
            api_set_value(report, "order", column.order.c_str(), 1, p);
            api_set_column_width(report, "table", p, static_cast<int16_t>(column.pixels));
        }
        for (size_t k = 0; k < layout.break_rows.size(); ++k) {
            for (size_t s = 0; s < layout.break_rows[k].size(); ++s)
                api_set_value(report, "table", layout.break_rows[k][s].c_str(), static_cast<int16_t>(k + 2),
                              static_cast<int16_t>(s + 1));
        }
        for (const std::string& cell : layout.label_styles) {
            int row = 0, column = 0;
            char style[16] = "";
            ASSERT_EQ(std::sscanf(cell.c_str(), "%d,%d=%15[^\n]", &row, &column, style), 3);
            api_set_value(report, "styles", style, static_cast<int16_t>(row), static_cast<int16_t>(column));
        }
        const std::pair<const char*, const std::string*> texts[] = {
            {"pageheader", &layout.header},     {"headerstyle", &layout.header_style},
            {"pagefooter", &layout.footer},     {"footerstyle", &layout.footer_style},
            {"titlestyle", &layout.title_style}, {"orientation", &layout.orientation},
            {"measurement", &layout.unit},       {"lmargin", &layout.left},
            {"tmargin", &layout.top},            {"rmargin", &layout.right},
            {"bmargin", &layout.bottom},
        };
        for (const auto& [object, text] : texts)
            api_display(report, object, text->c_str());
    }

    // What the layout writes into "tempo", a line an item.
    Lines written()
    {
        write_report_layout();
        Lines lines;
        int16_t count = api_get_row_count(report, "tempo");
        for (int16_t row = 1; row <= count; ++row) {
            char line[256] = "";
            api_get_value(report, "tempo", line, row, 1);
            lines.push_back(line);
        }
        return lines;
    }

    static std::string cell_in(HWND form, const char* table, int row, int column)
    {
        char text[256] = "";
        api_get_value(form, table, text, static_cast<int16_t>(row), static_cast<int16_t>(column));
        return text;
    }
    std::string cell(const char* table, int row, int column) const { return cell_in(report, table, row, column); }
    std::string text(const char* object) const { return cell(object, 1, 1); }
    // A row of a table of the form, its cells joined by "|"; of a layout
    // table of the report form.
    static std::string row_in(HWND form, const char* table, int row)
    {
        std::string joined;
        int16_t columns = api_get_column_count(form, table);
        for (int16_t column = 1; column <= columns; ++column)
            joined += (column > 1 ? "|" : "") + cell_in(form, table, row, column);
        return joined;
    }
    std::string row_of(const char* table, int row) const { return row_in(report, table, row); }

    FormDriver driver;
    HWND query = 0;
    HWND report = 0;
};

} // namespace testing_support
