// A new report layout made from the query window's result columns: one
// report column per result column, titled by its header (else by its
// expression without the qualifier), as wide and aligned as the column's
// declared type asks, with the query's sort texts, break rows and
// aggregates, and the default page: portrait, inch, margins of 0.5, every
// style font 1 centred.
//
// A result column "e.sal" finds its declaration through the query's table
// slots, and an aggregate call of one is sized by what it gives (a count, a
// sum or an average is a number; a minimum or a maximum is of its column): the synonym "e" (or a table name that qualifies it) names a slot,
// whose grid has the column names in row 0, the display widths in row 3
// and the SQL type codes in row 4. A name the builder wrote as a quoted
// identifier ("Order Lines"."Qty") counts as the name it quotes.
#include "report_layout.h"

#include "builder_handover.h"
#include "builder_utilities.h"
#include "object_text.h"
#include "printer_fonts.h"
#include "query_breaks.h"
#include "select_generator.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr WORD RELEASE_FONTS_EVENT = 2;
constexpr int16_t NUMERIC_WIDTH = 15;
constexpr int16_t WIDEST_COLUMN = 50;
constexpr const char* DEFAULT_STYLE = "1 2";
constexpr const char* DEFAULT_MARGIN = "0.5";

// A slot grid's row 4 holds the SQL type code (the ODBC type numbers): the
// numeric types, written without quotes, make a column of type letter "N",
// long varchar one of type letter "M".
constexpr const char* LONG_VARCHAR_CODE = "-1";

const char* results() { return builder_object_name(BuilderObject::ResultTable); }

enum class TypeLetter { Numeric, Memo, Other };

TypeLetter type_letter(const std::string& type_code)
{
    if (!type_needs_quotes(type_code.c_str()))
        return TypeLetter::Numeric;
    return type_code == LONG_VARCHAR_CODE ? TypeLetter::Memo : TypeLetter::Other;
}

// The slot (1 to 4) whose object of the format ("syn%d", "titre%d") holds
// the text, case ignored; 0 for none.
int slot_holding(HWND query, const char* format, const std::string& text)
{
    char name[SLOT_NAME_SIZE], value[SLOT_TEXT_SIZE];
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_object_text(query, slot_object_name(name, format, slot), value) > 0 && lstrcmpi(value, text.c_str()) == 0)
            return slot;
    }
    return 0;
}

// The result column's title: its header, else its expression; the part
// after the first "." when one follows. A quoted name is titled by the name
// it quotes.
std::string column_title(HWND query, int16_t column)
{
    std::string title = cell_text(query, results(), RESULT_HEADER_ROW, column);
    if (title.empty())
        title = cell_text(query, results(), RESULT_EXPRESSION_ROW, column);
    size_t dot = qualifier_point(title);
    return unquoted_name(dot != std::string::npos && dot + 1 < title.size() ? title.substr(dot + 1) : title);
}

void set_cell(const char* object, int16_t row, int16_t column, const char* text)
{
    api_set_value(report_form_window(), object, text, row, column);
}

void append_column(HWND query, int16_t column)
{
    HWND report = report_form_window();
    api_add_column(report, LAYOUT_TABLE, "");
    set_cell(LAYOUT_TABLE, 0, column, "");
    api_add_column(report, LAYOUT_STYLES, "");
    api_add_column(report, LAYOUT_ORDER, "");
    set_cell(LAYOUT_TABLE, TITLE_ROW, column, column_title(query, column).c_str());
    ColumnFormat format = default_column_format(query, column);
    api_set_column_width(report, LAYOUT_TABLE, column, report_chars_to_pixels(format.width, 1));
    set_cell(LAYOUT_STYLES, TITLE_ROW, column, style_text(1, format.alignment).c_str());
    set_cell(LAYOUT_ORDER, TITLE_ROW, column, cell_text(query, results(), RESULT_SORT_ROW, column).c_str());
}

// A break cell that carries a word of the query ("sum ") gets it as its
// aggregate tag ("[sum]"), after the marker when the cell has one.
void tag_query_aggregates(int16_t rows, int16_t columns)
{
    for (int16_t row = TITLE_ROW + 1; row <= rows; ++row) {
        for (int16_t column = 1; column <= columns; ++column) {
            std::string text = layout_text(LAYOUT_TABLE, row, column);
            if (text.empty())
                continue;
            BreakCell cell = split_break_cell(text);
            size_t end = cell.label.find_last_not_of(' ');
            if (end == std::string::npos)
                continue;
            std::string tagged = cell.marker + "[" + cell.label.substr(0, end + 1) + "]";
            set_cell(LAYOUT_TABLE, row, column, tagged.c_str());
        }
    }
}

void set_default_page()
{
    HWND report = report_form_window();
    reset_break_fonts();
    for (const char* style : {LAYOUT_HEADER_STYLE, LAYOUT_FOOTER_STYLE, LAYOUT_TITLE_STYLE})
        api_display(report, style, DEFAULT_STYLE);
    api_display(report, LAYOUT_UNIT, "I");
    api_display(report, LAYOUT_ORIENTATION, "P");
    for (const char* margin : {LAYOUT_LEFT_MARGIN, LAYOUT_RIGHT_MARGIN, LAYOUT_TOP_MARGIN, LAYOUT_BOTTOM_MARGIN})
        api_display(report, margin, DEFAULT_MARGIN);
}

