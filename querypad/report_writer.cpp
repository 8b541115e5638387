// Writing the layout as a report description into "tempo", a line an item:
//
//          REPORT   LAYOUT
//   FONTS                                  the four slots
//   \t1 "Helv" 10 BOLD                     slot, face, size, a blank, style words
//   (two empty lines)
//   PAGE
//   \tPORTRAIT | \tLANDSCAPE
//   \tMARGINS 1.000 1.000 1.000 1.000      left, top, right, bottom
//   \tINCH | \tCM
//   \tHEADER, \t\t"text", \t\tFONT 1 CENTER, and the same for \tFOOTER
//   (an empty line)
//   COLUMNS
//   \tFONT 1 LEFT                          the titles
//   \t1 "title" FONT 1 LEFT WIDTH 12 ASC 1 a sorted column: its order and place
//                                          (the number first is the data cell
//                                          it prints: the one it was read
//                                          with, else its place)
//   (an empty line) COMPUTES               only before the first break row written
//   \tBREAK ON 1 FONT 1                    the sorted column, 0 for the whole report
//   \t\tLABEL ON 2 "Total" RIGHT
//   \t\tSUM ON 2
//   (an empty line)
//
// Texts stand between double quotes as they are: the report engine takes a
// quoted text to the last double quote of its line, and no line puts a
// double quote after the text's closing one.
#include "report_layout.h"

#include "builder_utilities.h"

#include "native_api.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A margin whose object holds no number, or one that the report engine
// would refuse (infinite or beyond its limit, making the whole description
// unreadable), is written as the margin of a description without a page.
constexpr float MARGIN_WITHOUT_NUMBER = 1.0f;

void append(const std::string& line) { api_add_item(report_form_window(), LAYOUT_DESCRIPTION, line.c_str()); }

