// The header form "sqlhead": the text, font and alignment of the report
// layout's page header or page footer, whichever the report form's button
// that opened it chose (get_header_flag). The text object of the report
// form draws itself aligned as its style says.
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "object_text.h"
#include "report_layout.h"
#include "report_property_lists.h"

#include "native_api.h"

namespace {

enum HeaderFormObject : int16_t {
    OPEN_ID = 14,
    OK_ID = 11,
};

constexpr const char* INPUT = "input";
constexpr const char* FONTS = "fonts";
constexpr const char* ALIGNMENTS = "alignments";

// The text-drawing flags of the alignment codes 0 (left), 1 (right) and 2
// (centre): left, right and centred.
constexpr int16_t drawing_flags[] = {0, 2, 1};

struct EditedText {
    const char* text;
    const char* style;
    const char* caption;
};
constexpr EditedText footer{LAYOUT_FOOTER, LAYOUT_FOOTER_STYLE, "Footer Style..."};
constexpr EditedText header{LAYOUT_HEADER, LAYOUT_HEADER_STYLE, "Header Style..."};

// What the form edits, as the flag said when it opened.
const EditedText* s_edited = &header;

void fill(HWND window)
{
    HWND report = take_popup_caller(BuilderForm::ReportHeader, window);
    if (!report)
        return;
    s_edited = get_header_flag() == 1 ? &header : &footer;
    api_settitle(window, s_edited->caption);
    limit_object_text(window, INPUT, REPORT_PAGE_TEXT_LIMIT);
    fill_report_font_list(window, FONTS);
    std::string text = object_text(report, s_edited->text);
    if (!text.empty())
        set_object_text(window, INPUT, text.c_str());
    std::string style = object_text(report, s_edited->style);
    show_style(window, FONTS, ALIGNMENTS, style_text_font(style), style_text_alignment(style));
    api_setfocus(window, INPUT);
}

void apply(HWND window)
{
    HWND report = handler_caller(BuilderForm::ReportHeader);
    if (report) {
        api_display(report, s_edited->text, object_text(window, INPUT).c_str());
        api_display(report, s_edited->style, chosen_style(window, FONTS, ALIGNMENTS).c_str());
        api_set_text_format(report, s_edited->text, drawing_flags[chosen_alignment(window, ALIGNMENTS)]);
    }
    api_close(window);
}

} // namespace

void handle_report_header(HWND window, int16_t id)
{
    keep_handler_window(BuilderForm::ReportHeader, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case OK_ID: apply(window); return;
    }
}