// A result expression that is one aggregate call, "sum(o.amount)": the
// function (lower case) and its argument; false for any other expression.
bool split_aggregate_call(const std::string& expression, std::string* function, std::string* argument)
{
    size_t open = expression.find('(');
    size_t close = expression.find_last_not_of(" \t");
    if (open == std::string::npos || close == std::string::npos || expression[close] != ')' || close < open)
        return false;
    // The parenthesis that ends the expression closes the first one:
    // "max(a) || min(b)" is no one call.
    int depth = 0;
    for (size_t at = open; at < close; ++at) {
        depth += expression[at] == '(' ? 1 : expression[at] == ')' ? -1 : 0;
        if (depth == 0)
            return false;
    }
    size_t start = expression.find_first_not_of(" \t");
    size_t end = expression.find_last_not_of(" \t", open - 1);
    if (start >= open || end == std::string::npos)
        return false;
    std::string word = expression.substr(start, end + 1 - start);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"sum", "avg", "count", "min", "max"}) {
        if (word == name) {
            *function = word;
            *argument = expression.substr(open + 1, close - open - 1);
            size_t first = argument->find_first_not_of(" \t");
            *argument = first == std::string::npos
                            ? std::string()
                            : argument->substr(first, argument->find_last_not_of(" \t") + 1 - first);
            return true;
        }
    }
    return false;
}

ColumnFormat expression_format(HWND query, const std::string& expression);

// An aggregate call is formatted by what it gives: a count, a sum and an
// average are numbers, a minimum and a maximum are of their argument's
// column. Its column name is its argument's (after the point).
ColumnFormat aggregate_format(HWND query, const std::string& function, const std::string& argument)
{
    if (function == "min" || function == "max")
        return expression_format(query, argument);
    std::string name = argument;
    size_t dot = qualifier_point(argument);
    if (dot != std::string::npos)
        name = argument.substr(dot + 1);
    auto length = static_cast<int16_t>(std::min<size_t>(unquoted_name(name).size(), INT16_MAX));
    return ColumnFormat{std::max(length, NUMERIC_WIDTH), REPORT_ALIGN_RIGHT};
}

ColumnFormat expression_format(HWND query, const std::string& expression)
{
    std::string function, argument;
    if (split_aggregate_call(expression, &function, &argument))
        return aggregate_format(query, function, argument);
    std::string name = unquoted_name(expression), table;
    size_t dot = qualifier_point(expression);
    if (dot != std::string::npos) {
        name = unquoted_name(expression.substr(dot + 1));
        std::string qualifier = unquoted_name(expression.substr(0, dot));
        int slot = slot_holding(query, "syn%d", qualifier);
        char title[SLOT_TEXT_SIZE] = "";
        char object[SLOT_NAME_SIZE];
        // A slot without a synonym is qualified by its table name.
        table = slot && read_object_text(query, slot_object_name(object, "titre%d", slot), title) > 0 ? title : qualifier;
    }
    auto length = static_cast<int16_t>(std::min<size_t>(name.size(), INT16_MAX));
    ColumnFormat format{length, REPORT_ALIGN_LEFT};
    int slot = table.empty() ? 0 : slot_holding(query, "titre%d", table);
    char grid[SLOT_NAME_SIZE];
    int16_t found = slot ? api_find_in_row(query, slot_object_name(grid, "table%d", slot), name.c_str(),
                                           COLUMN_NAME_ROW, 1)
                         : 0;
    if (found > 0) {
        int declared = std::atoi(cell_text(query, grid, DISPLAY_WIDTH_ROW, found).c_str());
        switch (type_letter(cell_text(query, grid, TYPE_CODE_ROW, found))) {
        case TypeLetter::Numeric:
            format.width = std::max(length, NUMERIC_WIDTH);
            format.alignment = REPORT_ALIGN_RIGHT;
            break;
        case TypeLetter::Memo: format.width = WIDEST_COLUMN; break;
        case TypeLetter::Other: format.width = static_cast<int16_t>(std::max<int>(length, declared)); break;
        }
    }
    return format;
}

} // namespace

HWND report_query_window() { return handler_caller(BuilderForm::ReportLayout); }

ColumnFormat default_column_format(HWND query, int16_t column)
{
    ColumnFormat format = expression_format(query, cell_text(query, results(), RESULT_EXPRESSION_ROW, column));
    // The title prints at the column's head in the column's width: a
    // header, or an expression's name after its point ("sum(o.qty)" titled
    // "Total"), may be longer than the name the width was found for.
    auto title = static_cast<int16_t>(std::min<size_t>(column_title(query, column).size(), INT16_MAX));
    format.width = std::min(std::max(format.width, title), WIDEST_COLUMN);
    return format;
}

void build_layout_from_query(WORD event)
{
    if (event == RELEASE_FONTS_EVENT) {
        release_font_list();
        return;
    }
    HWND query = get_form_slot(CALLER_SLOT);
    if (!query)
        return;
    set_form_slot(0, CALLER_SLOT);
    keep_handler_caller(BuilderForm::ReportLayout, query);
    forget_report_file();
    begin_wait_cursor();
    clear_report_form();
    build_font_list(report_form_window());
    int16_t columns = api_get_column_count(query, results());
    int16_t rows = api_get_row_count(report_form_window(), LAYOUT_TABLE);
    if (columns >= 1) {
        // The order texts are those of the sorted columns that the breaks
        // take over below: the first run of sort texts.
        normalise_sort_texts(query);
        for (int16_t column = 1; column <= columns; ++column)
            append_column(query, column);
        copy_query_breaks(query, report_form_window(), false);
        tag_query_aggregates(rows, columns);
        for (int16_t row = TITLE_ROW + 1; row <= rows; ++row) {
            for (int16_t column = 1; column <= columns; ++column)
                set_cell(LAYOUT_STYLES, row, column, style_text(1, REPORT_ALIGN_LEFT).c_str());
        }
    }
    set_default_page();
    refresh_font_slots();
    end_wait_cursor();
}
