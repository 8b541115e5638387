// The report columns keep their widths in characters when the report fonts
// change: each column's character width is kept before the font dialog, and
// afterwards a column whose font got wider or narrower characters grows or
// shrinks by the same ratio.
#include "report_layout.h"

#include "native_api.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<int16_t> s_char_widths;

int16_t column_char_width(int16_t column)
{
    return font_slot_char_width(style_font_number(StyleSource::Column, column));
}

} // namespace

void keep_column_char_widths()
{
    s_char_widths.clear();
    int16_t columns = api_get_column_count(report_form_window(), LAYOUT_TABLE);
    for (int16_t column = 1; column <= columns; ++column)
        s_char_widths.push_back(column_char_width(column));
}

void rescale_column_widths()
{
    HWND form = report_form_window();
    int16_t columns = api_get_column_count(form, LAYOUT_TABLE);
    for (int16_t column = 1; column <= columns && static_cast<size_t>(column) <= s_char_widths.size(); ++column) {
        int16_t before = s_char_widths[static_cast<size_t>(column - 1)];
        int16_t now = column_char_width(column);
        // A width of 0 (no printer fonts) gives no ratio to scale by.
        if (now == before || before == 0 || now == 0)
            continue;
        long pixels = static_cast<long>(api_get_column_width(form, LAYOUT_TABLE, column)) * now / before;
        api_set_column_width(form, LAYOUT_TABLE, column, static_cast<int16_t>(std::min<long>(pixels, INT16_MAX)));
    }
    s_char_widths.clear();
}
