// The label form "sqllab": the label, alignment and font of the break cell
// that is current in the report layout's "table". The alignment is the
// cell's own (its style in "styles"); the font is that of the whole break
// row (its cell of "computefonts"). A label may hold neither the break
// marker nor an aggregate tag, which the cell keeps apart from it.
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

#include <cctype>
#include <string>

namespace {

enum LabelFormObject : int16_t {
    OPEN_ID = 16,
    OK_ID = 11,
};

constexpr const char* INPUT = "input";
constexpr const char* FONTS = "fonts";
constexpr const char* ALIGNMENTS = "alignments";

constexpr const char* REFUSED_CAPTION = "Inval label";
constexpr const char* REFUSED_TEXT = "Label text may neither contain \">>\" nor \"[aggregate]\"";
// What a label may not hold (case ignored).
constexpr const char* refused_parts[] = {BREAK_MARKER, "[sum]", "[min]", "[max]", "[avg]", "[count]"};

// The break cell edited: its row (2 to 9) and column; 0 for none.
int16_t s_row = 0;
int16_t s_column = 0;

// A label that ends in an aggregate's brackets ("[ sum ]") would be read
// back as a tag as well.
bool is_refused(const std::string& label)
{
    std::string lower = label;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* part : refused_parts) {
        if (lower.find(part) != std::string::npos)
            return true;
    }
    return !split_break_cell(label).tags.empty();
}

void fill(HWND window)
{
    s_row = s_column = 0;
    HWND report = take_popup_caller(BuilderForm::ReportLabel, window);
    if (!report)
        return;
    int16_t row = api_get_current_row(report, LAYOUT_TABLE);
    int16_t column = api_get_current_column(report, LAYOUT_TABLE);
    if (row <= TITLE_ROW || column < 1)
        return;
    s_row = row;
    s_column = column;
    limit_object_text(window, INPUT, REPORT_LABEL_LIMIT);
    fill_report_font_list(window, FONTS);
    set_object_text(window, INPUT, split_break_cell(cell_text(report, LAYOUT_TABLE, row, column)).label.c_str());
    show_style(window, FONTS, ALIGNMENTS, style_text_font(cell_text(report, LAYOUT_BREAK_FONTS, TITLE_ROW, row - 1)),
               style_text_alignment(cell_text(report, LAYOUT_STYLES, row, column)));
    api_setfocus(window, INPUT);
}

// Refuses a label with the marker or a tag, and the form stays open;
// otherwise the cell takes the label between its marker and its tag.
void apply(HWND window)
{
    HWND report = handler_caller(BuilderForm::ReportLabel);
    if (report && s_row > TITLE_ROW) {
        std::string label = object_text(window, INPUT);
        if (is_refused(label)) {
            api_message(window, REFUSED_CAPTION, REFUSED_TEXT);
            return;
        }
        // The cell would end at a TAB or the data separator, and the rest
        // of the label go over the cells after it.
        if (!fits_one_cell(label.c_str())) {
            MessageBeep(0);
            api_setfocus(window, INPUT);
            return;
        }
        BreakCell cell = split_break_cell(cell_text(report, LAYOUT_TABLE, s_row, s_column));
        cell.label = label;
        api_set_value(report, LAYOUT_TABLE, join_break_cell(cell).c_str(), s_row, s_column);
        int16_t style_font = style_text_font(cell_text(report, LAYOUT_STYLES, s_row, s_column));
        api_set_value(report, LAYOUT_STYLES, style_text(style_font, chosen_alignment(window, ALIGNMENTS)).c_str(),
                      s_row, s_column);
        api_set_value(report, LAYOUT_BREAK_FONTS, std::to_string(chosen_font(window, FONTS)).c_str(), TITLE_ROW,
                      static_cast<int16_t>(s_row - 1));
    }
    api_close(window);
}

} // namespace

void handle_report_label(HWND window, int16_t id)
{
    keep_handler_window(BuilderForm::ReportLabel, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case OK_ID: apply(window); return;
    }
}