std::string format(const char* pattern, auto... values)
{
    char line[128];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string font_line(const char* indent, int font, int alignment)
{
    return indent + format("FONT %d ", font) + alignment_word(alignment);
}

void append_fonts()
{
    append("FONTS");
    for (int slot = 1; slot <= REPORT_FONT_MAX; ++slot) {
        const ReportFontEntry& font = report_font_slot(slot);
        std::string line = format("\t%d ", slot) + quoted(font.face) + format(" %d ", font.size);
#define X(name, flag, word)  \
    if (font.style & (flag)) \
        line += word " ";
        FOR_EACH_REPORT_FONT_STYLE(X)
#undef X
        append(line);
    }
}

float margin(const char* object)
{
    float value = 0;
    bool is_number = std::sscanf(layout_text(object).c_str(), "%f", &value) == 1;
    return is_number && std::fabs(value) <= REPORT_NUMBER_LIMIT ? value : MARGIN_WITHOUT_NUMBER;
}

void append_page_text(const char* keyword, const char* object, StyleSource style)
{
    append(keyword);
    append("\t\t" + quoted(layout_text(object)));
    append(font_line("\t\t", style_font_number(style), style_alignment(style)));
}

void append_page()
{
    append("");
    append("");
    append("PAGE");
    append(layout_text(LAYOUT_ORIENTATION).rfind('P', 0) == 0 ? "\tPORTRAIT" : "\tLANDSCAPE");
    float right = margin(LAYOUT_RIGHT_MARGIN);
    float left = margin(LAYOUT_LEFT_MARGIN);
    float top = margin(LAYOUT_TOP_MARGIN);
    float bottom = margin(LAYOUT_BOTTOM_MARGIN);
    append(format("\tMARGINS %.3f %.3f %.3f %.3f", left, top, right, bottom));
    append(layout_text(LAYOUT_UNIT).rfind('I', 0) == 0 ? "\tINCH" : "\tCM");
    append_page_text("\tHEADER", LAYOUT_HEADER, StyleSource::Header);
    append_page_text("\tFOOTER", LAYOUT_FOOTER, StyleSource::Footer);
}

void append_columns(int16_t columns, int16_t sorted)
{
    append("");
    append("COLUMNS");
    append(font_line("\t", style_font_number(StyleSource::Titles), style_alignment(StyleSource::Titles)));
    for (int16_t p = 1; p <= columns; ++p) {
        int16_t font = style_font_number(StyleSource::Column, p);
        int pixels = api_get_column_width(report_form_window(), LAYOUT_TABLE, p);
        std::string line = format("\t%d ", report_column_number(p)) + quoted(layout_text(LAYOUT_TABLE, TITLE_ROW, p)) + " " +
                           font_line("", font, style_alignment(StyleSource::Column, TITLE_ROW, p)) +
                           format(" WIDTH %d ", pixels_to_report_chars(pixels, font));
        // A sorted column stands among the first `sorted`; one there without
        // an order text (the sort is on a column further right) gets no sort
        // position, which the report engine would not read without one.
        std::string order = layout_text(LAYOUT_ORDER, TITLE_ROW, p);
        if (p <= sorted && !order.empty())
            line += order + format(" %d", p);
        append(line);
    }
}

// The break line of break row k, then the label and aggregate of each of
// its cells.
void append_break(int16_t k, int16_t columns, int16_t sorted)
{
    int16_t row = static_cast<int16_t>(k + 1);
    int16_t column = k <= sorted ? report_column_number(k) : WHOLE_REPORT;
    append(format("\tBREAK ON %d FONT ", column) + layout_text(LAYOUT_BREAK_FONTS, TITLE_ROW, k));
    for (int16_t s = 1; s <= columns; ++s) {
        std::string text = layout_text(LAYOUT_TABLE, row, s);
        if (text.empty())
            continue;
        BreakCell cell = split_break_cell(text);
        int16_t number = report_column_number(s);
        if (!cell.label.empty())
            append(format("\t\tLABEL ON %d ", number) + quoted(cell.label) + " " +
                   alignment_word(style_alignment(StyleSource::Cell, row, s)));
        for (const std::string& tag : cell.tags)
            append("\t\t" + aggregate_word(tag) + format(" ON %d", number));
    }
}

// The word of an item kind ("LABEL", "SUM" ...); empty for an unknown one.
const char* item_word(int16_t kind)
{
    switch (static_cast<ReportItemKind>(kind)) {
#define X(name, code, word) \
    case ReportItemKind::name: return word;
        FOR_EACH_REPORT_ITEM_KIND(X)
#undef X
    }
    return "";
}

// A break that has no break row, as it was read.
void append_kept_break(const KeptBreak& kept)
{
    append(format("\tBREAK ON %d FONT %d", kept.column, kept.font));
    for (const ReportBreakItem& item : kept.items) {
        if (item.kind == static_cast<int16_t>(ReportItemKind::Label))
            append(format("\t\tLABEL ON %d ", item.column) + quoted(item.text) + " " + alignment_word(item.alignment));
        else if (*item_word(item.kind))
            append(format("\t\t%s ON %d", item_word(item.kind), item.column));
    }
}

} // namespace

void write_report_layout()
{
    HWND report = report_form_window();
    begin_wait_cursor();
    api_clear(report, LAYOUT_DESCRIPTION);
    append("       REPORT   LAYOUT");
    append_fonts();
    append_page();
    int16_t columns = api_get_column_count(report, LAYOUT_TABLE);
    int16_t sorted = count_sorted_columns();
    append_columns(columns, sorted);
    int16_t rows = api_get_row_count(report, LAYOUT_TABLE);
    bool computes_written = false;
    auto start_computes = [&computes_written] {
        if (!computes_written) {
            append("");
            append("COMPUTES");
            computes_written = true;
        }
    };
    for (int16_t k = 1; k <= rows - 1; ++k) {
        if (break_row_is_empty(k))
            continue;
        start_computes();
        append_break(k, columns, sorted);
    }
    for (const KeptBreak& kept : kept_report_breaks()) {
        start_computes();
        append_kept_break(kept);
    }
    append("");
    end_wait_cursor();
}
