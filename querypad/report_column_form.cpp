// The column form "sqlcol": the titles, fonts, alignments and widths (in
// characters) of the report layout's columns, and the style of all the
// titles. The form edits one column at a time: its hidden table "styles"
// holds, for every column, its style (row 1) and its width (row 2) while
// the form is open, and OK writes every column back into the report form.
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "list_fields.h"
#include "object_text.h"
#include "report_layout.h"
#include "report_property_lists.h"

#include "native_api.h"

#include "win/dialogs.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {

enum ColumnFormObject : int16_t {
    OPEN_ID = 21,
    COLUMN_LIST_ID = 1,
    INPUT_ID = 2,
    OK_ID = 11,
};

constexpr const char* COLUMN_LIST = "collist";
constexpr const char* INPUT = "input";
constexpr const char* FONTS = "fonts";
constexpr const char* ALIGNMENTS = "alignments";
constexpr const char* WIDTH = "width";
constexpr const char* TITLES_FONT = "titlesfont";
constexpr const char* TITLES_ALIGNMENT = "titlesalign";
constexpr const char* COLUMN_STYLES = "styles"; // the form's own: row 1 the style, row 2 the width
constexpr int16_t STYLE_ROW = 1;
constexpr int16_t WIDTH_ROW = 2;
constexpr const char* NO_WIDTH = "0.00";

// The column being edited; 0 for none.
int16_t s_edited = 0;

std::string width_text(double characters)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", characters);
    return text;
}

// A title is one cell of the layout's "table": one that holds a TAB or the
// data separator would end there, the rest spread over the titles after
// it. Such a title is refused with a beep, its column staying the one
// edited.
bool title_fits(HWND window, const std::string& title)
{
    if (fits_one_cell(title.c_str()))
        return true;
    MessageBeep(0);
    if (s_edited >= 1)
        api_set_position(window, COLUMN_LIST, s_edited, 1);
    api_setfocus(window, INPUT);
    return false;
}

// The edits shown go into the column being edited; false when its title is
// refused.
bool store_edited(HWND window)
{
    if (s_edited < 1)
        return true;
    if (!title_fits(window, object_text(window, INPUT)))
        return false;
    api_set_value(window, COLUMN_LIST, object_text(window, INPUT).c_str(), s_edited, 1);
    api_set_value(window, COLUMN_STYLES, chosen_style(window, FONTS, ALIGNMENTS).c_str(), STYLE_ROW, s_edited);
    api_set_value(window, COLUMN_STYLES, object_text(window, WIDTH).c_str(), WIDTH_ROW, s_edited);
    return true;
}

// Column r of the report becomes the one edited, its predecessor's edits
// stored first.
void load_column(HWND window, int16_t column)
{
    HWND report = handler_caller(BuilderForm::ReportColumn);
    if (!report || column < 1 || column > api_get_row_count(window, COLUMN_LIST))
        return;
    if (!store_edited(window))
        return;
    api_set_position(report, LAYOUT_TABLE, TITLE_ROW, column);
    api_set_position(window, COLUMN_LIST, column, 1);
    set_object_text(window, INPUT, cell_text(window, COLUMN_LIST, column, 1).c_str());
    set_object_text(window, WIDTH, cell_text(window, COLUMN_STYLES, WIDTH_ROW, column).c_str());
    std::string style = cell_text(window, COLUMN_STYLES, STYLE_ROW, column);
    show_style(window, FONTS, ALIGNMENTS, style_text_font(style), style_text_alignment(style));
    api_setfocus(window, INPUT);
    s_edited = column;
}

void fill(HWND window)
{
    s_edited = 0;
    HWND report = take_popup_caller(BuilderForm::ReportColumn, window);
    if (!report)
        return;
    int16_t columns = api_get_column_count(report, LAYOUT_TABLE);
    for (int16_t column = 1; column <= columns; ++column) {
        api_add_item(window, COLUMN_LIST, cell_text(report, LAYOUT_TABLE, TITLE_ROW, column).c_str());
        if (api_get_column_count(window, COLUMN_STYLES) < column)
            api_add_column(window, COLUMN_STYLES, "");
        std::string style = cell_text(report, LAYOUT_STYLES, TITLE_ROW, column);
        api_set_value(window, COLUMN_STYLES, style.c_str(), STYLE_ROW, column);
        int16_t characters =
            pixels_to_report_chars(api_get_column_width(report, LAYOUT_TABLE, column), style_text_font(style));
        api_set_value(window, COLUMN_STYLES, width_text(characters).c_str(), WIDTH_ROW, column);
    }
    limit_object_text(window, INPUT, REPORT_TITLE_LIMIT);
    fill_report_font_list(window, FONTS);
    fill_report_font_list(window, TITLES_FONT);
    show_style(window, FONTS, ALIGNMENTS, 1, REPORT_ALIGN_LEFT);
    set_object_text(window, WIDTH, NO_WIDTH);
    std::string titles = object_text(report, LAYOUT_TITLE_STYLE);
    show_style(window, TITLES_FONT, TITLES_ALIGNMENT, style_text_font(titles), style_text_alignment(titles));
    int16_t current = api_get_current_column(report, LAYOUT_TABLE);
    load_column(window, current >= 1 ? current : 1);
}

// The title typed goes into the column's item of the list.
void copy_title(HWND window)
{
    int16_t column = api_get_current_row(window, COLUMN_LIST);
    std::string title = object_text(window, INPUT);
    if (column < 1 || title.empty() || !title_fits(window, title))
        return;
    api_set_value(window, COLUMN_LIST, title.c_str(), column, 1);
    api_set_position(window, COLUMN_LIST, column, 1);
}

void apply(HWND window)
{
    HWND report = handler_caller(BuilderForm::ReportColumn);
    if (report) {
        if (!store_edited(window))
            return;
        int16_t columns = std::min(api_get_row_count(window, COLUMN_LIST), api_get_column_count(report, LAYOUT_TABLE));
        for (int16_t column = 1; column <= columns; ++column) {
            api_set_value(report, LAYOUT_TABLE, cell_text(window, COLUMN_LIST, column, 1).c_str(), TITLE_ROW, column);
            std::string style = cell_text(window, COLUMN_STYLES, STYLE_ROW, column);
            api_set_value(report, LAYOUT_STYLES, style.c_str(), TITLE_ROW, column);
            double characters = std::atof(cell_text(window, COLUMN_STYLES, WIDTH_ROW, column).c_str());
            api_set_column_width(report, LAYOUT_TABLE, column,
                                 report_chars_to_pixels(characters, style_text_font(style)));
        }
        api_display(report, LAYOUT_TITLE_STYLE, chosen_style(window, TITLES_FONT, TITLES_ALIGNMENT).c_str());
    }
    api_close(window);
}

} // namespace

void handle_report_column(HWND window, int16_t id)
{
    keep_handler_window(BuilderForm::ReportColumn, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case COLUMN_LIST_ID: load_column(window, api_get_current_row(window, COLUMN_LIST)); return;
    case INPUT_ID: copy_title(window); return;
    case OK_ID: apply(window); return;
    }
}
