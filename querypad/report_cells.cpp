// The texts of the report layout's cells: break cells with their marker,
// label and aggregate tag, the styles "font alignment", and the count of
// sorted columns.
#include "report_layout.h"

#include "builder_handover.h"
#include "object_text.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cctype>
#include <cstring>

namespace {

// The style text of the source at (row, column): the object's whole text
// for the style edits, a cell of "styles" or "computefonts".
std::string style_of(StyleSource source, int16_t row, int16_t column)
{
    // Row and column count just where the source has cells. Column and BreakFont always read the
    // title row, and Cell alone uses the row it is given.
    switch (source) {
    case StyleSource::Titles: return layout_text(LAYOUT_TITLE_STYLE);
    case StyleSource::Header: return layout_text(LAYOUT_HEADER_STYLE);
    case StyleSource::Footer: return layout_text(LAYOUT_FOOTER_STYLE);
    case StyleSource::Column: return layout_text(LAYOUT_STYLES, TITLE_ROW, column);
    case StyleSource::Cell: return layout_text(LAYOUT_STYLES, row, column);
    case StyleSource::BreakFont: return layout_text(LAYOUT_BREAK_FONTS, TITLE_ROW, column);
    }
    return {};
}

} // namespace

HWND report_form_window() { return handler_window(BuilderForm::ReportLayout); }

std::string layout_text(const char* object, int16_t row, int16_t column)
{
    return cell_text(report_form_window(), object, row, column);
}

// An empty result means "not an aggregate tag", which split_break_cell relies on to find where the
// label ends. Blanks inside the brackets and case are ignored: "[ sum ]" is compared as "SUM".
std::string aggregate_word(const std::string& tag)
{
    if (tag.size() <= 2 || tag.front() != '[' || tag.back() != ']')
        return {};
    std::string word = tag.substr(1, tag.size() - 2);
    size_t first = word.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    word = word.substr(first, word.find_last_not_of(' ') - first + 1);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
// Expands to one test for each item kind. Label is left out, so its word in brackets is not taken
// for an aggregate.
#define X(name, code, known)                                            \
    if (ReportItemKind::name != ReportItemKind::Label && word == known) \
        return word;
    FOR_EACH_REPORT_ITEM_KIND(X)
#undef X
    return {};
}

// With SUM and AVG known, "Total[sum][avg]" gives the label "Total" and the tags "[sum]" and
// "[avg]".
BreakCell split_break_cell(const std::string& text)
{
    BreakCell cell;
    std::string rest = text;
    if (rest.rfind(BREAK_MARKER, 0) == 0) {
        cell.marker = BREAK_MARKER;
        size_t start = std::strlen(BREAK_MARKER);
        // One blank after the marker belongs to it; further blanks stay in the label.
        if (start < rest.size() && rest[start] == ' ')
            ++start;
        rest.erase(0, start);
    }
    // The tags are taken from the end, the last first.
    for (size_t open; !rest.empty() && rest.back() == ']' && (open = rest.rfind('[')) != std::string::npos;) {
        std::string tag = rest.substr(open);
        // An unknown bracket ends the search and stays in the label with all that precedes it:
        // "Total[x][sum]" keeps "Total[x]".
        if (aggregate_word(tag).empty())
            break;
        // The scan runs from right to left, so inserting at the front restores the written order.
        cell.tags.insert(cell.tags.begin(), tag);
        rest.erase(open);
    }
    cell.label = rest;
    return cell;
}

// The reverse of split_break_cell: the blank dropped there is written back, even when the marker
// stands alone.
std::string join_break_cell(const BreakCell& cell)
{
    std::string text = cell.marker;
    if (!text.empty())
        text += ' ';
    text += cell.label;
    for (const std::string& tag : cell.tags)
        text += tag;
    return text;
}

// Break row 1 is row 2 of the layout table, below the titles. A cell holding just the marker, with
// or without its blank, counts as empty.
bool break_row_is_empty(int16_t break_row)
{
    int16_t columns = api_get_column_count(report_form_window(), LAYOUT_TABLE);
    for (int16_t column = 1; column <= columns; ++column) {
        std::string cell = layout_text(LAYOUT_TABLE, static_cast<int16_t>(break_row + 1), column);
        if (!cell.empty() && lstrcmpi(cell.c_str(), ">> ") != 0 && lstrcmpi(cell.c_str(), BREAK_MARKER) != 0)
            return false;
    }
    return true;
}

// Gaps do not end the count: texts in columns 1 and 3 give 2.
int16_t count_sorted_columns()
{
    int16_t columns = api_get_column_count(report_form_window(), LAYOUT_ORDER);
    int16_t sorted = 0;
    for (int16_t column = 1; column <= columns; ++column) {
        if (!layout_text(LAYOUT_ORDER, TITLE_ROW, column).empty())
            ++sorted;
    }
    return sorted;
}

// A style is "font alignment", so "3 2" gives font 3; an empty style means font 1.
int16_t style_text_font(const std::string& style)
{
    return style.empty() ? 1 : static_cast<int16_t>(leading_integer(style.c_str()));
}

// Reads the number after the first blank, 2 in "3 2"; without a blank the result is 0.
int16_t style_text_alignment(const std::string& style)
{
    size_t blank = style.find(' ');
    return blank == std::string::npos ? 0 : static_cast<int16_t>(leading_integer(style.c_str() + blank + 1));
}

int16_t style_font_number(StyleSource source, int16_t column)
{
    // The font of a label cell's style is that of its column's title.
    if (source == StyleSource::Cell)
        source = StyleSource::Column;
    return style_text_font(style_of(source, TITLE_ROW, column));
}

// -1 says that break fonts have no alignment, as distinct from the 0 of a style that names none.
int16_t style_alignment(StyleSource source, int16_t row, int16_t column)
{
    if (source == StyleSource::BreakFont)
        return -1;
    return style_text_alignment(style_of(source, row, column));
}

// Any code other than left or right, -1 included, is written as centred.
const char* alignment_word(int code)
{
    switch (code) {
    case REPORT_ALIGN_LEFT: return "LEFT";
    case REPORT_ALIGN_RIGHT: return "RIGHT";
    }
    return "CENTER";
}

// The single blank is what style_text_alignment searches for, so the two numbers read back
// unchanged.
std::string style_text(int font, int alignment) { return std::to_string(font) + " " + std::to_string(alignment); }
